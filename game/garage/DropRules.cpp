/*
 * Decides from kinds and levels alone what a drop does and which slots light up. Drop gives the
 * basic outcome, and the other checks add the merge cap to it without changing any state.
 */
#include "game/garage/DropRules.h"

#include "game/rocket/RocketPart.h"

DropRules::Outcome DropRules::Drop(RocketPartType fromState, int level, RocketPartType toState,
                                   int toLevel) {
    // Sell and Empty are settled before kinds are compared, since they accept any kind.
    if (toState == RocketPartType::Sell) return Outcome::Sell;
    if (toState == RocketPartType::Empty) return Outcome::Move;
    if (toState != fromState) return Outcome::Return;
    if (toLevel == level) return Outcome::Merge;
    // Level 4 dropped on level 2 swaps; level 2 on level 4 goes back.
    if (toLevel < level) return Outcome::Swap;
    return Outcome::Return;
}

bool DropRules::MergeAllowed(int level, int mergeCap) {
    return level < RocketPart::kMaxLevel && level < mergeCap;
}

bool DropRules::LightsDeskSlot(RocketPartType fromState, int level, RocketPartType toState,
                               int toLevel, int mergeCap) {
    switch (Drop(fromState, level, toState, toLevel)) {
        case Outcome::Move:
            return true;
        case Outcome::Merge:
            return MergeAllowed(level, mergeCap);
        default:
            return false;
    }
}

bool DropRules::LightsMount(RocketPartType fromState, int level, RocketPartType mountKind,
                            int mountLevel, int mergeCap) {
    if (mountKind != fromState) return false;
    // A higher held part only needs the mounted one below the cap; equal levels must also pass
    // MergeAllowed.
    return level >= mountLevel && mountLevel < mergeCap &&
           (level != mountLevel || MergeAllowed(level, mergeCap));
}

bool DropRules::Takes(RocketPartType fromState, int level, RocketPartType toState, int toLevel,
                      int mergeCap) {
    const Outcome o = Drop(fromState, level, toState, toLevel);
    if (o == Outcome::Merge) return MergeAllowed(level, mergeCap);
    return o != Outcome::Return;
}
