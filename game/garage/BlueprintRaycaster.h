#pragma once
// Finds which rocket section (and so which blueprint) the finger is over on the blueprint
// screen, and places the blueprints over their sections.
#include <functional>
#include <map>

#include "engine/Component.h"
#include "engine/Ray.h"

namespace engine {
class Camera;
class Light;
class PolygonCollider2D;
class Transform;
}  // namespace engine
class BlueprintController;

class BlueprintRaycaster : public engine::Component {
public:
    /// Outlines of the three rocket sections (world XY).
    engine::PolygonCollider2D* heatShieldCollider = nullptr;
    engine::PolygonCollider2D* fuelTankCollider = nullptr;
    engine::PolygonCollider2D* engineCollider = nullptr;
    engine::Light* heatShieldLight = nullptr;
    engine::Light* fuelTankLight = nullptr;
    engine::Light* engineLight = nullptr;
    int layerMask = ~0;
    /// The blueprint camera.
    engine::Camera* raycastCamera = nullptr;
    engine::Transform* darknessPlane = nullptr;
    engine::Transform* starPos = nullptr;

    std::map<engine::PolygonCollider2D*, BlueprintController*> starSlots;
    engine::Plane _rocketPlane;

    /// What the blueprint screen answers while the pointer moves: where the pointer's ray meets
    /// a plane (false: it does not), and which blueprint to highlight (null: none).
    struct Screen {
        std::function<bool(const engine::Plane& plane, engine::Vec3& hitPoint)> hitPoint;
        std::function<void(BlueprintController* blueprint)> highlight;
    };

    /// Maps the three sections to their blueprints, keeps the screen's answers and sets the
    /// rocket plane; a screen without both answers highlights nothing.
    void Initialize(BlueprintController* heatShield, BlueprintController* fuelTank,
                    BlueprintController* engine, Screen screen);
    /// Puts each blueprint at the screen point of its section's centre.
    void Begin();
    /// Highlights the blueprint under the pointer (or none).
    void CustomUpdate();

private:
    Screen _screen;
};
