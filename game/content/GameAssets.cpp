/*
 * Turns assets.json into typed maps of live values and remote variables, keyed by asset name, and
 * hands out references to their entries. Text goes through LoadText, which catches exceptions, to
 * LoadTextUnchecked, which checks each entry and stores it in the map of its kind. The accessors
 * then search one map each through Lookup, which creates an asset for a name that is absent. Load
 * has to come before EnableAll, which reaches only the live values already stored. The maps own
 * the assets, so a reference lasts until its entry is replaced or cleared.
 */
#include "game/content/GameAssets.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "game/content/ContentFile.h"
#include "game/content/EconomyContent.h"
#include "game/content/ModuleDataLoader.h"
#include "game/content/StringTables.h"
#include "game/garage/TutorialManager.h"

using engine::Format;
using engine::Log;

namespace {

// The comma expression assigns the type and then yields true. An unknown or differently cased word
// returns false and leaves `out` unassigned, so callers must not read it then.
bool ParseType(const std::string& s, LiveValueType& out) {
    if (s == "Runtime") return out = LiveValueType::Runtime, true;
    if (s == "EditorAndRuntime") return out = LiveValueType::EditorAndRuntime, true;
    if (s == "Persistable") return out = LiveValueType::Persistable, true;
    return false;
}

// Finds the asset or inserts a new one under the missing name. Because the new one stays in the
// map, a second request for that name returns the same object and logs nothing more.
template <class Map>
auto& Lookup(Map& map, const std::string& name, const char* what) {
    auto it = map.find(name);
    if (it == map.end()) {
        Log::Error(Format("no %s asset named \"%s\" in assets.json; using a zero default", what,
                          name.c_str()));
        using Asset = typename Map::mapped_type::element_type;
        auto asset = std::make_unique<Asset>();
        asset->name = name;
        it = map.emplace(name, std::move(asset)).first;
    }
    return *it->second;
}

}  // namespace

// The object is built on the first call, so code that runs during static initialization can use it
// too.
GameAssets& GameAssets::Instance() {
    static GameAssets assets;
    return assets;
}

void GameAssets::Reset() {
    ClearValues();
    gameState = {};
}

void GameAssets::ClearValues() {
    // Withdraws the starting money that loading registered from the `totalCurrency` default, so
    // the tutorial does not go on comparing against a value that is about to be destroyed.
    TutorialManager::SetStartingMoney("totalCurrency", 0);
    _ints.clear();
    _longs.clear();
    _floats.clear();
    _bools.clear();
    _integers.clear();
    _remoteFloats.clear();
    _strings.clear();
}

// Reading does not empty the maps first: a second Load replaces assets of the same name and keeps
// those the new file does not mention.
void GameAssets::Load(const std::filesystem::path& dir) {
    contentDir = dir;
    LoadText(ContentFile::Text(dir, "assets.json"), (dir / "assets.json").string());
    LoadStringTables(dir);
    // The parts' data and the economy's numbers come from the same folder; the parts first, as
    // the economy's distance table covers their levels.
    ModuleDataSO::SetShared(ModuleDataLoader::Load(dir));
    EconomyData::SetShared(EconomyContent::Load(dir, ModuleDataSO::Shared().topLevel));
}

void GameAssets::LoadText(const std::string& text, const std::string& source) {
    try {
        LoadTextUnchecked(text, source);
    } catch (const std::exception& e) {
        Log::Error(Format("content: %s: %s; the built-in assets.json is used instead",
                          source.c_str(), e.what()));
        // Bad syntax does not throw, but a field of the wrong JSON type does. If the third live
        // value has `"name": 5`, the first two are already stored when value() throws, so they are
        // dropped here to keep them from mixing with the built-in set.
        ClearValues();
        LoadTextUnchecked(ContentFile::BuiltIn("assets.json"), "built-in assets.json");
    }
}

void GameAssets::LoadTextUnchecked(const std::string& text, const std::string& source) {
    // With exceptions off, a syntax error gives a discarded value, which is not an object. Broken
    // text and a valid non-object such as `[]` therefore take the same fallback.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        Log::Error(Format("%s is not a JSON object; using the built-in asset definitions",
                          source.c_str()));
        doc = nlohmann::json::parse(ContentFile::BuiltIn("assets.json"), nullptr, false);
        if (!doc.is_object()) return;
    }
    // The current flag serves as the default, so a file without this setting leaves it unchanged.
    if (auto s = doc.find("settings"); s != doc.end() && s->is_object())
        isAnalyticsSDKActivated = s->value("isAnalyticsSDKActivated", isAnalyticsSDKActivated);
    for (const auto& v : doc.value("liveValues", nlohmann::json::array())) {
        std::string name = v.value("name", ""), kind = v.value("kind", ""),
                    typeText = v.value("type", "Runtime");
        LiveValueType type;
        // A null pointer stands for a default that is absent or not a number; the check below
        // rejects the entry before the pointer is used.
        const auto* def =
            v.contains("default") && v["default"].is_number() ? &v["default"] : nullptr;
        if (name.empty() || !ParseType(typeText, type) || !def) {
            Log::Error(Format(
                "%s: live value %s needs a name, a type (Runtime, EditorAndRuntime, Persistable) "
                "and a numeric default; skipped",
                source.c_str(), v.dump().c_str()));
            continue;
        }
        // Any JSON number is accepted and converted to the kind's type, so a default of 2.7 with
        // kind int becomes 2. A repeated name within one kind replaces the earlier asset.
        if (kind == "int")
            _ints[name] = std::make_unique<IntValue>(name, type, def->get<int>(), def->get<int>());
        else if (kind == "long")
            _longs[name] =
                std::make_unique<LongValue>(name, type, def->get<int64_t>(), def->get<int64_t>());
        else if (kind == "float")
            _floats[name] =
                std::make_unique<FloatValue>(name, type, def->get<float>(), def->get<float>());
        else
            Log::Error(Format("%s: live value \"%s\" has kind \"%s\"; expected int, long or float",
                              source.c_str(), name.c_str(), kind.c_str()));
    }
    // A save whose tutorial step is lost but whose money grew past the start has played.
    if (auto money = _longs.find("totalCurrency"); money != _longs.end())
        TutorialManager::SetStartingMoney(money->second->name, money->second->defaultValue);
    for (const auto& v : doc.value("remoteVariables", nlohmann::json::array())) {
        std::string name = v.value("name", ""), kind = v.value("kind", ""),
                    key = v.value("remoteKey", "");
        // The presence of `default` must be settled here, because operator[] on a const JSON
        // object requires the key to exist.
        if (name.empty() || key.empty() || !v.contains("default")) {
            Log::Error(
                Format("%s: remote variable %s needs a name, a remoteKey and a default; skipped",
                       source.c_str(), v.dump().c_str()));
            continue;
        }
        const auto& def = v["default"];
        // Fills the fields shared by all remote kinds. The asset is moved in and moved back out,
        // so ownership passes through to the map entry.
        auto typed = [&](auto asset, auto value) {
            asset->name = name;
            asset->remoteKey = key;
            asset->_defaultValue = value;
            return asset;
        };
        // Kind and JSON type must agree, without the conversion live values get: a bool with
        // default 1, or an int with default 3.0, ends in the error branch.
        if (kind == "bool" && def.is_boolean())
            _bools[name] = typed(std::make_unique<RemoteBoolSO>(), def.get<bool>());
        else if (kind == "int" && def.is_number_integer()) {
            auto asset = typed(std::make_unique<RemoteIntegerSO>(), def.get<int>());
            // The sane range of the configured value ("min"/"max"; a value outside is clamped).
            if (auto lo = v.find("min"); lo != v.end() && lo->is_number_integer())
                asset->_min = lo->get<int>();
            // Each bound is optional on its own. One that is missing or not an integer is ignored,
            // and the asset keeps the limit it was constructed with.
            if (auto hi = v.find("max"); hi != v.end() && hi->is_number_integer())
                asset->_max = hi->get<int>();
            _integers[name] = std::move(asset);
        } else if (kind == "float" && def.is_number()) {
            auto asset = typed(std::make_unique<RemoteFloatSO>(), def.get<float>());
            // Whole numbers count as well, so `"min": 1` works for a float variable.
            if (auto lo = v.find("min"); lo != v.end() && lo->is_number())
                asset->_min = lo->get<float>();
            if (auto hi = v.find("max"); hi != v.end() && hi->is_number())
                asset->_max = hi->get<float>();
            _remoteFloats[name] = std::move(asset);
        } else if ((kind == "string" || kind == "text") && def.is_string())
            _strings[name] = typed(std::unique_ptr<RemoteStringSO>(
                                       kind == "text" ? new RemoteTextSO : new RemoteStringSO),
                                   def.get<std::string>());
        else
            Log::Error(Format("%s: remote variable \"%s\" has kind \"%s\" with default %s; skipped",
                              source.c_str(), name.c_str(), kind.c_str(), def.dump().c_str()));
    }
}

// Live values that Lookup creates after this call are not enabled by it, and remote variables take
// no part.
void GameAssets::EnableAll() {
    gameState.OnEnable();
    for (auto& [n, v] : _ints) v->OnEnable();
    for (auto& [n, v] : _longs) v->OnEnable();
    for (auto& [n, v] : _floats) v->OnEnable();
}

// Each kind has its own map, so the accessor must match the declared kind: asking Int for a name
// declared as long logs a miss and creates a separate IntValue.
IntValue& GameAssets::Int(const std::string& name) {
    return Lookup(_ints, name, "int live value");
}
LongValue& GameAssets::Long(const std::string& name) {
    return Lookup(_longs, name, "long live value");
}
FloatValue& GameAssets::Float(const std::string& name) {
    return Lookup(_floats, name, "float live value");
}
RemoteBoolSO& GameAssets::RemoteBool(const std::string& name) {
    return Lookup(_bools, name, "remote bool");
}
RemoteIntegerSO& GameAssets::RemoteInteger(const std::string& name) {
    return Lookup(_integers, name, "remote integer");
}
RemoteFloatSO& GameAssets::RemoteFloat(const std::string& name) {
    return Lookup(_remoteFloats, name, "remote float");
}
// Serves both the `string` and `text` kinds, which share one map; a name that is absent gets a
// plain RemoteStringSO.
RemoteStringSO& GameAssets::RemoteString(const std::string& name) {
    return Lookup(_strings, name, "remote string");
}
