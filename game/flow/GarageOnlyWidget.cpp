/*
 * Scales its own transform to zero over hideDuration seconds when OnLiftOff is raised, listening
 * only while the component is enabled.
 */
#include "game/flow/GarageOnlyWidget.h"

#include "engine/GameObject.h"
#include "engine/TransformTweens.h"
#include "game/core/EventManager.h"

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

void GarageOnlyWidget::OnEnable() {
    _subscriptions +=
        EventManager::OnLiftOff.Subscribe(Bind<&GarageOnlyWidget::OnLiftOffHandler>(this));
}

void GarageOnlyWidget::OnDisable() {
    _subscriptions.Release();
}

void GarageOnlyWidget::OnLiftOffHandler() {
    engine::DOScale(transform(), 0.f, hideDuration);
}
