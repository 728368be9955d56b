/*
 * Answers what the canvas groups on an object and its ancestors add up to. The three queries share
 * one upward walk and differ only in how they fold the groups; with no group, or a null object,
 * they give 1 or true. Alphas of 0.5 and 0.5 give 0.25.
 */
#include "engine/CanvasGroup.h"

#include "engine/GameObject.h"

namespace engine {

namespace {

template <class Fn>
void ForEachGroup(const GameObject* go, Fn&& fn) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        const GameObject* at = t->gameObject();
        if (!at->uiParts().group) continue;
        bool stop = false;
        for (const auto& c : at->components()) {
            const auto* g = ComponentCast<CanvasGroup>(c.get());
            if (!g || !g->enabled()) continue;
            fn(*g);
            // The walk stops only after this object's remaining groups have counted too, and a
            // disabled group cannot stop it.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}

}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
    float a = 1;
    ForEachGroup(go, [&](const CanvasGroup& g) { a *= Clamp01(g.alpha); });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
    bool ok = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* go) {
    bool ok = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

}  // namespace engine
