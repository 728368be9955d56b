// The string tables: every language holds every id with the same numbered places, every id the
// code or the content names is in the tables, and the code holds ids, never Chinese texts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/content/ContentFile.h"
#include "game/content/StringTables.h"
#include "game/core/Strings.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Parsing runs with exceptions off, so malformed JSON comes back as a discarded value. The
// is_object() assertions in the first test catch that.
json Table(const std::string& language) {
    return json::parse(ContentFile::BuiltIn("strings." + language + ".json"), nullptr, false);
}

// The numbered places of a text ("{0}", "{1}").
std::multiset<std::string> Places(const std::string& text) {
    // A multiset ignores order but keeps counts, so a translation may move "{1}" ahead of "{0}",
    // yet a text using "{0}" twice doesn't match one using it once.
    static const std::regex place(R"(\{[0-9]+\})");
    std::multiset<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), place);
         it != std::sregex_iterator(); ++it)
        out.insert(it->str());
    return out;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The string literals of a C++ source, comments left out.
std::vector<std::string> Literals(const std::string& code) {
    std::vector<std::string> out;
    size_t i = 0;
    const size_t n = code.size();
    while (i < n) {
        // Comments are tested before quotes, so an apostrophe or quote inside a comment opens
        // nothing. A "//" inside a string is never seen here, because the quote branch consumes
        // the whole literal.
        if (code.compare(i, 2, "//") == 0) {
            i = code.find('\n', i);
            if (i == std::string::npos) break;
        } else if (code.compare(i, 2, "/*") == 0) {
            i = code.find("*/", i + 2);
            if (i == std::string::npos) break;
            i += 2;
        } else if (code[i] == '"' || code[i] == '\'') {
            // Character literals are consumed as well, though not kept: otherwise the quote in '"'
            // would open a false string and shift all that follow.
            const char quote = code[i];
            size_t j = i + 1;
            std::string text;
            while (j < n && code[j] != quote && code[j] != '\n') {
                // A backslash is copied along with the character after it, so \" doesn't end the
                // literal. Escapes stay as written in the source, not decoded.
                if (code[j] == '\\' && j + 1 < n) text += code[j++];
                text += code[j++];
            }
            if (quote == '"') out.push_back(text);
            i = j + 1;
        } else {
            ++i;
        }
    }
    return out;
}

// Whether UTF-8 `text` holds a CJK character or full-width punctuation.
bool HasCjk(const std::string& text) {
    for (size_t i = 0; i + 2 < text.size(); ++i) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        // Only a lead byte 1110xxxx starts a three-byte sequence. Continuation bytes are 10xxxxxx
        // and fail this test, so stepping one byte at a time is enough.
        if ((b0 & 0xF0) != 0xE0) continue;
        // The bytes E4 B8 AD give 0x4000 + 0xE00 + 0x2D = 0x4E2D, inside the first range below. A
        // dash such as U+2014 lies outside both ranges and is allowed.
        const unsigned cp = ((b0 & 0x0Fu) << 12) |
                            ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6) |
                            (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
        if ((cp >= 0x3000 && cp <= 0x9FFF) || (cp >= 0xFF00 && cp <= 0xFFEF)) return true;
    }
    return false;
}

// The tests folder isn't among the roots, so literals in tests such as these are not checked.
std::vector<fs::path> Sources() {
    std::vector<fs::path> out;
    for (const char* top : {"game", "platform", "app/runner", "app/web"})
        for (const auto& e : fs::recursive_directory_iterator(fs::path(ORBIT_SOURCE_DIR) / top))
            if (e.path().extension() == ".cpp" || e.path().extension() == ".h")
                out.push_back(e.path());
    return out;
}

// Iterating a JSON object yields its values, so keys are never collected, at whatever depth the
// strings lie.
void WalkStrings(const json& v, std::vector<std::string>& out) {
    if (v.is_string()) out.push_back(v.get<std::string>());
    if (v.is_structured())
        for (const auto& item : v) WalkStrings(item, out);
}

}  // namespace

TEST(StringTables, EveryLanguageHoldsEveryIdWithTheSamePlaces) {
    const std::vector<std::string> languages = ShippedLanguages();
    // With a single language the loop would only compare zh with itself.
    ASSERT_GE(languages.size(), 2u);
    const json zh = Table("zh");
    ASSERT_TRUE(zh.is_object());
    ASSERT_GT(zh.size(), 100u);
    for (const std::string& language : languages) {
        SCOPED_TRACE(language);
        const json table = Table(language);
        ASSERT_TRUE(table.is_object());
        for (const auto& [id, text] : zh.items()) {
            // ASSERT leaves the whole test, so the first missing id also ends the check of the
            // languages after it. It must come before the lookup, since operator[] on a const json
            // needs the key to exist.
            ASSERT_TRUE(table.contains(id)) << id << " is missing";
            ASSERT_TRUE(table[id].is_string()) << id;
            const std::string t = table[id].get<std::string>();
            EXPECT_FALSE(t.empty()) << id;
            EXPECT_EQ(Places(t), Places(text.get<std::string>())) << id << ": " << t;
        }
        // The loop above finds ids missing from a language; this one finds extra ids that zh
        // lacks.
        for (const auto& [id, text] : table.items())
            EXPECT_TRUE(zh.contains(id)) << id << " is not in zh";
        EXPECT_FALSE(table["language.name"].get<std::string>().empty());
    }
}

TEST(StringTables, EveryIdTheCodeOrTheContentNamesIsInTheTables) {
    const json zh = Table("zh");
    // An id is "<group>.<name>"; the groups are those of the Chinese table.
    std::set<std::string> groups;
    // "cockpit.launch" gives the group "cockpit".
    for (const auto& [id, text] : zh.items()) groups.insert(id.substr(0, id.find('.')));
    const std::regex idShape(R"(^([a-z]+)\.[a-z0-9_.]+$)");
    // Returns 1 for a literal that counts as an id, even when the table lacks it, and 0 for one
    // that is ignored. The sums below therefore count uses, repeats included.
    auto check = [&](const std::string& literal, const std::string& where) {
        std::smatch m;
        if (!std::regex_match(literal, m, idShape) || !groups.contains(m[1].str())) return 0;
        // File names share the shape ("flight.json").
        const std::string ext = literal.substr(literal.rfind('.') + 1);
        // An id whose last part is one of these words would be skipped too, so new ids should not
        // end in them.
        if (ext == "json" || ext == "jsonl" || ext == "db" || ext == "txt" || ext == "png")
            return 0;
        EXPECT_TRUE(zh.contains(literal))
            << where << ": \"" << literal << "\" is not in strings.zh.json";
        return 1;
    };
    int ids = 0;
    for (const fs::path& file : Sources())
        for (const std::string& literal : Literals(ReadFile(file)))
            ids += check(literal, file.string());
    // Without a lower bound, a scan that found no literals would pass.
    EXPECT_GT(ids, 100) << "the code names its texts by id";
    int contentIds = 0;
    for (const std::string& name : ContentFile::Names()) {
        // The tables hold the texts themselves, not references to ids.
        if (name.starts_with("strings.")) continue;
        std::vector<std::string> texts;
        WalkStrings(json::parse(ContentFile::BuiltIn(name), nullptr, false), texts);
        for (const std::string& text : texts) contentIds += check(text, name);
    }
    EXPECT_GE(contentIds, 30) << "planets, rockets, blueprints and tutorial prompts are ids";
}

TEST(StringTables, TheCodeHoldsIdsNotChineseTexts) {
    for (const fs::path& file : Sources())
        for (const std::string& literal : Literals(ReadFile(file)))
            EXPECT_FALSE(HasCjk(literal)) << file.string() << ": \"" << literal
                                          << "\" belongs in game/content/data/strings.*.json";
}

TEST(StringTables, ADamagedTableStillPlaysEveryText) {
    // A tuned content folder whose English table lost an id plays the shipped English table.
    const fs::path dir = fs::temp_directory_path() / ("og-strings-" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left.
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const std::string& language : ShippedLanguages()) {
        json table = Table(language);
        if (language == "en") table.erase("cockpit.launch");
        // The temporary stream closes at the end of this statement, so each file is fully written
        // before LoadStringTables reads the folder.
        std::ofstream(dir / ("strings." + language + ".json")) << table.dump();
    }
    LoadStringTables(dir);
    // EXPECT rather than ASSERT lets the clean-up below run even on a mismatch.
    EXPECT_EQ(Strings::In("en", "cockpit.launch"),
              Table("en")["cockpit.launch"].get<std::string>());
    fs::remove_all(dir);
    // The loaded tables outlive this test, so the normal content folder is loaded again for the
    // tests that follow.
    LoadStringTables(ORBIT_CONTENT_DIR);
}
