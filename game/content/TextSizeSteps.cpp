/*
 * Turns the JSON list of text sizes into name and factor pairs, stopping at the first unusable
 * entry. Loading is a chain of fallbacks: the folder's text, then the built-in text, then one
 * fixed step, so the caller gets at least one step whatever the files hold.
 */
#include "game/content/TextSizeSteps.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "game/content/ContentFile.h"
#include "game/core/Strings.h"

bool ParseTextSizeSteps(const std::string& text, std::vector<TextSizeStep>& out,
                        std::string& error) {
    // Clearing first lets the loader pass the same vector twice: steps stored before a bad entry
    // are dropped by the second attempt.
    out.clear();
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object() || !doc.contains("sizes") || !doc["sizes"].is_array() ||
        doc["sizes"].empty()) {
        error = "expected an object with a non-empty \"sizes\" list";
        return false;
    }
    for (size_t i = 0; i < doc["sizes"].size(); ++i) {
        const nlohmann::json& s = doc["sizes"][i];
        // The index counts from 0, so a bad factor in the third step is reported at
        // /sizes/2/scale.
        const std::string where = "/sizes/" + std::to_string(i);
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string() ||
            s["name"].get<std::string>().empty()) {
            error = where + "/name: expected the step's name as text";
            return false;
        }
        if (!s.contains("scale") || !s["scale"].is_number()) {
            error = where + "/scale: expected a number";
            return false;
        }
        const double scale = s["scale"].get<double>();  // range-checked before it becomes a float
        if (!std::isfinite(scale) || scale < 0.5 || scale > 2) {
            error = where + "/scale: expected a factor from 0.5 to 2, found " + s["scale"].dump();
            return false;
        }
        out.push_back({s["name"].get<std::string>(), static_cast<float>(scale)});
    }
    return true;
}

std::vector<TextSizeStep> LoadTextSizeSteps(const std::filesystem::path& dir) {
    std::vector<TextSizeStep> steps;
    std::string error;
    if (ParseTextSizeSteps(ContentFile::Text(dir, "text.json"), steps, error)) return steps;
    const std::filesystem::path file =
        (dir.empty() ? std::filesystem::path(ORBIT_CONTENT_DIR) : dir) / "text.json";
    // Logged before the second parse, which may overwrite the error text.
    engine::Log::Error("content: " + file.string() + ": " + error +
                       "; the built-in text.json is used instead");
    // Last resort: a single step of factor 1 replaces anything half read.
    if (!ParseTextSizeSteps(ContentFile::BuiltIn("text.json"), steps, error))
        steps = {{"text_size.normal", 1.f}};
    return steps;
}
