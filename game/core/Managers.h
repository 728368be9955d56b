#pragma once
// The instance locator: the level scene's managers, found through Managers::instance.
#include "engine/Component.h"

class InputManager;
class RocketInput;
struct RocketClimb;
class TutorialManager;
class ScoreManager;
class RocketManager;
class DeskController;
class CameraController;
class PlanetManager;
class DistanceManager;
class Wallet;

namespace InstanceManager {

class Managers : public engine::Component {
public:
    /// The level scene's locator, published when it is created.
    static Managers* instance;

    InputManager* inputManager = nullptr;
    /// The input manager as the rocket sees it (steering and the landing merges).
    RocketInput* rocketInput = nullptr;
    TutorialManager* tutorialManager = nullptr;
    ScoreManager* scoreManager = nullptr;
    RocketManager* rocketManager = nullptr;
    /// How the rocket climbs (the rocket manager's tuning).
    const RocketClimb* rocketClimb = nullptr;
    DeskController* deskController = nullptr;
    CameraController* cameraController = nullptr;
    PlanetManager* planetManager = nullptr;
    DistanceManager* distanceManager = nullptr;
    /// The level's money (its currency manager), for the scene builders to hand on.
    Wallet* wallet = nullptr;

    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};

}  // namespace InstanceManager
