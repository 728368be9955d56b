#pragma once
// The parachute above the nose: folded away (scale 0) until it opens, then it unfolds in
// 0.3 s with its cue. The rocket opens it when its fall begins after the fuel runs out.
#include "engine/Component.h"
#include "engine/MeshRenderer.h"
#include "engine/Tween.h"
#include "game/core/Subscriptions.h"

class ParachuteController : public engine::Component {
public:
    /// Its own mesh; the heat shield reads the bounds to place it above the nose.
    engine::MeshRenderer* meshFilter = nullptr;

    void OnParachuteOpenHandler();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::TweenHandle _open;
    Orrinth::Core::Subscriptions _subscriptions;
};
