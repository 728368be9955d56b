/*
 * Splits a label's tagged text into styled runs and reads the size and colour values its tags
 * carry. Parse() walks the bytes once: TagLength() decides whether a '<' opens markup, and a tag
 * that changes the style first flushes the text gathered so far, so that text keeps the style it
 * began with. ParseSize() and ParseColor() return false for an unreadable value, and Parse() then
 * leaves the style alone. PlainText() is built on Parse(), so both agree on what is markup.
 */
#include "engine/Text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

namespace engine {

namespace {

// The result is a view into the caller's characters and must not outlive them. One matching pair
// of quotes comes off after the outer spaces; spaces inside the quotes stay.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        s = s.substr(1, s.size() - 2);
    return s;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The whole trimmed string must be a number: "12x" fails because strtof stops early, "1e999"
// because it overflows to infinity. `out` can be overwritten even on failure, so ParseSize()
// passes a scratch variable.
bool ParseFloat(std::string_view s, float& out) {
    s = Trim(s);
    if (s.empty()) return false;
    // strtof rather than from_chars: the web toolchain's library has no floating from_chars.
    std::string text(s);
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(out);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A size tag's value relative to the label's own size; false when unreadable.
bool ParseSize(std::string_view value, float base, float& out) {
    value = Trim(value);
    if (value.empty()) return false;
    float v = 0;
    // Suffixes are tested before the sign, so '+' or '-' means an offset only on a bare number.
    // With a base of 36, "50%" gives 18, "1.5em" 54, "20px" 20 and "+4" 40.
    if (value.back() == '%') {
        if (!ParseFloat(value.substr(0, value.size() - 1), v)) return false;
        out = base * v / 100.f;
    } else if (value.size() > 2 && Lower(value.substr(value.size() - 2)) == "em") {
        if (!ParseFloat(value.substr(0, value.size() - 2), v)) return false;
        out = base * v;
    } else if (value.size() > 2 && Lower(value.substr(value.size() - 2)) == "px") {
        if (!ParseFloat(value.substr(0, value.size() - 2), v)) return false;
        out = v;
    } else if (value.front() == '+' || value.front() == '-') {
        if (!ParseFloat(value.substr(1), v)) return false;
        out = base + (value.front() == '+' ? v : -v);
    } else {
        if (!ParseFloat(value, v)) return false;
        out = v;
    }
    // A negative offset larger than the base, such as "-50" on 36, ends at 0 instead of a negative
    // size.
    out = std::max(out, 0.f);
    return true;
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The length of the tag that opens at s[i] == '<', through its '>'; 0 when that '<' is text.
// A tag: '<', an optional '/', a name (an ASCII letter, then letters, digits, '-' or '_'),
// then '>', "/>", or '=' or ' ' followed by anything but '<' and line breaks up to '>'.
size_t TagLength(std::string_view s, size_t i) {
    constexpr size_t kMaxTag = 128;
    size_t j = i + 1;
    if (j < s.size() && s[j] == '/') ++j;
    if (j >= s.size() || !IsAsciiLetter(s[j])) return 0;
    while (j < s.size() &&
           (IsAsciiLetter(s[j]) || (s[j] >= '0' && s[j] <= '9') || s[j] == '-' || s[j] == '_'))
        ++j;
    if (j >= s.size()) return 0;
    if (s[j] == '>') return j - i + 1;
    if (s[j] == '/') return j + 1 < s.size() && s[j + 1] == '>' ? j - i + 2 : 0;
    if (s[j] != '=' && s[j] != ' ') return 0;
    // Starts at the '=' or space after the name. In "<size=20>" the '>' is at offset 8, so the
    // length is 9. The bound stops an unclosed '<' from scanning the rest of a long text.
    for (; j < s.size() && j - i < kMaxTag; ++j) {
        if (s[j] == '>') return j - i + 1;
        if (s[j] == '<' || s[j] == '\n' || s[j] == '\r') return 0;
    }
    return 0;
}

}  // namespace

bool Text::ParseColor(std::string_view value, Color& out) {
    value = Trim(value);
    if (!value.empty() && value.front() == '#') {
        std::string_view hex = value.substr(1);
        // Checked before the switch, because the helpers below would otherwise mix HexDigit's -1
        // into a channel.
        for (char c : hex)
            if (HexDigit(c) < 0) return false;
        auto pair = [&](size_t i) {
            return static_cast<float>(HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1])) / 255.f;
        };
        // A single digit counts as that digit written twice: '8' is 8 * 17 = 136, the same as
        // 0x88.
        auto single = [&](size_t i) { return static_cast<float>(HexDigit(hex[i]) * 17) / 255.f; };
        switch (hex.size()) {
            case 3:
                out = {single(0), single(1), single(2), 1};
                return true;
            case 4:
                out = {single(0), single(1), single(2), single(3)};
                return true;
            case 6:
                out = {pair(0), pair(2), pair(4), 1};
                return true;
            case 8:
                out = {pair(0), pair(2), pair(4), pair(6)};
                return true;
            default:
                return false;
        }
    }
    struct Named {
        const char* name;
        Color color;
    };
    static const Named kNames[] = {
        {"black", {0, 0, 0, 1}},         {"white", {1, 1, 1, 1}},
        {"red", {1, 0, 0, 1}},           {"green", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},          {"yellow", {1, 1, 0, 1}},
        {"orange", {1, 0.5f, 0, 1}},     {"purple", {0xA0 / 255.f, 0x20 / 255.f, 0xF0 / 255.f, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"cyan", {0, 1, 1, 1}},          {"magenta", {1, 0, 1, 1}},
    };
    std::string name = Lower(value);
    for (const auto& n : kNames)
        if (name == n.name) {
            out = n.color;
            return true;
        }
    return false;
}

std::vector<TextRun> Text::Parse() const {
    std::vector<TextRun> runs;
    // Open size and colour tags are stacks where the innermost wins, and an empty stack falls back
    // to the label's own value. Bold and italic need only a depth: two nested openings take two
    // closings.
    std::vector<float> sizes;
    std::vector<Color> colors;
    int bold = 0, italic = 0;
    int line = 0;
    std::string pending;
    auto style = [&] {
        TextRun r;
        r.fontSize = sizes.empty() ? fontSize : sizes.back();
        r.color = colors.empty() ? color : colors.back();
        r.bold = bold > 0;
        r.italic = italic > 0;
        r.line = line;
        return r;
    };
    TextRun current = style();
    // Must run before a tag or break changes the stacks, counters or line, because `current` still
    // holds the style the pending text began with. With nothing pending no run is added.
    auto flush = [&] {
        if (!pending.empty()) {
            current.text = std::move(pending);
            runs.push_back(current);
            pending.clear();
        }
        current = style();
    };
    const std::string_view s = text;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '\n' || (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n')) {
            if (c == '\r') ++i;
            flush();
            ++line;
            current = style();
            continue;
        }
        const size_t length = c == '<' && richText ? TagLength(s, i) : 0;
        if (length == 0) {
            pending += c;  // a '<' that starts no tag is text
            continue;
        }
        std::string_view body = s.substr(i + 1, length - 2);
        if (!body.empty() && body.back() == '/') body.remove_suffix(1);  // <br/>
        const size_t eq = body.find('=');
        const std::string tag = Lower(Trim(body.substr(0, eq)));
        const bool valued = eq != std::string_view::npos;
        const std::string_view value = valued ? body.substr(eq + 1) : std::string_view{};
        // Whatever the tag, it is markup: styled when the label knows it, else dropped.
        if (tag == "br" && !valued) {
            flush();
            ++line;
        } else if (tag == "b" && !valued) {
            flush();
            ++bold;
        } else if (tag == "/b") {
            flush();
            if (bold > 0) --bold;
        } else if (tag == "i" && !valued) {
            flush();
            ++italic;
        } else if (tag == "/i") {
            flush();
            if (italic > 0) --italic;
        } else if (tag == "size" && valued) {
            float size = 0;
            // Relative sizes are measured from fontSize, not from the enclosing tag: 50% inside
            // 50% at 36 is still 18.
            if (ParseSize(value, fontSize, size)) {
                flush();
                sizes.push_back(size);
            }
        } else if (tag == "/size") {
            flush();
            if (!sizes.empty()) sizes.pop_back();
        } else if (tag == "color" && valued) {
            Color col;
            if (ParseColor(value, col)) {
                flush();
                colors.push_back(col);
            }
        } else if (tag == "/color") {
            flush();
            if (!colors.empty()) colors.pop_back();
        }
        // flush() read the style before the tag changed it, so it is read again here. If text is
        // still pending, the tag was dropped without a flush, and the text on both sides of it
        // joins into one run.
        if (pending.empty()) current = style();
        i += length - 1;
    }
    flush();
    return runs;
}

std::string Text::PlainText() const {
    std::string out;
    int line = 0;
    for (const TextRun& r : Parse()) {
        for (; line < r.line; ++line) out += '\n';
        out += r.text;
    }
    return out;
}

}  // namespace engine
