#pragma once
// The game's event hub: one event per thing that happens in the game. Components raise an
// event to announce what they did and subscribe handlers to the events they react to;
// nobody holds references to whoever reacts. The events are listed once, in Events.inc.
#include <cstdint>
#include <string>

#include "engine/Math.h"
#include "game/core/GameAction.h"
#include "game/core/GameState.h"
#include "game/core/SettingsElementType.h"
#include "game/core/SpawnPart.h"
#include "game/core/TutorialStates.h"

class RocketPart;
class RocketController;
class SlotVipLootBox;
class Planet;

namespace Orrinth::Manager {

using Orrinth::Core::GameAction;
using Orrinth::Scripts::Managers::GameState;

class EventManager {
public:
    EventManager() = delete;

    /// Empties the listener list of every event; the events stay usable, and a subscription
    /// handle that outlives the clearing releases nothing.
    static void Destroy();

#define ORBIT_EVENT(name, ...) static GameAction<__VA_ARGS__> name;
#include "game/core/Events.inc"
#undef ORBIT_EVENT
};

}  // namespace Orrinth::Manager
