#include "game/planets/Indicator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "game/core/EventManager.h"
#include "game/economy/UserLevel.h"
#include "game/flight/Collectable.h"
#include "game/flight/RocketController.h"
#include "game/rocket/HeatShieldController.h"
#include "game/rules/CollectRules.h"

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;
using Orrinth::Scripts::Managers::GameState;

namespace {

constexpr float kHalfTurn = 3.14159265f;

bool Overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

engine::Rect BoxAt(engine::Vec2 centre, engine::Vec2 half) {
    return engine::Rect{centre.x - half.x, centre.y - half.y, half.x * 2, half.y * 2};
}

}  // namespace

bool Indicator::HoldsOtherPointer(const engine::GameObject* go, const void* self) {
    const Indicator* other = go->GetComponent<Indicator>();
    return other && other != self;
}

int Indicator::PlayerLevel() {
    return UserLevel::GetLevel() + 1;
}

void Indicator::OnEnable() {
    _subscriptions += EventManager::OnVisibilityIndicatorCanvasGroup.Subscribe(
        Bind<&Indicator::OnVisibilityIndicatorCanvasGroupHandler>(this));
    _subscriptions += EventManager::OnGameStateChanged.Subscribe(
        Bind<&Indicator::OnGameStateChangedHandler>(this));
    _subscriptions +=
        EventManager::OnRocketSpawned.Subscribe(Bind<&Indicator::OnRocketSpawnedHandler>(this));
    _subscriptions +=
        EventManager::OnAnyPopupOpened.Subscribe(Bind<&Indicator::OnAnyPopupOpenedHandler>(this));
}

void Indicator::OnDisable() {
    _subscriptions.Release();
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
        if (glm::length(c - r) > 1e-6f) up = glm::normalize(c - r);
        screenDir = engine::Vec2(0);  // the first placement takes the item's direction at once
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

bool Indicator::RingPoint(const engine::Rect& rocket, const engine::Rect& screen, engine::Vec2 dir,
                          engine::Vec2 half, float margin, float minRadius,
                          const std::vector<engine::Rect>& avoid, engine::Vec2& out, float floor) {
    const engine::Vec2 c = rocket.center();
    const float ra = std::max(rocket.width * 0.5f + half.x + margin, minRadius);
    const float rb = std::max(rocket.height * 0.5f + half.y + margin, minRadius);
    const float lo_x = screen.xMin() + half.x, hi_x = screen.xMax() - half.x;
    const float lo_y = screen.yMin() + half.y, hi_y = screen.yMax() - half.y;
    const float base = glm::length(dir) > 1e-6f ? std::atan2(dir.y, dir.x) : kHalfTurn * 0.5f;
    auto spot = [&](float angle) {
        const engine::Vec2 d(std::cos(angle), std::sin(angle));
        const float t = std::min(std::abs(d.x) > 1e-6f ? ra / std::abs(d.x) : INFINITY,
                                 std::abs(d.y) > 1e-6f ? rb / std::abs(d.y) : INFINITY);
        engine::Vec2 p = c + d * t;
        // A screen narrower than the box keeps it centred rather than flipping the clamp.
        p.x = lo_x <= hi_x ? std::clamp(p.x, lo_x, hi_x) : screen.center().x;
        p.y = lo_y <= hi_y ? std::clamp(p.y, lo_y, hi_y) : screen.center().y;
        return p;
    };
    // The boxes to keep off by their edges, worked out once for all the spots.
    struct Edges {
        float x0, x1, y0, y1;
    };
    thread_local std::vector<Edges> edges;
    edges.clear();
    for (const engine::Rect& r : avoid) edges.push_back({r.xMin(), r.xMax(), r.yMin(), r.yMax()});
    const Edges* const keep = edges.data();
    const size_t keepCount = edges.size();
    // Whether the box with these edges overlaps a box to keep off. `last` is the one that hit
    // before: neighbouring spots are mostly blocked by the same box, so it is tried first and
    // becomes whichever box hits now.
    auto hitsKept = [&](float bx0, float bx1, float by0, float by1, size_t& last) {
        auto hits = [&](size_t j) {
            return bx0 < keep[j].x1 && keep[j].x0 < bx1 && by0 < keep[j].y1 && keep[j].y0 < by1;
        };
        if (last < keepCount && hits(last)) return true;
        for (size_t j = 0; j < keepCount; ++j)
            if (hits(j)) {
                last = j;
                return true;
            }
        return false;
    };
    // The box that blocked the last spot on each side.
    size_t lastHit[2] = {0, 0};
    auto free = [&](engine::Vec2 p, int side) {
        if (lo_x > hi_x || lo_y > hi_y) return false;
        const engine::Rect box = BoxAt(p, half);
        if (Overlaps(box, rocket)) return false;
        return !hitsKept(box.xMin(), box.xMax(), box.yMin(), box.yMax(), lastHit[side]);
    };
    // Around the ring from the item's direction, both ways at once, in small steps; spots with
    // the box's foot below `floor` only when nothing above it is free.
    // The first pass keeps the spots it measured and the ones it found taken, so the second
    // only tries those below the floor.
    //
    // Most spots are taken, and telling so does not need the spot to the last bit: each spot is
    // first guessed by turning the item's direction step by step in double precision. The guess
    // is off by far less than `slack` pixels (the angle by under 1e-6 of a radian, times how
    // fast a spot slides along the ring per radian, plus the rounding of a float position), so
    // a guessed box that still overlaps a box after shrinking by `slack` on every side is taken
    // for sure. Any other spot, and one whose side of the floor is in doubt, is worked out and
    // tested exactly as before, so the spot chosen is the same to the bit.
    constexpr int kSteps = 90;
    struct Spot {
        double gx, gy;    // the guess
        engine::Vec2 at;  // the spot itself, once worked out
        bool exact, taken;
    };
    Spot spots[kSteps + 1][2];
    const auto dra = static_cast<double>(ra), drb = static_cast<double>(rb);
    const double rMin = std::max(std::min(dra, drb), 1e-3);
    const auto slack = static_cast<float>(
        1e-5 * (dra * dra + drb * drb) / rMin +
        1e-4 * (static_cast<double>(std::abs(c.x) + std::abs(c.y)) + dra + drb) + 0.01);
    // Guesses only where the spots can be free at all and every figure is a plain number.
    const bool room = lo_x <= hi_x && lo_y <= hi_y && std::isfinite(slack) && std::isfinite(base) &&
                      std::isfinite(half.x) && std::isfinite(half.y);
    const double cb = std::cos(static_cast<double>(base)), sb = std::sin(static_cast<double>(base));
    const double stepTurn = static_cast<double>(kHalfTurn) / kSteps;
    const double cs = std::cos(stepTurn), ss = std::sin(stepTurn);
    double ct = 1, st = 0;  // cos and sin of the turn of the current step
    auto guess = [&](double dx, double dy, Spot& sp) {
        const double adx = std::abs(dx), ady = std::abs(dy);
        constexpr double kFar = std::numeric_limits<double>::infinity();
        const double t = std::min(adx > 1e-6 ? dra / adx : kFar, ady > 1e-6 ? drb / ady : kFar);
        sp.gx = std::clamp(static_cast<double>(c.x) + dx * t, static_cast<double>(lo_x),
                           static_cast<double>(hi_x));
        sp.gy = std::clamp(static_cast<double>(c.y) + dy * t, static_cast<double>(lo_y),
                           static_cast<double>(hi_y));
    };
    // Whether the box at the guess, shrunk by `slack`, overlaps the rocket or a box to keep off.
    size_t lastSure[2] = {0, 0};
    auto surelyTaken = [&](const Spot& sp, int side) {
        const auto gx = static_cast<float>(sp.gx), gy = static_cast<float>(sp.gy);
        const float bx0 = gx - half.x + slack, bx1 = gx + half.x - slack;
        const float by0 = gy - half.y + slack, by1 = gy + half.y - slack;
        if (bx0 >= bx1 || by0 >= by1) return false;
        if (bx0 < rocket.xMax() && rocket.xMin() < bx1 && by0 < rocket.yMax() &&
            rocket.yMin() < by1)
            return true;
        return hitsKept(bx0, bx1, by0, by1, lastSure[side]);
    };
    bool measured = false;
    for (int pass = floor > -INFINITY ? 0 : 1; pass < 2; ++pass) {
        for (int i = 0; i <= kSteps; ++i) {
            const float turn = kHalfTurn * static_cast<float>(i) / kSteps;
            if (!measured && i > 0) {
                const double c2 = ct * cs - st * ss;
                st = st * cs + ct * ss;
                ct = c2;
            }
            for (int k = 0; k < 2; ++k) {
                Spot& sp = spots[i][k];
                auto exact = [&]() -> engine::Vec2 {
                    if (!sp.exact) {
                        sp.at = spot(base + (k == 0 ? 1.f : -1.f) * turn);
                        sp.exact = true;
                    }
                    return sp.at;
                };
                if (!measured) {
                    sp.exact = false;
                    sp.taken = false;
                    if (room)
                        guess(k == 0 ? cb * ct - sb * st : cb * ct + sb * st,
                              k == 0 ? sb * ct + cb * st : sb * ct - cb * st, sp);
                    else
                        exact();
                }
                bool above = true;
                if (pass == 0) {
                    const double foot =
                        sp.exact ? 0
                                 : sp.gy - static_cast<double>(half.y) - static_cast<double>(floor);
                    if (sp.exact || std::abs(foot) <= static_cast<double>(slack))
                        above = exact().y - half.y >= floor;
                    else
                        above = foot > 0;
                }
                if (pass == 1 || above) {
                    if (!sp.taken && !(room && surelyTaken(sp, k)) && free(exact(), k)) {
                        out = sp.at;
                        return true;
                    }
                    sp.taken = true;
                }
                if (i == 0 || i == kSteps) break;
            }
        }
        measured = true;
    }
    out = spot(base);
    return false;
}

bool Indicator::RocketScreenBox(engine::Rect& out) const {
    engine::Camera* cam = engine::Camera::main();
    if (!_rocket || !cam) return false;
    bool any = false;
    engine::Vec2 lo(INFINITY), hi(-INFINITY);
    // The boxes of the rocket's shown renderers and its parts, in hierarchy order.
    thread_local std::vector<engine::Bounds> boxes;
    boxes.clear();
    // Shown objects only: the rocket itself in its hierarchy, each part below it by itself.
    const engine::GameObject* rocketObject = _rocket->gameObject();
    RocketParts& parts = _rocketParts;
    if (parts.rocket != rocketObject || parts.shape != engine::GameObject::ShapeVersion()) {
        parts.rocket = rocketObject;
        parts.shape = engine::GameObject::ShapeVersion();
        parts.nodes.clear();
        parts.renderers.clear();
        auto list = [&](auto& self, const engine::GameObject* go) -> void {
            const size_t at = parts.nodes.size();
            parts.nodes.push_back({go, 0, static_cast<uint32_t>(parts.renderers.size()), 0});
            for (const auto& c : go->components())
                if (auto* mr = engine::ComponentCast<engine::MeshRenderer>(c.get()))
                    parts.renderers.push_back(mr);
            parts.nodes[at].renderersEnd = static_cast<uint32_t>(parts.renderers.size());
            for (const engine::Transform* child : go->transform()->children())
                self(self, child->gameObject());
            parts.nodes[at].end = static_cast<uint32_t>(parts.nodes.size());
        };
        list(list, rocketObject);
    }
    if (rocketObject->activeInHierarchy())
        for (uint32_t i = 0; i < parts.nodes.size();) {
            const RocketParts::Node& n = parts.nodes[i];
            if (!n.go->activeSelf()) {
                i = n.end;
                continue;
            }
            for (uint32_t k = n.renderersBegin; k < n.renderersEnd; ++k)
                if (const engine::MeshRenderer* mr = parts.renderers[k]; mr->enabled() && mr->mesh)
                    boxes.push_back(mr->bounds());
            ++i;
        }
    // The pointers of one rocket ask for the same box in turn: the corners are projected again
    // only when a box or the camera changed since the last time.
    struct View {
        const engine::Camera* cam = nullptr;
        engine::Vec3 at{0};
        engine::Quat turn{1, 0, 0, 0};
        float fov = 0, size = 0;
        bool ortho = false;
        int w = 0, h = 0;
        bool operator==(const View&) const = default;
    };
    struct Seen {
        View view;
        std::vector<engine::Bounds> boxes;
        engine::Vec2 lo{0}, hi{0};
        bool any = false;
        bool valid = false;
    };
    thread_local Seen seen;
    const View view{cam,
                    cam->transform()->position(),
                    cam->transform()->rotation(),
                    cam->fieldOfView,
                    cam->orthographicSize,
                    cam->orthographic,
                    cam->pixelWidth(),
                    cam->pixelHeight()};
    auto same = [](const std::vector<engine::Bounds>& a, const std::vector<engine::Bounds>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].center != b[i].center || a[i].extents != b[i].extents) return false;
        return true;
    };
    if (seen.valid && seen.view == view && same(seen.boxes, boxes)) {
        lo = seen.lo;
        hi = seen.hi;
        any = seen.any;
    } else {
        thread_local std::vector<engine::Vec3> corners, seenCorners;
        corners.clear();
        for (const engine::Bounds& b : boxes)
            for (int i = 0; i < 8; ++i)
                corners.push_back(b.center + b.extents * engine::Vec3(i & 1 ? 1 : -1,
                                                                      i & 2 ? 1 : -1,
                                                                      i & 4 ? 1 : -1));
        seenCorners.resize(corners.size());
        cam->WorldToScreenPoints(corners.data(), seenCorners.data(), corners.size());
        for (const engine::Vec3& s : seenCorners) {
            if (s.z <= 0) continue;
            lo = glm::min(lo, engine::Vec2(s));
            hi = glm::max(hi, engine::Vec2(s));
            any = true;
        }
        seen.view = view;
        seen.boxes = boxes;
        seen.lo = lo;
        seen.hi = hi;
        seen.any = any;
        seen.valid = true;
    }
    if (!any) {
        const engine::Vec3 s = cam->WorldToScreenPoint(_rocket->transform()->position());
        if (s.z <= 0) return false;
        lo = hi = engine::Vec2(s);
    }
    out = engine::Rect::MinMax(lo, hi);
    return true;
}

std::vector<engine::Rect> Indicator::KeepOutBoxes() const {
    std::vector<engine::Rect> out;
    engine::Engine& eng = engine::Engine::Current();
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return out;
    const engine::Vec2 screen(static_cast<float>(cam->pixelWidth()),
                              static_cast<float>(cam->pixelHeight()));
    // The HUD is walked once a frame for all the pointers. The objects its paths name are
    // looked up again only when the scene's shape changed.
    struct HudCache {
        const engine::Engine* engine = nullptr;
        long long frame = -1;
        const void* holder = nullptr;
        std::vector<engine::Rect> boxes;
        uint64_t shape = 0;
        std::vector<engine::Transform*> roots;
        std::vector<engine::GameObject*> skip;
        DrawnBoxWalk walk;
    };
    static HudCache cache;
    engine::Transform* holder = transform()->parent();
    if (cache.engine != &eng || cache.frame != eng.time.frameCount || cache.holder != holder) {
        cache.boxes.clear();
        if (cache.engine != &eng || cache.shape != engine::GameObject::ShapeVersion()) {
            cache.skip.clear();
            for (const std::string& path : keepOutSkip)
                if (engine::GameObject* go = eng.Find(path)) cache.skip.push_back(go);
            cache.roots.clear();
            for (const std::string& path : keepOut)
                if (engine::GameObject* go = eng.Find(path)) cache.roots.push_back(go->transform());
            cache.shape = engine::GameObject::ShapeVersion();
        }
        cache.walk.List(cache.roots, cache.skip, &Indicator::HoldsOtherPointer, nullptr);
        cache.walk.Collect(cache.boxes, screen, false, true);
        cache.engine = &eng;
        cache.frame = eng.time.frameCount;
        cache.holder = holder;
    }
    out = cache.boxes;
    // The pointers before this one beside it (each keeps clear of those before it).
    if (!holder) return out;
    for (engine::Transform* sibling : holder->children()) {
        Indicator* other = sibling->gameObject()->GetComponent<Indicator>();
        if (other == this) break;
        if (!other) continue;
        if (!other->gameObject()->activeInHierarchy()) continue;
        if (other->canvas &&
            (!other->canvas->enabled() || !other->canvas->gameObject()->activeSelf()))
            continue;
        if (other->lastBox.width > 0) out.push_back(other->lastBox);
    }
    return out;
}

void Indicator::LateUpdate() {
    if (!_collectable || !_rocket) return;
    const engine::Vec3 item = _collectable->transform()->position();
    const engine::Vec3 rocket = _rocket->transform()->position();

    dist = glm::length(rocket - item);
    alpha = firstDistance > 0 ? 1 - dist / firstDistance : 0;
    dotTolerance = rules::AimTolerance(dist, firstDistance, minDotTolerance, maxDotTolerance);

    distance = rules::ShownDistance(dist);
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
    if (glm::length(item - rocket) > 1e-6f) up = glm::normalize(item - rocket);

    if (item.y < rocket.y) {
        // Left behind: the pointer goes and never collects.
        gameObject()->SetActive(false);
        return;
    }

    bool skipGlowStage = false;
    if (rules::Collects(distance, PlayerLevel(), isCorrect, _isCollected, collect)) {
        _collectable->Collected();
        _isCollected = true;
        gameObject()->SetActive(false);
        skipGlowStage = true;
    }
    if (!skipGlowStage) {
        if (rules::StepsAside(distance, isCorrect, collect)) {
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
    // The item's course, which the item closes in by and this pointer is painted with.
    const bool aimed = dot > dotTolerance;
    const bool kept = canvas && !canvas->enabled();  // stepped aside for the last stretch
    const bool onCourse = rules::OnCourse(dot, dotTolerance, isCorrect, kept);
    _collectable->onCourse = onCourse;
    // A pointer that stepped aside keeps its colour and its place while the nose wanders.
    if (!aimed && kept) return;
    if (onCourse != isCorrect) {
        if (onCourse)
            PlayGlow();
        else
            StopGlow();
        isCorrect = onCourse;
    }
    SetColor(onCourse ? kCorrectColor : kWrongColor);
    Place();
}

void Indicator::DefaultIndicatorColor() {
    if (!isCorrect) return;
    StopGlow();
    SetColor(kWrongColor);
    isCorrect = false;
    if (_collectable) _collectable->onCourse = false;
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
    engine::Camera* cam = engine::Camera::main();
    auto* rt = GetComponent<engine::RectTransform>();
    engine::Rect rocketBox;
    if (!cam || !rt || !_rocket || !RocketScreenBox(rocketBox)) {
        if (ps) ps->transform()->SetPosition(position);
        return;
    }
    const engine::Vec3 anchor = _rocket->transform()->position();
    const engine::Vec3 base = cam->WorldToScreenPoint(anchor);
    const engine::Vec3 ahead = cam->WorldToScreenPoint(anchor + up);
    engine::Vec2 want(ahead.x - base.x, ahead.y - base.y);
    if (glm::length(want) < 1e-6f) want = engine::Vec2(up.x, up.y);
    if (glm::length(want) > 1e-6f) want = glm::normalize(want);
    // The direction swings smoothly, so the pointer glides along the ring, never across the rocket.
    if (glm::length(screenDir) < 1e-6f)
        screenDir = want;
    else {
        const engine::Vec2 blend =
            screenDir + (want - screenDir) * engine::Clamp01(engine::Time::deltaTime() * 5);
        screenDir = glm::length(blend) > 1e-6f ? glm::normalize(blend) : want;
    }

    // The arrow turns to the item as seen on screen.
    engine::Transform* turn =
        arrowPivot ? arrowPivot : (_indicatorImg ? _indicatorImg->transform() : nullptr);
    if (turn)
        turn->SetLocalEulerAngles(
            engine::Vec3(0, 0, std::atan2(want.y, want.x) * engine::kRad2Deg - 90));

    // The pointer's drawn box this frame (its arrow turned), relative to its centre.
    const engine::Rect own = rt->ScreenRect();
    const float w = static_cast<float>(cam->pixelWidth()),
                h = static_cast<float>(cam->pixelHeight());
    if (!canvas || canvas->gameObject()->activeSelf() || lastHalf.x <= 0) {
        thread_local std::vector<engine::Rect> parts;
        parts.clear();
        _ownBoxes.List({transform()}, {}, &Indicator::HoldsOtherPointer, this);
        _ownBoxes.Collect(parts, engine::Vec2(w, h), true, false);
        engine::Vec2 lo = own.min(), hi = own.max();
        for (const engine::Rect& r : parts) {
            lo = glm::min(lo, r.min());
            hi = glm::max(hi, r.max());
        }
        lastHalf = (hi - lo) * 0.5f;
        lastOffset = (lo + hi) * 0.5f - own.center();
    }  // hidden: the box measured while shown
    const engine::Vec2 half = lastHalf;
    const float scale = own.width > 0 && rt->rect().width > 0 ? own.width / rt->rect().width : 1.f;

    const engine::Rect safe{0, h * safeBottom, w, h * (1 - safeTop - safeBottom)};
    // Without a pixel minimum the ring is at least as wide as the world ring seen at the rocket.
    float minRadius = ringMinRadius * scale;
    if (ringMinRadius <= 0) {
        const engine::Vec3 side = cam->WorldToScreenPoint(anchor + engine::Vec3(yOffset, 0, 0));
        minRadius = std::abs(side.x - base.x);
    }
    engine::Vec2 spot;
    // In flight the items lie ahead, so a pointer stands below the rocket's foot only when
    // nothing higher is free.
    const bool inFlight = _collectable && _collectable->_isLiftOffStart;
    placed = RingPoint(rocketBox, safe, screenDir, half, ringMargin * scale, minRadius,
                       KeepOutBoxes(), spot, inFlight ? rocketBox.yMin() : -INFINITY);
    // With no free spot a garage pointer hides; in flight it keeps the spot off the rocket.
    if (canvas) {
        engine::GameObject* body = canvas->gameObject();
        const bool show = placed || inFlight;
        if (body->activeSelf() != show) body->SetActive(show);
    }
    lastBox = BoxAt(spot, half);
    spot -= lastOffset;  // from the drawn box's centre to the pointer's own
    rt->SetScreenPosition(spot);
    // The glow plays in the world behind the pointer, at the depth of the old world ring.
    const float depth = cam->WorldToScreenPoint(anchor + engine::Vec3(0, 0, -2)).z;
    if (depth > 0) position = cam->ScreenToWorldPoint(engine::Vec3(spot.x, spot.y, depth));
    if (ps) ps->transform()->SetPosition(position);
}
