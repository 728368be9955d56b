#pragma once
// The tutorial's persisted state machine. For now it keeps the state and its transitions; the
// prompts, the pointing hand and the blockers join it with the tutorial screens.
#include "engine/Component.h"
#include "game/flow/TutorialStates.h"

class TutorialManager : public engine::Component {
public:
    /// The scene's tutorial (through the instance locator), or null.
    static TutorialManager* Current();
    /// The state saved under "TutorialState" (a value outside the steps is logged; Buy used).
    static TutorialStates SavedState();
    /// The current state: the scene's tutorial when there is one, else the saved state.
    static TutorialStates CurrentState();

    /// Reads the saved state into the cache and returns it.
    TutorialStates TutorialState();
    /// Stores the state, raises OnTutorialStateChanged, then saves it.
    void SetTutorialState(TutorialStates state);
    /// Moves to `newTutorialState`; leaving Merge marks the merge lesson as over.
    void SwitchTutorialState(TutorialStates newTutorialState);
    /// Hides the current prompt without changing the state (every desk merge calls it).
    void Finish();

    TutorialStates tutorialState = TutorialStates::Buy;
};
