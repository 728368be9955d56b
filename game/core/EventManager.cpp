/*
 * Expands Events.inc twice, once to define each event under its own identifier and once to empty
 * them all.
 */
#include "game/core/EventManager.h"

namespace Orrinth::Manager {

#define ORBIT_EVENT(name, ...) GameAction<__VA_ARGS__> EventManager::name{#name};
#include "game/core/Events.inc"
#undef ORBIT_EVENT

void EventManager::Destroy() {
#define ORBIT_EVENT(name, ...) name.DestroyEvent();
#include "game/core/Events.inc"
#undef ORBIT_EVENT
}

}  // namespace Orrinth::Manager
