#include "game/planets/Indicator.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "game/core/EventManager.h"
#include "game/economy/UserLevel.h"
#include "game/flight/Collectable.h"
#include "game/flight/RocketController.h"
#include "game/garage/HeatShieldController.h"

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;
using Orrinth::Scripts::Managers::GameState;

int Indicator::PlayerLevel() {
    return UserLevel::GetLevel() + 1;
}

void Indicator::OnEnable() {
    EventManager::OnVisibilityIndicatorCanvasGroup +=
        Bind<&Indicator::OnVisibilityIndicatorCanvasGroupHandler>(this);
    EventManager::OnGameStateChanged += Bind<&Indicator::OnGameStateChangedHandler>(this);
    EventManager::OnRocketSpawned += Bind<&Indicator::OnRocketSpawnedHandler>(this);
    EventManager::OnAnyPopupOpened += Bind<&Indicator::OnAnyPopupOpenedHandler>(this);
}

void Indicator::OnDisable() {
    EventManager::OnVisibilityIndicatorCanvasGroup -=
        Bind<&Indicator::OnVisibilityIndicatorCanvasGroupHandler>(this);
    EventManager::OnGameStateChanged -= Bind<&Indicator::OnGameStateChangedHandler>(this);
    EventManager::OnRocketSpawned -= Bind<&Indicator::OnRocketSpawnedHandler>(this);
    EventManager::OnAnyPopupOpened -= Bind<&Indicator::OnAnyPopupOpenedHandler>(this);
    // The glow lives in the world beside the widget; a hidden pointer takes it along.
    StopGlow();
}

void Indicator::OnDestroy() {
    if (ps) engine::Destroy(ps->gameObject());
    ps = nullptr;
}

void Indicator::SetTargetAndRocket(Collectable* target, RocketController* rocket) {
    _collectable = target;
    _rocket = rocket;
    if (_collectable && _rocket) {
        const engine::Vec3 r = _rocket->transform()->position();
        const engine::Vec3 c = _collectable->transform()->position();
        position = RingPosition(std::atan2(c.y - r.y, c.x - r.x) * engine::kRad2Deg);
        Place();
    }
}

void Indicator::Start() {
    if (canvas) canvas->SetEnabled(true);
    if (_collectable) {
        const int kind = static_cast<int>(_collectable->collectableType);
        for (int i = 0; i < static_cast<int>(collectableImages.size()); ++i)
            if (collectableImages[static_cast<size_t>(i)])
                collectableImages[static_cast<size_t>(i)]->gameObject()->SetActive(i == kind);
    }
    if (_collectable && _rocket)
        firstDistance =
            glm::length(_collectable->transform()->position() - _rocket->transform()->position());
    dotTolerance = maxDotTolerance;
}

void Indicator::OnGameStateChangedHandler(GameState state) {
    if (canvas) canvas->SetEnabled(state == GameState::Ingame);
}

void Indicator::OnAnyPopupOpenedHandler(bool open) {
    if (popupCanvasGroup) popupCanvasGroup->alpha = open ? 0.f : 1.f;
    if (open)
        StopGlow();
    else if (isCorrect)
        PlayGlow();
}

void Indicator::OnVisibilityIndicatorCanvasGroupHandler(bool visible) {
    if (canvasAlpha) StopCoroutine(canvasAlpha);
    if (!gameObject()->activeInHierarchy()) return;
    canvasAlpha = StartCoroutine(CanvasAlpha(visible));
}

engine::Routine Indicator::CanvasAlpha(bool visible) {
    const float from = canvasGroup ? canvasGroup->alpha : 1.f;
    const float to = visible ? 1.f : 0.f;
    float progress = 0;
    while (progress < 1) {
        progress = std::min(1.f, progress + engine::Time::deltaTime() * 4);
        if (canvasGroup) canvasGroup->alpha = from + (to - from) * progress;
        co_await engine::EndOfFrame{};
    }
    if (visible && isCorrect)
        PlayGlow();
    else
        StopGlow();
}

engine::Vec3 Indicator::RingPosition(float angleDegrees) {
    if (!_rocket) return position;
    const engine::Vec3 rocket = _rocket->transform()->position();
    float noseTop = rocket.y;
    if (HeatShieldController* shield = _rocket->heatShield) {
        noseTop = shield->transform()->position().y;
        if (shield->meshRenderer && shield->meshRenderer->mesh)
            noseTop += shield->meshRenderer->bounds().extents.y;
    }
    // The ring's top is capped just above the nose (a world height, as the layout has it).
    newYOffset = noseTop + 3;
    const float theta = angleDegrees * engine::kDeg2Rad;
    const float x = std::clamp(std::cos(theta) * yOffset, -7.9f, 7.9f);
    const float y = std::clamp(std::sin(theta) * yOffset, -4.25f, std::max(-4.25f, newYOffset));
    const float z = rocket.z - 3;
    return engine::Vec3(x, y, z) + rocket + engine::Vec3(0, 0, 1);
}

void Indicator::LateUpdate() {
    if (!_collectable || !_rocket) return;
    const engine::Vec3 item = _collectable->transform()->position();
    const engine::Vec3 rocket = _rocket->transform()->position();

    dist = glm::length(rocket - item);
    alpha = firstDistance > 0 ? 1 - dist / firstDistance : 0;
    dotTolerance = engine::Lerp(maxDotTolerance, minDotTolerance, alpha);

    distance = static_cast<int>(std::floor(dist * 5));
    if (_distanceTxt) {
        stringBuilder.clear();
        char digits[16];
        auto res = std::to_chars(digits, digits + sizeof digits, distance);
        stringBuilder.append(digits, res.ptr);
        stringBuilder.push_back('m');
        _distanceTxt->text.assign(stringBuilder);
    }

    _targetAngle = std::atan2(item.y - position.y, item.x - position.x) * engine::kRad2Deg;
    rotation = _targetAngle * engine::kDeg2Rad;
    position = engine::Lerp(position, RingPosition(_targetAngle),
                            engine::Clamp01(engine::Time::deltaTime() * 5));
    if (glm::length(item - rocket) > 1e-6f) up = glm::normalize(item - rocket);

    if (item.y < rocket.y) {
        // Left behind: the pointer goes and never collects.
        gameObject()->SetActive(false);
        return;
    }

    bool skipGlowStage = false;
    if (!_isCollected && distance < CollectBound() && isCorrect) {
        _collectable->Collected();
        _isCollected = true;
        gameObject()->SetActive(false);
        skipGlowStage = true;
    }
    if (!skipGlowStage) {
        if (distance <= 60 && isCorrect) {
            if (canvas && canvas->enabled()) {
                StopGlow();
                canvas->SetEnabled(false);
            }
        }
        if (((distance <= 60 && !isCorrect) || distance < 200) && !isRoccetClose) {
            isRoccetClose = true;
            if (ps) {
                ps->main.simulationSpeed = 6;
                ps->transform()->SetLocalScale(engine::Vec3(1.25f));
            }
        }
    }

    dir =
        glm::length(item - rocket) > 1e-6f ? glm::normalize(item - rocket) : engine::Vec3(0, 1, 0);
    dot = glm::dot(dir, _rocket->transform()->up());
    if (dot > dotTolerance) {
        if (!isCorrect) {
            PlayGlow();
            isCorrect = true;
        }
        SetColor(kCorrectColor);
    } else {
        if (canvas && !canvas->enabled()) return;
        if (isCorrect) {
            StopGlow();
            isCorrect = false;
        }
        SetColor(kWrongColor);
    }
    Place();
}

void Indicator::DefaultIndicatorColor() {
    if (!isCorrect) return;
    StopGlow();
    SetColor(kWrongColor);
    isCorrect = false;
}

void Indicator::Collect() {
    if (_isCollected || !_collectable) return;
    _collectable->Collected();
    _isCollected = true;
    gameObject()->SetActive(false);
}

void Indicator::PlayGlow() {
    if (ps && gameObject()->activeInHierarchy()) ps->Play();
}

void Indicator::StopGlow() {
    if (ps) ps->Stop();
}

void Indicator::SetColor(const engine::Color& c) {
    if (_indicatorImg) _indicatorImg->color = c;
    if (ringImg) ringImg->color = engine::Color{c.r, c.g, c.b, ringImg->color.a};
}

void Indicator::Place() {
    if (ps) ps->transform()->SetPosition(position);
    engine::Camera* cam = engine::Camera::main();
    auto* rt = GetComponent<engine::RectTransform>();
    if (!cam || !rt) return;
    const engine::Vec3 screen = cam->WorldToScreenPoint(position);
    rt->SetScreenPosition(engine::Vec2(screen.x, screen.y));
    engine::Transform* turn =
        arrowPivot ? arrowPivot : (_indicatorImg ? _indicatorImg->transform() : nullptr);
    if (turn) {
        // The arrow turns to the item as seen on screen.
        const engine::Vec3 tip = cam->WorldToScreenPoint(position + up);
        const float a = std::atan2(tip.y - screen.y, tip.x - screen.x) * engine::kRad2Deg;
        turn->SetLocalEulerAngles(engine::Vec3(0, 0, a - 90));
    }
}
