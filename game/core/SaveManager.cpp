/*
 * Reads and writes typed save entries through one bound store, or through an in-memory one while
 * none is bound. Booleans travel as the ints 1 and 0 and 64-bit values as decimal text, so they
 * share the int and string paths. Setters do not call Save themselves; Save commits, and an open
 * action postpones that commit until its outermost scope ends. The store pointer, the hooks and
 * the action depth are process-wide and have no locking.
 */
#include "game/core/SaveManager.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "engine/Log.h"
#include "platform/MemoryPrefsStore.h"

namespace GameData::Scripts::Managers {

// ---- keys ----------------------------------------------------------------------------------

const SaveKey SaveManager::rocketLevel{"rocketLevel"};
// The quoted text, not the C++ name, identifies an entry in the store. Changing its spelling makes
// values saved under the old text unreachable, and reads then return their defaults. The keys are
// built during static initialisation, so another file's static initialiser cannot count on them
// being ready.
const SaveKey SaveManager::currentPlanet{"currentPlanet"};
const SaveKey SaveManager::targetPlanet{"targetPlanet"};
const SaveKey SaveManager::isFirstBuy{"isFirstBuy"};
const SaveKey SaveManager::SlotType{"SlotType"};
const SaveKey SaveManager::SlotLevel{"SlotLevel"};
const SaveKey SaveManager::ModuleSpawnLevel{"ModuleSpawnLevel"};
const SaveKey SaveManager::loot_box_collected{"loot_box_collected"};
const SaveKey SaveManager::vip_collected{"vip_collected"};
const SaveKey SaveManager::star_collected{"star_collected"};
const SaveKey SaveManager::FirstLoad{"FirstLoad"};
const SaveKey SaveManager::add_part_index{"add_part_index"};
const SaveKey SaveManager::add_part_cost{"add_part_cost"};
const SaveKey SaveManager::income_index{"income_index"};
const SaveKey SaveManager::income_cost{"income_cost"};
const SaveKey SaveManager::rewarded_income_cost{"rewarded_income_cost"};
const SaveKey SaveManager::offline_earning_index{"offline_earning_index"};
const SaveKey SaveManager::offline_earning_cost{"offline_earning_cost"};
const SaveKey SaveManager::module_base_level_index{"module_base_level_index"};
const SaveKey SaveManager::module_base_level_cost{"module_base_level_cost"};
const SaveKey SaveManager::lift_off_success{"lift_off_success"};
const SaveKey SaveManager::FirstLevelSucced{"FirstLevelSucced"};
const SaveKey SaveManager::LiftOff{"LiftOff"};
const SaveKey SaveManager::Finish{"Finish"};
const SaveKey SaveManager::DragAndDrop{"DragAndDrop"};
const SaveKey SaveManager::Launch{"Launch"};
const SaveKey SaveManager::buy{"buy"};
const SaveKey SaveManager::Merge{"Merge"};
const SaveKey SaveManager::holdForSpeed{"holdForSpeed"};
const SaveKey SaveManager::MergeLevel{"MergeLevel"};
const SaveKey SaveManager::UserLevel{"UserLevel"};
const SaveKey SaveManager::UserExp{"UserExp"};
const SaveKey SaveManager::HighScore{"HighScore"};
const SaveKey SaveManager::is_new_rocket_alert{"is_new_rocket_alert"};
const SaveKey SaveManager::new_rocket_index{"new_rocket_index"};
// An index added to a key with a trailing underscore follows it directly: + 4 names
// "is_first_landed_to_planet_4".
const SaveKey SaveManager::is_first_landed_to_planet_{"is_first_landed_to_planet_"};
const SaveKey SaveManager::is_rocket_equipped_{"is_rocket_equipped_"};
const SaveKey SaveManager::is_rocket_new_{"is_rocket_new_"};
const SaveKey SaveManager::is_rocket_unlocked_{"is_rocket_unlocked_"};
const SaveKey SaveManager::TutorialState{"TutorialState"};
const SaveKey SaveManager::is_tutorial_finished{"is_tutorial_finished"};
const SaveKey SaveManager::interTimer{"interTimer"};
const SaveKey SaveManager::Date{"Date"};
const SaveKey SaveManager::IsRateUsOpen{"IsRateUsOpen"};
const SaveKey SaveManager::BlueprintData{"BlueprintData"};
const SaveKey SaveManager::star_spawed{"star_spawed"};
const SaveKey SaveManager::star_lift_off_value{"star_lift_off_value"};
const SaveKey SaveManager::collected_index_{"collected_index_"};
const SaveKey SaveManager::vip_box_take_lift_off_value{"vip_box_take_lift_off_value"};
const SaveKey SaveManager::vip_box_spawed{"vip_box_spawed"};
// ---- store -----------------------------------------------------------------------------------

namespace {
// Not owned, so a bound store has to stay alive until Bind replaces it.
platform::PrefsStore* g_store = nullptr;

// Created at the first use and shared by all later calls. Binding a store only swaps the pointer,
// so entries written here beforehand are not carried over.
platform::PrefsStore& Fallback() {
    static platform::MemoryPrefsStore memory;
    return memory;
}
}  // namespace

void SaveManager::Bind(platform::PrefsStore* store) {
    g_store = store;
}
platform::PrefsStore& SaveManager::Store() {
    return g_store ? *g_store : Fallback();
}

void SaveManager::SetInt(const SaveKey& key, int value) {
    Store().SetInt(key.Key, value);
}
int SaveManager::GetInt(const SaveKey& key, int defaultValue) {
    return Store().GetInt(key.Key, defaultValue);
}
bool SaveManager::TryGetInt(const SaveKey& key, int& value) {
    // Existence is asked separately because a stored 0 looks the same as a default of 0. The
    // output is overwritten either way, so a default placed in it beforehand is lost.
    bool has = Store().HasKey(key.Key);
    value = has ? Store().GetInt(key.Key, 0) : 0;
    return has;
}

void SaveManager::SetBool(const SaveKey& key, bool value) {
    SetInt(key, value ? 1 : 0);
}
bool SaveManager::GetBool(const SaveKey& key, bool defaultValue) {
    // The default takes the same int form as a stored value, so a missing key gives it back
    // unchanged. A stored 2 reads as true, a stored -1 as false.
    return GetInt(key, defaultValue ? 1 : 0) > 0;
}
bool SaveManager::TryGetBool(const SaveKey& key, bool& value) {
    int v = 0;
    bool has = TryGetInt(key, v);
    value = has && v > 0;
    return has;
}

void SaveManager::SetLong(const SaveKey& key, int64_t value) {
    // Text holds the full 64-bit range, for example 5000000000, which a 32-bit int cannot.
    SetString(key, std::to_string(value));
}

int64_t SaveManager::GetLong(const SaveKey& key, int64_t defaultValue) {
    // The default goes in as text, so a missing key passes through the same parse as a stored
    // entry and yields the default without a warning.
    std::string text = GetString(key, std::to_string(defaultValue));
    int64_t value = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both checks are needed. from_chars stops at the first character it cannot use without
    // reporting an error, so "12abc" gives 12 with the end pointer short of the text's end. An
    // empty text or a number beyond 64 bits sets the error code instead.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) {
        engine::Log::Warn(
            engine::Format("save entry \"%s\" holds \"%s\", not a whole number; using %lld "
                           "(the entry is kept as it is)",
                           key.Key.c_str(), text.c_str(), static_cast<long long>(defaultValue)));
        return defaultValue;
    }
    return value;
}

void SaveManager::SetFloat(const SaveKey& key, float value) {
    Store().SetFloat(key.Key, value);
}
float SaveManager::GetFloat(const SaveKey& key, float defaultValue) {
    return Store().GetFloat(key.Key, defaultValue);
}
bool SaveManager::TryGetFloat(const SaveKey& key, float& value) {
    bool has = Store().HasKey(key.Key);
    value = has ? Store().GetFloat(key.Key, 0) : 0;
    return has;
}

void SaveManager::SetString(const SaveKey& key, const std::string& value) {
    Store().SetString(key.Key, value);
}
std::string SaveManager::GetString(const SaveKey& key, const std::string& defaultValue) {
    return Store().GetString(key.Key, defaultValue);
}
bool SaveManager::TryGetString(const SaveKey& key, std::string& value) {
    bool has = Store().HasKey(key.Key);
    value = has ? Store().GetString(key.Key, "") : "";
    return has;
}

bool SaveManager::HasKey(const SaveKey& key) {
    return Store().HasKey(key.Key);
}
namespace {
std::function<void()> g_beforeSave;
std::function<void(bool)> g_afterSave;
}  // namespace

namespace {
// A count rather than a flag, so that nested scopes do not commit early: with one scope inside
// another it goes 1, 2, 1, 0, and only the last step saves.
int g_actionDepth = 0;
}  // namespace

// A call held back by an open action runs neither hook, so the hooks see one commit per action.
bool SaveManager::Save() {
    if (g_actionDepth > 0) return true;  // committed with the rest of the action at its end
    if (g_beforeSave) g_beforeSave();
    const bool saved = Store().Save();
    if (g_afterSave) g_afterSave(saved);
    return saved;
}
void SaveManager::BeginAction() {
    ++g_actionDepth;
}

// The depth drops to zero before Save is called, because Save returns early while it is above
// zero.
void SaveManager::EndAction() {
    // An end without a matching begin is ignored. A negative depth would let the next BeginAction
    // reach only zero, and saves inside that action would no longer be held back.
    if (g_actionDepth <= 0) return;
    // Always committed, even when nothing inside asked for a save: a drop or a merge writes
    // the desk without saving, and its values belong to this action's commit.
    if (--g_actionDepth == 0) Save();
}

bool SaveManager::InAction() {
    return g_actionDepth > 0;
}

void SaveManager::SetSaveHooks(std::function<void()> before,
                               std::function<void(bool saved)> after) {
    // Both hooks are replaced together, so passing an empty function for one side drops the hook
    // installed there before.
    g_beforeSave = std::move(before);
    g_afterSave = std::move(after);
}

// ---- SaveKey ---------------------------------------------------------------------------------

SaveKey SaveKey::Parse(float value) {
    return Parse(value, '.');
}

SaveKey SaveKey::Parse(float value, char decimalSeparator) {
    // The shortest text that reads back as the same float (what the invariant culture writes);
    // plain digits for everyday magnitudes, an exponent only for very large or small ones.
    char buf[64];
    const double v = static_cast<double>(value);
    const double mag = v < 0 ? -v : v;
    // Zero is tested on its own because it lies below 1e-5 but belongs to the plain form. NaN and
    // infinity fail the tests and take the other branch.
    if (mag == 0 || (mag >= 1e-5 && mag < 1e15)) {
        // Adds one decimal at a time until the text reads back as the same float: 2.34f tries "2"
        // and "2.3", then stops at "2.34".
        for (int decimals = 0; decimals <= 12; ++decimals) {
            std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
            if (std::strtof(buf, nullptr) == value) break;
        }
    } else {
        // Nine significant digits are enough to tell any two finite floats apart, so one of these
        // texts reads back exactly; 1e20f stops at the first with "1e+20".
        for (int precision = 1; precision <= 9; ++precision) {
            std::snprintf(buf, sizeof buf, "%.*g", precision, v);
            if (std::strtof(buf, nullptr) == value) break;
        }
    }
    std::string text(buf);
    // With a comma, 2.34f gives the key "2,34", a different entry from "2.34", so writer and
    // reader must use the same separator.
    for (char& c : text)
        if (c == '.') c = decimalSeparator;
    return SaveKey(text);
}

}  // namespace GameData::Scripts::Managers
