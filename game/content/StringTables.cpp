/*
 * Fills Strings with one table per language, taking the languages from the names ContentFile
 * lists. Two paths share the parser: a loader registered during static initialisation reads the
 * built-in copies, and LoadStringTables reads through a content folder. Both hand over whatever
 * was parsed, even an empty table.
 */
#include "game/content/StringTables.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "game/content/ContentFile.h"
#include "game/core/Strings.h"

std::vector<std::string> ShippedLanguages();

namespace {

constexpr std::string_view kPrefix = "strings.";
constexpr std::string_view kSuffix = ".json";

Strings::Table Parse(const std::string& text) {
    Strings::Table table;
    // With exceptions off, malformed text gives a discarded value, which fails the object check
    // and yields an empty table.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) return table;
    for (const auto& [id, value] : doc.items())
        if (value.is_string()) table.emplace(id, value.get<std::string>());
    return table;
}

void LoadBuiltInStringTables() {
    for (const std::string& language : ShippedLanguages())
        Strings::SetTable(language, Parse(ContentFile::BuiltIn("strings." + language + ".json")));
}

// Texts asked for before any content folder was read come from the copies built into the game.
const bool kBuiltInLoaderSet = (Strings::SetBuiltInLoader(&LoadBuiltInStringTables), true);

}  // namespace

std::vector<std::string> ShippedLanguages() {
    std::vector<std::string> out;
    for (const std::string& name : ContentFile::Names()) {
        // "strings.zh.json" has 15 characters, 13 of them prefix and suffix, leaving "zh". The
        // length test rejects "strings.json", whose one dot matches both ends and would make the
        // subtraction below wrap.
        if (name.size() <= kPrefix.size() + kSuffix.size() || !name.starts_with(kPrefix) ||
            !name.ends_with(kSuffix))
            continue;
        out.push_back(name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size()));
    }
    return out;
}

void LoadStringTables(const std::filesystem::path& dir) {
    const std::string current = Strings::Language();
    for (const std::string& language : ShippedLanguages()) {
        const std::string name = std::string(kPrefix) + language + std::string(kSuffix);
        Strings::SetTable(language, Parse(ContentFile::Text(dir, name)));
    }
    if (!Strings::Has(Strings::kDefaultLanguage))
        engine::Log::Error("content: no strings.zh.json; every label shows its id");
    Strings::SetLanguage(Strings::Has(current) ? current : Strings::kDefaultLanguage);
}
