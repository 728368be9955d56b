#pragma once
// The tutorial's persisted state machine. Each step shows its prompt, starts the pointing hand
// over the control to use and switches the four blockers that keep the player away from the
// other controls. It listens to the garage's and the flight's events and moves on when the player
// has done what the step asks. The state is replayed at every start until it is Finished.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "game/core/GameState.h"
#include "game/core/SaveKey.h"
#include "game/core/Subscriptions.h"
#include "game/core/TutorialStates.h"
#include "game/core/Wallet.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class ClickHandCustom;
class Planet;
class RocketController;

class TutorialManager : public engine::Component {
public:
    /// What one step shows: the prompt text and the z angle of the prompt and its parent.
    struct Prompt {
        std::string text;
        float rotation = 0;
        /// Where the bubble stands (anchored position of the prompt); a step whose own controls
        /// sit at the usual place moves its bubble away from them.
        engine::Vec2 position{0, -440};
    };

    /// Raw preferences key: 1 once the merge lesson has been left (the desk stops forcing
    /// boosters).
    static const GameData::Scripts::Managers::SaveKey isMergeFinished;

    /// The scene's tutorial (through the instance locator), or null.
    static TutorialManager* Current();
    /// The state saved under "TutorialState" (a value outside the steps is logged; Buy used).
    static TutorialStates SavedState();
    /// The money's save key and the designers' starting amount, which tell a save that has
    /// earned from a new one when its step is lost. The content loader hands them in;
    /// "totalCurrency" and 0 until it does.
    static void SetStartingMoney(std::string saveKey, int64_t startingAmount);
    /// The current state: the scene's tutorial when there is one, else the saved state.
    static TutorialStates CurrentState();
    /// Whether the merge lesson is over (the saved "isMergeFinished" is 1).
    static bool IsMergeFinished();
    /// Whether the player has finished a flight successfully (the saved "FirstLevelSucced" is 1).
    static bool FirstLevelSucced();

    /// The game's live state (the one the game manager switches); the scene builder hands it
    /// in. Null: the shared game-state asset's.
    const Orrinth::Scripts::Managers::GameState* gameState = nullptr;
    engine::Text* tutorialText = nullptr;
    TutorialStates tutorialState = TutorialStates::Buy;
    ClickHandCustom* clickHand = nullptr;
    engine::GameObject* modulePrevent = nullptr;
    engine::GameObject* incomePrevent = nullptr;
    engine::GameObject* liftOffPrevent = nullptr;
    engine::GameObject* closePrevent = nullptr;
    /// The prompt of each step, indexed by the state's value (steps without one keep the text).
    std::vector<Prompt> prompts;
    /// The level's money, handed in by the scene builder: the first step sets it back to the
    /// start.
    engine::Ref<Wallet> wallet;

    /// Reads the saved state into the cache and returns it.
    TutorialStates TutorialState();
    /// Stores the state, raises OnTutorialStateChanged, then saves it.
    void SetTutorialState(TutorialStates state);
    /// Moves to `newTutorialState` and shows it; leaving Merge marks the merge lesson as over.
    void SwitchTutorialState(TutorialStates newTutorialState);
    /// Replays the saved step (the upgrade lesson once the second planet is the current one).
    void StartTutorial();
    /// Hides the current prompt and every blocker without changing the state (every desk merge
    /// calls it).
    void Finish();
    /// Hides the hand and prompt, stops the hand, frees income, lift-off and the part buttons.
    void HideTutorial();
    /// Shows the hand's canvas.
    void ShowTutorial();

    void OnGameStartedHandler();
    void OnRocketSpawnedHandler(RocketController* rocketController);
    void OnLiftOffHandler();
    void OnRocketLiftedOffHandler(bool isFirstFlight);
    void OnHeatAlertHandler(bool isAlertShown, float maxHeatTreshHold);
    void OnGameSucceededHandler();
    void OnRocketStartLandingHandler(Planet* planet, RocketController* rocketController);
    void OnFuelEmptyHandler();
    void OnHeatMaxHandler();
    /// Buy: a part is coming onto the desk, so the lesson moves on to dragging it.
    void OnDeskPartSpawningHandler();
    /// In the first flight's boost lesson: the loot box it collected stands on the desk now.
    void OnLootBoxesPlacedHandler();
    /// A loot box opened during the lessons leads to the merge lesson.
    void OnLootBoxOpenedHandler();
    /// A merge hides the current prompt and blockers; a drop that counts as the drag-and-drop
    /// or merge step moves on to the launch.
    void OnPartPlacedHandler(bool merged, bool isTutorialStep);

    void OnEnable() override;
    void OnDisable() override;
    /// Keeps the bubble clear of its target while the step's screen settles (popups growing in).
    void LateUpdate() override;

private:
    void ShowState(TutorialStates state);
    void SetPrompt(TutorialStates state);
    // Stands the bubble clear of what the step's hand points at and of the other controls: on
    // the side its tail points to (turned over: above the target; upright: below it), else on
    // the other side or beside it, wherever the screen has room.
    void PlacePrompt(TutorialStates state);
    void SetClosePrevent(bool on);
    // Seconds (real time) the bubble is still placed again each frame after a step starts.
    float _placeFor = 0;
    Orrinth::Core::Subscriptions _subscriptions;
};
