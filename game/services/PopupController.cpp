/*
 * Opens and closes a panel by tweening its scale, with the enclosing canvas switched on before
 * growth and off after the shrink. Each call kills the transform's running tween first, so that an
 * opening and a closing never pull the scale in two directions.
 */
#include "game/services/PopupController.h"

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Tweens.h"
#include "game/core/EventManager.h"
#include "game/rocket/GarageLinks.h"

using Orrinth::Manager::EventManager;

void PopupController::FetchRect() {
    if (!_rectTransform) _rectTransform = gameObject()->GetComponent<engine::RectTransform>();
}

void PopupController::Start() {
    FetchRect();
    transform()->SetLocalScale(engine::Vec3(0, 0, 0));
}

void PopupController::OnDestroy() {
    // The closing tween's callback captures this, so the tween must not outlive the component.
    engine::Tweens::Kill(transform());
}

void PopupController::OpenPopup(bool isSound) {
    FetchRect();
    if (enclosingCanvas) enclosingCanvas->SetEnabled(true);
    engine::Tweens::Kill(transform());
    engine::DOScale(transform(), 1.f, kScaleSeconds)->SetEase(engine::Ease::OutExpo);
    if (isSound && GarageLinks::playSound) GarageLinks::playSound("settings_button", 1, 1, false);
}

void PopupController::ClosePopup(bool isSound) {
    FetchRect();
    if (isSound && GarageLinks::playSound) GarageLinks::playSound("close_buttons_2", 1, 1, false);
    engine::Tweens::Kill(transform());
    engine::DOScale(transform(), 0.f, kScaleSeconds)
        ->SetEase(engine::Ease::OutExpo)
        ->OnComplete([this] {
            // Done on completion, since disabling the canvas earlier would hide the shrink.
            // SettingsToggleController stores its setting on this event.
            if (enclosingCanvas) enclosingCanvas->SetEnabled(false);
            if (type == PopupType::Settings) EventManager::OnSettingsPopupClosed.Raise();
        });
}
