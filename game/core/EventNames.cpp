/*
 * Turns the event catalogue into a table that can be searched by name, each row pairing an event
 * with the parser and signature text for its argument list. ParseEvent in the header does the
 * reading; it calls back here to resolve object arguments and to word its errors.
 */
#include "game/core/EventNames.h"

#include <iterator>

#include "game/core/EventManager.h"

namespace Orrinth::Manager {

namespace {
PointerResolver g_resolver;
}

void SetPointerResolver(PointerResolver resolver) {
    g_resolver = std::move(resolver);
}

namespace detail {
// Without a resolver the result is null, which ParseArg treats as a bad argument. The text "null"
// never gets here, because ParseArg accepts it first.
void* ResolvePointer(std::string_view typeName, std::string_view text) {
    return g_resolver ? g_resolver(typeName, text) : nullptr;
}
// The header only declares Get for pointers, so a new pointer type in Events.inc needs a
// specialization here or the link fails.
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

bool WrongCount(const std::string& event, size_t want, const std::string& signature, size_t got,
                std::string& error) {
    error = event + " takes " + std::to_string(want) + " argument(s) (" +
            (signature.empty() ? "none" : signature) + "), got " + std::to_string(got);
    return false;
}

bool WrongArgument(const std::string& event, size_t index, const std::string& text,
                   const std::string& type, std::string& error) {
    // The index counts from 0 and the message from 1, so index 0 reads "argument 1".
    error = event + ": argument " + std::to_string(index + 1) + " '" + text + "' is not a " + type;
    return false;
}
}  // namespace detail

}  // namespace Orrinth::Manager

namespace Orrinth::Manager {

namespace {

// One line of the catalogue: the event and its argument list's parser and signature.
struct Row {
    Orrinth::Core::GameActionBase* event;
    EventEntry::Parse parse;
    std::string (*signature)();
};

// Deducing Args from the event keeps the parser matched to its real type, which the static_cast in
// ParseEvent relies on.
template <class... Args>
constexpr Row RowOf(Orrinth::Core::GameAction<Args...>& ev) {
    return Row{&ev, &detail::ParseEvent<Args...>, &detail::Signature<Args...>};
}

// Plain data: the table below is filled by one loop instead of one block of code per event.
constexpr Row kRows[] = {
#define ORBIT_EVENT(name, ...) RowOf(EventManager::name),
#include "game/core/Events.inc"
#undef ORBIT_EVENT
};

}  // namespace

const std::vector<EventEntry>& AllEvents() {
    // Built on the first call, so the event names must already be constructed by then. The table
    // never changes afterwards, which keeps the pointers from FindEvent valid.
    static const std::vector<EventEntry> table = [] {
        std::vector<EventEntry> rows;
        rows.reserve(std::size(kRows));
        for (const Row& r : kRows)
            rows.push_back(EventEntry{r.event->name, r.signature(), r.event, r.parse});
        return rows;
    }();
    return table;
}

const EventEntry* FindEvent(std::string_view name) {
    for (const EventEntry& e : AllEvents())
        if (e.name == name) return &e;
    return nullptr;
}

}  // namespace Orrinth::Manager
