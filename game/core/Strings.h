#pragma once
// Every text a player sees, by stable id, in one table per language ("zh", "en"). Code and scene
// builders hold ids ("settings.title") and ask for the text when they set a label; the tables
// come from the content files strings.<language>.json. Chinese is the default and the fallback:
// an id missing from the language in use reads from the Chinese table, an id missing there too
// reads as the id itself (logged once), so a label is never blank.
//
// Patterns carry numbered places, "{0}", "{1}", filled in by Format().
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class Strings {
public:
    using Table = std::unordered_map<std::string, std::string>;

    /// The language every table falls back to, and the one played when nothing else is chosen.
    static constexpr const char* kDefaultLanguage = "zh";
    /// The save key of the language the player chose in the settings.
    static constexpr const char* kLanguageKey = "Language";

    /// The loader of the tables built into the game, run the first time a text is asked for
    /// while no table is loaded (parts and screens made without the content folder).
    static void SetBuiltInLoader(void (*load)());
    /// Installs (or replaces) the table of `language`.
    static void SetTable(const std::string& language, Table table);
    /// Removes every table and goes back to the default language (tests, a restart).
    static void Clear();
    /// The languages that have a table, the default first, then by code.
    static std::vector<std::string> Languages();
    /// Whether `language` has a table.
    static bool Has(std::string_view language);

    /// Plays `language` from now on; an unknown code plays the default (logged). Bumps Revision().
    static void SetLanguage(std::string_view language);
    /// The language in use.
    static const std::string& Language();
    /// Counts the changes of language and of tables, so a text made from them can tell that it
    /// has to be made again.
    static uint64_t Revision();

    /// Whether the Chinese table (the one every language falls back to) holds `id`.
    static bool Knows(std::string_view id);
    /// The text of `id` in the language in use (see the fallbacks above).
    static const std::string& Get(std::string_view id);
    /// The text of `id` in `language`, with the same fallbacks.
    static const std::string& In(std::string_view language, std::string_view id);
    /// The text of `id` with "{0}", "{1}", ... replaced by `args` in order.
    static std::string Format(std::string_view id, std::initializer_list<std::string> args);
    /// `pattern` with "{0}", "{1}", ... replaced by `args`; a place without an argument stays.
    static std::string Fill(std::string_view pattern, std::initializer_list<std::string> args);

    /// The supported language a locale names ("en_US.UTF-8", "zh-Hans-CN", "en"): its first
    /// subtag, lower case, when it has a table; empty for "C", "POSIX", empty or unknown locales.
    static std::string FromLocale(std::string_view locale);
    /// The language to play: the stored choice when it has a table, else the language of the
    /// system locale, else the default.
    static std::string Choose(std::string_view stored, std::string_view systemLocale);
};
