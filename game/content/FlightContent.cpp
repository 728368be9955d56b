/*
 * Turns the text of flight.json, planets.json and rockets.json into the flight's data, with
 * fallbacks at three depths. The Load functions take their text from ContentFile; the Parse
 * functions for flight, planets and rockets run a body function inside Guarded, which starts again
 * from the shipped copy if an exception gets out. Within a body, a damaged value, block or list
 * entry is logged and replaced without giving up the rest. The rig is read from flight.json in a
 * pass of its own, outside Guarded, and is accepted whole or not at all.
 */
#include "game/content/FlightContent.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "game/content/ContentFile.h"
#include "game/content/JsonVec3.h"
#include "game/rocket/ModuleDataSO.h"

using nlohmann::json;

namespace {

// Returns an empty object for text that is broken or holds something else, so the contains() and
// value() calls that follow find no keys and the callers' defaults stand.
json Parse(const std::string& text, const std::string& source) {
    json doc = json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        engine::Log::Warn(
            engine::Format("%s is not a JSON object; built-in values used", source.c_str()));
        return json::object();
    }
    return doc;
}

// The reads below throw json errors on a wrong type; callers turn that into a log line.
using ContentJson::Vec;

// Builds the new curve aside and moves it into out as the last step, so a bad key halfway through
// leaves the caller's curve intact. Time and value are required for each key; the tangents default
// to 0. False means that out was not changed, whether the curve was absent or damaged.
bool FlightContentReadCurve(const json& doc, const char* key, engine::AnimationCurve& out,
                            const std::string& source) {
    if (!doc.contains(key)) return false;
    try {
        std::vector<engine::Keyframe> keys;
        for (const json& k : doc.at(key).at("keys"))
            keys.push_back({k.at("time").get<float>(), k.at("value").get<float>(),
                            k.value("inTangent", 0.f), k.value("outTangent", 0.f)});
        engine::AnimationCurve curve(std::move(keys));
        // An empty "keys" array raises no JSON error by itself, so it is turned into one here to
        // reach the same fallback as a damaged curve.
        if (curve.length() == 0) throw std::runtime_error("no keys");
        out = std::move(curve);
        return true;
    } catch (const std::exception& e) {
        engine::Log::Warn(engine::Format("%s: curve %s is damaged (%s); built-in curve used",
                                         source.c_str(), key, e.what()));
        return false;
    }
}

// Keyframes are listed as time, value, in tangent, out tangent. The first curve climbs from 0 to 1
// over its length; the second reaches 1 at time 0.35 and is back at 0 at time 1.
FlightData BuiltInFlight() {
    FlightData d;
    d.firstMomentCurve =
        engine::AnimationCurve(std::vector<engine::Keyframe>{{0, 0, 0, 2.2f}, {1, 1, 0.1f, 0}});
    d.secondMomentCurve = engine::AnimationCurve(
        std::vector<engine::Keyframe>{{0, 0, 0, 5}, {0.35f, 1, 0, 0}, {1, 0, -0.4f, 0}});
    return d;
}

}  // namespace

// ---- flight.json ---------------------------------------------------------------------------

FlightData FlightContent::LoadFlight(const std::filesystem::path& dir) {
    return ParseFlight(ContentFile::Text(dir, "flight.json"), (dir / "flight.json").string());
}

// Each block below has its own check and fallback, so a bad speed block, for example, does not
// cost the file its curves. A new block should catch its own errors too: an exception that leaves
// this function makes Guarded drop the whole text.
static FlightData ParseFlightBody(const std::string& text, const std::string& source) {
    FlightData d = BuiltInFlight();
    const json doc = Parse(text, source);
    FlightContentReadCurve(doc, "firstMomentCurve", d.firstMomentCurve, source);
    FlightContentReadCurve(doc, "secondMomentCurve", d.secondMomentCurve, source);
    try {
        if (doc.contains("maxHeatTime")) {
            const float t = doc.at("maxHeatTime").get<float>();
            // Written as a negated comparison so that NaN fails as well as negatives. The isfinite
            // test is for JSON numbers beyond float's range, such as 1e300, which can turn into
            // infinity when read as a float.
            if (!(t >= 0) || !std::isfinite(t))
                throw std::runtime_error("maxHeatTime must be 0 or more");
            d.maxHeatTime = t;
        }
    } catch (const std::exception& e) {
        // The field is assigned only after the check, so the value logged here is the default that
        // stays in use.
        engine::Log::Warn(engine::Format("%s: %s; maxHeatTime %.1f used", source.c_str(), e.what(),
                                         static_cast<double>(d.maxHeatTime)));
    }
    if (doc.contains("overheatRepairSeconds")) {
        const json& r = doc.at("overheatRepairSeconds");
        // is_number() comes first because get<double>() throws on other types and there is no try
        // around this block. Both ends, 0 and 10, are accepted.
        if (r.is_number() && r.get<double>() >= 0 && r.get<double>() <= 10)
            d.overheatRepairSeconds = r.get<float>();
        else
            engine::Log::Warn(
                engine::Format("%s: /overheatRepairSeconds: expected seconds from 0 to 10; %g used",
                               source.c_str(), static_cast<double>(d.overheatRepairSeconds)));
    }
    if (doc.contains("extraFuel")) {
        const json& x = doc.at("extraFuel");
        std::vector<float> refills;
        // The order of these tests matters: each one makes the next at(), get() or size() valid,
        // so a malformed block ends in the warning below and not in an exception.
        bool ok = x.is_object() && x.contains("lowFuelShare") && x.at("lowFuelShare").is_number() &&
                  x.at("lowFuelShare").get<double>() > 0 &&
                  x.at("lowFuelShare").get<double>() < 1 && x.contains("refills") &&
                  x.at("refills").is_array() && !x.at("refills").empty() &&
                  x.at("refills").size() <= 10;
        if (ok)
            for (const json& r : x.at("refills")) {
                // One bad refill rejects the whole offer: [0.5, 0.25] is accepted, while [0.5, 0]
                // is refused because of the 0, and the share is then not taken either.
                if (!r.is_number() || !(r.get<double>() > 0 && r.get<double>() <= 1)) {
                    ok = false;
                    break;
                }
                refills.push_back(r.get<float>());
            }
        if (ok) {
            d.extraFuelBelow = x.at("lowFuelShare").get<float>();
            d.extraFuelRefills = std::move(refills);
        } else {
            engine::Log::Warn(engine::Format(
                "%s: /extraFuel: expected lowFuelShare between 0 and 1 and 1 to 10 refills above "
                "0 and at most 1; the built-in offer is used",
                source.c_str()));
        }
    }
    if (doc.contains("speed")) {
        // The block is read whole or not at all, so a flight never mixes the file's speeds with
        // the built-in ones.
        const json& s = doc.at("speed");
        // v, keys and the four assignments further down share one order, so a factor that is added
        // or moved must change in all three places. v is only a holding area until all four values
        // have passed.
        float v[4] = {d.topSpeedFactor, d.boostFactor, d.overheatFactor, d.steerResponse};
        const char* keys[4] = {"topSpeedFactor", "boostFactor", "overheatFactor", "steerResponse"};
        std::string error;
        // Stops at the first bad key, which is the one the log names. A speed block that is not an
        // object fails at i = 0 and is reported as topSpeedFactor.
        for (int i = 0; i < 4 && error.empty(); ++i) {
            if (!s.is_object() || !s.contains(keys[i]) || !s.at(keys[i]).is_number() ||
                !(s.at(keys[i]).get<double>() > 0 && s.at(keys[i]).get<double>() <= 10))
                error =
                    engine::Format("/speed/%s: expected a number above 0 and at most 10", keys[i]);
            else
                v[i] = s.at(keys[i]).get<float>();
        }
        if (error.empty()) {
            d.topSpeedFactor = v[0];
            d.boostFactor = v[1];
            d.overheatFactor = v[2];
            d.steerResponse = v[3];
        } else {
            engine::Log::Warn(engine::Format("%s: %s; the built-in speeds are used", source.c_str(),
                                             error.c_str()));
        }
    }
    // The launch pad shares this try with the garage camera, so an error in the camera block skips
    // the launch pad read and leaves its default position.
    try {
        if (doc.contains("garageCamera")) {
            const json& c = doc.at("garageCamera");
            d.garageCameraPosition = Vec(c, "position", d.garageCameraPosition);
            d.garageCameraEuler = Vec(c, "euler", d.garageCameraEuler);
            d.garageCameraFov = c.value("fov", d.garageCameraFov);
        }
        if (doc.contains("launchPad"))
            d.launchPadPosition = Vec(doc.at("launchPad"), "position", d.launchPadPosition);
    } catch (const std::exception& e) {
        engine::Log::Warn(engine::Format("%s: garage view damaged (%s); built-in view used",
                                         source.c_str(), e.what()));
    }
    return d;
}

// ---- planets.json --------------------------------------------------------------------------

PlanetsData FlightContent::LoadPlanets(const std::filesystem::path& dir) {
    return ParsePlanets(ContentFile::Text(dir, "planets.json"), (dir / "planets.json").string());
}

// A planet's index is its place in the list, so a damaged entry is filled with defaults and kept.
// Dropping it would shift the index of each planet after it.
static PlanetsData ParsePlanetsBody(const std::string& text, const std::string& source) {
    PlanetsData out;
    const json doc = Parse(text, source);
    const json list = doc.value("planets", json::array());
    for (size_t i = 0; i < list.size(); ++i) {
        PlanetData p;
        p.index = static_cast<int>(i);
        try {
            // value() uses its default only when the key is missing. A key of the wrong type
            // throws, as does an entry that is not an object, and the whole planet then falls
            // back.
            const json& e = list.at(i);
            p.name = e.value("name", std::string());
            p.planet = e.value("planet", std::string());
            p.height = e.value("height", p.height);
            p.triggerRadius = e.value("triggerRadius", p.triggerRadius);
            p.iconSprite = e.value("iconSprite", std::string());
            p.moduleImpactMultiplier = e.value("moduleImpactMultiplier", p.moduleImpactMultiplier);
            p.baseSpeed = e.value("baseSpeed", p.baseSpeed);
            PlanetsData::ReadDetails(e, p, source);
        } catch (const std::exception& e) {
            engine::Log::Warn(engine::Format("%s: planet %zu is damaged (%s); defaults used",
                                             source.c_str(), i, e.what()));
            // Throws away whatever was read before the error, so a planet never mixes file values
            // with defaults. The reset also wipes the index, which has to be set again.
            p = PlanetData{};
            p.index = static_cast<int>(i);
        }
        // The fuel burn divides by the base speed and the score ratio by the distance factor.
        if (!(p.baseSpeed > 0) || !std::isfinite(p.baseSpeed)) {
            // This check stands after the catch, so it covers values that were read and values
            // that were reset. Only the speed is replaced; the planet's other fields are kept.
            engine::Log::Warn(engine::Format("%s: planet %zu baseSpeed must be above 0; 10 used",
                                             source.c_str(), i));
            p.baseSpeed = 10;
        }
        if (!(p.moduleImpactMultiplier > 0) || !std::isfinite(p.moduleImpactMultiplier)) {
            engine::Log::Warn(
                engine::Format("%s: planet %zu moduleImpactMultiplier must be above 0; 1 used",
                               source.c_str(), i));
            p.moduleImpactMultiplier = 1;
        }
        out.data.push_back(p);
    }
    if (out.data.empty()) {
        engine::Log::Warn(
            engine::Format("%s: no planets; the built-in home planet used", source.c_str()));
        // Guarantees at least one planet, for a missing or empty list as well as for text that was
        // not an object.
        out.data.push_back(PlanetData{});
    }
    return out;
}

// ---- rockets.json --------------------------------------------------------------------------

RocketLayout FlightContent::BuiltInLayout() {
    // The left and right mounts mirror each other at x = -0.75 and 0.75, and climb in steps of 1.1
    // from y = 0.8 to 4.1. Seven of the thirteen mounts start active; MiddleLeft1 and MiddleRight1
    // are active at level 0, the other five at level 1.
    RocketLayout l;
    // The helper takes the size last so that it can have a default, whereas RocketMount holds it
    // before active and level. The push_back below must follow the struct's order.
    auto add = [&l](const char* slot, const char* side, engine::Vec3 pos, bool active, int level,
                    engine::Vec3 size = {0.5f, 1.6f, 0.5f}) {
        l.mounts.push_back({slot, side, pos, size, active, level});
    };
    add("Center", "mid", {0, 0.8f, 0.55f}, true, 1);
    add("BottomLeft", "left", {-0.75f, 0.8f, 0}, true, 1);
    add("MiddleLeft1", "left", {-0.75f, 1.9f, 0}, true, 0);
    add("MiddleLeft2", "left", {-0.75f, 3.0f, 0}, false, 0);
    add("TopLeft", "left", {-0.75f, 4.1f, 0}, false, 0);
    add("BottomRight", "right", {0.75f, 0.8f, 0}, true, 1);
    add("MiddleRight1", "right", {0.75f, 1.9f, 0}, true, 0);
    add("MiddleRight2", "right", {0.75f, 3.0f, 0}, false, 0);
    add("TopRight", "right", {0.75f, 4.1f, 0}, false, 0);
    // The tank and the shield pass their own collider size; the other mounts use the helper's 0.5
    // x 1.6 x 0.5.
    add("FuelTank", "tank", {0, 2.2f, 0}, true, 1, {0.9f, 2.0f, 0.9f});
    add("HeatShield", "shield", {0, 6.0f, 0}, true, 1, {0.9f, 1.2f, 0.9f});
    add("BoosterTen", "mid", {0, 0.8f, -0.55f}, false, 0);
    add("BoosterEleven", "mid", {0, 1.9f, -0.55f}, false, 0);
    return l;
}

RocketsData FlightContent::LoadRockets(const std::filesystem::path& dir,
                                       std::vector<RocketLayout>& layouts) {
    return ParseRockets(ContentFile::Text(dir, "rockets.json"), (dir / "rockets.json").string(),
                        layouts);
}

// The returned catalogue and layouts grow together, one push each per list entry, so layouts[i]
// describes data[i]. Any new path that skips or adds an entry must do so in both.
static RocketsData ParseRocketsBody(const std::string& text, const std::string& source,
                                    std::vector<RocketLayout>& layouts) {
    RocketsData out;
    // Clears what the caller's vector held, and also what a first attempt left behind when Guarded
    // calls this a second time with the shipped copy.
    layouts.clear();
    const json doc = Parse(text, source);
    const json list = doc.value("rockets", json::array());
    // The maxima are raised to at least 1, so 0 or a negative number in the file becomes 1. These
    // reads stand outside the per-rocket try: a value of the wrong type throws out to Guarded,
    // which replaces the whole text.
    out.maxSlotCount = std::max(1, doc.value("maxSlotCount", out.maxSlotCount));
    out.maxSpeedValue = std::max(1, doc.value("maxSpeedValue", out.maxSpeedValue));
    out.maxHandlingValue = std::max(1, doc.value("maxHandlingValue", out.maxHandlingValue));
    out.maxShieldValue = std::max(1, doc.value("maxShieldValue", out.maxShieldValue));
    for (size_t i = 0; i < list.size(); ++i) {
        RocketData r;
        RocketLayout layout;
        r.index = static_cast<int>(i);
        try {
            const json& e = list.at(i);
            r.rocketName = e.value("rocketName", std::string());
            r.templateId = e.value("template", std::string("rocket0"));
            r.spacePortPos = Vec(e, "spacePortPos", r.spacePortPos);
            r.cameraOffset = Vec(e, "cameraOffset", r.cameraOffset);
            r.slotCount = e.value("slotCount", 0);
            // Without an unlockLevel a rocket takes its list position, so the third entry defaults
            // to 2.
            r.unlockLevel = e.value("unlockLevel", static_cast<int>(i));
            r.rocketCost = e.value("rocketCost", int64_t{0});
            if (r.rocketCost < 0) {
                engine::Log::Warn(engine::Format("%s: rocket %zu has a negative price; 0 used",
                                                 source.c_str(), i));
                r.rocketCost = 0;
            }
            r.speed = e.value("speed", 0);
            r.handling = e.value("handling", 0);
            r.shield = e.value("shield", 0);
            r._rocketsCostMultiplier = e.value("rocketsCostMultiplier", 1.f);
            layout.templateId = r.templateId;
            layout.body = e.value("body", layout.body);
            // The shop's pictures: the body's coloured icon and its white twin.
            r.activeSprite = e.value("activeSprite", "icon/" + layout.body);
            // Takes the part of body after its first slash: "rocket/0" gives "icon/rocketwhite/0",
            // next to the active "icon/rocket/0". Without a slash, find() returns npos, adding 1
            // wraps it to 0, and the full name is used.
            r.inactiveSprite =
                e.value("inactiveSprite",
                        "icon/rocketwhite/" + layout.body.substr(layout.body.find('/') + 1));
            layout.lander = Vec(e, "lander", layout.lander);
            // Unlike the fields above, mounts is required: at() throws when the key is missing and
            // the rocket gets the built-in layout. An empty array does not throw and gives a
            // layout with no mounts.
            for (const json& m : e.at("mounts")) {
                RocketMount s;
                // Slot and side have no default, so one mount without them discards the mounts
                // already read for this rocket.
                s.slot = m.at("slot").get<std::string>();
                s.side = m.at("side").get<std::string>();
                s.position = Vec(m, "position", s.position);
                s.colliderSize = Vec(m, "colliderSize", s.colliderSize);
                s.active = m.value("active", false);
                s.level = m.value("level", 0);
                // Checked against the most levels content may define here; the rocket's
                // builder keeps it within the part data's top level.
                if (s.level < 0 || s.level > ModuleDataSO::kMaxLevels) {
                    engine::Log::Warn(engine::Format("%s: mount %s level %d outside 0..%d; 0 used",
                                                     source.c_str(), s.slot.c_str(), s.level,
                                                     ModuleDataSO::kMaxLevels));
                    // A level out of range costs only the level; the mount stays, with its
                    // position, size and active flag.
                    s.level = 0;
                }
                layout.mounts.push_back(s);
            }
        } catch (const std::exception& ex) {
            engine::Log::Warn(
                engine::Format("%s: rocket %zu is damaged (%s); the built-in layout used",
                               source.c_str(), i, ex.what()));
            // Only the layout is replaced; r keeps the fields read before the error, such as its
            // name and price. BuiltInLayout sets the template id back to "rocket0", so the
            // rocket's own id is restored on the next line to keep the two in agreement.
            layout = FlightContent::BuiltInLayout();
            layout.templateId = r.templateId.empty() ? "rocket0" : r.templateId;
        }
        out.data.push_back(r);
        layouts.push_back(layout);
    }
    if (out.data.empty()) {
        engine::Log::Warn(
            engine::Format("%s: no rockets; the built-in rocket 0 used", source.c_str()));
        // Adds the fallback rocket and its layout as a pair, so index 0 is valid in both lists.
        RocketData r;
        r.templateId = "rocket0";
        r.spacePortPos = {0, -0.2f, 0};
        out.data.push_back(r);
        layouts.push_back(FlightContent::BuiltInLayout());
    }
    return out;
}

// ---- no content error reaches the game ----------------------------------------------------

namespace {
// Runs parse on the given text and, if that throws, once more on the shipped copy of name. The
// second call is outside the try, so the shipped copy must parse without throwing. parse has to
// set up its own results from scratch, because it may run twice.
template <class F>
auto Guarded(const char* name, const std::string& text, const std::string& source, F parse) {
    try {
        return parse(text, source);
    } catch (const std::exception& e) {
        engine::Log::Error(engine::Format("content: %s: %s; the built-in %s is used instead",
                                          source.c_str(), e.what(), name));
        return parse(ContentFile::BuiltIn(name), "built-in " + std::string(name));
    }
}
}  // namespace

FlightData FlightContent::ParseFlight(const std::string& text, const std::string& source) {
    return Guarded("flight.json", text, source, ParseFlightBody);
}

PlanetsData FlightContent::ParsePlanets(const std::string& text, const std::string& source) {
    return Guarded("planets.json", text, source, ParsePlanetsBody);
}

RocketsData FlightContent::ParseRockets(const std::string& text, const std::string& source,
                                        std::vector<RocketLayout>& layouts) {
    // Guarded passes just text and source, so the lambda carries layouts along by reference. A
    // retry therefore fills the same vector.
    return Guarded("rockets.json", text, source,
                   [&layouts](const std::string& t, const std::string& s) {
                       return ParseRocketsBody(t, s, layouts);
                   });
}

namespace {

// A missing key gives def, but a wrong shape throws instead of falling back here. ParseRig relies
// on that to reject the rig as a whole.
engine::Vec3 ReadRigVec(const json& e, const char* key, engine::Vec3 def) {
    if (!e.contains(key)) return def;
    const json& v = e.at(key);
    if (!v.is_array() || v.size() != 3)
        throw std::runtime_error(std::string(key) + " needs 3 numbers");
    return engine::Vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
}

// Zero is accepted in spite of the name; negatives, NaN and infinity throw, with the key in the
// message.
float ReadPositive(const json& e, const char* key, float def) {
    if (!e.contains(key)) return def;
    const float f = e.at(key).get<float>();
    if (!(f >= 0) || !std::isfinite(f))
        throw std::runtime_error(std::string(key) + " must be 0 or more");
    return f;
}

// Starts from the look already in out, so a block holding only "rate" changes the rate and keeps
// the rest. The edits go to a copy that is stored at the end, so an exception leaves out
// unchanged.
void ReadLook(const json& e, const char* key, EmitterLook& out) {
    if (!e.contains(key)) return;
    const json& l = e.at(key);
    EmitterLook r = out;
    r.rate = ReadPositive(l, "rate", r.rate);
    r.speed = ReadPositive(l, "speed", r.speed);
    r.lifetime = ReadPositive(l, "lifetime", r.lifetime);
    r.size = ReadPositive(l, "size", r.size);
    r.angle = ReadPositive(l, "angle", r.angle);
    r.radius = ReadPositive(l, "radius", r.radius);
    r.position = ReadRigVec(l, "position", r.position);
    if (l.contains("color")) {
        const json& c = l.at("color");
        // A colour needs all four numbers; one with three throws and is not filled up with a
        // default.
        if (!c.is_array() || c.size() != 4)
            throw std::runtime_error(std::string(key) + ".color needs 4 numbers");
        r.color = engine::Color{c[0].get<float>(), c[1].get<float>(), c[2].get<float>(),
                                c[3].get<float>()};
    }
    out = r;
}

}  // namespace

RigData FlightContent::LoadRig(const std::filesystem::path& dir) {
    return ParseRig(ContentFile::Text(dir, "flight.json"), (dir / "flight.json").string());
}

RigData FlightContent::ParseRig(const std::string& text, const std::string& source) {
    RigData d;
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return d;  // likewise logged there
    // Values are collected in r while d keeps the defaults. One bad number in any block, say a
    // negative trail rate, therefore also discards a camera field of view that was read correctly.
    RigData r = d;
    try {
        if (doc.contains("cameraRig")) {
            const json& c = doc.at("cameraRig");
            r.blendTime = ReadPositive(c, "blendTime", r.blendTime);
            r.defaultFov = ReadPositive(c, "defaultFov", r.defaultFov);
            r.boostFov = ReadPositive(c, "boostFov", r.boostFov);
            r.landingFov = ReadPositive(c, "landingFov", r.landingFov);
            r.flightLookAtOffset = ReadRigVec(c, "flightLookAtOffset", r.flightLookAtOffset);
            r.followDamping = ReadPositive(c, "followDamping", r.followDamping);
            if (c.contains("noise")) {
                const json& n = c.at("noise");
                r.noisePosition = ReadRigVec(n, "positionAmplitude", r.noisePosition);
                r.noiseRotation = ReadRigVec(n, "rotationAmplitude", r.noiseRotation);
                r.noiseFrequency = ReadPositive(n, "frequency", r.noiseFrequency);
            }
            ReadLook(c, "collectBurst", r.collectBurst);
        }
        if (doc.contains("effects")) {
            const json& e = doc.at("effects");
            ReadLook(e, "trail", r.trail);
            ReadLook(e, "liftOffBurst", r.liftOff);
            ReadLook(e, "speedLines", r.speedLines);
            ReadLook(e, "explosionPuff", r.explosionPuff);
            if (e.contains("debris")) {
                const json& b = e.at("debris");
                // The count is read as a float and cut to a whole number, so 12.7 gives 12 pieces.
                r.debrisPieces =
                    static_cast<int>(ReadPositive(b, "pieces", static_cast<float>(r.debrisPieces)));
                r.debrisSize = ReadPositive(b, "size", r.debrisSize);
                r.debrisRing = ReadPositive(b, "ring", r.debrisRing);
                // The limit is tested after the cut: 64.9 has become 64 and passes, while 65
                // throws and the whole rig goes back to its defaults.
                if (r.debrisPieces > 64) throw std::runtime_error("debris.pieces above 64");
            }
        }
        // Reached only when both blocks were read without an exception; this is the one place
        // where file values enter the result.
        d = r;
    } catch (const std::exception& e) {
        engine::Log::Warn(
            engine::Format("%s: camera rig or effects damaged (%s); built-in values used",
                           source.c_str(), e.what()));
    }
    return d;
}
