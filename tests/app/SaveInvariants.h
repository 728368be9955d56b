#pragma once
// What a save must mean, checked on the entries a store holds (as SaveJournal writes them):
// every coin and diamond spent has its part, upgrade or rocket; every part bought, sold or
// merged is accounted for on the desk and the rocket; the price, the planets, the level and
// the tutorial agree with each other. A save written half-way through a player action (the
// coins of a part without the part) breaks them.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/content/ModuleDataLoader.h"

namespace save_invariants {

using nlohmann::json;

inline long long Int(const json& e, const std::string& key, long long def) {
    auto it = e.find(key);
    if (it == e.end()) return def;
    if (it->is_number_integer()) return it->get<long long>();
    if (it->is_string()) {
        const std::string& s = it->get_ref<const std::string&>();
        char* end = nullptr;
        long long v = std::strtoll(s.c_str(), &end, 10);
        return end && *end == 0 && !s.empty() ? v : def;
    }
    return def;
}

// The shipped part price coefficients (economy.json's partPrice): index x index x a + b.
struct PartPriceCoefficients {
    long long perIndexSquared = 13, offset = -10;
    // The upgrades' prices before their first purchase.
    long long incomeFirst = 20, offlineFirst = 20, moduleFirst = 3600;
};
inline PartPriceCoefficients ShippedPartPrice() {
    static const PartPriceCoefficients shipped = [] {
        PartPriceCoefficients c;
        std::ifstream in(std::string(ORBIT_SOURCE_DIR) + "/game/content/data/economy.json");
        const json doc = json::parse(in, nullptr, false);
        if (doc.is_object() && doc.contains("partPrice")) {
            c.perIndexSquared = doc["partPrice"].value("perIndexSquared", 13LL);
            c.offset = doc["partPrice"].value("offset", -10LL);
        }
        auto first = [&doc](const char* block, long long def) {
            return doc.is_object() && doc.contains(block) ? doc[block].value("firstCost", def)
                                                          : def;
        };
        c.incomeFirst = first("incomeUpgrade", 20);
        c.offlineFirst = first("offlineEarningUpgrade", 20);
        c.moduleFirst = first("moduleBaseLevelUpgrade", 3600);
        return c;
    }();
    return shipped;
}

// The price of the part bought as number `index` (the cockpit's rule; the first has its own).
inline long long PartPrice(long long index) {
    if (index < 0) index = -index;
    if (index > 50000) index = 50000;
    const PartPriceCoefficients c = ShippedPartPrice();
    return std::min<long long>(std::max<long long>(index * index * c.perIndexSquared + c.offset, 0),
                               INT32_MAX);
}

// What the sell slot pays for a part of `level`.
inline long long SellPrice(int level, int spawnLevel, long long addPartCost) {
    int above = std::clamp(level - spawnLevel, 0, 40);
    return static_cast<long long>(
        std::ceil(std::ldexp(1.0, above) * 0.8 * static_cast<double>(addPartCost) - 1e-9));
}

inline const char* const kRocketSlots[] = {
    "Center",      "BottomLeft",   "MiddleLeft1",  "MiddleLeft2", "TopLeft",
    "BottomRight", "MiddleRight1", "MiddleRight2", "TopRight",    "FuelTank",
    "HeatShield",  "BoosterTen",   "BoosterEleven"};
constexpr int kDeskSlots = 12;

// The parts a save holds on the desk and the rocket, each counted as 2^(level-1): a merge of two
// equal parts keeps the sum, a move keeps it, a new part of level L adds 2^(L-1).
struct Parts {
    long long weight = 0;
    bool complete = true;  // every slot has been saved at least once
};

inline Parts PartsOf(const json& e) {
    Parts p;
    for (int i = 0; i < kDeskSlots; ++i) {
        const std::string t = "SlotType" + std::to_string(i), l = "SlotLevel" + std::to_string(i);
        if (!e.contains(t)) {
            p.complete = false;
            continue;
        }
        const long long type = Int(e, t, 0), level = Int(e, l, 0);
        if (type >= 1 && type <= 3 && level >= 1 && level <= 40) p.weight += 1LL << (level - 1);
    }
    for (const char* slot : kRocketSlots) {
        const long long level = Int(e, slot, 0);
        if (level >= 1 && level <= 40) p.weight += 1LL << (level - 1);
    }
    if (!e.contains("Center") || !e.contains("FuelTank")) p.complete = false;
    return p;
}

// Problems of one saved state on its own.
inline std::vector<std::string> CheckState(const json& e) {
    std::vector<std::string> bad;
    auto fail = [&](std::string s) { bad.push_back(std::move(s)); };
    const long long money = Int(e, "totalCurrency", 0), diamonds = Int(e, "totalDiamond", 0);
    if (money < 0) fail("money is negative: " + std::to_string(money));
    if (diamonds < 0) fail("diamonds are negative: " + std::to_string(diamonds));
    for (int i = 0; i < kDeskSlots; ++i) {
        const std::string t = "SlotType" + std::to_string(i), l = "SlotLevel" + std::to_string(i);
        if (!e.contains(t)) continue;
        const long long type = Int(e, t, 0), level = Int(e, l, 0);
        if (type < 0 || type > 7 || type == 4 || type == 6)
            fail(t + " holds " + std::to_string(type) + ", which no desk slot can hold");
        if (type >= 1 && type <= 3 && (level < 1 || level > ModuleDataLoader::ShippedTopLevel()))
            fail(t + " holds a part of level " + std::to_string(level));
        if ((type == 0 || type >= 5) && level != 0)
            fail(t + " is empty or a box but " + l + " is " + std::to_string(level));
    }
    const long long index = Int(e, "add_part_index", 1), cost = Int(e, "add_part_cost", 18);
    if (index >= 2 && cost != PartPrice(index))
        fail("the next part costs " + std::to_string(cost) + " but part " + std::to_string(index) +
             " is priced " + std::to_string(PartPrice(index)));
    const long long current = Int(e, "currentPlanet", 0), target = Int(e, "targetPlanet", 1);
    const long long liftOffs = Int(e, "LiftOff", 0), level = Int(e, "lift_off_success", 1);
    if (target != current + 1 && !(target == current && current > 0))
        fail("landed on planet " + std::to_string(current) + " but the target is " +
             std::to_string(target));
    if (current > level - 1)
        fail("landed on " + std::to_string(current) + " planets in " + std::to_string(level - 1) +
             " completed levels");
    if (level - 1 > liftOffs)
        fail(std::to_string(level - 1) + " levels completed with " + std::to_string(liftOffs) +
             " lift-offs");
    if (e.contains("TutorialState")) {
        const long long step = Int(e, "TutorialState", 0);
        if (step < 0 || step > 11) fail("TutorialState " + std::to_string(step) + " is no step");
        if (step == 0 && (liftOffs > 0 || current > 0))
            fail("the tutorial is at its first step after " + std::to_string(liftOffs) +
                 " lift-offs");
    }
    return bad;
}

// Problems of one commit: the change from `before` to `after` must be whole player actions.
inline std::vector<std::string> CheckCommit(const json& before, const json& after) {
    std::vector<std::string> bad;
    auto fail = [&](std::string s) { bad.push_back(std::move(s)); };
    auto changed = [&](const std::string& k) {
        return before.value(k, json()) != after.value(k, json());
    };
    const long long dMoney = Int(after, "totalCurrency", 0) - Int(before, "totalCurrency", 0);
    const long long dDiamonds = Int(after, "totalDiamond", 0) - Int(before, "totalDiamond", 0);
    const long long bought = Int(after, "add_part_index", 1) - Int(before, "add_part_index", 1);
    const long long oldCost = Int(before, "add_part_cost", 18);
    const bool rocketChanged = changed("rocketLevel");
    const bool landed = changed("currentPlanet");
    const bool flew = changed("LiftOff") || changed("lift_off_success");
    bool rocketBought = rocketChanged;
    for (int i = 0; i < 32; ++i) rocketBought |= changed("is_rocket_unlocked_" + std::to_string(i));

    // Coins.
    if (dMoney < 0) {
        if (bought == 1 && -dMoney == oldCost) {
        } else if (bought == 0 && rocketBought) {
        } else {
            fail(std::to_string(-dMoney) + " coins spent with " + std::to_string(bought) +
                 " parts bought (the next part cost " + std::to_string(oldCost) + ")" +
                 (rocketBought ? " and a rocket" : ""));
        }
    } else if (bought > 1) {
        fail(std::to_string(bought) + " parts counted in one commit");
    }
    // Diamonds: each upgrade level is paid at the price saved before it.
    if (dDiamonds < 0) {
        struct Upgrade {
            const char* level;
            const char* cost;
            long long defCost;
        };
        const PartPriceCoefficients shipped = ShippedPartPrice();
        const Upgrade ups[] = {
            {"income_index", "income_cost", shipped.incomeFirst},
            {"offline_earning_index", "offline_earning_cost", shipped.offlineFirst},
            {"module_base_level_index", "module_base_level_cost", shipped.moduleFirst}};
        long long paid = 0;
        int levels = 0;
        for (const auto& u : ups) {
            const long long d = Int(after, u.level, 1) - Int(before, u.level, 1);
            if (d == 1) paid += Int(before, u.cost, u.defCost), ++levels;
            if (d < 0 || d > 1) fail(std::string(u.level) + " moved by " + std::to_string(d));
        }
        if (levels != 1 || paid != -dDiamonds)
            fail(std::to_string(-dDiamonds) + " diamonds spent for " + std::to_string(levels) +
                 " upgrade levels costing " + std::to_string(paid));
    }
    // Parts: bought, sold, opened from a box or merged, each shows on the desk or the rocket.
    const Parts p0 = PartsOf(before), p1 = PartsOf(after);
    // Boxes opened: desk slots that held a box and hold none now (a box never moves), or boxes
    // taken from the collected count that are not on the desk (placed and opened within one
    // commit). A VIP box pays through its popup, which this check leaves alone.
    long long opened = 0, boxes0 = 0, boxes1 = 0;
    bool vip = changed("vip_collected");
    for (int i = 0; i < kDeskSlots; ++i) {
        const std::string t = "SlotType" + std::to_string(i);
        const long long was = Int(before, t, 0), now = Int(after, t, 0);
        if (was == 5 && now != 5) ++opened;
        boxes0 += was == 5;
        boxes1 += now == 5;
        if ((was == 7) != (now == 7)) vip = true;
    }
    const long long placed = std::max<long long>(
        0, Int(before, "loot_box_collected", 0) - Int(after, "loot_box_collected", 0));
    opened = std::max(opened, boxes0 + placed - boxes1);
    if (!p0.complete || !p1.complete || rocketChanged || landed || vip) return bad;
    const int spawn = static_cast<int>(std::clamp<long long>(Int(before, "ModuleSpawnLevel", 1), 1,
                                                             ModuleDataLoader::ShippedTopLevel()));
    const long long unit = 1LL << (spawn - 1);
    long long expected = opened * unit;
    // A bought part comes at the spawn level, a free one a level above it (up to the top).
    if (bought == 1)
        expected += dMoney < 0
                        ? unit
                        : 1LL << (std::min(spawn + 1, ModuleDataLoader::ShippedTopLevel()) - 1);
    const long long dWeight = p1.weight - p0.weight;
    if (dWeight == expected) return bad;
    // A box collected in flight, placed and opened in the garage and a new one collected on the
    // next flight, all before one commit: the count shows no change, the desk a part more.
    const long long flights = Int(after, "LiftOff", 0) - Int(before, "LiftOff", 0);
    if (flights > 0 && dWeight > expected && (dWeight - expected) % unit == 0 &&
        (dWeight - expected) / unit <= 3 * flights)
        return bad;
    // A sale: one part fewer and its price paid in the same commit.
    const long long sold = expected - dWeight;
    if (sold > 0 && (sold & (sold - 1)) == 0 && !flew) {
        int level = 1;
        while ((1LL << (level - 1)) < sold) ++level;
        const long long price = SellPrice(level, spawn, oldCost);
        if (dMoney == price) return bad;
        fail("a part of level " + std::to_string(level) + " left the desk for " +
             std::to_string(dMoney) + " coins (its price is " + std::to_string(price) + ")");
        return bad;
    }
    fail("the parts changed by " + std::to_string(dWeight) + " level-1 units, expected " +
         std::to_string(expected) + " (" + std::to_string(bought) + " parts counted, " +
         std::to_string(opened) + " boxes opened, coins " + std::to_string(dMoney) + ")");
    return bad;
}

}  // namespace save_invariants
