/*
 * Holds one JSON object of settings and turns its values into the type a caller asks for. LoadFile
 * and LoadJson both hand their text to Apply, which swaps in the parsed object or clears
 * everything on bad input. Lookups go through Find and give the caller's default when the value is
 * absent or does not convert. The ranged getters clamp the result of the plain ones, and
 * _clampWarned remembers which keys were already reported since the last load or clear.
 */
#include "platform/RemoteConfig.h"

#include <cctype>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <type_traits>

#include "engine/FileBytes.h"
#include "engine/Log.h"

namespace platform {

namespace {

// Whole-text parse: "12" reads as 12, "12abc", " 12" and "" do not.
template <typename T>
bool ParseAll(const std::string& text, T& out) {
    if (text.empty()) return false;
    if constexpr (std::is_floating_point_v<T>) {
        // strtod rather than from_chars: the web toolchain's library has no floating from_chars.
        if (std::isspace(static_cast<unsigned char>(text[0]))) return false;
        char* end = nullptr;
        // strtod sets errno on a range error but does not reset it on success, so an old ERANGE
        // would refuse a good number.
        errno = 0;
        double v = std::strtod(text.c_str(), &end);
        // Stopping before the end means trailing text, as in "1.5x"; ERANGE catches numbers too
        // large for a double, such as "1e999".
        if (end != text.c_str() + text.size() || errno == ERANGE) return false;
        out = static_cast<T>(v);
        return true;
    } else {
        const char* end = text.data() + text.size();
        // from_chars accepts no leading space or plus sign and reports overflow in ec, so for an
        // int both "+5" and "99999999999" fail.
        auto [ptr, ec] = std::from_chars(text.data(), end, out);
        return ec == std::errc() && ptr == end;
    }
}

bool FloatFromDouble(double v, float& out) {
    // Tested before the cast, because converting a double beyond float range is undefined. It also
    // refuses "nan" and "inf", which strtod accepts.
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(FLT_MAX)) return false;
    out = static_cast<float>(v);
    return true;
}

}  // namespace

RemoteConfig& RemoteConfig::Instance() {
    static RemoteConfig config;
    return config;
}

bool RemoteConfig::LoadFile(const std::filesystem::path& path) {
    const std::optional<std::string> text = engine::FileBytes::Read(path);
    if (!text) {
        // Drops the values of an earlier load, so a failed reload does not leave old settings in
        // force.
        Clear();
        engine::Log::Warn(engine::Format(
            "remote config: cannot read %s; every remote value uses its default", path.c_str()));
        return false;
    }
    return Apply(*text, path.string());
}

void RemoteConfig::LoadJson(const std::string& text) {
    Apply(text, "the given text");
}

bool RemoteConfig::Apply(const std::string& text, const std::string& source) {
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Clear();
        engine::Log::Warn(engine::Format(
            "remote config: %s is not a JSON object of key -> value (%s); every remote value "
            "uses its default",
            source.c_str(), parsed.is_discarded() ? "invalid JSON" : parsed.type_name()));
        return false;
    }
    _values = std::move(parsed);
    // The new values may be out of range in their own way, so each key may warn again.
    _clampWarned.clear();
    return true;
}

void RemoteConfig::Clear() {
    _values = nlohmann::json::object();
    _clampWarned.clear();
}

void RemoteConfig::Set(const std::string& key, nlohmann::json value) {
    // The warned keys are kept here: a key already reported stays quiet after its value is set
    // again.
    _values[key] = std::move(value);
}

const nlohmann::json* RemoteConfig::Find(const std::string& key) const {
    auto it = _values.find(key);
    // The pointer leads into _values, so use it before the next Set, load or Clear.
    return it == _values.end() ? nullptr : &*it;
}

bool RemoteConfig::GetBool(const std::string& key, bool def) const {
    const nlohmann::json* v = Find(key);
    if (!v) return def;
    if (v->is_boolean()) return v->get<bool>();
    if (v->is_string()) {
        const auto& s = v->get_ref<const std::string&>();
        if (s == "true") return true;
        if (s == "false") return false;
    }
    // Numbers, even 0 and 1, and other spellings such as "True" end here.
    return def;
}

int RemoteConfig::GetInt(const std::string& key, int def) const {
    const nlohmann::json* v = Find(key);
    if (!v) return def;
    // Tested first because is_number_integer is also true for unsigned values, and one above
    // INT64_MAX would wrap when read as int64_t.
    if (v->is_number_unsigned()) {
        auto u = v->get<std::uint64_t>();
        return u <= static_cast<std::uint64_t>(INT_MAX) ? static_cast<int>(u) : def;
    }
    if (v->is_number_integer()) {
        auto i = v->get<std::int64_t>();
        return i >= INT_MIN && i <= INT_MAX ? static_cast<int>(i) : def;
    }
    // A JSON number with a fraction part, even 3.0, is neither an integer nor text, so it gives
    // the default.
    int parsed = 0;
    if (v->is_string() && ParseAll(v->get_ref<const std::string&>(), parsed)) return parsed;
    return def;
}

void RemoteConfig::WarnClamped(const std::string& key, const std::string& value,
                               const std::string& range) const {
    // insert reports false for a key already in the set, which keeps a lookup repeated every frame
    // to one log line.
    if (!_clampWarned.insert(key).second) return;
    engine::Log::Warn("remote config: \"" + key + "\" = " + value + " is outside " + range +
                      "; the nearest end is used (fix the value in the remote configuration)");
}

float RemoteConfig::GetFloatIn(const std::string& key, float def, float lo, float hi) const {
    // The default goes through the range test too, so one outside [lo, hi] is also clamped and
    // reported.
    const float v = GetFloat(key, def);
    if (v >= lo && v <= hi) return v;
    WarnClamped(key, std::to_string(v), "[" + std::to_string(lo) + ", " + std::to_string(hi) + "]");
    return v < lo ? lo : hi;
}

int RemoteConfig::GetIntIn(const std::string& key, int def, int lo, int hi) const {
    const int v = GetInt(key, def);
    if (v >= lo && v <= hi) return v;
    WarnClamped(key, std::to_string(v), "[" + std::to_string(lo) + ", " + std::to_string(hi) + "]");
    // With the range [1, 10], 0 becomes 1 and 25 becomes 10.
    return v < lo ? lo : hi;
}

float RemoteConfig::GetFloat(const std::string& key, float def) const {
    const nlohmann::json* v = Find(key);
    if (!v) return def;
    float out = def;
    if (v->is_number()) return FloatFromDouble(v->get<double>(), out) ? out : def;
    double parsed = 0;
    // Text is read as a double and then narrowed, so "1e39" parses but exceeds float range and
    // gives the default.
    if (v->is_string() && ParseAll(v->get_ref<const std::string&>(), parsed) &&
        FloatFromDouble(parsed, out)) {
        return out;
    }
    return def;
}

std::string RemoteConfig::GetString(const std::string& key, const std::string& def) const {
    const nlohmann::json* v = Find(key);
    // Numbers and booleans are not turned into text.
    return v && v->is_string() ? v->get<std::string>() : def;
}

}  // namespace platform
