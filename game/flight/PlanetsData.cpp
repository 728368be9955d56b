#include "game/flight/PlanetsData.h"

#include <algorithm>

#include "engine/Log.h"

const PlanetData& PlanetsData::At(int index) const {
    static const PlanetData kHome{};
    if (data.empty()) return kHome;
    const int last = Count() - 1;
    if (index < 0 || index > last) {
        const int safe = std::clamp(index, 0, last);
        engine::Log::Warn(
            engine::Format("planet index %d outside 0..%d; planet %d used", index, last, safe));
        index = safe;
    }
    return data[static_cast<size_t>(index)];
}
