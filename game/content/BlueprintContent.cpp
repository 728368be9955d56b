/*
 * Turns the text of blueprints.json into a BlueprintSettings that can be used without further
 * checks. Load fetches the text and hands it to Parse, which starts from the built-in values and
 * overwrites them one key at a time through the small readers below. Each reader takes the current
 * value as its fallback, so a missing key changes nothing. The three sections keep a fixed order,
 * and each JSON entry is matched to its section by name, so the order in the file does not matter.
 */
#include "game/content/BlueprintContent.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "game/content/ContentFile.h"

using engine::Format;
using engine::Log;
using engine::Vec2;
using engine::Vec3;
using nlohmann::json;

namespace {

// Returns an empty object both for an absent key and for an `obj` that is not an object, so
// lookups can be nested without checks. The readers take an object result to mean "absent", so an
// object given where a number belongs also falls back without a warning.
const json& BlueprintMember(const json& obj, const char* key) {
    static const json empty = json::object();
    return obj.is_object() && obj.contains(key) ? obj[key] : empty;
}

float ReadFloat(const json& obj, const char* key, float fallback, float lo, float hi) {
    const json& v = BlueprintMember(obj, key);
    if (v.is_object()) return fallback;  // absent
    // Both limits are allowed values. A number outside them is replaced by the fallback, not
    // clamped: a fieldOfView of 150 with limits 10..120 gives 60, not 120.
    if (!v.is_number() || v.get<float>() < lo || v.get<float>() > hi) {
        Log::Warn(Format("blueprints.json: \"%s\" should be a number in %g..%g; %g is used", key,
                         static_cast<double>(lo), static_cast<double>(hi),
                         static_cast<double>(fallback)));
        return fallback;
    }
    return v.get<float>();
}

int ReadInt(const json& obj, const char* key, int fallback, int lo, int hi) {
    const json& v = BlueprintMember(obj, key);
    if (v.is_object()) return fallback;
    // A value written as 3.0 is a float to the JSON library and is refused. The range is tested as
    // long long, because a number such as 5000000000 has to be compared before it is narrowed to
    // int.
    if (!v.is_number_integer() || v.get<long long>() < lo || v.get<long long>() > hi) {
        Log::Warn(Format("blueprints.json: \"%s\" should be a whole number in %d..%d; %d is used",
                         key, lo, hi, fallback));
        return fallback;
    }
    return v.get<int>();
}

// Unlike the number readers, this one falls back silently when the value has the wrong type.
std::string ReadString(const json& obj, const char* key, const std::string& fallback) {
    const json& v = BlueprintMember(obj, key);
    return v.is_string() ? v.get<std::string>() : fallback;
}

Vec3 BlueprintReadVec3(const json& obj, const char* key, Vec3 fallback) {
    const json& v = BlueprintMember(obj, key);
    if (v.is_object()) return fallback;
    // The size is tested before the elements are indexed; the short-circuit keeps v[2] from being
    // read on a shorter array. The components have no range limits.
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() ||
        !v[2].is_number()) {
        Log::Warn(Format("blueprints.json: \"%s\" should be three numbers", key));
        return fallback;
    }
    return Vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
}

std::vector<Vec2> ReadOutline(const json& obj, const std::vector<Vec2>& fallback) {
    const json& v = BlueprintMember(obj, "outline");
    std::vector<Vec2> out;
    if (v.is_array())
        for (const json& p : v)
            if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number())
                out.emplace_back(p[0].get<float>(), p[1].get<float>());
    // One malformed point rejects the whole outline: five entries with four good ones give sizes 4
    // and 5, so the fallback is used. Dropping just the bad point would silently change the shape.
    if (out.size() < 3 || (v.is_array() && out.size() != v.size())) {
        if (!v.is_object())
            Log::Warn("blueprints.json: an \"outline\" should be three or more [x, y] points");
        return fallback;
    }
    return out;
}

}  // namespace

BlueprintSettings BlueprintContent::Load(const std::filesystem::path& dir) {
    // This path only names the file in log lines; the reading itself goes through ContentFile with
    // `dir` as given.
    const auto file =
        (dir.empty() ? std::filesystem::path(ORBIT_CONTENT_DIR) : dir) / "blueprints.json";
    return Parse(ContentFile::Text(dir, "blueprints.json"), file.string());
}

BlueprintSettings BlueprintContent::Parse(const std::string& text, const std::string& source) {
    BlueprintSettings b;
    // With exceptions switched off, a syntax error yields a discarded value, which is not an
    // object. It therefore takes the same branch as a valid document whose top level is an array
    // or a number.
    json doc = json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        Log::Error(
            Format("%s is not a JSON object; the blueprints use built-in values", source.c_str()));
        doc = json::object();
    }
    b.animsDuration = ReadFloat(doc, "animsDuration", b.animsDuration, 0.f, 10.f);

    // The positions are a contract: BuildBlueprints takes index 0 as heat shield, 1 as fuel tank
    // and 2 as engine. The built-in outlines stack without gaps, with the engine up to y 2, the
    // tank from 2 to 5.2 and the shield from 5.2 to 7.8.
    b.sections = {
        {"HeatShield",
         "part.heat_shield",
         "icon/heatshield/5",
         0,
         RocketPartType::HeatShield,
         {Vec2(-0.9f, 5.2f), Vec2(0.9f, 5.2f), Vec2(0.9f, 7.8f), Vec2(-0.9f, 7.8f)}},
        {"FuelTank",
         "part.fuel_tank",
         "icon/fueltank/5",
         1,
         RocketPartType::FuelTank,
         {Vec2(-0.9f, 2.f), Vec2(0.9f, 2.f), Vec2(0.9f, 5.2f), Vec2(-0.9f, 5.2f)}},
        {"Engine",
         "part.engine",
         "icon/booster/5",
         2,
         RocketPartType::Booster,
         {Vec2(-1.5f, -0.4f), Vec2(1.5f, -0.4f), Vec2(1.5f, 2.f), Vec2(-1.5f, 2.f)}},
    };
    // Holds the matched JSON entry of each section for both loops below. A section without an
    // entry keeps an empty object, so its reads all fall back.
    std::vector<json> entries(3, json::object());
    const json& list = BlueprintMember(doc, "blueprints");
    for (size_t i = 0; i < b.sections.size(); ++i) {
        if (list.is_array())
            for (const json& e : list)
                if (ReadString(e, "name", "") == b.sections[i].name) entries[i] = e;
        // When two entries carry the same name, the later one has replaced the earlier one
        // entirely; their keys are not merged.
        BlueprintSection& s = b.sections[i];
        s.title = ReadString(entries[i], "title", s.title);
        s.icon = ReadString(entries[i], "icon", s.icon);
        s.upgradeTypeId = ReadInt(entries[i], "upgradeTypeId", s.upgradeTypeId, 0, 1000000);
        s.outline = ReadOutline(entries[i], s.outline);
    }
    // This has to wait until all three ids are read, since a clash can come from a default: giving
    // the tank id 2 and leaving the engine out makes both 2. All three are then reset, including
    // one that did not clash.
    if (b.sections[0].upgradeTypeId == b.sections[1].upgradeTypeId ||
        b.sections[0].upgradeTypeId == b.sections[2].upgradeTypeId ||
        b.sections[1].upgradeTypeId == b.sections[2].upgradeTypeId) {
        Log::Warn("blueprints.json: the blueprints' upgradeTypeId must differ; 0, 1, 2 are used");
        for (int i = 0; i < 3; ++i) b.sections[static_cast<size_t>(i)].upgradeTypeId = i;
    }

    const json& camera = BlueprintMember(doc, "camera");
    b.cameraPosition = BlueprintReadVec3(camera, "position", b.cameraPosition);
    b.cameraLookAt = BlueprintReadVec3(camera, "lookAt", b.cameraLookAt);
    b.cameraFov = ReadFloat(camera, "fieldOfView", b.cameraFov, 10.f, 120.f);
    const json& darkness = BlueprintMember(doc, "darkness");
    b.darknessPosition = BlueprintReadVec3(darkness, "position", b.darknessPosition);
    b.darknessScale = BlueprintReadVec3(darkness, "scale", b.darknessScale);
    b.darknessColor = BlueprintReadVec3(darkness, "color", b.darknessColor);
    b.lightsLerpSpeed = ReadFloat(doc, "lightsLerpSpeed", b.lightsLerpSpeed, 0.f, 50.f);
    b.cameraDuration = ReadFloat(doc, "cameraDuration", b.cameraDuration, 0.f, 10.f);

    for (size_t i = 0; i < b.sections.size(); ++i) {
        BlueprintSection& s = b.sections[i];
        s.initialMaxStars = ReadInt(entries[i], "initialMaxStars", s.initialMaxStars, 1, 1000000);
        s.maxStarsMultiplier =
            ReadFloat(entries[i], "maxStarsMultiplier", s.maxStarsMultiplier, 1.f, 100.f);
        s.initialPower = ReadInt(entries[i], "initialPower", s.initialPower, 0, 1000000);
        s.powerMultiplier = ReadFloat(entries[i], "powerMultiplier", s.powerMultiplier, 1.f, 100.f);
    }
    return b;
}
