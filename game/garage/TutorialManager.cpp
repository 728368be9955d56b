#include "game/garage/TutorialManager.h"

#include "engine/Log.h"
#include "game/core/EventManager.h"
#include "game/core/SaveManager.h"
#include "game/flow/Managers.h"

using GameData::Scripts::Managers::SaveKey;
using GameData::Scripts::Managers::SaveManager;
using Orrinth::Manager::EventManager;

TutorialManager* TutorialManager::Current() {
    auto* m = InstanceManager::Managers::instance;
    return m ? m->tutorialManager : nullptr;
}

TutorialStates TutorialManager::SavedState() {
    const int v = SaveManager::GetInt(SaveManager::TutorialState, 0);
    if (v < 0 || v > static_cast<int>(TutorialStates::Idle)) {
        engine::Log::Warn(
            engine::Format("saved TutorialState %d is no tutorial step (0..11); Buy used", v));
        return TutorialStates::Buy;
    }
    return static_cast<TutorialStates>(v);
}

TutorialStates TutorialManager::CurrentState() {
    TutorialManager* t = Current();
    return t ? t->TutorialState() : SavedState();
}

TutorialStates TutorialManager::TutorialState() {
    tutorialState = SavedState();
    return tutorialState;
}

void TutorialManager::SetTutorialState(TutorialStates state) {
    tutorialState = state;
    EventManager::OnTutorialStateChanged.Raise(state);
    SaveManager::SetInt(SaveManager::TutorialState, static_cast<int>(state));
}

void TutorialManager::SwitchTutorialState(TutorialStates newTutorialState) {
    if (TutorialState() == TutorialStates::Merge)
        SaveManager::SetInt(SaveKey("isMergeFinished"), 1);
    SetTutorialState(newTutorialState);
    if (newTutorialState == TutorialStates::Finished) {
        EventManager::OnTutorialFinished.Raise();
        Finish();
    }
}

void TutorialManager::Finish() {}
