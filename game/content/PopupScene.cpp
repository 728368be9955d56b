#include "game/content/PopupScene.h"

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "game/content/UiLayout.h"
#include "game/services/PopupMessage.h"

using engine::Color;
using engine::Vec2;
using engine::Vec3;

namespace {

// Above the screens and the tutorial, below the advertisements.
constexpr int kMessageOrder = 800;

}  // namespace

void BuildPopups(InstanceManager::Managers&, engine::Transform* uiRoot) {
    engine::RectTransform* root = ui::Stretch("Popups", uiRoot);
    auto* canvas = root->gameObject()->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kMessageOrder;

    // The toast: one line on a dark plate across the middle of the screen, so it reads over
    // the sky and the desk alike; hidden until a message comes.
    engine::RectTransform* label =
        ui::Widget("Message", root->transform(), Vec2(0.5f, 0.5f), Vec2(0, 250), Vec2(920, 170));
    ui::AddImage(label, "rounded", Color{0.06f, 0.08f, 0.18f, 0.82f}, false);
    engine::RectTransform* line = ui::Stretch("Text", label->transform());
    auto* text = line->gameObject()->AddComponent<engine::Text>();
    text->fontSize = 58;
    text->color = Color::White();
    text->raycastTarget = false;
    label->transform()->SetLocalScale(Vec3(0, 0, 0));
    label->gameObject()->AddComponent<PopupMessage>();
}
