/*
 * Defines the static instance pointer of Managers, which starts as null.
 */
#include "game/flow/Managers.h"

InstanceManager::Managers* InstanceManager::Managers::instance = nullptr;
