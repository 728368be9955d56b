#pragma once
// The real level scene for garage tests that look at the screen: a save written before the
// load, the garage camera at a chosen phone size, screen rectangles of scene objects, and
// touches fed as screen pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/Physics.h"
#include "game/core/Managers.h"
#include "game/core/SaveManager.h"
#include "game/garage/DeskController.h"
#include "game/garage/DeskSlot.h"
#include "game/garage/InputManager.h"
#include "game/garage/RocketPartDetector.h"
#include "game/rocket/GarageLinks.h"
#include "game/rocket/RocketPart.h"
#include "game/rocket/RocketSlot.h"
#include "platform/MemoryPrefsStore.h"
#include "tests/support/LevelHarness.h"

// A screen rectangle in pixels (origin bottom left).
struct ScreenBox {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    void Add(engine::Vec2 p) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    bool Overlaps(const ScreenBox& o) const {
        return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
    bool Inside(float w, float h) const { return x0 >= 0 && y0 >= 0 && x1 <= w && y1 <= h; }
    engine::Vec2 Center() const { return {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}; }
    std::string Text() const {
        return "[" + std::to_string(static_cast<int>(x0)) + "," +
               std::to_string(static_cast<int>(y0)) + " .. " +
               std::to_string(static_cast<int>(x1)) + "," + std::to_string(static_cast<int>(y1)) +
               "]";
    }
};

struct GarageScene : ::testing::Test {
    using Kind = RocketPartType;
    platform::MemoryPrefsStore store;
    LevelHarness game{store};
    engine::Engine* eng = nullptr;

    // One desk slot as the save holds it.
    void Saved(int slot, Kind kind, int level) {
        store.SetInt("SlotType" + std::to_string(slot), static_cast<int>(kind));
        store.SetInt("SlotLevel" + std::to_string(slot), level);
    }
    void Load(int width = 540, int height = 960) {
        game.Boot({.scene = 1, .frames = 3, .width = width, .height = height, .seed = 7});
        eng = &game.engine();
    }
    void Step(int n = 1) { game.Step(n, 1.f / 60); }
    DeskController* desk() const { return InstanceManager::Managers::instance->deskController; }
    InputManager* input() const { return InstanceManager::Managers::instance->inputManager; }
    DeskSlot* slot(int i) const { return desk()->deskSlots.at(static_cast<size_t>(i)); }
    std::vector<RocketSlot*> Mounts() const {
        std::vector<RocketSlot*> out;
        for (RocketSlot* r : eng->FindObjectsOfType<RocketSlot>())
            if (r->gameObject()->activeInHierarchy()) out.push_back(r);
        return out;
    }
    RocketSlot* Mount(RocketSlot::SlotPosition p) const {
        for (RocketSlot* r : Mounts())
            if (r->slotPosition == p) return r;
        return nullptr;
    }
    engine::Vec2 Pixel(const engine::Vec3& world) const {
        return engine::Vec2(engine::Camera::main()->WorldToScreenPoint(world));
    }
    // The screen box around a world-space box given by centre, axes and half-sizes.
    ScreenBox Project(const engine::OrientedBox& b) const {
        ScreenBox r;
        for (int i = 0; i < 8; ++i) {
            engine::Vec3 p = b.center;
            for (int a = 0; a < 3; ++a)
                p = p + b.axis[a] * (b.halfExtents[a] * ((i >> a) & 1 ? 1.f : -1.f));
            r.Add(Pixel(p));
        }
        return r;
    }
    // Where a mount takes touches and drops.
    ScreenBox MountBox(const RocketSlot* m) const {
        return Project(m->gameObject()->GetComponent<engine::BoxCollider>()->WorldBox());
    }
    // Where a desk slot's part shows: its mesh's box as it stands.
    ScreenBox PartBox(const RocketPart* p) const {
        const engine::Bounds b = p->meshRenderer->bounds();
        engine::OrientedBox o;
        o.center = b.center;
        o.halfExtents = b.extents;
        return Project(o);
    }
    // A point of a slot's plate that no part stands in front of (the slot's own part aside).
    engine::Vec3 PlatePoint(const Slot* s) const {
        const float e = 0.38f;
        for (engine::Vec3 local :
             {engine::Vec3(0, 0.06f, 0), engine::Vec3(-e, 0.06f, -e), engine::Vec3(e, 0.06f, -e),
              engine::Vec3(-e, 0.06f, e), engine::Vec3(e, 0.06f, e)}) {
            const engine::Vec3 p = s->transform()->TransformPoint(local);
            const engine::Ray ray =
                engine::Camera::main()->ScreenPointToRay(engine::Vec3(Pixel(p), 0));
            for (const engine::RaycastHit& h : engine::Physics::RaycastAll(ray)) {
                const auto* part = h.transform->gameObject()->GetComponentInParent<RocketPart>();
                if (part && part == s->slotPart) continue;
                if (h.transform->gameObject()->GetComponentInParent<Slot>() == s) return p;
                break;
            }
        }
        return s->transform()->position();
    }
    // Where the finger goes so that the detector looks at `screen` (it looks a little above
    // the finger while a part is held).
    engine::Vec2 FingerFor(engine::Vec2 screen) const {
        return screen - engine::Vec2(input()->rocketPartDetector->rayDetectOffset);
    }
    void Drag(engine::Vec2 from, const std::vector<engine::Vec2>& path, bool release = true) {
        eng->input.Feed(true, from);
        Step();
        for (engine::Vec2 p : path) {
            eng->input.Feed(true, p);
            Step();
        }
        if (!release) return;
        eng->input.Feed(false, path.empty() ? from : path.back());
        Step();
    }
};
