/*
 * Defines the shared locator pointer, null until a Managers component wakes.
 */
#include "game/core/Managers.h"

InstanceManager::Managers* InstanceManager::Managers::instance = nullptr;
