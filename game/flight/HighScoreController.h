#pragma once
// The marker line in the sky at the height of the best flight so far: where this flight's score
// beats the record, labelled in metres like the altitude. Once the record is beaten it becomes a
// label that rides above the rocket with the running metres, until the fuel runs out; a landing
// hides it.

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/core/Subscriptions.h"

namespace InstanceManager {
class Managers;
}

namespace engine {
class ParticleSystem;
class Text;
}  // namespace engine
class Planet;
class RemoteFloatSO;
class RocketController;

class HighScoreController : public engine::Component {
public:
    engine::ParticleSystem* confetti = nullptr;
    engine::Text* highScoreTxt = nullptr;
    bool isHighScoreBeat = false;
    RocketController* rocketController = nullptr;
    bool isFollowing = false;
    RemoteFloatSO* remoteScoreMultiplier = nullptr;
    int _shownMetres = -1;  // what the following label shows (rewritten only when it changes)

    /// Height of the line for a high score on a flight earning `scorePerUnit` per unit of
    /// height: where that flight's score beats the record (the record's metres are shown there).
    static float LineHeight(int highScore, float scorePerUnit);

    /// Detaches the line and levels it.
    void ResetLine();

    void OnRocketSpawnedHandler(RocketController* rc);
    void OnHighScoreBeatHandler();
    void OnFuelEmptyHandler();
    void OnRocketStartLandingHandler(Planet* planet, RocketController* rc);

    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    /// The level scene's managers, found once through the locator and kept while they live.
    InstanceManager::Managers* SceneManagers() const;
    mutable engine::Ref<InstanceManager::Managers> _level;
    Orrinth::Core::Subscriptions _subscriptions;
};
