#pragma once
// The building blocks the scene builders lay the overlay out with, on the 1080 x 1920 reference
// canvas.
#include <string>

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "game/ui/Palette.h"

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

/// An image on the widget: a sprite tinted `color`; icons keep their aspect. It takes touches
/// only when asked (`touch`), so labels and decorations never swallow a tap meant for a button.
inline engine::Image* AddImage(engine::RectTransform* rt, const std::string& sprite,
                               engine::Color color, bool touch = false) {
    auto* image = rt->gameObject()->AddComponent<engine::Image>();
    image->sprite = sprite;
    image->color = color;
    image->preserveAspect = sprite.rfind("icon/", 0) == 0;
    image->raycastTarget = touch;
    return image;
}

/// A centred label with its text; it never takes touches.
inline engine::Text* Caption(const std::string& name, engine::Transform* parent, engine::Vec2 pos,
                             engine::Vec2 size, float fontSize, const std::string& text,
                             engine::Color color = engine::Color::White(),
                             engine::TextAlignment align = engine::TextAlignment::MiddleCenter) {
    engine::RectTransform* rt = Widget(name, parent, engine::Vec2(0.5f, 0.5f), pos, size);
    auto* label = rt->gameObject()->AddComponent<engine::Text>();
    label->fontSize = fontSize;
    label->alignment = align;
    label->raycastTarget = false;
    label->text = text;
    label->color = color;
    return label;
}

/// A centred label whose text the caller sets later.
inline engine::Text* Label(const std::string& name, engine::Transform* parent, engine::Vec2 pos,
                           engine::Vec2 size, float fontSize,
                           engine::Color color = engine::Color::White(),
                           engine::TextAlignment align = engine::TextAlignment::MiddleCenter) {
    return Caption(name, parent, pos, size, fontSize, "", color, align);
}

/// A rounded button of one colour with a centred caption (child "Caption").
inline engine::Button* PlainButton(const std::string& name, engine::Transform* parent,
                                   engine::Vec2 pos, engine::Vec2 size, engine::Color color,
                                   const std::string& caption, float fontSize) {
    engine::RectTransform* rt = Widget(name, parent, engine::Vec2(0.5f, 0.5f), pos, size);
    AddImage(rt, "rounded", color, true);
    Caption("Caption", rt->transform(), engine::Vec2(0, 0), size, fontSize, caption)->effects =
        Palette::kOnButton;
    return rt->gameObject()->AddComponent<engine::Button>();
}

}  // namespace ui
