#pragma once
// The target planet seen in the sky long before the camera could see it: a copy of the planet's
// own meshes (its look, its lighting, its ring or moon) drawn a set distance in front of the
// camera, in the planet's true direction pulled into the view, at the planet's true apparent
// size, so it grows as the rocket closes in. Once the real planet stands inside the view the
// copy sits exactly over it and steps aside.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "game/core/Subscriptions.h"
#include "game/flight/FlightLookData.h"

namespace engine {
class MeshRenderer;
class Transform;
}  // namespace engine
class Planet;

class SkyPlanet : public engine::Component {
public:
    FlightLookData::Body look;

    /// The apparent radius of the target (radians) this frame; 0 before it is placed.
    float angularRadius() const { return _angularRadius; }
    /// Whether the copy is drawn this frame.
    bool showing() const { return _showing; }
    /// Where the copy stands on screen this frame: viewport units (0..1, origin bottom left).
    engine::Vec2 viewportPoint() const { return _viewport; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnLiftOffHandler();
    void OnRocketStartLandingHandler(Planet* planet, class RocketController* rc);

private:
    struct Copy {
        engine::Transform* source;
        engine::Transform* copy;
    };
    void Build(Planet* target);
    void Show(bool on);

    Planet* _target = nullptr;
    engine::Transform* _root = nullptr;
    std::vector<Copy> _copies;
    float _sinceLiftOff = -1;
    bool _landing = false;
    bool _showing = false;
    float _angularRadius = 0;
    engine::Vec2 _viewport{0.5f, 0.5f};
    Orrinth::Core::Subscriptions _subscriptions;
};
