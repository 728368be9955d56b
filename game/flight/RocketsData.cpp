/*
 * Looks up a catalogue entry by index, falling back to entry 0, so only an empty catalogue yields
 * null.
 */
#include "game/flight/RocketsData.h"

#include "engine/Log.h"

const RocketData* RocketsData::At(int index) const {
    if (data.empty()) return nullptr;
    if (index < 0 || index >= Count()) {
        engine::Log::Warn(
            engine::Format("rocket index %d outside 0..%d; rocket 0 used", index, Count() - 1));
        index = 0;
    }
    return &data[static_cast<size_t>(index)];
}
