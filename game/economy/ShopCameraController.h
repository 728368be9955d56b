#pragma once
// Raises the shop's virtual camera over the scene's cameras while the rocket shop is open and
// lowers it under them when it closes; a tapped rocket item keeps it up.
#include "engine/Component.h"
#include "engine/Math.h"
#include "game/core/Subscriptions.h"

namespace engine {
class VirtualCamera;
}

class ShopCameraController : public engine::Component {
public:
    /// The shop's virtual camera (on this object, fetched when created).
    engine::VirtualCamera* vCam = nullptr;
    /// Priorities while the shop is open and while it is closed.
    int openPriority = 12;
    int closedPriority = 9;
    /// Where the camera aims, relative to the rocket in use (it looks at it while the shop is
    /// open).
    engine::Vec3 lookAtOffset{0, 0, 0};

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnShopPopupOpenedHandler(bool isOpen);
    void OnRocketItemClickedHandler(int index);

private:
    void AimAtRocket();
    Orrinth::Core::Subscriptions _subscriptions;
};
