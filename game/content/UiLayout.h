#pragma once
// The building blocks the scene builders lay the overlay out with, on the 1080 x 1920 reference
// canvas.
#include <string>

#include "engine/Engine.h"
#include "engine/RectTransform.h"

namespace ui {

/// A widget pinned at `anchor` (0..1 of its parent), `pos` reference pixels from it, `size` big.
inline engine::RectTransform* Widget(const std::string& name, engine::Transform* parent,
                                     engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size,
                                     engine::Vec2 pivot = engine::Vec2(0.5f, 0.5f)) {
    engine::GameObject* go = engine::NewObject(name, parent);
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(pivot);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return rt;
}

/// A widget that fills its parent.
inline engine::RectTransform* Stretch(const std::string& name, engine::Transform* parent) {
    engine::GameObject* go = engine::NewObject(name, parent);
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->SetAnchors(engine::Vec2(0, 0), engine::Vec2(1, 1));
    rt->SetSizeDelta(engine::Vec2(0, 0));
    return rt;
}

}  // namespace ui
