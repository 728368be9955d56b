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

    // The toast: one line across the middle of the screen, hidden until a message comes.
    engine::RectTransform* label =
        ui::Widget("Message", root->transform(), Vec2(0.5f, 0.5f), Vec2(0, 250), Vec2(1000, 220));
    auto* text = label->gameObject()->AddComponent<engine::Text>();
    text->fontSize = 68;
    text->color = Color{0.1f, 0.13f, 0.28f, 1};
    text->raycastTarget = false;
    label->transform()->SetLocalScale(Vec3(0, 0, 0));
    label->gameObject()->AddComponent<PopupMessage>();
}
