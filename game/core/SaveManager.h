#pragma once
// Typed reads with defaults, typed writes and the catalogue of the game's fixed save keys, over
// the platform's save store. Bind a store at start-up; until then an in-memory store is used.
#include <cstdint>
#include <functional>
#include <string>

#include "game/core/SaveKey.h"

namespace platform {
class PrefsStore;
}

namespace GameData::Scripts::Managers {

class SaveManager {
public:
    SaveManager() = delete;

    /// Uses `store` from now on (not owned; null goes back to the built-in in-memory store).
    static void Bind(platform::PrefsStore* store);
    /// The store in use.
    static platform::PrefsStore& Store();

    static void SetInt(const SaveKey& key, int value);
    static int GetInt(const SaveKey& key, int defaultValue);
    /// Stored int and true when the key exists; else 0 and false.
    static bool TryGetInt(const SaveKey& key, int& value);
    /// Writes 1 or 0.
    static void SetBool(const SaveKey& key, bool value);
    /// Whether the stored int is greater than 0.
    static bool GetBool(const SaveKey& key, bool defaultValue);
    static bool TryGetBool(const SaveKey& key, bool& value);
    /// Writes the decimal text of the value.
    static void SetLong(const SaveKey& key, int64_t value);
    /// Parses the stored decimal text. Text that is not a whole decimal 64-bit number (the game
    /// never writes such text) reads as `defaultValue`, with a warning; the entry is left as is.
    static int64_t GetLong(const SaveKey& key, int64_t defaultValue);
    static void SetFloat(const SaveKey& key, float value);
    static float GetFloat(const SaveKey& key, float defaultValue);
    static bool TryGetFloat(const SaveKey& key, float& value);
    static void SetString(const SaveKey& key, const std::string& value);
    static std::string GetString(const SaveKey& key, const std::string& defaultValue);
    /// Stored string and true when the key exists; else the empty string and false.
    static bool TryGetString(const SaveKey& key, std::string& value);
    /// Whether the store holds an entry under the key.
    static bool HasKey(const SaveKey& key);
    /// Flushes the store to persistent storage now; false when the write failed (it is kept
    /// in memory and tried again at the next Save). Inside a player action (SaveTransaction)
    /// the flush waits for the action's end, so the action lands in one commit; the call then
    /// returns true (nothing is lost: the values stay in the store and a failed commit at the
    /// action's end is logged and retried like any other).
    static bool Save();
    /// SaveTransaction's scope: opens (or joins) one player action.
    static void BeginAction();
    /// Ends one scope; the outermost one commits everything written during the action.
    static void EndAction();
    /// Whether a player action's scope is open.
    static bool InAction();
    /// Tools only (e.g. the runner's save journal): `before` runs just before every Save()
    /// commits, `after` once it returned, with its result. Empty functions remove the hooks.
    static void SetSaveHooks(std::function<void()> before, std::function<void(bool saved)> after);

    // The fixed keys, in catalogue order. Prefix keys take an index with operator+.
    static const SaveKey rocketLevel;
    static const SaveKey currentPlanet;
    static const SaveKey targetPlanet;
    static const SaveKey isFirstBuy;
    static const SaveKey SlotType;
    static const SaveKey SlotLevel;
    static const SaveKey ModuleSpawnLevel;
    static const SaveKey loot_box_collected;
    static const SaveKey vip_collected;
    static const SaveKey star_collected;
    static const SaveKey FirstLoad;
    static const SaveKey add_part_index;
    static const SaveKey add_part_cost;
    static const SaveKey income_index;
    static const SaveKey income_cost;
    static const SaveKey rewarded_income_cost;
    static const SaveKey offline_earning_index;
    static const SaveKey offline_earning_cost;
    static const SaveKey module_base_level_index;
    static const SaveKey module_base_level_cost;
    static const SaveKey lift_off_success;
    static const SaveKey FirstLevelSucced;
    static const SaveKey LiftOff;
    static const SaveKey Finish;
    static const SaveKey DragAndDrop;
    static const SaveKey Launch;
    static const SaveKey buy;
    static const SaveKey Merge;
    static const SaveKey holdForSpeed;
    static const SaveKey MergeLevel;
    static const SaveKey UserLevel;
    static const SaveKey UserExp;
    static const SaveKey HighScore;
    static const SaveKey is_new_rocket_alert;
    static const SaveKey new_rocket_index;
    static const SaveKey is_first_landed_to_planet_;
    static const SaveKey is_rocket_equipped_;
    static const SaveKey is_rocket_new_;
    static const SaveKey is_rocket_unlocked_;
    static const SaveKey TutorialState;
    static const SaveKey is_tutorial_finished;
    static const SaveKey interTimer;
    static const SaveKey Date;
    static const SaveKey IsRateUsOpen;
    static const SaveKey BlueprintData;
    static const SaveKey star_spawed;
    static const SaveKey star_lift_off_value;
    static const SaveKey collected_index_;
    static const SaveKey vip_box_take_lift_off_value;
    static const SaveKey vip_box_spawed;
};

}  // namespace GameData::Scripts::Managers
