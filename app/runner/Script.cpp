/*
 * Parses script text into a list of commands ordered by time. Each line is split into words, its
 * time is read, and the verb then decides how the other words are checked and which fields they
 * fill. Event names, event arguments and save entries are tested here, so a typo in them stops the
 * script before it plays. Object paths are taken as written and looked up only when the player
 * runs the command.
 */
#include "app/runner/Script.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "app/runner/GameApp.h"
#include "game/core/EventNames.h"
#include "platform/MemoryPrefsStore.h"

// Quotes only switch grouping on and off and may sit inside a word: a"b c"d becomes the single
// word ab cd. There is no escape, so a word cannot contain a quote. With an unclosed quote ok is
// false, though the words are still returned.
std::vector<std::string> SplitWords(const std::string& line, bool& ok) {
    std::vector<std::string> words;
    std::string cur;
    bool inQuote = false, have = false;
    for (char c : line) {
        if (c == '"') {
            inQuote = !inQuote;
            // Marks a word as begun even if nothing is inside the quotes, so "" yields an empty
            // word.
            have = true;
        } else if (!inQuote && (c == ' ' || c == '\t' || c == '\r')) {
            if (have) words.push_back(cur), cur.clear(), have = false;
        } else {
            cur += c;
            have = true;
        }
    }
    if (have) words.push_back(cur);
    ok = !inQuote;
    return words;
}

namespace {

bool ReadNumber(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // The whole text must be consumed, and "inf", "nan" or an overflowing "1e400" is refused
    // although strtod accepts them.
    return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}

constexpr double kMaxDragSeconds = 3600;

// A number the touch and drag fields can hold: a float (1e300 would become infinity there).
bool ReadFloat(const std::string& s, double& out) {
    return ReadNumber(s, out) && std::fabs(out) <= static_cast<double>(FLT_MAX);
}

}  // namespace

bool ParseScript(const std::string& text, const std::string& fileName,
                 std::vector<ScriptCommand>& out, std::string& error) {
    std::string raw;
    int lineNo = 0;
    std::vector<ScriptCommand> cmds;
    // Line by line; a last line without its newline still counts.
    for (size_t pos = 0; pos < text.size();) {
        // Without a further newline find gives npos, which min cuts to the text size; pos then
        // passes the end and the loop stops.
        const size_t newline = std::min(text.find('\n', pos), text.size());
        raw.assign(text, pos, newline - pos);
        pos = newline + 1;
        ++lineNo;
        auto where = [&] { return fileName + ":" + std::to_string(lineNo) + ": "; };
        auto first = raw.find_first_not_of(" \t\r");
        // Skipped lines have already been counted, so line numbers in messages match the file. A #
        // later in a line is ordinary text.
        if (first == std::string::npos || raw[first] == '#') continue;
        bool ok = true;
        auto w = SplitWords(raw, ok);
        if (!ok) return error = where() + "unclosed quote in '" + raw + "'", false;
        ScriptCommand c;
        c.line = lineNo;
        if (w.size() < 2 || !ReadNumber(w[0], c.time) || c.time < 0)
            return error = where() + "expected '<seconds> <command> ...', got '" + raw + "'", false;
        const std::string& verb = w[1];
        // Demands exactly two words from index i on, so a stray extra word is an error too.
        auto xy = [&](size_t i) {
            double x, y;
            if (w.size() != i + 2 || !ReadFloat(w[i], x) || !ReadFloat(w[i + 1], y)) return false;
            c.viewport = {static_cast<float>(x), static_cast<float>(y)};
            return true;
        };
        if (verb == "raise") {
            if (w.size() < 3) return error = where() + "raise needs an event name", false;
            const auto* ev = Orrinth::Manager::FindEvent(w[2]);
            if (!ev) return error = where() + "no event named '" + w[2] + "'", false;
            c.kind = ScriptCommand::Kind::Raise;
            c.event = w[2];
            c.args.assign(w.begin() + 3, w.end());
            std::string why;
            // Checks the arguments without raising the event; the player raises it later with the
            // same words.
            if (!ev->check(c.args, why)) return error = where() + why, false;
        } else if (verb == "down" || verb == "move" || verb == "up" || verb == "tap") {
            if (!xy(2)) return error = where() + verb + " needs two numbers <x> <y> in 0..1", false;
            c.kind = verb == "down"   ? ScriptCommand::Kind::Down
                     : verb == "move" ? ScriptCommand::Kind::Move
                     : verb == "up"   ? ScriptCommand::Kind::Up
                                      : ScriptCommand::Kind::Tap;
        } else if (verb == "tap-object") {
            if (w.size() != 3) return error = where() + "tap-object needs one object path", false;
            c.kind = ScriptCommand::Kind::TapObject;
            c.path = w[2];
        } else if (verb == "drag-object") {
            double d = 0.5;
            // The player queues a touch per frame of the drag: an hour is plenty, and a typo
            // such as 1e9 would queue billions of touches.
            if (w.size() < 4 || w.size() > 5 ||
                (w.size() == 5 && (!ReadFloat(w[4], d) || d < 0 || d > kMaxDragSeconds)))
                return error =
                           where() + "drag-object needs <from-path> <to-path> [seconds, 0..3600]",
                       false;
            c.kind = ScriptCommand::Kind::DragObject;
            c.path = w[2];
            c.path2 = w[3];
            c.duration = static_cast<float>(d);
        } else if (verb == "pref") {
            // The word count is tested first, so w[2] is not read when it is missing. The split is
            // at the first '=', so the value may itself contain one.
            const auto eq = w.size() == 3 ? w[2].find('=') : std::string::npos;
            std::string why;
            // A dry run into a throwaway in-memory store: the player's own WritePref judges the
            // entry, and the real save is not touched.
            platform::MemoryPrefsStore probe;
            if (eq == std::string::npos || eq == 0 ||
                !GameApp::WritePref(probe, w[2].substr(0, eq), w[2].substr(eq + 1), why))
                return error = where() + "pref needs KEY=int:V, KEY=float:V or KEY=string:V" +
                               (why.empty() ? "" : " (" + why + ")"),
                       false;
            c.kind = ScriptCommand::Kind::Pref;
            c.path = w[2].substr(0, eq);
            c.path2 = w[2].substr(eq + 1);
        } else {
            return error = where() + "unknown command '" + verb +
                           "' (raise, down, move, up, tap, tap-object, drag-object, pref)",
                   false;
        }
        cmds.push_back(std::move(c));
    }
    // The player stops at the first command not yet due, so the list must be in time order.
    // Stability keeps a "down" ahead of an "up" written after it with the same time.
    std::stable_sort(cmds.begin(), cmds.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    // Assigned only here, so a script that fails to parse leaves the caller's vector as it was.
    out = std::move(cmds);
    return true;
}
