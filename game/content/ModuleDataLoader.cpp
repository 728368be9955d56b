/*
 * Turns the text of modules.json into part data with a full entry for each level, even where the
 * text has gaps. A load first settles the number of levels, then generates a complete set of
 * values by formula, and last lays the JSON over it entry by entry, so a bad entry leaves the
 * generated one in place. Control runs from the path to the bytes to the parser, with one guarded
 * step that catches what a read throws and retries with the built-in text. Meshes and materials
 * are shared by name through caches that live for one call.
 */
#include "game/content/ModuleDataLoader.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/FileBytes.h"
#include "engine/Log.h"
#include "game/content/ContentFile.h"
#include "game/content/JsonVec3.h"
#include "render/mesh/MeshLibrary.h"

using nlohmann::json;

namespace {

using MeshCache = std::map<std::string, std::shared_ptr<engine::Mesh>>;
using MaterialCache = std::map<std::string, std::shared_ptr<engine::Material>>;

// Meshes are generated in code from their name; the data only names them.
std::shared_ptr<engine::Mesh> MeshNamed(MeshCache& cache, const std::string& id) {
    // Looking up an unknown id inserts a null pointer, and the reference lets the next line fill
    // that slot in place. A null result is not remembered as done: the next request for the id
    // asks the library again.
    auto& m = cache[id];
    if (!m) m = render::MeshLibrary::Get(id);
    return m;
}

// Returns the one material of this id within a cache, creating it on first use. Entries that share
// an id share the object, so a later change to its colour shows on all of them. An id without a
// definition still gives a usable plain "Lit" material.
std::shared_ptr<engine::Material> MaterialNamed(MaterialCache& cache, const json& defs,
                                                const std::string& id) {
    auto& m = cache[id];
    if (m) return m;
    m = std::make_shared<engine::Material>("Lit", id);
    // BuiltIn passes a null json as defs, which has no keys to search, so the lookup goes straight
    // to end().
    auto it = defs.is_object() ? defs.find(id) : defs.end();
    if (it != defs.end() && it->is_object()) {
        // Shader and colour are checked separately and without throwing: a wrong shader type keeps
        // "Lit" and still lets a good colour through. A colour counts only as four numbers; three
        // leave the material's own colour.
        if (it->contains("shader") && (*it)["shader"].is_string()) m->shader = (*it)["shader"];
        const json& c = it->value("color", json());
        if (c.is_array() && c.size() == 4 && c[0].is_number() && c[1].is_number() &&
            c[2].is_number() && c[3].is_number())
            m->SetColor(engine::Color{c[0].get<float>(), c[1].get<float>(), c[2].get<float>(),
                                      c[3].get<float>()});
    }
    return m;
}

// Every read below throws json errors on a wrong type; the caller turns that into a log line
// and the built-in entry of that level.
using ContentJson::Vec;

std::vector<std::shared_ptr<engine::Material>> Mats(const json& e, const char* key,
                                                    MaterialCache& cache, const json& defs) {
    // The ids keep their order in the result. An empty array gives an empty list, which replaces
    // the built-in materials, while a missing key never gets here from the loaders below, as they
    // test for it first. An id that is no string throws and so rejects the whole entry.
    std::vector<std::shared_ptr<engine::Material>> out;
    if (!e.contains(key)) return out;
    for (const auto& id : e.at(key))
        out.push_back(MaterialNamed(cache, defs, id.get<std::string>()));
    return out;
}

void Warn(const std::string& source, const std::string& what) {
    engine::Log::Warn("ModuleData " + source + ": " + what);
}

// Fills `list` from the JSON array `key`: good entries are read, damaged or missing ones keep
// the built-in entry of their level.
template <class T, class ReadFn>
void ReadList(const json& doc, const char* key, std::vector<T>& list, const std::string& source,
              ReadFn read) {
    if (!doc.contains(key) || !doc[key].is_array()) {
        Warn(source, std::string(key) + " missing; built-in levels used");
        return;
    }
    // The list was sized from topLevel before this call and is never resized here. With 10 levels
    // and 8 array entries, levels 9 and 10 stay built-in; with 12 entries, the last two are not
    // read.
    const json& arr = doc[key];
    if (arr.size() < list.size())
        Warn(source, engine::Format("%s has %zu levels, topLevel needs %zu; built-in values fill "
                                    "the rest",
                                    key, arr.size(), list.size()));
    else if (arr.size() > list.size())
        Warn(source, engine::Format("%s has %zu levels, topLevel is %zu; the levels above it are "
                                    "not used (raise topLevel to use them)",
                                    key, arr.size(), list.size()));
    for (size_t i = 0; i < arr.size() && i < list.size(); ++i) {
        try {
            if (!arr[i].is_object()) throw std::runtime_error("not an object");
            // The read works on a copy that starts with the built-in values, so keys the entry
            // leaves out keep them. If a read throws halfway, the copy is dropped and list[i] is
            // untouched: a level is never half file, half fallback because of an error.
            T entry = list[i];
            read(arr[i], entry);
            // The level comes from the position in the array, not from the entry: index 0 is level
            // 1. Reordering the array therefore renumbers the parts.
            entry.level = static_cast<int>(i) + 1;
            list[i] = std::move(entry);
        } catch (const std::exception& ex) {
            Warn(source, engine::Format("%s level %zu damaged (%s); built-in values used", key,
                                        i + 1, ex.what()));
        }
    }
}

void ReadPlacements(const json& doc, const char* kind, std::vector<LevelBasedTransforms>& list,
                    const std::string& source) {
    // value() returns an empty object when the key is missing, so one test below covers a missing
    // table, a table of the wrong type and a missing kind.
    const json& all = doc.value("deskPlacements", json::object());
    if (!all.is_object() || !all.contains(kind) || !all[kind].is_array()) {
        Warn(source, std::string("desk placements of ") + kind + " missing; built-in used");
        return;
    }
    const json& arr = all[kind];
    if (arr.size() < list.size())
        Warn(source, engine::Format("desk placements of %s have %zu levels, topLevel needs %zu; "
                                    "built-in placements fill the rest",
                                    kind, arr.size(), list.size()));
    for (size_t i = 0; i < arr.size() && i < list.size(); ++i) {
        try {
            // As in ReadList, the vectors are read into a copy, so a bad localScale also discards
            // the localPosition read before it. An entry that is not an object contains no keys
            // and simply keeps the built-in placement.
            LevelBasedTransforms t = list[i];
            t.localPosition = Vec(arr[i], "localPosition", t.localPosition);
            t.localEuler = Vec(arr[i], "localEuler", t.localEuler);
            t.localScale = Vec(arr[i], "localScale", t.localScale);
            list[i] = t;
        } catch (const std::exception& ex) {
            Warn(source, engine::Format("desk placement %s level %zu damaged (%s); built-in used",
                                        kind, i + 1, ex.what()));
        }
    }
}

}  // namespace

int ModuleDataLoader::ShippedTopLevel() {
    // The static runs the lambda once, on first use, so the text is parsed and a failure logged a
    // single time. Parsing with exceptions off gives a discarded value, which is no object and
    // ends at the fallback of 1.
    static const int shipped = [] {
        const json doc = json::parse(ContentFile::BuiltIn("modules.json"), nullptr, false);
        const json top = doc.is_object() ? doc.value("topLevel", json()) : json();
        // The range is tested in 64 bits before narrowing to int. Otherwise 4294967297 could wrap
        // to 1 and pass as a valid level count.
        if (top.is_number_integer() && top.get<int64_t>() >= 1 &&
            top.get<int64_t>() <= ModuleDataSO::kMaxLevels)
            return top.get<int>();
        engine::Log::Error("ModuleData: the built-in modules.json has no usable topLevel; 1 used");
        return 1;
    }();
    return shipped;
}

ModuleDataSO ModuleDataLoader::BuiltIn() {
    return BuiltIn(ShippedTopLevel());
}

ModuleDataSO ModuleDataLoader::BuiltIn(int levels) {
    // At least one level is generated, so the lists are never empty even when the caller passes 0
    // or less.
    levels = std::clamp(levels, 1, ModuleDataSO::kMaxLevels);
    ModuleDataSO d;
    d.topLevel = levels;
    MeshCache meshes;
    MaterialCache mats;
    const json none;
    // The growth spans the shipped levels; levels past them grow on in capacity and heat, and
    // keep the top shipped level's look (blend shape, scale, desk placement).
    const float span = static_cast<float>(std::max(ShippedTopLevel() - 1, 1));
    for (int i = 0; i < levels; ++i) {
        const int lv = i + 1;
        // t is 0 at level 1 and 1 at the top shipped level, and exceeds 1 beyond it. look stops at
        // 1, which is what freezes the appearance while the formulas using t keep growing.
        const float t = static_cast<float>(i) / span;
        const float look = std::min(t, 1.f);
        const std::string n = std::to_string(lv);
        FuelTankSO f;
        f.level = lv;
        // Capacity grows 100 → 5000, rounded to tens, like the shipped data.
        f.FuelCapacity = static_cast<int>(std::lround(100.0 * std::pow(50.0, t) / 10.0) * 10);
        f.MaxFuelBlendShape = 85.f + 15.f * look;
        f.fuelLocalScale = engine::Vec3(0.9f + 0.1f * look);
        f.icon = "icon_fuel_tank_" + n;
        f.mesh = MeshNamed(meshes, "fuel_tank_" + n);
        f.deskMaterials = {MaterialNamed(mats, none, "fuel_tank_desk_" + n)};
        f.rocketMaterials = {MaterialNamed(mats, none, "fuel_tank_rocket_" + n)};
        f.fuelMaterials = {MaterialNamed(mats, none, "fuel_liquid_" + n)};
        d.fuelTankData.push_back(f);
        HeatShieldSO h;
        h.level = lv;
        // Same kind of curve from 100 to 3000, but without rounding: t = 0.5 gives about 547.7.
        h.maxHeat = static_cast<float>(100.0 * std::pow(30.0, t));
        h.icon = "icon_heat_shield_" + n;
        h.mesh = MeshNamed(meshes, "heat_shield_" + n);
        h.materials = {MaterialNamed(mats, none, "heat_shield_" + n)};
        d.heatShieldData.push_back(h);
        BoosterSO b;
        b.level = lv;
        b.icon = "icon_booster_" + n;
        b.mesh = MeshNamed(meshes, "booster_" + n);
        b.materials = {MaterialNamed(mats, none, "booster_" + n)};
        b.preFire = "booster_prefire_" + n;
        b.postFire = "booster_postfire_" + n;
        d.boosterData.push_back(b);
        // The scale runs from 0.8 to 1.25, and each height below is multiplied by it so that the
        // lift follows the size. For the heat shield that is 0.24 at level 1 and 0.375 at the top
        // shipped level.
        const float s = 0.8f + 0.45f * look;
        d.heatShieldDesk.push_back(
            {engine::Vec3(0, 0.3f * s, 0), engine::Vec3(0, 15 * look, 0), engine::Vec3(s)});
        d.fuelTankDesk.push_back(
            {engine::Vec3(0, 0.35f * s, 0), engine::Vec3(0, 15 * look, 0), engine::Vec3(s)});
        d.boosterDesk.push_back(
            {engine::Vec3(0, 0.4f * s, 0), engine::Vec3(0, 15 * look, 0), engine::Vec3(s)});
    }
    return d;
}

ModuleDataSO ModuleDataLoader::Load(const std::filesystem::path& dir) {
    return LoadFile((dir.empty() ? std::filesystem::path(ORBIT_CONTENT_DIR) : dir) /
                    "modules.json");
}

ModuleDataSO ModuleDataLoader::LoadFile(const std::filesystem::path& file) {
    const std::optional<std::string> text = engine::FileBytes::Read(file);
    if (!text) {
        Warn(file.string(), "cannot be read; the built-in modules.json is used");
        // The fallback takes the same route as a real file, so the result differs only in its text
        // and in the name shown in log lines.
        return LoadText(ContentFile::BuiltIn("modules.json"), "built-in modules.json");
    }
    return LoadText(ContentFile::Checked("modules.json", *text, file.string()), file.string());
}

ModuleDataSO ModuleDataLoader::LoadText(const std::string& text, const std::string& source) {
    try {
        return LoadTextUnchecked(text, source);
    } catch (const std::exception& e) {
        Warn(source,
             std::string("is damaged (") + e.what() + "); the built-in modules.json is used");
        try {
            // Calls the unchecked parser directly. Going through LoadText again would repeat
            // without end if the built-in text also threw; that case ends in the generated data,
            // which needs no level lists from JSON.
            return LoadTextUnchecked(ContentFile::BuiltIn("modules.json"), "built-in modules.json");
        } catch (const std::exception&) {
            return BuiltIn();
        }
    }
}

ModuleDataSO ModuleDataLoader::LoadTextUnchecked(const std::string& text,
                                                 const std::string& source) {
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Warn(source, "is not a JSON object; built-in part data used");
        return BuiltIn();
    }
    // The number of levels comes first: every list below is sized from it.
    int levels = ShippedTopLevel();
    // A missing topLevel keeps the shipped count silently; a present but unusable one is logged.
    // 0, 2.5 and even 3.0 are refused, since a number written with a fraction is not an integer in
    // JSON terms here.
    if (const auto it = doc.find("topLevel"); it != doc.end()) {
        if (it->is_number_integer() && it->get<int64_t>() >= 1 &&
            it->get<int64_t>() <= ModuleDataSO::kMaxLevels)
            levels = it->get<int>();
        else
            Warn(source, engine::Format("topLevel %s: expected a whole number from 1 to %d (the "
                                        "number of part levels); the shipped %d used",
                                        it->dump().c_str(), ModuleDataSO::kMaxLevels, levels));
    }
    // From here d is complete, and the steps below only overwrite parts of it. These caches are
    // separate from the ones inside BuiltIn, so a material named in the file is a new object even
    // if a built-in one has the same id.
    ModuleDataSO d = BuiltIn(levels);
    MeshCache meshes;
    MaterialCache mats;
    const json defs = doc.value("materials", json::object());
    auto mesh = [&](const json& e, std::shared_ptr<engine::Mesh>& out) {
        if (e.contains("mesh")) out = MeshNamed(meshes, e.at("mesh").get<std::string>());
    };
    auto icon = [](const json& e, std::string& out) {
        if (e.contains("icon")) out = e.at("icon").get<std::string>();
    };
    ReadList(doc, "fuelTankData", d.fuelTankData, source, [&](const json& e, FuelTankSO& f) {
        if (e.contains("fuelCapacity")) {
            // A fraction is cut to an int first, so 0.5 becomes 0 and is refused. The throw lands
            // in ReadList, which keeps the built-in entry for this level.
            int cap = e.at("fuelCapacity").get<int>();
            if (cap <= 0) throw std::runtime_error("fuelCapacity must be positive");
            f.FuelCapacity = cap;
        }
        if (e.contains("maxFuelBlendShape"))
            f.MaxFuelBlendShape = e.at("maxFuelBlendShape").get<float>();
        f.fuelLocalPosition = Vec(e, "fuelLocalPosition", f.fuelLocalPosition);
        f.fuelLocalScale = Vec(e, "fuelLocalScale", f.fuelLocalScale);
        icon(e, f.icon);
        mesh(e, f.mesh);
        if (e.contains("deskMaterials")) f.deskMaterials = Mats(e, "deskMaterials", mats, defs);
        if (e.contains("rocketMaterials"))
            f.rocketMaterials = Mats(e, "rocketMaterials", mats, defs);
        if (e.contains("fuelMaterials")) f.fuelMaterials = Mats(e, "fuelMaterials", mats, defs);
    });
    ReadList(doc, "heatShieldData", d.heatShieldData, source, [&](const json& e, HeatShieldSO& h) {
        if (e.contains("maxHeat")) {
            float heat = e.at("maxHeat").get<float>();
            // The negated comparison refuses NaN as well as zero and negative values.
            if (!(heat > 0)) throw std::runtime_error("maxHeat must be positive");
            h.maxHeat = heat;
        }
        icon(e, h.icon);
        mesh(e, h.mesh);
        if (e.contains("materials")) h.materials = Mats(e, "materials", mats, defs);
    });
    ReadList(doc, "boosterData", d.boosterData, source, [&](const json& e, BoosterSO& b) {
        icon(e, b.icon);
        mesh(e, b.mesh);
        if (e.contains("materials")) b.materials = Mats(e, "materials", mats, defs);
        if (e.contains("preFire")) b.preFire = e.at("preFire").get<std::string>();
        if (e.contains("postFire")) b.postFire = e.at("postFire").get<std::string>();
    });
    ReadPlacements(doc, "HeatShield", d.heatShieldDesk, source);
    ReadPlacements(doc, "FuelTank", d.fuelTankDesk, source);
    ReadPlacements(doc, "Booster", d.boosterDesk, source);
    // Checked as a double before narrowing to float. A refused value affects this setting alone
    // and leaves the one d already had.
    if (const auto it = doc.find("freePartOfferSeconds"); it != doc.end()) {
        if (it->is_number() && it->get<double>() >= 1 && it->get<double>() <= 3600)
            d.freePartOfferSeconds = it->get<float>();
        else
            Warn(source,
                 engine::Format("freePartOfferSeconds %s: expected a number of seconds "
                                "from 1 to 3600; %g used",
                                it->dump().c_str(), static_cast<double>(d.freePartOfferSeconds)));
    }
    return d;
}
