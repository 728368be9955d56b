#pragma once
// The star on the blueprint screen: pressing it takes a star for the drag.
#include "engine/Component.h"
#include "engine/PointerHandler.h"

class BlueprintManager;

class BlueprintStarGrab : public engine::Component, public engine::PointerHandler {
public:
    BlueprintManager* manager = nullptr;

    /// Takes a star (BlueprintManager::OnGrabStar).
    void OnPointerDown(const engine::PointerEventData&) override;
};
