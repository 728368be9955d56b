/*
 * Decides what dropping a held part does and returns the new contents of both slots as values,
 * leaving the caller to apply them. DropTable sorts the pair into an outcome by kind and level,
 * and Drop turns that into contents, sound and refusal after checking the merge limits. The Lights
 * functions and Takes answer from the same table or the same merge check, without building a
 * result.
 */
#include "game/rules/DeskRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rules {

DropOutcome DropTable(RocketPartType fromState, int level, RocketPartType toState, int toLevel) {
    // Sell and Empty must be tested before the kind comparison, which would otherwise return the
    // part to its slot.
    if (toState == RocketPartType::Sell) return DropOutcome::Sell;
    if (toState == RocketPartType::Empty) return DropOutcome::Move;
    if (toState != fromState) return DropOutcome::Return;
    // Within one kind, a held level 5 merges onto a 5, swaps with a 3 and goes back from a 7.
    if (toLevel == level) return DropOutcome::Merge;
    if (toLevel < level) return DropOutcome::Swap;
    return DropOutcome::Return;
}

MergeRefusal MergeRefusalFor(int level, int mergeCap, int topLevel) {
    // Tested before the cap, so a part at both limits is refused as TopLevel.
    if (level >= topLevel) return MergeRefusal::TopLevel;
    if (level >= mergeCap) return MergeRefusal::MergeCap;
    return MergeRefusal::None;
}

bool MergeAllowed(int level, int mergeCap, int topLevel) {
    return MergeRefusalFor(level, mergeCap, topLevel) == MergeRefusal::None;
}

DropResult MergeInto(const SlotContent& from, const SlotContent& to) {
    DropResult r;
    r.outcome = DropOutcome::Merge;
    // Two parts of level 4 leave one of level 5 and an emptied source. The limits are not checked
    // here, so the caller must have done it, as Drop does.
    r.to = {from.state, to.level + 1, to.mount};
    r.from = {RocketPartType::Empty, 0, from.mount};
    r.sound = DropSound::Merge;
    return r;
}

DropResult Drop(const DropRequest& q) {
    DropResult r;
    // Starting from unchanged contents means a Return, or a refused merge, leaves both slots as
    // they were.
    r.from = q.from;
    r.to = q.to;
    r.outcome = DropTable(q.from.state, q.heldLevel, q.to.state, q.to.level);
    switch (r.outcome) {
        case DropOutcome::Sell:
            r.from = {RocketPartType::Empty, 0, q.from.mount};
            break;
        case DropOutcome::Move:
            r.to = {q.from.state, q.heldLevel, q.to.mount};
            r.from = {RocketPartType::Empty, 0, q.from.mount};
            r.sound = q.to.mount ? DropSound::Swap : DropSound::AddPart;
            r.advancesTutorial = true;
            break;
        case DropOutcome::Merge:
            r.refusal = MergeRefusalFor(q.heldLevel, q.mergeCap, q.topLevel);
            if (r.refusal == MergeRefusal::None) {
                // This replaces the whole result, so the tutorial flag has to be set after it.
                r = MergeInto(q.from, q.to);
                r.advancesTutorial = true;
                return r;
            }
            // With a cap of 6, a pair at level 6 is refused and 7 is reported, the first level the
            // cap keeps out. The outcome becomes Return, and `refusal` still tells it from an
            // ordinary one.
            if (r.refusal == MergeRefusal::MergeCap) r.refusalLevel = q.mergeCap + 1;
            r.outcome = DropOutcome::Return;
            break;
        case DropOutcome::Swap:
            // A held 5 dropped on a 3 leaves 5 here and 3 in the source. A target level of 0 is a
            // slot that kept its kind without a part, so there is nothing to hand back.
            r.to = {q.heldKind, q.heldLevel, q.to.mount};
            // The slot given up takes the other part; a mount left without one keeps its kind.
            if (q.to.level != 0)
                r.from = {q.to.state, q.to.level, q.from.mount};
            else if (q.from.mount)
                r.from = {q.from.state, 0, true};
            else
                r.from = {RocketPartType::Empty, 0, false};
            r.sound = DropSound::Swap;
            r.advancesTutorial = true;
            break;
        case DropOutcome::Return:
            break;
    }
    return r;
}

bool LightsDeskSlot(RocketPartType fromState, int level, RocketPartType toState, int toLevel,
                    int mergeCap, int topLevel) {
    // A swap does not light a desk slot, although Takes accepts it.
    switch (DropTable(fromState, level, toState, toLevel)) {
        case DropOutcome::Move:
            return true;
        case DropOutcome::Merge:
            return MergeAllowed(level, mergeCap, topLevel);
        default:
            return false;
    }
}

bool LightsMount(RocketPartType fromState, int level, RocketPartType mountKind, int mountLevel,
                 int mergeCap, int topLevel) {
    if (mountKind != fromState) return false;
    // With a cap of 6, a held 5 lights a mount at 3, but a mount already at 6 stays dark even for
    // a held 7. Equal levels would merge, so they must also pass the merge limits.
    return level >= mountLevel && mountLevel < mergeCap &&
           (level != mountLevel || MergeAllowed(level, mergeCap, topLevel));
}

bool Takes(RocketPartType fromState, int level, RocketPartType toState, int toLevel, int mergeCap,
           int topLevel) {
    const DropOutcome o = DropTable(fromState, level, toState, toLevel);
    // Only a merge has limits to pass; sell, move and swap are accepted as they are.
    if (o == DropOutcome::Merge) return MergeAllowed(level, mergeCap, topLevel);
    return o != DropOutcome::Return;
}

int64_t SellPrice(int level, int spawnLevel, int64_t addPartCost, double share) {
    // Levels stay small, so the exponent does; it is clamped anyway, and a price past 64 bits
    // (a damaged cost) stops at the limit instead of overflowing the conversion.
    const int above = std::clamp(level - spawnLevel, 0, 40);
    // One level above the spawn level, with share 0.25 and cost 101, gives 2 * 0.25 * 101 = 50.5,
    // so 51. Taking off 1e-9 stops a tiny floating-point excess over a whole price from adding 1.
    const double price =
        std::ceil(std::ldexp(1.0, above) * share * static_cast<double>(addPartCost) - 1e-9);
    // Written as a negated test so that NaN also gives 0.
    if (!(price > 0)) return 0;
    // As a double this literal is 2^63, one past the largest int64_t, so equality must be caught
    // before the cast too.
    if (price >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(price);
}

}  // namespace rules
