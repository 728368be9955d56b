// The saved blueprint record: any text reads as a record whose members are in range, and a
// record written by the game reads back as itself without a complaint.
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/garage/BlueprintData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    BlueprintData d;
    BlueprintData::FromJson(text, "BlueprintData0", d);
    fuzz::Check(d.level >= 0 && d.level <= BlueprintData::kMaxValue, "level out of range");
    fuzz::Check(d.power >= 0 && d.power <= BlueprintData::kMaxValue, "power out of range");
    fuzz::Check(d.stars >= 0 && d.stars <= BlueprintData::kMaxValue, "stars out of range");
    fuzz::Check(d.maxStars >= 1 && d.maxStars <= BlueprintData::kMaxValue, "maxStars out of range");
    BlueprintData back;
    fuzz::Check(BlueprintData::FromJson(d.ToJson(), "BlueprintData0", back) && back == d,
                "ToJson does not read back");
    return 0;
}
