/*
 * Resolves mesh ids to shared meshes. Get looks in the cache first, then has Canonical reduce the
 * id to the one spelling that Generate understands, and stores the result under both the canonical
 * id and the id that was asked for. Has uses Canonical alone, so it answers without building
 * anything. A new plain id has to be entered in three places that are kept in step by hand: the
 * set in Canonical, the branches of Generate and the list in Ids.
 */
#include "render/mesh/MeshLibrary.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>

#include "engine/Log.h"
#include "render/mesh/PartMeshes.h"
#include "render/mesh/PlanetMeshes.h"
#include "render/mesh/PropMeshes.h"

namespace render {

namespace {

// A function-local static is built on the first call, so a Get during static initialisation
// elsewhere still finds a working map.
std::map<std::string, std::shared_ptr<engine::Mesh>>& Cache() {
    static std::map<std::string, std::shared_ptr<engine::Mesh>> cache;
    return cache;
}

// The whole text is a decimal number within [lo, hi].
bool ParseIndex(std::string_view text, int lo, int hi, int& out) {
    // Three characters at most keep the value far from overflow.
    if (text.empty() || text.size() > 3) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The end check refuses trailing text such as "7a", and a minus sign parses but falls below
    // lo. Leading zeros pass, so "007" reads as 7. out may have been written even when the result
    // is false.
    return ec == std::errc() && end == text.data() + text.size() && out >= lo && out <= hi;
}

bool StartsWith(const std::string& s, std::string_view prefix, std::string_view& rest) {
    if (s.compare(0, prefix.size(), prefix) != 0) return false;
    // The view points into s and is valid only as long as s is.
    rest = std::string_view(s).substr(prefix.size());
    return true;
}

// Maps an accepted alias to its canonical id ("" when the id names nothing). A part level above
// the drawn ones (content may define more levels than have a look of their own) maps to the top
// drawn level, a planet past the drawn looks to PlanetMeshes::LookFor's, and sets `aboveDrawn`.
std::string Canonical(const std::string& id, bool* aboveDrawn = nullptr) {
    static const std::set<std::string> kPlain = {"mount",
                                                 "launchpad",
                                                 "elevator",
                                                 "character",
                                                 "desk",
                                                 "deskslot",
                                                 "sellslot",
                                                 "lootbox",
                                                 "vipbox",
                                                 "star",
                                                 "arrow",
                                                 "coin",
                                                 "diamond",
                                                 "parachute",
                                                 "cube",
                                                 "sphere",
                                                 "cylinder",
                                                 "cone",
                                                 "quad",
                                                 "collectable/lootbox",
                                                 "collectable/vipbox",
                                                 "collectable/star"};
    if (kPlain.count(id)) return id;
    // One row per accepted spelling: the prefix to match, the prefix to write back, the allowed
    // numbers and the mapping to a drawn look.
    struct Family {
        std::string_view prefix, canonical;
        int lo, hi;
        int (*shown)(int);  // the number whose look is drawn for a number of the family
    };
    constexpr auto part = [](int n) { return std::min(n, PartMeshes::kDrawnLevels); };
    constexpr auto same = [](int n) { return n; };
    constexpr auto planet = [](int n) { return PlanetMeshes::LookFor(n); };
    // Part levels and planets take any number up to 999 (the ids' three digits); the rocket
    // bodies are the eight drawn.
    static const Family kFamilies[] = {
        {"booster/", "booster/", 1, 999, part},       {"booster_", "booster/", 1, 999, part},
        {"fueltank/", "fueltank/", 1, 999, part},     {"fuel_tank_", "fueltank/", 1, 999, part},
        {"heatshield/", "heatshield/", 1, 999, part}, {"heat_shield_", "heatshield/", 1, 999, part},
        {"rocket/", "rocket/", 0, 7, same},           {"planet/", "planet/", 0, 999, planet},
        {"rocketwhite/", "rocketwhite/", 0, 7, same},
    };
    // No prefix here is the start of another ("rocketwhite/3" does not begin with "rocket/"
    // because of the slash), so at most one row can match and the row order does not matter.
    for (const Family& f : kFamilies) {
        std::string_view rest;
        int n = 0;
        if (StartsWith(id, f.prefix, rest) && ParseIndex(rest, f.lo, f.hi, n)) {
            const int shown = f.shown(n);
            // Written only when a family matches; for plain and unknown ids the caller's starting
            // value stands.
            if (aboveDrawn) *aboveDrawn = shown != n;
            // Rebuilding the text from the number also drops leading zeros: "fuel_tank_07" and
            // "fueltank/7" both become "fueltank/7" and share one mesh.
            return std::string(f.canonical) + std::to_string(shown);
        }
    }
    return "";
}

// Takes canonical ids only: std::stoi throws if no number follows the prefix. The argument of
// number() is the length of the prefix just matched, 8 for "booster/", and must change along with
// it.
std::shared_ptr<engine::Mesh> Generate(const std::string& id) {
    auto number = [&](size_t prefixLength) { return std::stoi(id.substr(prefixLength)); };
    if (id.rfind("booster/", 0) == 0) return PartMeshes::Booster(number(8));
    if (id.rfind("fueltank/", 0) == 0) return PartMeshes::FuelTank(number(9));
    if (id.rfind("heatshield/", 0) == 0) return PartMeshes::HeatShield(number(11));
    if (id.rfind("rocket/", 0) == 0) return PartMeshes::Rocket(number(7));
    if (id.rfind("rocketwhite/", 0) == 0) {
        // The locked picture of a body in the shop: the same silhouette, all white.
        auto white = std::make_shared<engine::Mesh>(*PartMeshes::Rocket(number(12)));
        // The copy still carries the name "rocket/<n>" given by the builder.
        white->name = id;
        // The look is in the vertex colours, so overwriting them is enough. Alpha is kept.
        for (engine::Color& c : white->colors) c = engine::Color{0.97f, 0.98f, 1, c.a};
        return white;
    }
    if (id.rfind("planet/", 0) == 0) return PlanetMeshes::Planet(number(7));
    if (id.rfind("collectable/", 0) == 0) return PropMeshes::Collectable(id.substr(12));
    if (id == "mount") return PropMeshes::Mount();
    if (id == "launchpad") return PropMeshes::LaunchPad();
    if (id == "elevator") return PropMeshes::Elevator();
    if (id == "character") return PropMeshes::Character();
    if (id == "desk") return PropMeshes::Desk();
    if (id == "deskslot") return PropMeshes::DeskSlot();
    if (id == "sellslot") return PropMeshes::SellSlot();
    if (id == "lootbox") return PropMeshes::LootBox();
    if (id == "vipbox") return PropMeshes::VipBox();
    if (id == "star") return PropMeshes::Star();
    if (id == "arrow") return PropMeshes::Arrow();
    if (id == "coin") return PropMeshes::Coin();
    if (id == "diamond") return PropMeshes::Diamond();
    if (id == "parachute") return PropMeshes::Parachute();
    // Whatever is left goes here: cube, sphere, cylinder, cone and quad. A plain id accepted by
    // Canonical but given no branch above would land here too.
    return PropMeshes::Primitive(id);
}

}  // namespace

std::shared_ptr<engine::Mesh> MeshLibrary::Get(const std::string& id) {
    auto& cache = Cache();
    // Repeated requests end here, which is also why the warnings below come once per id.
    if (auto it = cache.find(id); it != cache.end()) return it->second;
    bool aboveDrawn = false;
    std::string canonical = Canonical(id, &aboveDrawn);
    if (aboveDrawn)
        engine::Log::Warn(engine::Format(
            "mesh \"%s\": no look of its own; drawn as %s (add a look in render/mesh/%s)",
            id.c_str(), canonical.c_str(),
            canonical.rfind("planet/", 0) == 0 ? "PlanetMeshes.cpp" : "PartMeshes.cpp"));
    std::shared_ptr<engine::Mesh> mesh;
    if (!canonical.empty()) {
        // The slot is a reference into a std::map, which later insertions do not move. It starts
        // out null, and if Generate gave null the request would go on to the magenta cube below.
        auto& slot = cache[canonical];
        if (!slot) slot = Generate(canonical);
        mesh = slot;
    }
    if (!mesh) {
        engine::Log::Warn(engine::Format(
            "mesh \"%s\" is not a known id (see MeshLibrary::Ids); drawn as a magenta cube",
            id.c_str()));
        // Shared by all ids that fail and held outside the cache, so Clear does not drop it.
        static std::shared_ptr<engine::Mesh> missing = PropMeshes::MissingCube();
        mesh = missing;
    }
    // After a request for "booster_3" the map holds both "booster_3" and "booster/3", pointing to
    // the same mesh.
    cache[id] = mesh;  // aliases and unknown ids resolve at once from now on (logged once)
    return mesh;
}

// Numbers above the drawn looks count as known, since Get draws them with a substitute.
bool MeshLibrary::Has(const std::string& id) {
    return !Canonical(id).empty();
}

const std::vector<std::string>& MeshLibrary::Ids() {
    static const std::vector<std::string> ids = [] {
        std::vector<std::string> out;
        for (const char* family : {"booster/", "fueltank/", "heatshield/"})
            for (int level = 1; level <= PartMeshes::kDrawnLevels; ++level)
                out.push_back(family + std::to_string(level));
        // The range 0 to 7 repeats the limits of the two rocket families in Canonical.
        for (int i = 0; i <= 7; ++i) out.push_back("rocket/" + std::to_string(i));
        for (int i = 0; i <= 7; ++i) out.push_back("rocketwhite/" + std::to_string(i));
        for (int i = 0; i < PlanetMeshes::kCount; ++i) out.push_back("planet/" + std::to_string(i));
        // The same 22 names as the plain ids in Canonical; one missing here would still resolve
        // through Get but not be listed.
        for (const char* id : {"collectable/lootbox",
                               "collectable/vipbox",
                               "collectable/star",
                               "mount",
                               "launchpad",
                               "elevator",
                               "character",
                               "desk",
                               "deskslot",
                               "sellslot",
                               "lootbox",
                               "vipbox",
                               "star",
                               "arrow",
                               "coin",
                               "diamond",
                               "parachute",
                               "cube",
                               "sphere",
                               "cylinder",
                               "cone",
                               "quad"})
            out.push_back(id);
        return out;
    }();
    return ids;
}

// The next Get builds a new mesh, so a holder's old pointer no longer equals the one returned for
// the same id, and warnings already given can appear again.
void MeshLibrary::Clear() {
    Cache().clear();
}

}  // namespace render
