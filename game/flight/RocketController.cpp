/*
 * Flies one rocket from lift-off to its end and, after a landing, merges its boosters. Lift-off
 * starts a tilt routine and a climb routine; each frame of the climb moves the rocket, burns fuel,
 * adds score and steers. The climb ends through an event: ground contact, an empty tank (which
 * hands over to the sputter and fall routines) or a landing start. Handles are cleared when a
 * routine ends or is stopped, because other methods test them before starting or stopping one.
 * Boost and overheat arrive as flags that the next move reads.
 */
#include "game/flight/RocketController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Tweens.h"
#include "game/core/EventManager.h"
#include "game/core/Managers.h"
#include "game/core/SaveManager.h"
#include "game/core/SaveTransaction.h"
#include "game/core/Strings.h"
#include "game/flight/HighlightController.h"
#include "game/flight/PlanetManager.h"
#include "game/flight/RocketClimb.h"
#include "game/flight/RocketInput.h"
#include "game/flight/ScoreManager.h"
#include "game/rocket/BoosterController.h"
#include "game/rocket/FuelTankController.h"
#include "game/rocket/GarageLinks.h"
#include "game/rocket/HeatShieldController.h"
#include "game/rocket/RocketSlot.h"
#include "game/rules/ShownDistance.h"

using engine::Quat;
using engine::Time;
using engine::Vec3;
using GameData::Scripts::Managers::SaveManager;
using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

// ---- lifecycle -------------------------------------------------------------------------

void RocketController::Awake() {
    // Collected once; OnRocketPartLoadHandler later waits for every one of these slots.
    rocketSlots = gameObject()->GetComponentsInChildren<RocketSlot>();
}

void RocketController::OnEnable() {
    _subscriptions +=
        EventManager::OnLiftOff.Subscribe(Bind<&RocketController::OnLiftOffHandler>(this));
    _subscriptions +=
        EventManager::OnFuelEmpty.Subscribe(Bind<&RocketController::OnFuelEmptyHandler>(this));
    _subscriptions +=
        EventManager::OnHeatMax.Subscribe(Bind<&RocketController::OnHeatMaxHandler>(this));
    _subscriptions +=
        EventManager::OnHitGround.Subscribe(Bind<&RocketController::OnHitGroundHandler>(this));
    _subscriptions += EventManager::OnRocketStartLanding.Subscribe(
        Bind<&RocketController::OnRocketStartLandingHandler>(this));
    _subscriptions += EventManager::OnPlanetZoomOut.Subscribe(
        Bind<&RocketController::OnPlanetZoomOutHandler>(this));
    _subscriptions += EventManager::OnExtraFuelRewardedWatched.Subscribe(
        Bind<&RocketController::OnExtraFuelRewardedWatchedHandler>(this));
    _subscriptions += EventManager::OnRocketModuleChanged.Subscribe(
        Bind<&RocketController::OnRocketModuleChangedHandler>(this));
    _subscriptions += EventManager::OnRocketPartLoad.Subscribe(
        Bind<&RocketController::OnRocketPartLoadHandler>(this));
    _subscriptions +=
        EventManager::OnHeatAlert.Subscribe(Bind<&RocketController::OnHeatAlertHandler>(this));
    _subscriptions +=
        EventManager::OnBoost.Subscribe(Bind<&RocketController::OnBoostHandler>(this));
    _subscriptions += EventManager::OnRocketLandedPlanet.Subscribe(
        Bind<&RocketController::OnRocketLandedPlanetHandler>(this));
}

void RocketController::OnDisable() {
    _subscriptions.Release();
}

void RocketController::Start() {
    highlightController = GetComponent<HighlightController>();
    // Raised before the managers and the base speed are fetched, so a listener cannot count on
    // them yet.
    EventManager::OnRocketSpawned.Raise(this);
    if (auto* m = SceneManagers()) {
        _planetManager = m->planetManager;
        _scoreManager = m->scoreManager;
        _climb = m->rocketClimb;
    }
    // Read once for the scene: advancing the saved planet after a landing does not change this
    // rocket's speed. Without a planet manager the record's default of 10 applies.
    _baseSpeed = _planetManager ? _planetManager->CurrentData().baseSpeed : PlanetData{}.baseSpeed;
}

void RocketController::OnDestroy() {
    if (repairRoutine) StopCoroutine(repairRoutine);
    if (_hitGroundCall) _hitGroundCall->Kill();
}

// ---- helpers ---------------------------------------------------------------------------

RocketInput* RocketController::Input() const {
    auto* m = SceneManagers();
    return m ? m->rocketInput : nullptr;
}

int RocketController::MergeLevel() const {
    // The input's value takes precedence; the saved one, 2 by default, serves scenes without a
    // garage input. SetMergeLevel writes to the same place this reads from.
    if (RocketInput* input = Input()) return input->MergeLevel();
    return SaveManager::GetInt(SaveManager::MergeLevel, 2);
}

void RocketController::SetMergeLevel(int value) const {
    if (RocketInput* input = Input())
        input->SetMergeLevel(value);
    else
        SaveManager::SetInt(SaveManager::MergeLevel, value);
}

std::vector<BoosterController*> RocketController::AllBoosters() const {
    // A fresh list in the order left, right, middle. Its entries may be null, so users check each
    // one.
    std::vector<BoosterController*> all(leftBoosters);
    all.insert(all.end(), rightBoosters.begin(), rightBoosters.end());
    all.insert(all.end(), midBoosters.begin(), midBoosters.end());
    return all;
}

// ---- handlers --------------------------------------------------------------------------

void RocketController::OnRocketModuleChangedHandler() {
    CalculateAngle();
}

void RocketController::OnRocketPartLoadHandler() {
    // The event can come once per part. The tilt is worked out only when no slot is still waiting,
    // so it is not based on a half-loaded rocket.
    for (RocketSlot* s : rocketSlots)
        if (!s->isSlotLoadedFromPrefs) return;
    CalculateAngle();
}

void RocketController::OnBoostHandler(bool value) {
    _isBoostActive = value;
}

void RocketController::OnHeatMaxHandler() {
    isEngineOverHeat = true;
}

void RocketController::OnHeatAlertHandler(bool isAlertShown, float) {
    // Repair needs both an overheated engine and a hidden alert. The handle test keeps repeated
    // alert events from starting a second repair while one is waiting.
    if (isEngineOverHeat && !isAlertShown && !repairRoutine)
        repairRoutine = StartCoroutine(RepairEngine(_climb ? _climb->overheatRepairSeconds : 0.5f));
}

void RocketController::OnExtraFuelRewardedWatchedHandler(float random) {
    // The argument is a share of the capacity: 0.25 on a tank of 100 adds 25 to what is left.
    if (fuelTank)
        fuelTank->SetCurrentFuel(fuelTank->CurrentFuel() + fuelTank->fuelCapacity * random);
}

void RocketController::OnRocketStartLandingHandler(Planet*, RocketController* rocketController) {
    // The event reaches every rocket, so one that is not landing must keep climbing.
    if (rocketController != this) return;
    if (_risingCoroutine) StopCoroutine(_risingCoroutine);
    _risingCoroutine = {};
    // The event comes back to OnBoostHandler and clears this rocket's own flag, besides telling
    // other listeners.
    EventManager::OnBoost.Raise(false);
}

void RocketController::StopRocket() {
    if (_risingCoroutine) StopCoroutine(_risingCoroutine);
    _risingCoroutine = {};
    // The flight pays 80 % of its score, rounded up: a score of 101 gives 80.8 and so 81. This
    // must be set before OnGameSucceeded, which both endings raise later.
    const int flightScore = _scoreManager ? _scoreManager->Score() : 0;
    if (currencyLevel)
        currencyLevel->SetValue(
            static_cast<int>(std::ceil(0.8 * static_cast<double>(flightScore))));
    EventManager::OnBoost.Raise(false);
}

void RocketController::OnHitGroundHandler() {
    StopRocket();
    // A second ground hit restarts the delay instead of announcing success twice.
    if (_hitGroundCall) _hitGroundCall->Kill();
    _hitGroundCall = engine::Tweens::DelayedCall(
        0.4f,
        [] {
            SaveTransaction tx;  // the level and the flight's earnings in one commit
            EventManager::OnGameSucceeded.Raise();
        },
        /*ignoreTimeScale=*/true);
    // Linked to this object, so the delayed call goes with it.
    _hitGroundCall->SetLink(this);
}

// ---- tilt ------------------------------------------------------------------------------

void RocketController::CalculateAngle() {
    // Rebuilt from zero each time. Each level tilts by 2 degrees, left positive and right
    // negative: levels 3 left and 1 right give 6 - 2 = 4. Middle boosters do not count.
    angle = 0;
    int leftSum = 0;
    int rightSum = 0;
    for (BoosterController* b : leftBoosters) {
        angle += 2 * b->Level();
        leftSum += b->Level();
    }
    for (BoosterController* b : rightBoosters) {
        angle -= 2 * b->Level();
        rightSum += b->Level();
    }
    EventManager::OnRocketAngleChanged.Raise(leftSum, rightSum, angle);
}

engine::Routine RocketController::RotateRocket(float duration) {
    const Vec3 start = transform()->localEulerAngles();
    const Vec3 target(start.x, start.y, static_cast<float>(angle));
    // Euler angles read back in 0..360; tilt the short way round to the signed target.
    const Vec3 delta(0, 0, engine::DeltaAngle(start.z, target.z));
    float elapsed = 0;
    while (elapsed < duration) {
        transform()->SetLocalEulerAngles(start + delta * engine::Clamp01(elapsed / duration));
        elapsed += Time::deltaTime();
        co_await engine::NextFrame{};
    }
    // Steering starts from the reached tilt. Until the flag below is set, Steer returns at once,
    // so the two never turn the rocket in the same frame.
    swerveAngle = static_cast<float>(angle);
    if (RocketInput* input = Input()) input->SetAngle(static_cast<float>(angle));
    _rotateRoutine = {};
    isReadyToSwerve = true;
}

// ---- lift-off and the climb --------------------------------------------------------------

void RocketController::OnLiftOffHandler() {
    _rotateRoutine = StartCoroutine(RotateRocket(1.f));
    if (powerOrb) powerOrb->Stop();
    // Read before the counter goes up further down; afterwards the first flight could no longer be
    // told apart. On that flight Steer does nothing.
    isFirst = SaveManager::GetInt(SaveManager::LiftOff, 0) == 0;
    EventManager::OnEngine.Raise(true);
    EventManager::OnLiftOffParticle.Raise();
    EventManager::OnRocketLiftedOff.Raise(isFirst);
    if (_risingCoroutine) StopCoroutine(_risingCoroutine);
    _risingCoroutine = StartCoroutine(RisingLoop());
    SaveManager::SetInt(SaveManager::LiftOff, SaveManager::GetInt(SaveManager::LiftOff, 0) + 1);

    // Kept for the flight, so MoveRocket need not look up two planet records every frame.
    _planetScoreMultiplier = PlanetScoreMultiplier();
}

float RocketController::PlanetScoreMultiplier() const {
    const InstanceManager::Managers* m = InstanceManager::Managers::instance;
    // _planetManager is null until Start has run, so an earlier caller falls back to the scene's
    // managers.
    const PlanetManager* planets =
        _planetManager ? _planetManager : (m ? m->planetManager : nullptr);
    // On the first planet the ratio stays 1 and the bonus is 0, giving 1. On planet 2, with
    // distance factors 1.5 before and 3 here and a remote value of 0.1, it is 0.5 * (0.1 * 2 + 1)
    // = 0.6.
    const int i = planets ? planets->GetCurrentPlanetIndex() : 0;
    float ratio = 1;
    if (i > 0 && planets) {
        const float here = planets->Data(i).moduleImpactMultiplier;
        // A planet without a distance factor would make the ratio infinite; keep the score
        // unscaled instead (the planet loader logs such a record).
        ratio = here != 0 ? planets->Data(i - 1).moduleImpactMultiplier / here : 1.f;
    }
    const float remote = remotePlanetIncomeMultiplier ? remotePlanetIncomeMultiplier->value() : 0.f;
    return ratio * (remote * static_cast<float>(i) + 1.f);
}

float RocketController::ScorePerUnit() const {
    // The same product MoveRocket applies to each unit of height, but computed afresh so that it
    // also holds before lift-off.
    const float remote = remoteScoreMultiplier ? remoteScoreMultiplier->value() : 1.f;
    return remote * PlanetScoreMultiplier();
}

engine::Routine RocketController::RisingLoop() {
    while (true) {
        // Checked before moving, so a rocket below ground is neither moved nor scored again.
        if (transform()->position().y < 0) {
            EventManager::OnHitGround.Raise();
            _risingCoroutine = {};
            co_return;
        }
        MoveRocket();
        Steer();
        co_await engine::NextFrame{};
    }
}

void RocketController::MoveRocket() {
    const float dt = Time::deltaTime();
    // Progress through the current speed phase. With a duration of 2 s a frame of 0.02 s adds
    // 0.01; the cap keeps the curves within 0..1 and lets the tests below see exactly 1.
    alpha = std::min(1.f, alpha + dt / speedLerpDuration);
    float speed = _baseSpeed;
    if (isFirstMove) {
        const float k = _climb ? _climb->firstMomentCurve.Evaluate(alpha) : alpha;
        speed = engine::Lerp(0.f, _baseSpeed, k);
        // The second phase begins on the next frame with its own 2 s, so alpha has to start again
        // from 0.
        if (alpha >= 1) {
            isFirstMove = false;
            speedLerpDuration = 2;
            alpha = 0;
        }
    } else if (isSecondMove) {
        const float k = _climb ? _climb->secondMomentCurve.Evaluate(alpha) : 0.f;
        const float top = _climb ? _climb->topSpeedFactor : kMaxSpeedFactor;
        // With a base of 10, a top factor of 1.4894 and k = 0.5 this gives 10 + 0.5 * 4.894 =
        // 12.447. Once both phases are over the speed is the plain base speed.
        speed = _baseSpeed + k * (_baseSpeed * top - _baseSpeed);
        if (alpha >= 1) {
            isSecondMove = false;
            EventManager::OnRocketReachedMaxSpeed.Raise();
        }
    }
    const float overheat = _climb ? _climb->overheatFactor : 0.8f;
    const float boost = _climb ? _climb->boostFactor : 1.2f;
    // Overheating wins over boost. With the fallback factors a speed of 10 becomes 8 overheated,
    // 12 boosted and 10 otherwise.
    const float factor = isEngineOverHeat ? overheat : (_isBoostActive ? boost : 1.f);
    currentSpeed = speed * factor;

    if (fuelTank) {
        // A full tank lasts the time the target distance takes at base speed: 1000 units at 10 per
        // second is 100 s. Burning goes by time and not by current speed, so boosting carries the
        // rocket farther on the same fuel and overheating less far.
        const float burnSeconds = targetDistance / _baseSpeed;
        fuelTank->SetCurrentFuel(fuelTank->CurrentFuel() -
                                 dt * fuelTank->fuelCapacity / burnSeconds);
    }

    // Measured before this frame's step, so the score counts the previous step. Only vertical gain
    // earns: a tilted rocket scores less per unit flown, and a loss of height takes score away.
    const float height = transform()->position().y;
    heightDifference = height - previousHeight;
    previousHeight = height;
    const float remote = remoteScoreMultiplier ? remoteScoreMultiplier->value() : 1.f;
    score += heightDifference * remote * _planetScoreMultiplier;
    if (_scoreManager) {
        // Metres follow the absolute height, while the score is a running sum scaled by the
        // planet; the two are not convertible into each other.
        _scoreManager->SetMetres(rules::MetresFor(static_cast<double>(height)));
        _scoreManager->SetScore(ScoreManager::ScoreOf(static_cast<double>(score)));
    }

    // Movement follows the nose, so the turn made in Steer bends the path from the next frame on.
    transform()->Translate(transform()->up() * (currentSpeed * dt));
}

void RocketController::Steer() {
    if (!isReadyToSwerve || isFirst) return;
    RocketInput* input = Input();
    // Without an input the target is 0, and the rocket slowly rights itself.
    swerveAngle = input ? input->SwerveAngle() : 0.f;
    const Vec3 e = transform()->eulerAngles();
    const Quat target = engine::Euler(e.x, e.y, swerveAngle);
    const float response = _climb ? _climb->steerResponse : 0.6f;
    // Each frame covers a fraction of the remaining turn: 0.02 s * 0.6 = 0.012, so a gap of 60
    // degrees closes by 0.72. The turn is quick at first and eases out near the target.
    transform()->SetRotation(
        glm::slerp(transform()->rotation(), target, Time::deltaTime() * response));
}

// ---- overheat --------------------------------------------------------------------------

engine::Routine RocketController::RepairEngine(float duration) {
    co_await engine::WaitForSeconds{duration};
    // Cleared before the event, so a new overheating, even one caused by a listener, can start
    // another repair.
    repairRoutine = {};
    isEngineOverHeat = false;
    EventManager::OnEngineRepaired.Raise();
}

// ---- fuel empty: sputter, coast, tumble, fall -----------------------------------------------

void RocketController::OnFuelEmptyHandler() {
    // The climb must end first, or it and the fall would both move the rocket each frame.
    StopRocket();
    EventManager::OnStopCameraShake.Raise();
    if (GarageLinks::playSound) GarageLinks::playSound("fuelDepleted", 0.3f, 1.f, false);
    StartCoroutine(FuelEmptySputter(AllBoosters()));
    StartCoroutine(RocketParachuteFall(2.f, 1.f));
}

// The list is taken by value: the routine outlives the handler that starts it, and its own copy is
// what the lambda refers to across the waits.
engine::Routine RocketController::FuelEmptySputter(std::vector<BoosterController*> boosters) {
    auto all = [&boosters](bool launch) {
        for (BoosterController* b : boosters) {
            if (!b) continue;
            if (launch)
                b->LaunchParticle();
            else
                b->StopParticle();
        }
    };
    all(false);
    // Three bursts of 0.15 s, each after a pause of 0.15 s: 0.9 s in all, ending with the flames
    // off.
    for (int i = 0; i < 3; ++i) {
        co_await engine::WaitForSeconds{0.15f};
        all(true);
        co_await engine::WaitForSeconds{0.15f};
        all(false);
    }
}

void RocketController::Tumble(float spin) {
    // Per frame, like the designers' tumble: about the world up read as a local axis, then a
    // slight pitch about the local right axis.
    engine::Transform* t = transform();
    const Vec3 upAxis = glm::normalize(t->up());
    // The angles are degrees per call, not per second: a spin of 0.4 at 60 frames per second is 24
    // degrees a second.
    t->SetLocalRotation(t->localRotation() * engine::AngleAxis(spin, upAxis));
    t->SetLocalRotation(t->localRotation() * engine::AngleAxis(-0.5f, Vec3(1, 0, 0)));
}

engine::Routine RocketController::RocketParachuteFall(float riseTime, float fallTime) {
    // The side of the launch line decides the direction of the tumble once, so it does not flip if
    // the rocket drifts across.
    const float spin = transform()->position().x >= 0 ? 0.4f : -0.4f;
    // The climb's last speed, boost or overheat included, is what the coast fades out. It must be
    // saved because currentSpeed is overwritten each frame: from 10, halfway through the rise, it
    // is 5.
    const float startSpeed = currentSpeed;
    bool followStopped = false;
    for (float t = 0; t < riseTime;) {
        if (!followStopped && t / riseTime >= 0.98f) {
            followStopped = true;
            // The flag makes this fire once, near the top of the coast, at about 1.96 s of the 2 s
            // rise.
            EventManager::OnStopCameraFollow.Raise();
        }
        const float dt = Time::deltaTime();
        currentSpeed = engine::Lerp(startSpeed, 0.f, t / riseTime);
        Tumble(spin);
        transform()->Translate(transform()->up() * (currentSpeed * dt));
        t += dt;
        co_await engine::NextFrame{};
    }
    // The fall begins: the parachute opens above the nose as the rocket tips over.
    EventManager::OnParachuteOpen.Raise();
    bool lookAtStopped = false;
    bool succeeded = false;
    for (float t = 0; t < fallTime;) {
        if (!lookAtStopped && t / fallTime > 0.3f) {
            lookAtStopped = true;
            EventManager::OnStopCameraLookAt.Raise();
        }
        if (!succeeded && t / fallTime > 0.5f) {
            succeeded = true;
            // The transaction closes at the end of this block, before the routine waits, so it
            // does not stay open across frames.
            SaveTransaction tx;  // the level and the flight's earnings in one commit
            EventManager::OnGameSucceeded.Raise();
        }
        const float dt = Time::deltaTime();
        // Grows from 0 to half the base speed. With a base of 10 it is 2.5 halfway, and the factor
        // 4 below makes that a drop of 10 units per second.
        currentSpeed = engine::Lerp(0.f, 0.5f * _baseSpeed, t / fallTime);
        Tumble(spin);
        // Straight down in the world: the tumbling nose no longer steers the path.
        transform()->Translate(Vec3(0, -1, 0) * (4.f * currentSpeed * dt));
        t += dt;
        co_await engine::NextFrame{};
    }
}

// ---- landing: merge equal boosters -----------------------------------------------------

void RocketController::OnRocketLandedPlanetHandler(RocketController*, int index) {
    EventManager::OnEngine.Raise(false);
    EventManager::OnShowRocketPartLevel.Raise();
    // Slots are collected by position: middle, left, right for index 0, then the same for 1, up to
    // twelve per group. MergeParts searches from both ends of this list, so the order decides
    // which boosters pair up.
    for (size_t i = 0; i < 12; ++i) {
        if (i < midBoosters.size() && midBoosters[i]) slots.push_back(midBoosters[i]->mySlot);
        if (i < leftBoosters.size() && leftBoosters[i]) slots.push_back(leftBoosters[i]->mySlot);
        if (i < rightBoosters.size() && rightBoosters[i]) slots.push_back(rightBoosters[i]->mySlot);
    }
    const int mergeLevel = MergeLevel();
    StartCoroutine(MergeParts(mergeLevel, index));
}

engine::Routine RocketController::MergeParts(int mergeLevel, int planetIndex) {
    // A factor for every move and wait of the merge, so they stay in step. Values outside (0, 1],
    // NaN included, mean normal pace.
    const float pace = mergePace > 0 && mergePace <= 1 ? mergePace : 1.f;
    // An empty slot counts as level 0, so the searches need no null checks.
    auto levelOf = [](const Slot* s) { return s && s->slotPart ? s->slotPart->Level() : 0; };
    bool merged = false;
    // Parts at the top level merge no further: a higher one cannot be kept (it loads as the top
    // level again, and the player loses half of the pair).
    while (mergeLevel < RocketPart::MaxLevel()) {
        int firstIndex = -1;
        // The first part is sought from the end and the second from the start. Levels 2, 1, 2, 2
        // with a merge level of 2 pair index 3 with index 0, and index 2 is left over.
        for (int i = static_cast<int>(slots.size()) - 1; i >= 0; --i)
            if (levelOf(slots[static_cast<size_t>(i)]) == mergeLevel) {
                firstIndex = i;
                break;
            }
        int secondIndex = -1;
        for (int i = 0; i < static_cast<int>(slots.size()); ++i)
            if (i != firstIndex && levelOf(slots[static_cast<size_t>(i)]) == mergeLevel) {
                secondIndex = i;
                break;
            }
        Slot* firstSlot = firstIndex >= 0 ? slots[static_cast<size_t>(firstIndex)] : nullptr;
        Slot* secondSlot = secondIndex >= 0 ? slots[static_cast<size_t>(secondIndex)] : nullptr;
        // Both slots leave the list, so each round has fewer candidates and the loop ends. The
        // merged booster, now a level higher, does not take part again in this landing.
        std::erase_if(slots, [&](Slot* s) { return s == firstSlot || s == secondSlot; });

        if (firstSlot && secondSlot) {
            merged = true;
            EventManager::OnMessageSent.Raise(
                Strings::Format("merge.new_level",
                                {std::to_string(mergeLevel), std::to_string(mergeLevel + 1)}),
                engine::Vec2(0, 750), 2.5f);
            RocketPart* first = firstSlot->slotPart;
            RocketPart* second = secondSlot->slotPart;
            RocketInput* input = Input();
            // Merge() takes no arguments, so the grabbed part and its two slots have to be set up
            // before it is called.
            if (input) input->SetGrab(first);
            first->mySlot = firstSlot;
            first->otherSlot = secondSlot;
            // Copied before the tweens start, because the second part itself moves aside and its
            // live position would shift the meeting point.
            const Vec3 p = second->transform()->position();
            engine::Transform* a = first->transform();
            engine::Transform* b = second->transform();
            engine::DOMoveX(a, p.x + 0.2f, 0.8f * pace);
            engine::DOMoveX(b, p.x - 0.2f, 0.8f * pace);
            engine::DOMoveY(a, p.y, 0.8f * pace);
            // Out and back along z takes 0.5 + 0.3 = 0.8, the same as the sideways moves and the
            // wait below, so all of them finish together.
            engine::Tweens::Sequence()
                ->Append(engine::DOMoveZ(a, p.z - 1.5f, 0.5f * pace))
                ->Append(engine::DOMoveZ(a, p.z, 0.3f * pace))
                ->SetLink(first->gameObject());
            co_await engine::WaitForSeconds{0.8f * pace};
            engine::DOMoveX(a, p.x, 0.15f * pace);
            engine::DOMoveX(b, p.x, 0.15f * pace);
            // The parts must have met before the merge, which is 0.95 s after the pair was found
            // at normal pace.
            co_await engine::WaitForSeconds{0.15f * pace};
            if (input) {
                input->Merge();
            } else {
                // No garage input in this scene: merge the pair the way the input would.
                secondSlot->Initialize(secondSlot->slotState, levelOf(secondSlot) + 1);
                // The second slot has its new level by now and keeps the merged booster; the first
                // is emptied.
                firstSlot->Initialize(RocketPartType::Empty, 0);
                first->ReturnSlot();
                first->otherSlot = nullptr;
                // Brings the tilt up to date through OnRocketModuleChangedHandler, since booster
                // levels have changed sides.
                EventManager::OnRocketModuleChanged.Raise();
            }
            continue;
        }
        if (!firstSlot && secondSlot) continue;
        break;
    }
    // Goes up by one per landing whether or not a pair was found, and stops at the top level. It
    // comes after the loop, which works with the level passed in.
    SetMergeLevel(std::min(MergeLevel() + 1, RocketPart::MaxLevel()));
    // A merge gets time to be seen before the discovery is announced; without one the announcement
    // follows at once.
    if (merged) co_await engine::WaitForSeconds{2.4f * pace};
    EventManager::OnNewPlanetDiscovered.Raise(planetIndex);
}

// ---- garage queries --------------------------------------------------------------------

bool RocketController::IsThereAnyRocketSlotAvailable() {
    // A part counts as available while it is below the merge level. Missing parts are skipped, so
    // a rocket without any gives false.
    const int cap = MergeLevel();
    for (BoosterController* b : AllBoosters())
        if (b && b->Level() < cap) return true;
    if (heatShield && heatShield->Level() < cap) return true;
    if (fuelTank && fuelTank->Level() < cap) return true;
    return false;
}

void RocketController::Mathc() {
    // Pairs are made by index up to the shorter list; surplus entries stay where they are.
    const size_t n = std::min(boosterSlots.size(), emptySlots.size());
    for (size_t i = 0; i < n; ++i) {
        boosterSlots[i]->SetPosition(emptySlots[i]->position());
        boosterSlots[i]->SetRotation(emptySlots[i]->rotation());
    }
}

InstanceManager::Managers* RocketController::SceneManagers() const {
    // Looked up on first use and again while it is still empty, so a call made before the managers
    // exist does no lasting harm. The result can be null, and callers check it.
    if (!_level) _level = InstanceManager::Managers::instance;
    return _level.get();
}
