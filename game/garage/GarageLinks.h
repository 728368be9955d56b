#pragma once
// Calls the garage's parts and slots make into the desk, cockpit, tutorial, audio and money
// pop-ups. Those components set these when they are created; until then each call does
// nothing (or reads the saved value), so slots and parts work on their own in a bare scene.
#include <functional>
#include <string>

#include "engine/Math.h"
#include "game/flow/TutorialStates.h"
#include "game/garage/RocketPartType.h"

class DeskSlot;

class GarageLinks {
public:
    GarageLinks() = delete;

    /// Saves the desk (the desk's SaveToPrefs).
    static std::function<void()> saveDesk;
    /// Spawns a part into desk slot `index` (the desk's AddPart).
    static std::function<void(int index, bool isRandom)> addPart;
    /// Index of a desk slot in the desk's slot list, -1 when unknown.
    static std::function<int(const DeskSlot*)> deskSlotIndex;
    /// The desk's ModuleSpawnLevel; unset: the saved "ModuleSpawnLevel" (default 1).
    static std::function<int()> moduleSpawnLevel;
    /// The cockpit's AddPartCost; unset: 0.
    static std::function<int()> addPartCost;
    /// The cockpit's CheckUpgradeAvailable.
    static std::function<void()> checkUpgradeAvailable;
    /// The tutorial's state; unset: the saved "TutorialState" (default Buy).
    static std::function<TutorialStates()> tutorialState;
    /// Switches the tutorial state.
    static std::function<void(TutorialStates)> switchTutorialState;
    /// Plays a named cue (volume, pitch, loop).
    static std::function<void(const std::string&, float, float, bool)> playSound;
    /// The blueprint capacity multiplier of a part kind; unset: 1.
    static std::function<float(RocketPartType)> powerMultiplier;
    /// Shows the money pop-up with `price` at a screen position.
    static std::function<void(const engine::Vec3& screenPos, long long price)> showSellPopup;

    /// The links' values with their fallbacks.
    static int ModuleSpawnLevel();
    static int AddPartCost();
    static TutorialStates TutorialState();
    static float PowerMultiplier(RocketPartType kind);
    static void PlaySound(const std::string& cue);
    /// Clears every link (tests and scene unloads).
    static void Reset();
};
