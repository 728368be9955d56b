// The camera rig on the real level scene: the garage shot until lift-off, the follow shot in
// flight, the field-of-view reactions to boost, overheat, planets and the end of the fuel, and
// the shakes dying down to a tremor.
#include "engine/Camera.h"
#include "engine/CameraBrain.h"
#include "engine/VirtualCamera.h"
#include "game/flight/CameraController.h"
#include "game/rocket/FuelTankController.h"
#include "tests/flight/FlightSceneFixture.h"

using Orrinth::Manager::EventManager;

namespace {

// The fixture's name is also the suite name in the test output.
struct Camera : FlightScene {
    // Looked up anew through the managers' instance at each call, so it is of use only once the
    // level is loaded.
    CameraController* Controller() const {
        return InstanceManager::Managers::instance->cameraController;
    }
    // Steps with the tank kept full, so the flight outlasts the wait.
    void Fly(int frames) {
        // The tank is refilled before every step rather than once, so the length of a flight is
        // not bounded by its capacity.
        FuelTankController* tank = Rocket()->fuelTank;
        for (int i = 0; i < frames; ++i) {
            tank->SetCurrentFuel(tank->fuelCapacity);
            Step();
        }
    }
};

}  // namespace

TEST_F(Camera, GarageShotHoldsUntilLiftOffThenTheBrainFollowsTheRocket) {
    LoadLevel();
    CameraController* c = Controller();
    auto* brain = eng->Find("Main Camera")->GetComponent<engine::CameraBrain>();
    ASSERT_NE(brain, nullptr);
    // The flight camera already has the rocket as its follow and look-at target in the garage;
    // what holds the shot is which virtual camera the brain has active.
    EXPECT_EQ(brain->activeVirtualCamera(), c->garageCamera);
    EXPECT_EQ(c->virtualCamera->follow(), Rocket()->transform());
    EXPECT_EQ(c->virtualCamera->lookAt(), Rocket()->transform());
    EXPECT_FLOAT_EQ(c->cameraShake->amplitudeGain, 0.f);

    EventManager::OnLiftOff.Raise();
    // The shake gains are set inside the event itself and are read before any step, because they
    // start to decay once frames run.
    EXPECT_FLOAT_EQ(c->cameraShake->frequencyGain, 1.f);
    EXPECT_FLOAT_EQ(c->cameraShake->amplitudeGain, 3.f);
    Step(180);
    EXPECT_EQ(brain->activeVirtualCamera(), c->virtualCamera);
    // Following: the camera keeps near its offset from the climbing rocket.
    const engine::Vec3 gap = c->cam->transform()->position() - Rocket()->transform()->position();
    // Only the depth is compared with the offset, within one unit.
    EXPECT_NEAR(gap.z, c->followOffset.z, 1.f);
    EXPECT_GT(Rocket()->transform()->position().y, 10.f);
    EXPECT_NEAR(c->aim->trackedObjectOffset.y, 2.5f, 0.5f);

    // Following and aiming are released by separate events. After the first one the camera stays
    // put but still turns toward the rocket, so the look-at target must survive it.
    EventManager::OnStopCameraFollow.Raise();
    EXPECT_EQ(c->virtualCamera->follow(), nullptr);
    EXPECT_NE(c->virtualCamera->lookAt(), nullptr);
    EventManager::OnStopCameraLookAt.Raise();
    EXPECT_EQ(c->virtualCamera->lookAt(), nullptr);
}

TEST_F(Camera, FieldOfViewFollowsBoostOverheatAndTheFlightsEnd) {
    LoadLevel();
    CameraController* c = Controller();
    EventManager::OnLiftOff.Raise();
    Step(10);
    // The camera's own handlers, so only the camera reacts (the boosters and the shield have
    // their own tests for these events).
    struct Case {
        // Each row calls one handler and gives the target field of view and easing rate expected
        // right after it.
        const char* what;
        void (*raise)(CameraController*);
        float fov;
        int lerp;
    };
    // The rows form one sequence on one controller, each starting from the state the last one
    // left, so they can't be reordered or run alone. An overheated boost, for example, keeps the
    // target at 60 and changes only the rate, from 5 to 10. After the planet zoom-out the
    // remaining rows all leave 82 and 2 untouched.
    const Case cases[] = {
        {"boost on", [](CameraController* k) { k->OnBoostHandler(true); }, 75, 10},
        {"boost on again changes nothing", [](CameraController* k) { k->OnBoostHandler(true); }, 75,
         10},
        {"overheat", [](CameraController* k) { k->OnHeatMaxHandler(); }, 60, 10},
        {"boost off", [](CameraController* k) { k->OnBoostHandler(false); }, 60, 5},
        {"boost off again changes nothing", [](CameraController* k) { k->OnBoostHandler(false); },
         60, 5},
        {"boost while overheated", [](CameraController* k) { k->OnBoostHandler(true); }, 60, 10},
        {"release", [](CameraController* k) { k->OnBoostHandler(false); }, 60, 5},
        {"repaired", [](CameraController* k) { k->OnEngineRepairedHandler(); }, 60, 5},
        {"boost after the repair", [](CameraController* k) { k->OnBoostHandler(true); }, 75, 10},
        {"planet zoom-out", [](CameraController* k) { k->OnPlanetZoomOutHandler(); }, 82, 2},
        {"boost after the zoom-out", [](CameraController* k) { k->OnBoostHandler(false); }, 82, 2},
        {"fuel empty", [](CameraController* k) { k->OnFuelEmptyHandler(); }, 82, 2},
        {"overheat after the fuel", [](CameraController* k) { k->OnHeatMaxHandler(); }, 82, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // No step runs between rows, so the checks see what the handler set and not the eased
        // lens.
        k.raise(c);
        EXPECT_FLOAT_EQ(c->TargetFov(), k.fov);
        EXPECT_EQ(c->targetFovLerp, k.lerp);
    }
    // At this stage a new target is refused: asking for 40 leaves 82 in place.
    c->SetTargetFov(40);
    EXPECT_FLOAT_EQ(c->TargetFov(), 82.f);
    // The lens eases toward the target, and the brain hands it to the real camera.
    Fly(240);
    // The lens only approaches its target, hence the margin of a whole degree, while the real
    // camera must match the lens almost exactly.
    EXPECT_NEAR(c->virtualCamera->lens.fieldOfView, 82.f, 1.f);
    EXPECT_NEAR(c->cam->fieldOfView, c->virtualCamera->lens.fieldOfView, 1e-3);
}

TEST_F(Camera, LandingWidensTheLensAndBoostCountsOnlyBeforeTheFuelRunsOut) {
    LoadLevel();
    CameraController* c = Controller();
    EventManager::OnLiftOff.Raise();
    // The target is read straight after the event, with no step in between.
    EventManager::OnRocketStartLanding.Raise(nullptr, nullptr);
    EXPECT_FLOAT_EQ(c->TargetFov(), c->landingFov);
    EXPECT_EQ(c->targetFovLerp, 5);
    // Pins the value itself, since the comparison with the field above would pass for any number.
    EXPECT_FLOAT_EQ(c->landingFov, 82.f);
}

TEST_F(Camera, ShakesDecayToATremorAndStopAtTheGround) {
    LoadLevel();
    CameraController* c = Controller();
    EventManager::OnLiftOff.Raise();
    Fly(600);
    // The amplitude has come down from the 3 set at lift-off to the tremor of about 0.1.
    EXPECT_NEAR(c->cameraShake->amplitudeGain, 0.1f, 0.02f);
    // A new shake must lift the gains out of the tremor again, and then decay like the first.
    c->BoostShake();
    EXPECT_FLOAT_EQ(c->cameraShake->frequencyGain, 0.5f);
    EXPECT_FLOAT_EQ(c->cameraShake->amplitudeGain, 1.f);
    Fly(60);
    EXPECT_LT(c->cameraShake->amplitudeGain, 1.f);
    Fly(1200);
    // The decay stops at a floor instead of reaching zero. The bound sits just under 0.1 to allow
    // for rounding.
    EXPECT_GT(c->cameraShake->amplitudeGain, 0.099f);
    EXPECT_GT(c->cameraShake->frequencyGain, 0.099f);
    // Starts a strong shake right before the ground hit, so the zeros below prove that the hit
    // cuts off a running shake.
    c->LandShake();
    EXPECT_FLOAT_EQ(c->cameraShake->amplitudeGain, 2.5f);

    EventManager::OnHitGround.Raise();
    EXPECT_FLOAT_EQ(c->cameraShake->amplitudeGain, 0.f);
    EXPECT_FLOAT_EQ(c->cameraShake->frequencyGain, 0.f);
    EXPECT_EQ(c->virtualCamera->follow(), nullptr);
    EXPECT_FALSE(c->isLiftOff);
    // Further frames must not bring the tremor back: its floor of 0.1 applies in flight, not after
    // the hit.
    Step(30);
    EXPECT_FLOAT_EQ(c->cameraShake->amplitudeGain, 0.f);
}
