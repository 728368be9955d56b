#pragma once
// Fades and locks a whole UI subtree. Groups nest: alphas multiply, and a widget is
// interactable (or takes touches) only when every enabled group above it allows it.
// A disabled group has no effect.
#include "engine/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
public:
    /// Opacity of the subtree, 0..1.
    float alpha = 1;
    /// Whether buttons and sliders in the subtree react.
    bool interactable = true;
    /// Whether the subtree's widgets take touches at all (false lets touches fall through).
    bool blocksRaycasts = true;
    /// Stops the walk at this group: groups above it are ignored.
    bool ignoreParentGroups = false;

    /// Product of the alphas of the enabled groups on `go` and above it.
    static float EffectiveAlpha(const GameObject* go);
    /// Whether every enabled group on `go` and above it is interactable.
    static bool AllowsInteraction(const GameObject* go);
    /// Whether every enabled group on `go` and above it blocks raycasts.
    static bool AllowsRaycasts(const GameObject* go);
};

}  // namespace engine
