/*
 * Keeps one process-wide set of optional callbacks, with wrappers that call a link if it is set
 * and otherwise fall back to a saved value, a constant or nothing. Links without a wrapper must be
 * tested by their caller, because calling an empty std::function throws.
 */
#include "game/garage/GarageLinks.h"

#include "engine/Log.h"
#include "game/core/SaveManager.h"

using GameData::Scripts::Managers::SaveManager;

std::function<void()> GarageLinks::saveDesk;
std::function<void(int, bool)> GarageLinks::addPart;
std::function<int(const DeskSlot*)> GarageLinks::deskSlotIndex;
std::function<int()> GarageLinks::moduleSpawnLevel;
std::function<int()> GarageLinks::addPartCost;
std::function<void()> GarageLinks::checkUpgradeAvailable;
std::function<TutorialStates()> GarageLinks::tutorialState;
std::function<void(TutorialStates)> GarageLinks::switchTutorialState;
std::function<void(const std::string&, float, float, bool)> GarageLinks::playSound;
std::function<float(RocketPartType)> GarageLinks::powerMultiplier;
std::function<void(const engine::Vec3&, long long)> GarageLinks::showSellPopup;

int GarageLinks::ModuleSpawnLevel() {
    if (moduleSpawnLevel) return moduleSpawnLevel();
    return SaveManager::GetInt(SaveManager::ModuleSpawnLevel, 1);
}

int GarageLinks::AddPartCost() {
    return addPartCost ? addPartCost() : 0;
}

TutorialStates GarageLinks::TutorialState() {
    if (tutorialState) return tutorialState();
    int v = SaveManager::GetInt(SaveManager::TutorialState, 0);
    // Checked before the cast so that a damaged save cannot yield a value outside the enum: -1
    // gives Buy, while Idle is the highest number accepted.
    if (v < 0 || v > static_cast<int>(TutorialStates::Idle)) {
        engine::Log::Warn(engine::Format("TutorialState %d is no tutorial state; Buy used", v));
        return TutorialStates::Buy;
    }
    return static_cast<TutorialStates>(v);
}

float GarageLinks::PowerMultiplier(RocketPartType kind) {
    // The fallback of 1 leaves the product unchanged, so parts keep the plain capacity from their
    // data.
    return powerMultiplier ? powerMultiplier(kind) : 1.f;
}

void GarageLinks::PlaySound(const std::string& cue) {
    if (playSound) playSound(cue, 1.f, 1.f, false);
}

void GarageLinks::Reset() {
    // Assigning {} empties a function, which also destroys whatever its callback had captured.
    saveDesk = {};
    addPart = {};
    deskSlotIndex = {};
    moduleSpawnLevel = {};
    addPartCost = {};
    checkUpgradeAvailable = {};
    tutorialState = {};
    switchTutorialState = {};
    playSound = {};
    powerMultiplier = {};
    showSellPopup = {};
}
