/*
 * Reads the tutorial's JSON on top of the defaults already held by the settings struct, so a file
 * needs to name just what it changes. Parsing picks out the hand, prompt and blockers sections,
 * with an empty object standing in for an absent one, and small readers then fetch the values by
 * key. An absent key keeps its default silently, while malformed vectors and colours are also
 * logged.
 */
#include "game/content/TutorialContent.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "game/content/ContentFile.h"

using engine::Color;
using engine::Format;
using engine::Log;
using engine::Vec2;
using nlohmann::json;

namespace {

// The length must match exactly: for n = 2, [1, 2] passes, while [1], [1, 2, 3] and [1, "2"] fail.
// Callers may index up to n - 1 after a true result.
bool IsNumbers(const json& v, size_t n) {
    if (!v.is_array() || v.size() != n) return false;
    for (const auto& x : v)
        if (!x.is_number()) return false;
    return true;
}

Vec2 ReadVec2(const json& obj, const char* key, Vec2 fallback) {
    // The key is tested before indexing because operator[] on a const json requires that it
    // exists.
    if (!obj.is_object() || !obj.contains(key)) return fallback;
    const json& v = obj[key];
    if (!IsNumbers(v, 2)) {
        Log::Warn(Format("tutorial.json: \"%s\" should be two numbers; (%g, %g) used", key,
                         static_cast<double>(fallback.x), static_cast<double>(fallback.y)));
        return fallback;
    }
    return Vec2(v[0].get<float>(), v[1].get<float>());
}

Color TutorialReadColor(const json& obj, const char* key, Color fallback) {
    if (!obj.is_object() || !obj.contains(key)) return fallback;
    const json& v = obj[key];
    if (!IsNumbers(v, 4)) {
        Log::Warn(Format("tutorial.json: \"%s\" should be four numbers (r, g, b, a)", key));
        return fallback;
    }
    return Color{v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
}

// Returns a reference into obj, or to a static empty object that outlives the call. The caller has
// to keep obj alive and unchanged while it uses the result.
const json& TutorialMember(const json& obj, const char* key) {
    static const json empty = json::object();
    if (!obj.is_object() || !obj.contains(key) || !obj[key].is_object()) return empty;
    return obj[key];
}

std::vector<TutorialManager::Prompt> ReadPrompts(const json& doc, Vec2 defaultPosition) {
    // There is one slot for each index from 0 to Idle, so a state that TryParse yields must not
    // lie beyond Idle. Steps the file leaves out keep a slot with the default position.
    std::vector<TutorialManager::Prompt> out(static_cast<size_t>(TutorialStates::Idle) + 1);
    for (auto& prompt : out) prompt.position = defaultPosition;
    if (!doc.contains("prompts")) return out;
    const json& list = doc["prompts"];
    if (!list.is_array()) {
        Log::Warn("tutorial.json: \"prompts\" should be a list; the tutorial shows no prompts");
        return out;
    }
    for (const auto& p : list) {
        TutorialStates s{};
        if (!p.is_object() || !p.contains("state") || !p["state"].is_string() ||
            !TryParse(p["state"].get<std::string>(), s) || !p.contains("text") ||
            !p["text"].is_string()) {
            Log::Warn(
                "tutorial.json: a prompt needs a step name \"state\" and a \"text\"; skipped");
            continue;
        }
        // A repeated state lands in the same slot: the later text and position win, while the
        // rotation changes only if the later entry gives one.
        auto& prompt = out[static_cast<size_t>(s)];
        prompt.text = p["text"].get<std::string>();
        if (p.contains("rotation") && p["rotation"].is_number())
            prompt.rotation = p["rotation"].get<float>();
        prompt.position = ReadVec2(p, "position", defaultPosition);
    }
    return out;
}

// Starts from the struct's defaults, so an empty entry yields a blocker of size (0, 0), which
// covers no area.
TutorialBlocker ReadBlocker(const json& entry) {
    TutorialBlocker b;
    b.position = ReadVec2(entry, "position", b.position);
    b.size = ReadVec2(entry, "size", b.size);
    b.color = TutorialReadColor(entry, "color", b.color);
    return b;
}

}  // namespace

TutorialSettings TutorialContent::Load(const std::filesystem::path& dir) {
    const auto file =
        (dir.empty() ? std::filesystem::path(ORBIT_CONTENT_DIR) : dir) / "tutorial.json";
    return Parse(ContentFile::Text(dir, "tutorial.json"), file.string());
}

TutorialSettings TutorialContent::Parse(const std::string& text, const std::string& source) {
    TutorialSettings t;
    // With exceptions turned off, broken JSON gives a discarded value, which fails the object test
    // below just as a top-level list does.
    json doc = json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        Log::Error(
            Format("%s is not a JSON object; the tutorial shows no prompts", source.c_str()));
        // An empty object lets the rest of the function run unchanged and pick up the defaults.
        doc = json::object();
    }
    const json& hand = TutorialMember(doc, "hand");
    const json& prompt = TutorialMember(doc, "prompt");
    const json& blockers = TutorialMember(doc, "blockers");

    // Must come before the prompts are read, since it is their fallback. With a position of [0,
    // -300] here, a prompt without its own place appears at (0, -300) rather than the built-in (0,
    // -440).
    t.promptPosition = ReadVec2(prompt, "position", t.promptPosition);
    t.prompts = ReadPrompts(doc, t.promptPosition);
    t.promptSize = ReadVec2(prompt, "size", t.promptSize);
    if (prompt.contains("fontSize") && prompt["fontSize"].is_number())
        t.promptFontSize = prompt["fontSize"].get<float>();

    t.modulePrevent = ReadBlocker(TutorialMember(blockers, "modulePrevent"));
    t.liftOffPrevent = ReadBlocker(TutorialMember(blockers, "liftOffPrevent"));
    t.incomePrevent = ReadBlocker(TutorialMember(blockers, "incomePrevent"));
    t.closePrevent = ReadBlocker(TutorialMember(blockers, "closePrevent"));

    // The keys have to be spelled exactly as in the data, including "Positon"; a key spelled
    // differently counts as absent and leaves the default without a warning.
    t.swerve = ReadVec2(hand, "swervePositon", t.swerve);
    t.swerveArrowOffset = ReadVec2(hand, "swerveArrowOffset", t.swerveArrowOffset);
    t.handSize = ReadVec2(hand, "size", t.handSize);
    if (hand.contains("slotHandPosition") && hand["slotHandPosition"].is_array()) {
        for (const auto& p : hand["slotHandPosition"]) {
            if (!IsNumbers(p, 2)) {
                Log::Warn("tutorial.json: a slot hand position should be two numbers; (0, 0) used");
                // A placeholder keeps the later slots at their index: [[1, 2], "x", [3, 4]]
                // becomes (1, 2), (0, 0), (3, 4).
                t.slotHandPosition.emplace_back(0, 0);
                continue;
            }
            t.slotHandPosition.emplace_back(p[0].get<float>(), p[1].get<float>());
        }
    }
    t.rocketBooster = ReadVec2(hand, "rocketBosterPosition", t.rocketBooster);
    t.buyButton = ReadVec2(hand, "buyButtonPositon", t.buyButton);
    t.goButton = ReadVec2(hand, "goButtonPositon", t.goButton);
    t.upgradeButton = ReadVec2(hand, "upgradeButtonPositon", t.upgradeButton);
    t.holdForSpeed = ReadVec2(hand, "holdForSpeedPositon", t.holdForSpeed);
    t.income = ReadVec2(hand, "incomePosition", t.income);
    return t;
}
