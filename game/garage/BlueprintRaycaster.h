#pragma once
// Finds which rocket section (and so which blueprint) the finger is over on the blueprint
// screen, and places the blueprints over their sections.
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
class BlueprintManager;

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

    /// Maps the sections to the manager's blueprints and sets the rocket plane.
    void Initialize(BlueprintManager* manager);
    /// Puts each blueprint at the screen point of its section's centre.
    void Begin();
    /// Highlights the blueprint under the pointer (or none).
    void CustomUpdate();

private:
    BlueprintManager* _manager = nullptr;
};
