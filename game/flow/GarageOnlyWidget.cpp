#include "game/flow/GarageOnlyWidget.h"

#include "engine/GameObject.h"
#include "engine/TransformTweens.h"
#include "game/core/EventManager.h"

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

void GarageOnlyWidget::OnEnable() { EventManager::OnLiftOff += Bind<&GarageOnlyWidget::OnLiftOffHandler>(this); }

void GarageOnlyWidget::OnDisable() { EventManager::OnLiftOff -= Bind<&GarageOnlyWidget::OnLiftOffHandler>(this); }

void GarageOnlyWidget::OnLiftOffHandler() { engine::DOScale(transform(), 0.f, hideDuration); }
