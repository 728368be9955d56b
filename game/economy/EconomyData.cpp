/*
 * Builds the economy's tables from JSON text on top of built-in values. Parse starts with a
 * complete BuiltIn set and hands its parts to small readers, which check a whole curve, block or
 * table in a local copy before replacing the built-in one. Damage in one part is therefore logged
 * and leaves the others as read. CoverLevels can afterwards stretch the impact table to the parts'
 * top level, and SetShared puts the result where Shared readers find it.
 */
#include "game/economy/EconomyData.h"

#include <cmath>
#include <iterator>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "engine/Log.h"
#include "game/economy/UserLevel.h"
#include "game/rocket/ModuleDataSO.h"

using nlohmann::json;

namespace {

// The impact of every shipped part level as the flight tuning uses it (level 0 = empty mount).
const float kImpacts[] = {0,      35.0f,  40.2f,  46.3f,  53.2f,  61.2f,  70.4f,  81.0f,
                          93.1f,  107.1f, 123.1f, 141.6f, 162.8f, 187.3f, 215.3f, 247.6f,
                          284.8f, 327.5f, 376.6f, 433.1f, 498.1f, 572.8f, 658.8f, 757.6f};

engine::AnimationCurve Curve(std::vector<engine::Keyframe> keys) {
    return engine::AnimationCurve(std::move(keys));
}

// Replaces the curve once its keys have been read in full; until then out keeps the built-in one.
// A key must have time and value, and a tangent left out counts as 0, which is flat. A missing
// field or wrong type makes the JSON library throw, which ends in the warning below.
void EconomyDataReadCurve(const json& doc, const char* key, engine::AnimationCurve& out,
                          const std::string& source) {
    if (!doc.contains(key)) {
        engine::Log::Warn(
            engine::Format("%s: no curve %s; built-in curve used", source.c_str(), key));
        return;
    }
    try {
        std::vector<engine::Keyframe> keys;
        for (const json& k : doc.at(key).at("keys"))
            keys.push_back({k.at("time").get<float>(), k.at("value").get<float>(),
                            k.value("inTangent", 0.f), k.value("outTangent", 0.f)});
        engine::AnimationCurve curve(std::move(keys));
        // An empty key list parses without complaint, so it is turned into an error here and takes
        // the same way out as a damaged one.
        if (curve.length() == 0) throw std::runtime_error("no keys");
        out = std::move(curve);
    } catch (const std::exception& e) {
        engine::Log::Warn(engine::Format("%s: curve %s is damaged (%s); built-in curve used",
                                         source.c_str(), key, e.what()));
    }
}

// A number of `block` at `key`, or a log line and false; `positive` asks for more than 0.
bool EconomyDataNumber(const json& block, const char* key, bool positive, float& out,
                       std::string& error) {
    if (!block.contains(key) || !block.at(key).is_number()) {
        // The text starts with a slash because EconomyDataReadBlock puts the block's name in
        // front: a bad firstCost in partPrice is logged as /partPrice/firstCost: expected a
        // number.
        error = std::string("/") + key + ": expected a number";
        return false;
    }
    const double v = block.at(key).get<double>();
    if (!std::isfinite(v) || (positive ? v <= 0 : false)) {
        error = std::string("/") + key +
                (positive ? ": expected a number above 0" : ": expected a finite number");
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

// Reads one price block into `apply`; a damaged block is logged whole and keeps its built-in
// values, so a price never mixes the file's numbers with the built-in ones.
template <class F>
void EconomyDataReadBlock(const json& doc, const char* name, const std::string& source, F apply) {
    std::string error;
    if (!doc.contains(name) || !doc.at(name).is_object()) {
        error = ": expected an object";
    } else if (apply(doc.at(name), error)) {
        return;
    }
    engine::Log::Warn(engine::Format("%s: /%s%s; the built-in %s is used", source.c_str(), name,
                                     error.c_str(), name));
}

// A whole number of at least `min` that fits an int.
bool EconomyDataWhole(const json& block, const char* key, int min, int& out, std::string& error) {
    float v = 0;
    if (!EconomyDataNumber(block, key, false, v, error)) return false;
    // 2147483520 is the largest float below 2^31. The int maximum itself would round up to 2^31 as
    // a float, and casting that to int would overflow. A value such as 12.5 fails the floor test.
    if (v != std::floor(v) || v < static_cast<float>(min) || v > 2147483520.f) {
        error = engine::Format("/%s: expected a whole number of at least %d", key, min);
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

void EconomyDataReadPrices(const json& doc, EconomyData::SquareUpgrade& income,
                           EconomyData::SquareUpgrade& offline, EconomyData::PowerUpgrade& module,
                           rules::PartPrice& part, int& minTake, int& maxTake,
                           const std::string& source) {
    // Makes the reader for one square-law upgrade, so income and offline earnings share the same
    // checks. The reader holds a reference to u, which must still exist when EconomyDataReadBlock
    // calls it. The chain stops at the first bad field, so e names that one, and u is assigned
    // after the last check has passed.
    auto square = [](EconomyData::SquareUpgrade& u) {
        return [&u](const json& b, std::string& e) {
            EconomyData::SquareUpgrade v;
            float offset = 0;
            if (!EconomyDataWhole(b, "firstCost", 0, v.price.firstCost, e) ||
                !EconomyDataNumber(b, "perLevelSquared", true, v.price.perLevelSquared, e) ||
                !EconomyDataNumber(b, "offset", false, offset, e) ||
                !EconomyDataNumber(b, "scale", true, v.price.scale, e) ||
                !EconomyDataNumber(b, "factorPerLevel", true, v.factorPerLevel, e))
                return false;
            v.price.offset = offset;
            u = v;
            return true;
        };
    };
    EconomyDataReadBlock(doc, "incomeUpgrade", source, square(income));
    EconomyDataReadBlock(doc, "offlineEarningUpgrade", source, square(offline));
    EconomyDataReadBlock(doc, "moduleBaseLevelUpgrade", source,
                         [&module](const json& b, std::string& e) {
                             EconomyData::PowerUpgrade v;
                             if (!EconomyDataWhole(b, "firstCost", 0, v.price.firstCost, e) ||
                                 !EconomyDataNumber(b, "scale", true, v.price.scale, e) ||
                                 !EconomyDataNumber(b, "exponent", true, v.price.exponent, e) ||
                                 !EconomyDataNumber(b, "factorPerLevel", true, v.factorPerLevel, e))
                                 return false;
                             module = v;
                             return true;
                         });
    EconomyDataReadBlock(doc, "partPrice", source, [&part](const json& b, std::string& e) {
        rules::PartPrice v;
        if (!EconomyDataWhole(b, "firstCost", 0, v.firstCost, e) ||
            !EconomyDataWhole(b, "perIndexSquared", 1, v.perIndexSquared, e))
            return false;
        float offset = 0;
        if (!EconomyDataNumber(b, "offset", false, offset, e)) return false;
        // The offset may be negative, so it has no lower limit of 0 like the costs: -30 passes and
        // 0.5 does not. The bound of 1e9 keeps the cast to int in range.
        if (offset != std::floor(offset) || std::abs(offset) > 1e9f) {
            e = "/offset: expected a whole number";
            return false;
        }
        v.offset = static_cast<int>(offset);
        part = v;
        return true;
    });
    EconomyDataReadBlock(doc, "offlineEarning", source, [&](const json& b, std::string& e) {
        int lo = 0, hi = 0;
        if (!EconomyDataWhole(b, "minTakePartCount", 0, lo, e) ||
            !EconomyDataWhole(b, "maxTakePartCount", 0, hi, e))
            return false;
        // The rate climbs from the first to the second with the offline level.
        if (hi < lo) {
            e = "/maxTakePartCount: expected at least minTakePartCount";
            return false;
        }
        // Both ends change together, after the order check, so the range cannot pair one number
        // from the file with a built-in one. Equal ends are accepted.
        minTake = lo, maxTake = hi;
        return true;
    });
}

}  // namespace

// Keys are time, value, incoming and outgoing tangent, with the flight's score as time in the
// first two curves: a score of 100 gives 45 on the dollar curve and 300 gives 170. The diamond
// curve falls from 0.02 to 0.008 as the score grows. The impact table has 24 values, for levels 0
// to 23. What is not set here stays as a new EconomyData has it.
EconomyData EconomyData::BuiltIn() {
    EconomyData d;
    d.dollarCurve = Curve({{0, 0, 0, 0.4f},
                           {100, 45, 0.5f, 0.5f},
                           {300, 170, 0.75f, 0.75f},
                           {600, 450, 1.1f, 1.1f},
                           {1500, 1600, 1.6f, 1.6f},
                           {5000, 9000, 2.4f, 2.4f},
                           {20000, 50000, 3, 3}});
    d.diamondCurve = Curve({{0, 0.02f, 0, 0}, {20000, 0.008f, 0, 0}});
    d.earningsUpgradeCurve = Curve({{0, 1, 0, 0.1f}, {50, 6, 0.1f, 0}});
    d.moduleLevelImpacts.assign(std::begin(kImpacts), std::end(kImpacts));
    d.playerLevelExperience = UserLevel::BuiltInRequireExp();
    return d;
}

namespace {

// The earnings block, checked as a whole: a damaged value is logged and the whole block stays
// built in, so a flight never pays by a mix of the file's numbers and the built-in ones.
void EconomyDataReadEarnings(const json& doc, EconomyData::Earnings& out,
                             const std::string& source) {
    if (!doc.contains("earnings")) {
        engine::Log::Warn(
            engine::Format("%s: no earnings block; built-in earnings used", source.c_str()));
        return;
    }
    const json& e = doc.at("earnings");
    // Values go into this copy, and out is replaced at the end if no check failed. Both helpers
    // return at once after an error, so the log names the first bad key. A missing key counts as
    // an error too, so the block has to be complete.
    EconomyData::Earnings r = out;
    std::string error;
    auto share = [&](const char* key, double hi, double& v) {
        if (!error.empty()) return;
        if (!e.is_object() || !e.contains(key) || !e.at(key).is_number() ||
            !(e.at(key).get<double>() >= 0 && e.at(key).get<double>() <= hi))
            error = engine::Format("/earnings/%s: expected a number from 0 to %g", key, hi);
        else
            v = e.at(key).get<double>();
    };
    // The number must be written as an integer: 500 passes, while 500.0 is a floating-point value
    // to the JSON library and is refused.
    auto whole = [&](const char* key, int64_t& v) {
        if (!error.empty()) return;
        if (!e.is_object() || !e.contains(key) || !e.at(key).is_number_integer() ||
            e.at(key).get<int64_t>() < 0 || e.at(key).get<int64_t>() > 1000000000)
            error =
                engine::Format("/earnings/%s: expected a whole number from 0 to 1000000000", key);
        else
            v = e.at(key).get<int64_t>();
    };
    // The helper writes a double, so the bonus share goes through a local one and is narrowed back
    // to float after the checks have passed.
    double bonus = static_cast<double>(r.flight.bonusShare);
    share("flightBonusShare", 10, bonus);
    whole("firstFlightExtra", r.flight.firstFlightExtra);
    whole("firstFlightMinimum", r.flight.firstFlightMinimum);
    share("experienceShare", 10, r.experienceShare);
    share("sellShare", 1, r.sellShare);
    if (!error.empty()) {
        engine::Log::Warn(engine::Format("%s: %s; the built-in earnings are used", source.c_str(),
                                         error.c_str()));
        return;
    }
    r.flight.bonusShare = static_cast<float>(bonus);
    out = r;
}

// The player levels' experience table: 1 to 100 rising whole numbers above 0, else the built-in
// table (logged).
void EconomyDataReadPlayerLevels(const json& doc, std::vector<int64_t>& out,
                                 const std::string& source) {
    // The table is optional: leaving it out keeps the built-in one without a warning.
    if (!doc.contains("playerLevelExperience")) return;
    const json& a = doc.at("playerLevelExperience");
    std::vector<int64_t> table;
    bool ok = a.is_array() && !a.empty() && a.size() <= 100;
    if (ok)
        for (const json& v : a) {
            // Each value must be greater than the one before: 100, 250, 600 passes, while 100,
            // 100, 600 stops at the second number.
            if (!v.is_number_integer() || v.get<int64_t>() <= 0 ||
                (!table.empty() && v.get<int64_t>() <= table.back())) {
                ok = false;
                break;
            }
            table.push_back(v.get<int64_t>());
        }
    if (!ok) {
        engine::Log::Warn(engine::Format(
            "%s: /playerLevelExperience: expected 1 to 100 rising whole numbers above 0; the "
            "built-in table is used",
            source.c_str()));
        return;
    }
    out = std::move(table);
}

}  // namespace

// Returns a usable set for whatever text comes in. With exceptions turned off, a syntax error
// gives a discarded value, which is not an object and so meets the same check as a document that
// holds, say, a list. Missing curves, blocks or impacts are logged and stay built in.
EconomyData EconomyData::Parse(const std::string& text, const std::string& source) {
    EconomyData d = BuiltIn();
    json doc = json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        engine::Log::Warn(
            engine::Format("%s is not a JSON object; built-in values used", source.c_str()));
        return d;
    }
    EconomyDataReadCurve(doc, "dollarCurve", d.dollarCurve, source);
    EconomyDataReadCurve(doc, "diamondCurve", d.diamondCurve, source);
    EconomyDataReadCurve(doc, "earningsUpgradeCurve", d.earningsUpgradeCurve, source);
    EconomyDataReadPrices(doc, d.incomeUpgrade, d.offlineEarningUpgrade, d.moduleBaseLevelUpgrade,
                          d.partPrice, d.offlineMinTakePartCount, d.offlineMaxTakePartCount,
                          source);
    if (doc.contains("moduleLevelImpacts")) {
        try {
            std::vector<float> impacts;
            for (const json& v : doc.at("moduleLevelImpacts")) {
                // An entry that is not a number throws here and is caught with the range errors,
                // so the built-in table stays whole.
                const float f = v.get<float>();
                if (!std::isfinite(f) || f < 0) throw std::runtime_error("a negative impact");
                impacts.push_back(f);
            }
            // The flight indexes this table by part level: level 0 (an empty mount) and at least
            // level 1; CoverLevels checks it against the parts' top level.
            if (impacts.size() < 2 ||
                impacts.size() > static_cast<size_t>(ModuleDataSO::kMaxLevels) + 1)
                throw std::runtime_error(engine::Format(
                    "expected 2 to %d values, one per level from 0", ModuleDataSO::kMaxLevels + 1));
            d.moduleLevelImpacts = std::move(impacts);
        } catch (const std::exception& e) {
            engine::Log::Warn(
                engine::Format("%s: moduleLevelImpacts is damaged (%s); built-in values used",
                               source.c_str(), e.what()));
        }
    } else {
        engine::Log::Warn(
            engine::Format("%s: no moduleLevelImpacts; built-in values used", source.c_str()));
    }
    EconomyDataReadEarnings(doc, d.earnings, source);
    EconomyDataReadPlayerLevels(doc, d.playerLevelExperience, source);
    return d;
}

// Makes sure the impact table can be indexed up to topLevel by repeating its last value. With 24
// entries and a top level of 30 it grows to 31, and levels 24 to 30 carry the impact of level 23.
// A table that is long enough is left alone. An empty one first gets a 0, so that there is a last
// value to repeat.
void EconomyData::CoverLevels(int topLevel, const std::string& source) {
    if (moduleLevelImpacts.empty()) moduleLevelImpacts.push_back(0);
    const int last = static_cast<int>(moduleLevelImpacts.size()) - 1;
    if (topLevel <= last) return;
    engine::Log::Warn(engine::Format(
        "%s: moduleLevelImpacts covers part levels 0..%d, the parts go up to %d (modules.json "
        "topLevel); add a value per level. Levels above %d carry the rocket as far as %d",
        source.c_str(), last, topLevel, last, last));
    moduleLevelImpacts.resize(static_cast<size_t>(topLevel) + 1, moduleLevelImpacts.back());
}

namespace {
// The slot is built on first use, so callers that come before SetShared get the built-in values.
// SetShared assigns into this same object, so a pointer taken earlier, such as the one
// CurrencyManager keeps from Awake, sees the new data. References to the contents of its tables do
// not carry over.
EconomyData& SharedSlot() {
    static EconomyData shared = EconomyData::BuiltIn();
    return shared;
}
}  // namespace

const EconomyData& EconomyData::Shared() {
    return SharedSlot();
}

void EconomyData::SetShared(EconomyData data) {
    SharedSlot() = std::move(data);
}
