/*
 * Turns the text of flightfx.json into a FlightLookData. Each section reader gets a struct that
 * already holds the built-in values, overwrites the keys the file has, and throws at the first
 * value it cannot accept. Parse runs the readers on a working copy and catches the throw, so a
 * file takes effect as a whole or not at all. Load picks the folder, fetches the text and passes
 * it on.
 */
#include "game/content/FlightLookContent.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/Log.h"
#include "game/content/ContentFile.h"

using nlohmann::json;

namespace {

// A missing key gives `def`, and so does a section that is not a JSON object, because contains()
// is false for it. A string under the key makes get<float> throw the library's own exception,
// which Parse catches together with the errors thrown here.
float LookNum(const json& o, const char* key, float def) {
    if (!o.contains(key)) return def;
    const float f = o.at(key).get<float>();
    // Besides catching infinities, the bounds keep the counts read through here small enough to
    // cast to int.
    if (!std::isfinite(f) || f < -1e6f || f > 1e6f)
        throw std::runtime_error(std::string(key) + " is not a sane number");
    return f;
}

// Zero passes, so a value that must be above 0 needs its own test in the caller, as descentSeconds
// and mergePace have.
float LookPositive(const json& o, const char* key, float def) {
    const float f = LookNum(o, key, def);
    if (f < 0) throw std::runtime_error(std::string(key) + " must be 0 or more");
    return f;
}

// Alpha must be written out: an array of three numbers throws instead of being taken as opaque.
engine::Color LookRgba(const json& o, const char* key, engine::Color def) {
    if (!o.contains(key)) return def;
    const json& c = o.at(key);
    if (!c.is_array() || c.size() != 4)
        throw std::runtime_error(std::string(key) + " needs 4 numbers");
    return engine::Color{c[0].get<float>(), c[1].get<float>(), c[2].get<float>(),
                         c[3].get<float>()};
}

void ReadSkyLook(const json& o, FlightLookData::Sky& s) {
    s.spaceFrom = LookPositive(o, "spaceFrom", s.spaceFrom);
    s.spaceTo = LookPositive(o, "spaceTo", s.spaceTo);
    // Checked after both are read, so a file that sets just one of them is held against the
    // built-in value of the other.
    if (s.spaceTo <= s.spaceFrom) throw std::runtime_error("spaceTo must lie above spaceFrom");
    s.minSpan = LookPositive(o, "minSpan", s.minSpan);
    s.starsFrom = LookPositive(o, "starsFrom", s.starsFrom);
    s.maxDip = LookPositive(o, "maxDip", s.maxDip);
    s.tintFollow = LookPositive(o, "tintFollow", s.tintFollow);
    s.deepSpace = LookRgba(o, "deepSpace", s.deepSpace);
    s.tintInSpace = LookPositive(o, "tintInSpace", s.tintInSpace);
    s.fogDensity = LookPositive(o, "fogDensity", s.fogDensity);
    // The count is read as a float and cut to a whole number before the limit is tested: 12.9
    // gives 12 clouds, and 201 is refused.
    s.clouds = static_cast<int>(LookPositive(o, "clouds", static_cast<float>(s.clouds)));
    if (s.clouds > 200) throw std::runtime_error("clouds above 200");
    s.cloudFloor = LookPositive(o, "cloudFloor", s.cloudFloor);
    s.cloudTop = LookPositive(o, "cloudTop", s.cloudTop);
    s.cloudSpread = LookPositive(o, "cloudSpread", s.cloudSpread);
    // The near and far limits may be negative, hence LookNum and not LookPositive.
    s.cloudNear = LookNum(o, "cloudNear", s.cloudNear);
    s.cloudFar = LookNum(o, "cloudFar", s.cloudFar);
    s.cloudSize = LookPositive(o, "cloudSize", s.cloudSize);
    s.cloudAlpha = LookPositive(o, "cloudAlpha", s.cloudAlpha);
}

void ReadBodyLook(const json& o, FlightLookData::Body& b) {
    b.distance = LookPositive(o, "distance", b.distance);
    // Stricter than LookPositive: 0.5 gets through that call and is refused here.
    if (b.distance < 1) throw std::runtime_error("distance below 1");
    b.trueFrom = LookPositive(o, "trueFrom", b.trueFrom);
    b.highest = LookPositive(o, "highest", b.highest);
    b.growIn = LookPositive(o, "growIn", b.growIn);
}

void ReadEngineLook(const json& o, FlightLookData::Engine& e) {
    e.flameSize = LookPositive(o, "flameSize", e.flameSize);
    e.flameBoost = LookPositive(o, "flameBoost", e.flameBoost);
    e.flameColor = LookRgba(o, "flameColor", e.flameColor);
    e.boostColor = LookRgba(o, "boostColor", e.boostColor);
    e.smokeRate = LookPositive(o, "smokeRate", e.smokeRate);
    e.overheatSmoke = LookPositive(o, "overheatSmoke", e.overheatSmoke);
    e.overheatSmokeColor = LookRgba(o, "overheatSmokeColor", e.overheatSmokeColor);
    e.streaks = static_cast<int>(LookPositive(o, "streaks", static_cast<float>(e.streaks)));
    // Tested on the whole number, as with the clouds: 400.7 becomes 400 and passes.
    if (e.streaks > 400) throw std::runtime_error("streaks above 400");
    e.streakSpeed = LookPositive(o, "streakSpeed", e.streakSpeed);
    e.streakLength = LookPositive(o, "streakLength", e.streakLength);
    e.streakWidth = LookPositive(o, "streakWidth", e.streakWidth);
    e.streakAlpha = LookPositive(o, "streakAlpha", e.streakAlpha);
    e.streakOverheat = LookPositive(o, "streakOverheat", e.streakOverheat);
    e.shieldGlow = LookPositive(o, "shieldGlow", e.shieldGlow);
    e.toastSeconds = LookPositive(o, "toastSeconds", e.toastSeconds);
    // May be negative, unlike the other numbers of this section.
    e.toastY = LookNum(o, "toastY", e.toastY);
}

void ReadLandingLook(const json& o, FlightLookData::Landing& l) {
    l.swingSpeed = LookPositive(o, "swingSpeed", l.swingSpeed);
    l.minSwingSpeed = LookPositive(o, "minSwingSpeed", l.minSwingSpeed);
    l.descentSeconds = LookPositive(o, "descentSeconds", l.descentSeconds);
    // LookPositive has already refused negative values, so this line is there to catch 0.
    if (l.descentSeconds <= 0) throw std::runtime_error("descentSeconds must be above 0");
    l.turnRate = LookPositive(o, "turnRate", l.turnRate);
    l.flashSize = LookPositive(o, "flashSize", l.flashSize);
    l.flashSeconds = LookPositive(o, "flashSeconds", l.flashSeconds);
    l.mergePace = LookPositive(o, "mergePace", l.mergePace);
    // 1 is allowed and 0 is not.
    if (l.mergePace <= 0 || l.mergePace > 1) throw std::runtime_error("mergePace must lie in 0..1");
}

}  // namespace

FlightLookData FlightLookContent::Parse(const std::string& text, const std::string& source) {
    FlightLookData d;
    // The `false` turns off the parser's exceptions: malformed text comes back as a discarded
    // value, tested on the next line, outside the try block.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return d;
    // The readers change `r` while `d` keeps the built-in values. `d` is assigned after the last
    // reader has returned, so a bad turnRate under "landing" also drops a sky that was read
    // without trouble.
    FlightLookData r;
    try {
        if (doc.contains("sky")) ReadSkyLook(doc.at("sky"), r.sky);
        if (doc.contains("body")) ReadBodyLook(doc.at("body"), r.body);
        if (doc.contains("engine")) ReadEngineLook(doc.at("engine"), r.engine);
        if (doc.contains("landing")) ReadLandingLook(doc.at("landing"), r.landing);
        d = r;
    } catch (const std::exception& e) {
        engine::Log::Warn(engine::Format("%s: %s; the built-in look of the flight is used",
                                         source.c_str(), e.what()));
    }
    return d;
}

FlightLookData FlightLookContent::Load(const std::filesystem::path& dir) {
    const std::filesystem::path d = dir.empty() ? std::filesystem::path(ORBIT_CONTENT_DIR) : dir;
    // The full path serves as the source name, so the warning shows which folder the file came
    // from.
    return Parse(ContentFile::Text(d, "flightfx.json"), (d / "flightfx.json").string());
}
