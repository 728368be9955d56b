/*
 * Turns the object paths scripts use into screen pixels and component pointers, and turns pointers
 * back into paths for trace output. The pixel lookup expands a wildcard first, then insists on an
 * active object, then takes the centre of a UI rectangle or projects a world point through the
 * main camera. The component lookup hands its path straight to the engine's search, without the
 * wildcard step. Nothing is cached, so each call reflects the scene as it is at that moment.
 */
#include "app/runner/ObjectPoint.h"

#include <cstdio>

#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/RectTransform.h"
#include "game/flight/RocketController.h"
#include "game/garage/SlotVipLootBox.h"
#include "game/rocket/RocketPart.h"
#include "platform/DataDir.h"

namespace {

// "Desk/*/Booster" is the first active object under any child of Desk with that remaining path;
// "Desk/*2/Booster" the second. Parts land on random desk slots, so scripts name them this way.
engine::GameObject* FindWithWildcard(engine::Engine& engine, const std::string& path) {
    const auto star = path.find("/*");
    if (star == std::string::npos) return engine.Find(path);
    const auto rest = path.find('/', star + 1);
    if (rest == std::string::npos) return nullptr;
    const std::string digits = path.substr(star + 2, rest - star - 2);
    int wanted = 1;
    if (!digits.empty()) {
        wanted = 0;
        for (char c : digits) {
            // The size test runs before the multiplication, so wanted never exceeds 10009 and
            // cannot overflow.
            if (c < '0' || c > '9' || wanted > 1000) return nullptr;
            wanted = wanted * 10 + (c - '0');
        }
    }
    engine::GameObject* parent = engine.Find(path.substr(0, star));
    if (!parent || wanted < 1) return nullptr;
    int seen = 0;
    engine::GameObject* last = nullptr;
    for (engine::Transform* child : parent->transform()->children()) {
        engine::GameObject* go =
            FindWithWildcard(engine, child->gameObject()->Path() + path.substr(rest));
        if (!go) continue;
        last = go;
        if (go->activeInHierarchy() && ++seen == wanted) return go;
    }
    // With no active match, an inactive one is returned so that the caller can say "is not active"
    // instead of "no scene object". If some were active but fewer than wanted, the result is null.
    return seen == 0 ? last : nullptr;
}

}  // namespace

bool ObjectScreenPoint(engine::Engine& engine, const std::string& path, engine::Vec2& pixels,
                       std::string& error) {
    engine::GameObject* go = FindWithWildcard(engine, path);
    if (!go) return error = "no scene object at '" + path + "'", false;
    if (!go->activeInHierarchy()) return error = "'" + path + "' is not active", false;
    if (auto* rect = go->GetComponent<engine::RectTransform>()) {
        engine::Rect r = rect->ScreenRect();
        pixels = {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        return true;
    }
    engine::Camera* cam = engine::Camera::main();
    // A collider is what a touch must hit: aim at its centre.
    engine::Vec3 world = go->transform()->position();
    if (auto* box = go->GetComponent<engine::BoxCollider>()) world = box->WorldBox().center;
    if (!cam) return error = "'" + path + "' is a 3D object and the scene has no camera", false;
    engine::Vec3 s = cam->WorldToScreenPoint(world);
    if (s.z <= 0) return error = "'" + path + "' is behind the camera", false;
    pixels = {s.x, s.y};
    return true;
}

std::string DescribeObject(engine::Engine& engine, const void* p) {
    for (engine::GameObject* root : engine.Roots()) {
        // p is only compared, never dereferenced, so a pointer that matches no live component is
        // harmless here and ends up printed as an address.
        for (auto* c : root->GetComponentsInChildren<engine::Component>(true))
            if (static_cast<const void*>(c) == p) return c->gameObject()->Path();
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%p", p);
    return buf;
}

void* ResolveObject(engine::Engine& engine, std::string_view type, std::string_view path) {
    engine::GameObject* go = engine.Find(path);
    if (!go) return nullptr;
    // The class information is lost in the void*, so the receiver must cast back to exactly the
    // class named by type.
    if (type == "RocketController") return go->GetComponentInChildren<RocketController>(true);
    if (type == "RocketPart") return go->GetComponentInChildren<RocketPart>(true);
    if (type == "SlotVipLootBox") return go->GetComponentInChildren<SlotVipLootBox>(true);
    return nullptr;
}

std::filesystem::path DefaultSimDataDir() {
    return platform::DefaultDataDir().parent_path() / "orbit-garage-sim";
}
