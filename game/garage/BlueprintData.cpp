/*
 * Turns a blueprint record into the JSON text of the save store and back. Reading is lenient: a
 * bad member falls back to its default while the good ones are kept, and the result tells whether
 * anything was replaced.
 */
#include "game/garage/BlueprintData.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"

using engine::Format;
using engine::Log;
using nlohmann::json;

std::string BlueprintData::ToJson() const {
    std::string s = "{\"level\":";
    s += std::to_string(level);
    s += ",\"power\":";
    s += std::to_string(power);
    s += ",\"stars\":";
    s += std::to_string(stars);
    s += ",\"maxStars\":";
    s += std::to_string(maxStars);
    s += "}";
    return s;
}

namespace {

// One member: a whole number in [minValue, kMaxValue]; anything else keeps the default.
bool ReadMember(const json& doc, const char* name, int minValue, const std::string& source,
                int& value) {
    const auto it = doc.find(name);
    if (it == doc.end()) {
        Log::Warn(
            Format("%s: saved blueprint has no \"%s\"; %d is used", source.c_str(), name, value));
        return false;
    }
    if (!it->is_number_integer()) {
        Log::Warn(Format("%s: saved blueprint \"%s\" is not a whole number; %d is used",
                         source.c_str(), name, value));
        return false;
    }
    // Capped one above kMaxValue before the cast, so a huge unsigned number such as
    // 18446744073709551615 becomes 1000000001 and fails the range check instead of wrapping to -1.
    const long long v = it->is_number_unsigned()
                            ? static_cast<long long>(std::min<unsigned long long>(
                                  it->get<unsigned long long>(), BlueprintData::kMaxValue + 1ULL))
                            : it->get<long long>();
    if (v < minValue || v > BlueprintData::kMaxValue) {
        Log::Warn(Format("%s: saved blueprint \"%s\" = %lld is out of range %d..%d; %d is used",
                         source.c_str(), name, v, minValue, BlueprintData::kMaxValue, value));
        return false;
    }
    value = static_cast<int>(v);
    return true;
}

}  // namespace

bool BlueprintData::FromJson(const std::string& text, const std::string& source,
                             BlueprintData& out) {
    // ReadMember leaves a rejected member untouched, so the defaults must be in place before the
    // first call.
    out = BlueprintData{};
    // With exceptions switched off, malformed text yields a discarded value, which the next check
    // catches.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Warn(
            Format("%s: saved blueprint \"%s\" is not a record; level 0 is used and the "
                   "text is kept",
                   source.c_str(), text.c_str()));
        return false;
    }
    bool ok = ReadMember(doc, "level", 0, source, out.level);
    // ReadMember stands left of && so that it runs even after an earlier failure; swapped, one bad
    // level would leave the other members unread.
    ok = ReadMember(doc, "power", 0, source, out.power) && ok;
    ok = ReadMember(doc, "stars", 0, source, out.stars) && ok;
    ok = ReadMember(doc, "maxStars", 1, source, out.maxStars) && ok;
    return ok;
}
