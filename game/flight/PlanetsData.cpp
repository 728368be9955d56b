/*
 * Turns JSON entries into checked planet records and looks them up by index. ReadDetails fills a
 * record its caller has already begun: index, height and trigger radius are taken from it, not
 * from the entry. Doubtful numbers are replaced with a warning, whereas a malformed colour or a
 * wrong type throws out of the function and can leave the record half filled. At then answers any
 * index with some record, so its callers need no range check.
 */
#include "game/flight/PlanetsData.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/Log.h"
#include "game/rocket/ModuleDataSO.h"

using nlohmann::json;

const PlanetData& PlanetsData::At(int index) const {
    // A static default record, so the returned reference stays valid for an empty ladder; it also
    // keeps the clamp below from running with last = -1.
    static const PlanetData kHome{};
    if (data.empty()) return kHome;
    const int last = Count() - 1;
    if (index < 0 || index > last) {
        // In a ladder of five, 7 becomes 4 and -2 becomes 0. The cast to size_t below relies on
        // this, as a negative index would turn into a huge one.
        const int safe = std::clamp(index, 0, last);
        engine::Log::Warn(
            engine::Format("planet index %d outside 0..%d; planet %d used", index, last, safe));
        index = safe;
    }
    return data[static_cast<size_t>(index)];
}

namespace {

// A missing key keeps the default, but a present one must be an array of three or four numbers.
// [1, 0.5, 0] gets alpha 1; channel values are not limited to 0..1.
engine::Color PlanetsDataReadColor(const json& e, const char* key, engine::Color def) {
    if (!e.contains(key)) return def;
    const json& v = e.at(key);
    if (!v.is_array() || (v.size() != 3 && v.size() != 4))
        throw std::runtime_error(std::string(key) + " is no colour [r, g, b(, a)]");
    return {v.at(0).get<float>(), v.at(1).get<float>(), v.at(2).get<float>(),
            v.size() == 4 ? v.at(3).get<float>() : 1.f};
}

// The match is exact, including case. On false `out` is left untouched, so the caller must not use
// it.
bool ParseComponentType(const std::string& text, ComponentType& out) {
    if (text == "Booster")
        out = ComponentType::Booster;
    else if (text == "FuelTank")
        out = ComponentType::FuelTank;
    else if (text == "HeatShield")
        out = ComponentType::HeatShield;
    else
        return false;
    return true;
}

}  // namespace

void PlanetsData::ReadDetails(const json& e, PlanetData& p, const std::string& source) {
    const char* src = source.c_str();
    // The index must be set before this call: the warnings and the default sky name use it.
    const int i = p.index;
    p.radius = e.value("radius", p.radius);
    p.lightIntensity = e.value("lightIntensity", p.lightIntensity);
    p.lightColor = PlanetsDataReadColor(e, "lightColor", p.lightColor);
    p.currentPlanetCollectablePhaseCount =
        e.value("currentPlanetCollectablePhaseCount", p.currentPlanetCollectablePhaseCount);

    if (e.contains("skybox")) {
        const json& s = e.at("skybox");
        p.skybox.myTintColor = PlanetsDataReadColor(s, "myTintColor", p.skybox.myTintColor);
        p.skybox.nextTintColor = PlanetsDataReadColor(s, "nextTintColor", p.skybox.nextTintColor);
        p.skybox.rotationHash = s.value("rotationHash", p.skybox.rotationHash);
        // The name is settled before the material is built, because the property set to 0 below
        // must be the one the turning sky later writes.
        if (p.skybox.rotationHash.empty()) {
            engine::Log::Warn(engine::Format("%s: planet %d sky has no turning property; %s used",
                                             src, i, engine::Material::kRotation));
            p.skybox.rotationHash = engine::Material::kRotation;
        }
        auto sky = std::make_shared<engine::Material>("Skybox",
                                                      s.value("sky", "Sky " + std::to_string(i)));
        sky->SetColor(engine::Material::kTint, p.skybox.myTintColor);
        sky->SetFloat(engine::Material::kExposure, s.value("exposure", 1.f));
        sky->SetFloat(p.skybox.rotationHash, 0);
        p.skybox.sky = std::move(sky);
    }

    // Reading into a record that already holds levels replaces them instead of adding to them.
    p.componentMaxLevels.clear();
    if (e.contains("componentMaxLevels")) {
        for (const json& c : e.at("componentMaxLevels")) {
            ComponentMaxLevel m;
            const std::string kind = c.at("componentType").get<std::string>();
            if (!ParseComponentType(kind, m.componentType)) {
                engine::Log::Warn(engine::Format("%s: planet %d part kind \"%s\" unknown; skipped",
                                                 src, i, kind.c_str()));
                // An unknown kind drops just this element, before its maxLevel is read; a missing
                // componentType or maxLevel throws instead.
                continue;
            }
            m.maxLevel = c.at("maxLevel").get<int>();
            // The most levels content may define; merges stop at the part data's top level.
            if (m.maxLevel < 1 || m.maxLevel > ModuleDataSO::kMaxLevels) {
                const int safe = std::clamp(m.maxLevel, 1, ModuleDataSO::kMaxLevels);
                engine::Log::Warn(engine::Format("%s: planet %d %s level %d outside 1..%d; %d used",
                                                 src, i, kind.c_str(), m.maxLevel,
                                                 ModuleDataSO::kMaxLevels, safe));
                m.maxLevel = safe;
            }
            p.componentMaxLevels.push_back(m);
        }
    }

    // The trigger must be a real sphere and enclose the body, or the rocket could never
    // start a landing; a planet must float somewhere finite.
    if (!(p.radius > 0) || !std::isfinite(p.radius)) {
        // The test is written as "not above 0" so that NaN fails it too; `radius <= 0` would let
        // NaN through.
        engine::Log::Warn(engine::Format("%s: planet %d radius must be above 0; 15 used", src, i));
        p.radius = 15;
    }
    // This runs after the radius is repaired, since it compares with it and derives from it: a
    // body of 15 with a trigger of 12 gets 15 * 1.4 = 21.
    if (!(p.triggerRadius > p.radius) || !std::isfinite(p.triggerRadius)) {
        engine::Log::Warn(engine::Format(
            "%s: planet %d triggerRadius must exceed its radius %.1f; %.1f used", src, i,
            static_cast<double>(p.radius), static_cast<double>(p.radius * 1.4f)));
        p.triggerRadius = p.radius * 1.4f;
    }
    if (!std::isfinite(p.height)) {
        engine::Log::Warn(engine::Format("%s: planet %d height is not finite; 1000 used", src, i));
        p.height = 1000;
    }
    if (p.currentPlanetCollectablePhaseCount < 0) {
        engine::Log::Warn(engine::Format("%s: planet %d collectable rows below 0; 0 used", src, i));
        p.currentPlanetCollectablePhaseCount = 0;
    }
}
