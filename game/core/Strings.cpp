/*
 * Finds a text by language and id, trying the asked language, then the default one, then giving
 * back the id itself. Everything works on one shared state, built at first use and filled by the
 * built-in loader at the first lookup that finds no table. Get and In return references into that
 * state, so a reference holds only until its table is replaced or Clear runs. Changes of table or
 * language raise the revision, which tells callers to fetch their texts again.
 */
#include "game/core/Strings.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "engine/Log.h"

namespace {

struct StringsState {
    // The transparent comparator lets a string_view be looked up without building a string.
    // Iteration runs in code order, which Languages() relies on.
    std::map<std::string, Strings::Table, std::less<>> tables;
    std::string language = Strings::kDefaultLanguage;
    uint64_t revision = 0;
    // Ids already reported missing, so a label redrawn every frame logs once.
    std::set<std::string, std::less<>> reported;
    // What a missing id reads as: the id itself, kept alive here.
    std::map<std::string, std::string, std::less<>> missing;
    void (*builtIn)() = nullptr;
    bool builtInTried = false;
};

// Built on the first call, so code that runs during static initialisation can use it whatever the
// order of the source files.
StringsState& State() {
    static StringsState state;
    return state;
}

// The state with its tables, the built-in ones when none was loaded yet.
StringsState& Loaded() {
    StringsState& s = State();
    if (s.tables.empty() && s.builtIn && !s.builtInTried) {
        // Set before the call: a lookup made by the loader itself must not start it again, and a
        // loader that installs nothing runs once, not at every lookup.
        s.builtInTried = true;
        s.builtIn();
    }
    return s;
}

const std::string* Find(std::string_view language, std::string_view id) {
    const StringsState& s = Loaded();
    const auto table = s.tables.find(language);
    if (table == s.tables.end()) return nullptr;
    // The table's hash is not transparent, so the key has to be a real string.
    const auto it = table->second.find(std::string(id));
    return it == table->second.end() ? nullptr : &it->second;
}

}  // namespace

void Strings::SetBuiltInLoader(void (*load)()) {
    State().builtIn = load;
    // A newly set loader gets its own try, though it still runs only while no table is installed.
    State().builtInTried = false;
}

void Strings::SetTable(const std::string& language, Table table) {
    // Uses State(), not Loaded(): a table installed before the first lookup keeps the built-in
    // loader from running.
    State().tables[language] = std::move(table);
    ++State().revision;
}

void Strings::Clear() {
    StringsState& s = State();
    s.tables.clear();
    s.reported.clear();
    s.missing.clear();
    // Lets the next lookup load the built-in tables again.
    s.builtInTried = false;
    s.language = kDefaultLanguage;
    ++s.revision;
}

std::vector<std::string> Strings::Languages() {
    std::vector<std::string> out;
    if (Has(kDefaultLanguage)) out.emplace_back(kDefaultLanguage);
    // The map is sorted, so tables "en", "fr" and "zh" come out as "zh", "en", "fr".
    for (const auto& [code, table] : Loaded().tables)
        if (code != kDefaultLanguage) out.push_back(code);
    return out;
}

bool Strings::Has(std::string_view language) {
    return Loaded().tables.contains(language);
}

void Strings::SetLanguage(std::string_view language) {
    StringsState& s = State();
    std::string next(language);
    if (!Has(next)) {
        engine::Log::Warn("strings: no table for language \"" + next + "\"; playing \"" +
                          kDefaultLanguage + "\" (add game/content/data/strings." + next +
                          ".json to offer it)");
        next = kDefaultLanguage;
    }
    // An unchanged language keeps the revision, so no label is rebuilt for nothing.
    if (next == s.language) return;
    s.language = std::move(next);
    ++s.revision;
}

const std::string& Strings::Language() {
    return State().language;
}

uint64_t Strings::Revision() {
    return State().revision;
}

bool Strings::Knows(std::string_view id) {
    return Find(kDefaultLanguage, id) != nullptr;
}

const std::string& Strings::Get(std::string_view id) {
    return In(State().language, id);
}

const std::string& Strings::In(std::string_view language, std::string_view id) {
    static const std::string kEmpty;
    // An empty id is a label without text, not a missing one, so nothing is logged.
    if (id.empty()) return kEmpty;
    if (const std::string* text = Find(language, id)) return *text;
    if (const std::string* text = Find(kDefaultLanguage, id)) return *text;
    StringsState& s = State();
    // Keyed by the id alone: an id reported for one language is not reported again for another.
    if (!s.reported.contains(id)) {
        s.reported.emplace(id);
        engine::Log::Warn("strings: no text for id \"" + std::string(id) + "\" in \"" +
                          std::string(language) + "\" or \"" + kDefaultLanguage +
                          "\"; the id is shown (add it to game/content/data/strings." +
                          kDefaultLanguage + ".json)");
    }
    auto it = s.missing.find(id);
    // Map nodes stay put when others are added, so the returned reference is good until Clear().
    if (it == s.missing.end()) it = s.missing.emplace(std::string(id), std::string(id)).first;
    return it->second;
}

std::string Strings::Format(std::string_view id, std::initializer_list<std::string> args) {
    return Fill(Get(id), args);
}

std::string Strings::Fill(std::string_view pattern, std::initializer_list<std::string> args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '{') {
            const size_t close = pattern.find('}', i + 1);
            // One or two digits only: "{}" and "{100}" stay as text, and std::stoi cannot
            // overflow.
            if (close != std::string_view::npos && close > i + 1 && close - i <= 3) {
                const std::string_view digits = pattern.substr(i + 1, close - i - 1);
                if (std::all_of(digits.begin(), digits.end(),
                                [](char d) { return d >= '0' && d <= '9'; })) {
                    const size_t n = static_cast<size_t>(std::stoi(std::string(digits)));
                    if (n < args.size()) {
                        out += *(args.begin() + n);
                        // Continues after the place in the pattern, so braces inside an argument
                        // are not expanded.
                        i = close + 1;
                        continue;
                    }
                }
            }
        }
        // A brace that opens no valid place is copied alone and the scan goes on behind it: "{{0}"
        // with "5" gives "{5".
        out += c;
        ++i;
    }
    return out;
}

std::string Strings::FromLocale(std::string_view locale) {
    std::string code;
    for (char c : locale) {
        if (c == '_' || c == '-' || c == '.' || c == '@') break;
        // std::tolower is undefined for negative values, hence the cast to unsigned char.
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // "C.UTF-8" has been cut to "c" by now, so it counts as no language too.
    if (code.empty() || code == "c" || code == "posix") return {};
    return Has(code) ? code : std::string();
}

std::string Strings::Choose(std::string_view stored, std::string_view systemLocale) {
    // The stored code must match a table's code exactly; only the system locale is cut and
    // lowered.
    if (!stored.empty() && Has(stored)) return std::string(stored);
    if (!stored.empty())
        engine::Log::Warn("strings: the saved language \"" + std::string(stored) +
                          "\" has no table; the system's language is used");
    std::string fromSystem = FromLocale(systemLocale);
    return fromSystem.empty() ? std::string(kDefaultLanguage) : fromSystem;
}
