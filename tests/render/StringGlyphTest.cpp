// The game's font has a glyph for every character of every language's string table, so no text
// shows a hole in either language.
#include <gtest/gtest.h>
#include <stb/stb_truetype.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/content/ContentFile.h"
#include "game/content/StringTables.h"

namespace {

// The code points of UTF-8 `text`.
std::vector<uint32_t> CodePoints(const std::string& text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The top bits of the lead byte give the length: 110 means 2 bytes, 1110 means 3. For 等
        // (E7 AD 89), E7 >> 4 is 14, so 3 bytes; its low bits 7, then 2D and 09, join to U+7B49.
        const int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : 4;
        uint32_t cp = len == 1 ? b : len == 2 ? b & 0x1F : len == 3 ? b & 0x0F : b & 0x07;
        // The second condition stops a sequence cut off by the end of the text from reading past
        // it.
        for (int k = 1; k < len && i + k < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

}  // namespace

TEST(StringGlyphs, TheFontHasEveryCharacterOfEveryTable) {
#ifndef ORBIT_FONT_SUBSET
    GTEST_SKIP() << "the font subset is not built (python3-fonttools missing)";
#else
    std::ifstream in(ORBIT_FONT_SUBSET, std::ios::binary);
    ASSERT_TRUE(in) << ORBIT_FONT_SUBSET;
    std::stringstream ss;
    ss << in.rdbuf();
    // stb_truetype keeps a pointer into these bytes instead of copying them, so the string must
    // outlive info.
    const std::string font = ss.str();
    stbtt_fontinfo info;
    const auto* data = reinterpret_cast<const unsigned char*>(font.data());
    ASSERT_TRUE(stbtt_InitFont(&info, data, stbtt_GetFontOffsetForIndex(data, 0)));
    const std::vector<std::string> languages = ShippedLanguages();
    ASSERT_GE(languages.size(), 2u);
    for (const std::string& language : languages) {
        // With exceptions off, broken JSON gives a discarded value, which the is_object check
        // below then reports.
        const nlohmann::json table = nlohmann::json::parse(
            ContentFile::BuiltIn("strings." + language + ".json"), nullptr, false);
        ASSERT_TRUE(table.is_object()) << language;
        // Holds what was already reported for this language, so a character used in many strings
        // fails once, with the first id that has it.
        std::set<uint32_t> missing;
        for (const auto& [id, text] : table.items())
            for (uint32_t cp : CodePoints(text.get<std::string>()))
                if (cp >= 0x20 && stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) == 0) {
                    // Glyph index 0 means the font lacks the character; control characters such as
                    // line breaks are below 0x20 and need no glyph.
                    if (missing.insert(cp).second)
                        ADD_FAILURE() << language << " " << id << ": U+" << std::hex << cp
                                      << " has no glyph in " << ORBIT_FONT_SUBSET;
                }
    }
#endif
}
