/*
 * Turns the collectables' JSON into a CollectableTuning, one field at a time. Load takes its text
 * from ContentFile, which already puts the built-in copy in place of an unreadable or badly shaped
 * file, and Parse then applies narrower ranges of its own. Parse starts from the struct's defaults
 * and overwrites a field only when its key is present and acceptable: an absent key keeps the
 * default silently, a bad one keeps it with a warning. The two aim cosines are also compared with
 * each other, which has to wait until both are read.
 */
#include "game/content/CollectableContent.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "game/content/ContentFile.h"

CollectableTuning CollectableContent::Load(const std::filesystem::path& dir) {
    return Parse(ContentFile::Text(dir.empty() ? std::filesystem::path(ORBIT_CONTENT_DIR) : dir,
                                   "collectables.json"));
}

CollectableTuning CollectableContent::Parse(const std::string& text) {
    CollectableTuning t;
    // The last argument turns exceptions off: broken text gives a discarded value, which is not an
    // object and so takes the same exit as a top-level array or number.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        engine::Log::Warn("collectables.json is damaged; built-in collectable tuning used");
        return t;
    }
    auto positiveInt = [&](const char* key, int& out) {
        // The presence test has to come first: operator[] on a non-const json adds a null under a
        // missing key, and that null would then be reported as a bad value.
        if (!j.contains(key)) return;
        // The number must be written as an integer: 5 is taken, while 5.0 and 5.5 both count as
        // floating point and leave the default in place.
        if (j[key].is_number_integer() && j[key].get<int>() > 0)
            out = j[key].get<int>();
        else
            engine::Log::Warn(engine::Format(
                "collectables.json: %s must be a positive whole number; %d used", key, out));
    };
    auto positiveFloat = [&](const char* key, float& out) {
        if (!j.contains(key)) return;
        if (j[key].is_number() && j[key].get<float>() > 0)
            out = j[key].get<float>();
        else
            engine::Log::Warn(
                engine::Format("collectables.json: %s must be a positive number; %g used", key,
                               static_cast<double>(out)));
    };
    positiveInt("starSpawnRatio", t.starSpawnRatio);
    positiveInt("vipSpawnRatio", t.vipSpawnRatio);
    positiveFloat("itemScale", t.itemScale);
    positiveFloat("ringRadius", t.ringRadius);
    positiveFloat("pointerSize", t.pointerSize);
    auto fraction = [&](const char* key, float& out) {
        if (!j.contains(key)) return;
        // Each margin stays below one half, so top and bottom together stay below 1: 0.49 and 0.49
        // pass, 0.5 does not.
        if (j[key].is_number() && j[key].get<float>() >= 0 && j[key].get<float>() < 0.5f)
            out = j[key].get<float>();
        else
            engine::Log::Warn(engine::Format(
                "collectables.json: %s must be a number from 0 to below 0.5; %g used", key,
                static_cast<double>(out)));
    };
    auto nonNegative = [&](const char* key, float& out) {
        if (!j.contains(key)) return;
        if (j[key].is_number() && j[key].get<float>() >= 0)
            out = j[key].get<float>();
        else
            engine::Log::Warn(
                engine::Format("collectables.json: %s must be zero or a positive number; %g used",
                               key, static_cast<double>(out)));
    };
    auto paths = [&](const char* key, std::vector<std::string>& out) {
        if (!j.contains(key)) return;
        // Entries gather in a separate list, so one that is not a string rejects the whole array
        // and the built-in list stays complete. An empty array is accepted and clears the list.
        std::vector<std::string> read;
        bool ok = j[key].is_array();
        if (ok)
            for (const auto& p : j[key]) {
                if (!p.is_string()) {
                    ok = false;
                    break;
                }
                read.push_back(p.get<std::string>());
            }
        if (ok)
            out = std::move(read);
        else
            engine::Log::Warn(engine::Format(
                "collectables.json: %s must be a list of scene paths; built-in list used", key));
    };
    nonNegative("pointerMargin", t.pointerMargin);
    nonNegative("pointerMinRadius", t.pointerMinRadius);
    fraction("safeTop", t.safeTop);
    fraction("safeBottom", t.safeBottom);
    positiveFloat("approachDistance", t.approachDistance);
    positiveFloat("approachSeconds", t.approachSeconds);
    auto bounded = [&](const char* key, int& out, int lo, int hi) {
        if (!j.contains(key)) return;
        // Both ends are inclusive and compared in 64 bits before narrowing, so 4294967297 is
        // refused instead of wrapping to 1 as an int.
        if (j[key].is_number_integer() && j[key].get<int64_t>() >= lo &&
            j[key].get<int64_t>() <= hi)
            out = j[key].get<int>();
        else
            engine::Log::Warn(engine::Format(
                "collectables.json: %s must be a whole number from %d to %d; %d used", key, lo, hi,
                out));
    };
    bounded("collectBoundBase", t.collect.boundBase, 0, 100000);
    bounded("collectBoundPerLevel", t.collect.boundPerLevel, 0, 10000);
    bounded("stepAsideDistance", t.collect.stepAside, 0, 100000);
    auto cosine = [&](const char* key, float& out) {
        if (!j.contains(key)) return;
        if (j[key].is_number() && j[key].get<float>() > 0 && j[key].get<float>() < 1)
            out = j[key].get<float>();
        else
            engine::Log::Warn(engine::Format(
                "collectables.json: %s must be a number between 0 and 1 (a cosine); %g used", key,
                static_cast<double>(out)));
    };
    cosine("aimStrictest", t.aimStrictest);
    cosine("aimLoosest", t.aimLoosest);
    // A larger cosine means a smaller angle, so the loosest may not exceed the strictest; equal
    // values pass. If only aimStrictest is set, to 0.9, the default loosest 0.95 exceeds it and
    // both go back to their defaults, since replacing one could still leave a mismatched pair.
    if (t.aimLoosest > t.aimStrictest) {
        engine::Log::Warn(
            engine::Format("collectables.json: aimLoosest %g is stricter than aimStrictest %g; "
                           "0.95 and 0.999 used",
                           static_cast<double>(t.aimLoosest), static_cast<double>(t.aimStrictest)));
        t.aimLoosest = 0.95f;
        t.aimStrictest = 0.999f;
    }
    paths("pointerKeepOut", t.pointerKeepOut);
    paths("pointerKeepOutSkip", t.pointerKeepOutSkip);
    return t;
}
