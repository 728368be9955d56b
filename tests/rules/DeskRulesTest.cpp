// The desk's rules: the drop table, what each drop leaves in both slots, the merge refusals,
// which slots light up for a held part and what a sold part pays.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "game/rules/DeskRules.h"

using Kind = RocketPartType;
using rules::DropOutcome;
using rules::DropSound;
using rules::MergeRefusal;
using rules::SlotContent;

// Lighting is narrower than accepting a drop: a lower part of the same kind would be swapped, yet
// its desk slot stays dark.
TEST(DeskRules, DeskSlotsLightWhenFreeOrAMergeIsAllowed) {
    struct Case {
        const char* what;
        Kind held;
        int level;
        Kind slot;
        int slotLevel;
        int cap;
        bool lit;
    } cases[] = {
        {"empty slot", Kind::Booster, 3, Kind::Empty, 0, 4, true},
        {"same kind and level", Kind::FuelTank, 3, Kind::FuelTank, 3, 4, true},
        {"same kind, lower level (a swap)", Kind::FuelTank, 3, Kind::FuelTank, 2, 4, false},
        {"same kind, higher level", Kind::FuelTank, 3, Kind::FuelTank, 5, 4, false},
        {"other kind", Kind::HeatShield, 3, Kind::Booster, 3, 4, false},
        {"merge at the cap", Kind::Booster, 4, Kind::Booster, 4, 4, false},
        {"merge at the top level", Kind::Booster, 23, Kind::Booster, 23, 23, false},
        {"a loot box", Kind::Booster, 1, Kind::LootBox, 0, 4, false},
        {"a VIP box", Kind::Booster, 1, Kind::VipLootBox, 0, 4, false},
    };
    // The last argument is the top level. A merge needs a level below both it and the cap, so two
    // level 4 parts under a cap of 4 stay dark, and so do two level 23 parts.
    for (const Case& c : cases)
        EXPECT_EQ(rules::LightsDeskSlot(c.held, c.level, c.slot, c.slotLevel, c.cap, 23), c.lit)
            << c.what;
}

// Unlike a desk slot, a mount also lights for a swap, because a higher part in place of a lower
// one improves the rocket. An empty mount keeps its part kind with level 0, so a booster lights an
// empty booster mount but a tank does not.
TEST(DeskRules, MountsGlowWhenTheDropImprovesTheRocket) {
    struct Case {
        const char* what;
        Kind held;
        int level;
        Kind mount;
        int mounted;
        int cap;
        bool lit;
    } cases[] = {
        {"booster on an empty booster mount", Kind::Booster, 1, Kind::Booster, 0, 2, true},
        {"booster on a lower booster", Kind::Booster, 4, Kind::Booster, 3, 4, true},
        {"booster on an equal booster under the cap", Kind::Booster, 3, Kind::Booster, 3, 4, true},
        {"booster on an equal booster at the cap", Kind::Booster, 4, Kind::Booster, 4, 4, false},
        {"booster on a higher booster", Kind::Booster, 4, Kind::Booster, 5, 6, false},
        {"booster on the tank", Kind::Booster, 4, Kind::FuelTank, 1, 6, false},
        {"booster on the shield", Kind::Booster, 4, Kind::HeatShield, 1, 6, false},
        {"tank on the tank", Kind::FuelTank, 2, Kind::FuelTank, 1, 6, true},
        {"tank on a booster mount", Kind::FuelTank, 2, Kind::Booster, 0, 6, false},
        {"shield on a higher shield", Kind::HeatShield, 2, Kind::HeatShield, 3, 6, false},
        {"shield on a mounted shield at the cap", Kind::HeatShield, 5, Kind::HeatShield, 4, 4,
         false},
    };
    // The cap is 4 in the last case, and there a level 5 shield leaves the mount with a level 4
    // shield dark although it is the higher part.
    for (const Case& c : cases)
        EXPECT_EQ(rules::LightsMount(c.held, c.level, c.mount, c.mounted, c.cap, 23), c.lit)
            << c.what;
}

// The table sees only kinds and levels, not the cap, so equal parts read as a merge here even
// where Takes or Drop would refuse it.
TEST(DeskRules, DropTableFollowsStateAndLevel) {
    using O = rules::DropOutcome;
    EXPECT_EQ(rules::DropTable(Kind::Booster, 2, Kind::Sell, 0), O::Sell);
    EXPECT_EQ(rules::DropTable(Kind::Booster, 2, Kind::Empty, 0), O::Move);
    EXPECT_EQ(rules::DropTable(Kind::Booster, 2, Kind::Booster, 2), O::Merge);
    // Level 0 of the same kind is an empty mount. It counts as a lower part, which makes filling
    // it a swap and not a move.
    EXPECT_EQ(rules::DropTable(Kind::Booster, 2, Kind::Booster, 0), O::Swap);
    EXPECT_EQ(rules::DropTable(Kind::Booster, 2, Kind::Booster, 3), O::Return);
    EXPECT_EQ(rules::DropTable(Kind::FuelTank, 2, Kind::Booster, 2), O::Return);
    EXPECT_EQ(rules::DropTable(Kind::Booster, 2, Kind::LootBox, 0), O::Return);
    // The cap of 2 limits merges only. Level 2 over level 1 is a swap and passes, while level 2 on
    // level 2 would have to make level 3 and is turned down.
    EXPECT_TRUE(rules::Takes(Kind::Booster, 2, Kind::Booster, 1, 2, 23)) << "a swap is taken";
    EXPECT_FALSE(rules::Takes(Kind::Booster, 2, Kind::Booster, 2, 2, 23)) << "merge above cap";
}

TEST(DeskRules, EachDropLeavesBothSlotsAsThePlayerExpects) {
    // The last field says whether the slot is a mount on the rocket. It belongs to the slot and
    // not to the part, so it stays where it is while kinds and levels change places.
    const SlotContent empty{Kind::Empty, 0, false};
    const SlotContent sell{Kind::Sell, 0, false};
    struct Case {
        const char* what;
        Kind held;
        SlotContent from, to;
        int cap, top;
        DropOutcome outcome;
        SlotContent fromAfter, toAfter;
        MergeRefusal refusal;
        // Set only for a refusal at the cap, where it is the cap that would allow the merge: 5
        // when the cap is 4. A refusal at the top level leaves it 0, since no higher cap would
        // help.
        int refusalLevel;
        // Moves, swaps and merges each have their own sound; a returned or sold part gives None.
        DropSound sound;
        // True in the cases where the part ends up in the target slot by a move, swap or merge,
        // false when it goes back or is sold.
        bool tutorial;
    } cases[] = {
        {"desk part onto a free desk slot",
         Kind::Booster,
         {Kind::Booster, 3, false},
         empty,
         4,
         23,
         DropOutcome::Move,
         empty,
         {Kind::Booster, 3, false},
         MergeRefusal::None,
         0,
         DropSound::AddPart,
         true},
        {"desk booster onto an empty mount",
         Kind::Booster,
         {Kind::Booster, 3, false},
         {Kind::Booster, 0, true},
         4,
         23,
         DropOutcome::Swap,
         empty,
         {Kind::Booster, 3, true},
         MergeRefusal::None,
         0,
         DropSound::Swap,
         true},
        {"booster taken off the rocket onto a free desk slot",
         Kind::Booster,
         {Kind::Booster, 2, true},
         empty,
         4,
         23,
         DropOutcome::Move,
         {Kind::Empty, 0, true},
         {Kind::Booster, 2, false},
         MergeRefusal::None,
         0,
         DropSound::AddPart,
         true},
        {"equal parts merge one level up",
         Kind::FuelTank,
         {Kind::FuelTank, 2, false},
         {Kind::FuelTank, 2, false},
         4,
         23,
         DropOutcome::Merge,
         empty,
         {Kind::FuelTank, 3, false},
         MergeRefusal::None,
         0,
         DropSound::Merge,
         true},
        {"merge into a mount",
         Kind::Booster,
         {Kind::Booster, 3, false},
         {Kind::Booster, 3, true},
         4,
         23,
         DropOutcome::Merge,
         empty,
         {Kind::Booster, 4, true},
         MergeRefusal::None,
         0,
         DropSound::Merge,
         true},
        {"merge at the cap is refused with the next cap",
         Kind::Booster,
         {Kind::Booster, 4, false},
         {Kind::Booster, 4, false},
         4,
         23,
         DropOutcome::Return,
         {Kind::Booster, 4, false},
         {Kind::Booster, 4, false},
         MergeRefusal::MergeCap,
         5,
         DropSound::None,
         false},
        {"merge at the top level is refused before the cap",
         Kind::Booster,
         {Kind::Booster, 23, false},
         {Kind::Booster, 23, false},
         23,
         23,
         DropOutcome::Return,
         {Kind::Booster, 23, false},
         {Kind::Booster, 23, false},
         MergeRefusal::TopLevel,
         0,
         DropSound::None,
         false},
        {"a higher desk part swaps with a lower mounted one",
         Kind::Booster,
         {Kind::Booster, 5, false},
         {Kind::Booster, 2, true},
         6,
         23,
         DropOutcome::Swap,
         {Kind::Booster, 2, false},
         {Kind::Booster, 5, true},
         MergeRefusal::None,
         0,
         DropSound::Swap,
         true},
        {"a mounted booster onto a lower desk one swaps",
         Kind::Booster,
         {Kind::Booster, 5, true},
         {Kind::Booster, 1, false},
         6,
         23,
         DropOutcome::Swap,
         {Kind::Booster, 1, true},
         {Kind::Booster, 5, false},
         MergeRefusal::None,
         0,
         DropSound::Swap,
         true},
        {"mount to empty mount leaves the mount its kind",
         Kind::Booster,
         {Kind::Booster, 4, true},
         {Kind::Booster, 0, true},
         6,
         23,
         DropOutcome::Swap,
         {Kind::Booster, 0, true},
         {Kind::Booster, 4, true},
         MergeRefusal::None,
         0,
         DropSound::Swap,
         true},
        {"onto a higher part goes back",
         Kind::Booster,
         {Kind::Booster, 2, false},
         {Kind::Booster, 5, false},
         6,
         23,
         DropOutcome::Return,
         {Kind::Booster, 2, false},
         {Kind::Booster, 5, false},
         MergeRefusal::None,
         0,
         DropSound::None,
         false},
        {"onto another kind goes back",
         Kind::HeatShield,
         {Kind::HeatShield, 2, false},
         {Kind::FuelTank, 2, true},
         6,
         23,
         DropOutcome::Return,
         {Kind::HeatShield, 2, false},
         {Kind::FuelTank, 2, true},
         MergeRefusal::None,
         0,
         DropSound::None,
         false},
        {"onto a box goes back",
         Kind::Booster,
         {Kind::Booster, 2, false},
         {Kind::LootBox, 0, false},
         6,
         23,
         DropOutcome::Return,
         {Kind::Booster, 2, false},
         {Kind::LootBox, 0, false},
         MergeRefusal::None,
         0,
         DropSound::None,
         false},
        {"onto the sell slot empties the slot",
         Kind::Booster,
         {Kind::Booster, 7, false},
         sell,
         6,
         23,
         DropOutcome::Sell,
         empty,
         sell,
         MergeRefusal::None,
         0,
         DropSound::None,
         false},
    };
    for (const Case& c : cases) {
        rules::DropRequest q;
        q.heldKind = c.held;
        // The source slot still lists the held part while the drop is decided, so its level can be
        // read from there, and a return leaves both slots exactly as they were.
        q.heldLevel = c.from.level;
        q.from = c.from;
        q.to = c.to;
        q.mergeCap = c.cap;
        q.topLevel = c.top;
        // With the level, cap and top all at 23 both limits are reached, and the refusal has to be
        // TopLevel.
        const rules::DropResult r = rules::Drop(q);
        EXPECT_EQ(r.outcome, c.outcome) << c.what;
        // What stays behind depends on the drop. A desk slot that fills an empty mount becomes
        // Empty instead of holding a level 0 booster. A mount moved onto a free desk slot becomes
        // Empty but keeps its mount flag, and a mount swapped with an empty mount keeps the kind
        // Booster at level 0.
        EXPECT_EQ(r.from, c.fromAfter) << c.what;
        // A merge raises the target by one level and clears the source: two level 2 tanks leave
        // one at level 3. A swap carries the levels across, so a desk 5 over a mounted 2 ends as a
        // mounted 5 and a desk 2.
        EXPECT_EQ(r.to, c.toAfter) << c.what;
        EXPECT_EQ(r.refusal, c.refusal) << c.what;
        EXPECT_EQ(r.refusalLevel, c.refusalLevel) << c.what;
        EXPECT_EQ(r.sound, c.sound) << c.what;
        EXPECT_EQ(r.advancesTutorial, c.tutorial) << c.what;
    }
}

TEST(DeskRules, LandingMergesIgnoreTheCapAndTakeNoTutorialStep) {
    // MergeInto is given neither a cap nor a top level, so two level 23 parts become level 24,
    // past the top the other tests use. The emptied slot keeps its mount flag.
    const rules::DropResult r =
        rules::MergeInto({Kind::Booster, 23, true}, {Kind::Booster, 23, true});
    EXPECT_EQ(r.outcome, DropOutcome::Merge);
    EXPECT_EQ(r.to, (SlotContent{Kind::Booster, 24, true}));
    EXPECT_EQ(r.from, (SlotContent{Kind::Empty, 0, true}));
    // The same merge made through Drop would take a tutorial step.
    EXPECT_FALSE(r.advancesTutorial);
}

// The top level is tested first because raising the cap cannot lift it. At level 23 with cap 23
// and top 23 both limits hold, and the player must not be pointed to a next cap.
TEST(DeskRules, MergeRefusalsNameTheTopLevelBeforeTheCap) {
    struct Case {
        int level, cap, top;
        MergeRefusal refusal;
    } cases[] = {
        {1, 2, 23, MergeRefusal::None},       {2, 2, 23, MergeRefusal::MergeCap},
        {22, 30, 23, MergeRefusal::None},     {23, 30, 23, MergeRefusal::TopLevel},
        {23, 23, 23, MergeRefusal::TopLevel}, {5, 9, 5, MergeRefusal::TopLevel},
    };
    // Reaching a limit is enough to be refused: level 2 fails under cap 2 and level 1 passes. The
    // case with top 5 shows that the top is an argument and not a fixed 23.
    for (const Case& c : cases) {
        EXPECT_EQ(rules::MergeRefusalFor(c.level, c.cap, c.top), c.refusal) << c.level;
        // Keeps the yes-or-no answer in step with the reason, so a merge is allowed exactly when
        // there is no refusal.
        EXPECT_EQ(rules::MergeAllowed(c.level, c.cap, c.top), c.refusal == MergeRefusal::None);
    }
}

// The price is rounded up once, after the doubling: 18 x 0.8 = 14.4 gives 15, and two levels up
// 14.4 x 4 = 57.6 gives 58, where doubling the rounded 15 would give 60.
TEST(DeskRules, SellPriceIsAShareOfTheBuyPriceDoubledPerLevelAboveTheSpawnLevel) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    struct Case {
        int level, spawn;
        int64_t cost;
        double share;
        int64_t price;
    } cases[] = {
        {3, 3, 18, 0.8, 15}, {5, 3, 18, 0.8, 58},
        {1, 3, 18, 0.8, 15}, {23, 1, 1000, 0.8, 3355443200LL},
        {4, 4, 10, 0.8, 8},  {4, 4, 10, 0.5, 5},
        {6, 4, 10, 1.0, 40}, {40, 0, kMax, 0.8, kMax},
        {3, 3, -50, 0.8, 0}, {3, 3, 0, 0.8, 0},
    };
    // A level below the spawn level is not halved, so level 1 with spawn level 3 still pays 15. A
    // negative cost pays 0, and a product past the 64-bit range is held at its limit.
    for (const Case& c : cases)
        EXPECT_EQ(rules::SellPrice(c.level, c.spawn, c.cost, c.share), c.price)
            << c.level << " " << c.cost << " " << c.share;
}
