/*
 * Moves widgets that already exist to the places given in an optional layout file, so it has to
 * run after the scene is built. Entries are looked up by scene path and handled one by one: a bad
 * entry or value is logged and skipped, and the rest still apply.
 */
#include "game/content/WidgetPlacement.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/Engine.h"
#include "engine/FileBytes.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"

using engine::Log;
using nlohmann::json;

namespace {

// On false, out is untouched and the caller skips its setter, which keeps the built value. An
// absent key is normal and is not logged.
bool PlacementVec2(const json& entry, const char* key, const std::string& path, engine::Vec2& out) {
    if (!entry.contains(key)) return false;
    const json& v = entry[key];
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
        Log::Warn(engine::Format("layout.json: \"%s\" of %s should be two numbers; left as built",
                                 key, path.c_str()));
        return false;
    }
    out = engine::Vec2(v[0].get<float>(), v[1].get<float>());
    return true;
}

}  // namespace

void ApplyWidgetPlacement(engine::Engine& engine, const std::filesystem::path& contentDir) {
    const auto file = contentDir / "layout.json";
    const std::optional<std::string> text = engine::FileBytes::Read(file);
    if (!text) return;  // no placement file: the builders' layout stands
    const json doc = json::parse(*text, nullptr, false);
    if (!doc.is_object() || !doc.contains("widgets") || !doc["widgets"].is_object()) {
        Log::Error(engine::Format(
            "%s should be an object with a \"widgets\" object of scene path -> placement; the "
            "built layout is used",
            file.c_str()));
        return;
    }
    for (const auto& [path, entry] : doc["widgets"].items()) {
        if (!entry.is_object()) {
            Log::Warn(
                engine::Format("layout.json: %s should map to an object; skipped", path.c_str()));
            continue;
        }
        engine::GameObject* go = engine.Find(path);
        // A path may lead to no object, or to one without a RectTransform; both end in the warning
        // below.
        auto* rt = go ? go->GetComponent<engine::RectTransform>() : nullptr;
        if (!rt) {
            Log::Warn(engine::Format("layout.json: no widget at %s (see --dump-scene); skipped",
                                     path.c_str()));
            continue;
        }
        engine::Vec2 v;
        // Both anchors get the same point, so a widget that stretched over its parent becomes
        // pinned and needs a "size" as well.
        if (PlacementVec2(entry, "anchor", path, v)) rt->SetAnchors(v, v);
        if (PlacementVec2(entry, "pivot", path, v)) rt->SetPivot(v);
        if (PlacementVec2(entry, "position", path, v)) rt->SetAnchoredPosition(v);
        if (PlacementVec2(entry, "size", path, v)) rt->SetSizeDelta(v);
    }
}
