#include "game/core/EventNames.h"

#include "game/core/EventManager.h"

namespace Orrinth::Manager {

namespace {
PointerResolver g_resolver;
}

void SetPointerResolver(PointerResolver resolver) {
    g_resolver = std::move(resolver);
}

namespace detail {
void* ResolvePointer(std::string_view typeName, std::string_view text) {
    return g_resolver ? g_resolver(typeName, text) : nullptr;
}
template <>
const char* ArgName<RocketPart*>::Get() {
    return "RocketPart";
}
template <>
const char* ArgName<RocketController*>::Get() {
    return "RocketController";
}
template <>
const char* ArgName<SlotVipLootBox*>::Get() {
    return "SlotVipLootBox";
}
template <>
const char* ArgName<Planet*>::Get() {
    return "Planet";
}
}  // namespace detail

}  // namespace Orrinth::Manager

namespace Orrinth::Manager {

const std::vector<EventEntry>& AllEvents() {
    static const std::vector<EventEntry> table = {
#define ORBIT_EVENT(name, ...) MakeEntry(EventManager::name),
#include "game/core/Events.inc"
#undef ORBIT_EVENT
    };
    return table;
}

const EventEntry* FindEvent(std::string_view name) {
    for (const EventEntry& e : AllEvents())
        if (e.name == name) return &e;
    return nullptr;
}

}  // namespace Orrinth::Manager
