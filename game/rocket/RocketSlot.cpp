/*
 * Keeps the part level of one rocket mount in step with the save. Start reads the stored level,
 * shows it through Initialize and raises OnRocketPartLoad; later each OnRocketModuleChanged writes
 * the part's current level back. That level must therefore be up to date before the change event
 * is raised. The subscriptions last from OnEnable to OnDisable and also turn the level canvas off
 * at lift-off and on when levels are to be shown.
 */
#include "game/rocket/RocketSlot.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/core/EventManager.h"
#include "game/core/SaveManager.h"
#include "game/rocket/RocketPart.h"

using GameData::Scripts::Managers::SaveKey;
using GameData::Scripts::Managers::SaveManager;
using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

// These strings are save keys: changing one would leave the level stored under the old name
// unread. A value outside the enumerators, such as 13, gives "13".
std::string RocketSlot::SlotPositionName(SlotPosition position) {
    switch (position) {
        case SlotPosition::Center:
            return "Center";
        case SlotPosition::BottomLeft:
            return "BottomLeft";
        case SlotPosition::MiddleLeft1:
            return "MiddleLeft1";
        case SlotPosition::MiddleLeft2:
            return "MiddleLeft2";
        case SlotPosition::TopLeft:
            return "TopLeft";
        case SlotPosition::BottomRight:
            return "BottomRight";
        case SlotPosition::MiddleRight1:
            return "MiddleRight1";
        case SlotPosition::MiddleRight2:
            return "MiddleRight2";
        case SlotPosition::TopRight:
            return "TopRight";
        case SlotPosition::FuelTank:
            return "FuelTank";
        case SlotPosition::HeatShield:
            return "HeatShield";
        case SlotPosition::BoosterTen:
            return "BoosterTen";
        case SlotPosition::BoosterEleven:
            return "BoosterEleven";
    }
    return std::to_string(static_cast<int>(position));
}

void RocketSlot::Awake() {
    // Links the part to this mount directly, so that its CheckIsRocketSlot answers true.
    if (slotPart) slotPart->mySlot = this;
}

void RocketSlot::OnEnable() {
    // The handles are gathered in one holder so OnDisable can release them together.
    _subscriptions += EventManager::OnLiftOff.Subscribe(Bind<&RocketSlot::OnLiftOffHandler>(this));
    _subscriptions += EventManager::OnRocketModuleChanged.Subscribe(
        Bind<&RocketSlot::OnRocketModuleChangedHandler>(this));
    _subscriptions += EventManager::OnShowRocketPartLevel.Subscribe(
        Bind<&RocketSlot::OnShowRocketPartLevelHandler>(this));
}

void RocketSlot::OnDisable() {
    _subscriptions.Release();
}

void RocketSlot::Start() {
    LoadFromPrefs();
}

void RocketSlot::OnLiftOffHandler() {
    if (levelCanvas) levelCanvas->SetEnabled(false);
}

void RocketSlot::OnRocketModuleChangedHandler() {
    SaveToPrefs();
}

void RocketSlot::OnShowRocketPartLevelHandler() {
    if (levelCanvas) levelCanvas->SetEnabled(true);
}

void RocketSlot::Initialize(RocketPartType rocketPartType, int level) {
    // GetChild(0) needs a child, hence the count check; the canvas itself stays as it is.
    if (levelCanvas && levelCanvas->transform()->childCount() > 0)
        levelCanvas->transform()->GetChild(0)->gameObject()->SetActive(rocketPartType !=
                                                                       RocketPartType::Empty);
    if (!slotPart) return;
    // Visibility goes by the level, not the kind: level 0 hides the part whatever kind is passed.
    slotPart->gameObject()->SetActive(level != 0);
    slotPart->Initialize(level);
}

void RocketSlot::SaveToPrefs() {
    // A mount without a part stores 0. On loading, a booster mount takes that as emptied, while
    // the heat shield and fuel tank mounts show level 1.
    SaveManager::SetInt(SaveKey(SlotPositionName(slotPosition)), slotPart ? slotPart->Level() : 0);
}

void RocketSlot::LoadFromPrefs() {
    const std::string key = SlotPositionName(slotPosition);
    int level = SaveManager::GetInt(SaveKey(key), 0);
    // A saved level outside 0..top level cannot come from play (or the content's top level was
    // lowered); it would index past the part data. The part is kept at the nearest level.
    if (level < 0 || level > RocketPart::MaxLevel()) {
        // With a top level of 10, a saved 14 becomes 10 and a saved -2 becomes 0. The stored value
        // itself stays until the next SaveToPrefs.
        int safe = level < 0 ? 0 : RocketPart::MaxLevel();
        engine::Log::Warn(engine::Format("RocketSlot %s: saved level %d outside 0..%d; %d used",
                                         key.c_str(), level, RocketPart::MaxLevel(), safe));
        level = safe;
    }
    // The heat shield and fuel tank mounts are never loaded empty: 0 or a missing key means level
    // 1. A booster mount with no key matches no branch and keeps what the scene gave it.
    if (slotPosition == SlotPosition::HeatShield) {
        Initialize(RocketPartType::HeatShield, level == 0 ? 1 : level);
    } else if (slotPosition == SlotPosition::FuelTank) {
        Initialize(RocketPartType::FuelTank, level == 0 ? 1 : level);
    } else if (level != 0) {
        Initialize(RocketPartType::Booster, level);
    } else if (SaveManager::HasKey(SaveKey(key))) {
        // A saved 0 is a booster the player took off this mount: the mount stays empty
        // rather than showing the scene's starting booster again, which would be a copy.
        Initialize(slotState, 0);
    }
    // Set before the event, so a listener that checks the flag finds this mount loaded.
    isSlotLoadedFromPrefs = true;
    EventManager::OnRocketPartLoad.Raise();
}
