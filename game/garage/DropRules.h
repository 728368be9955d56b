#pragma once
// What dropping a held part onto a slot does, as plain values: the drop table of the garage and
// the rules for which slots light up while a part is held.
#include "game/rocket/RocketPartType.h"

class DropRules {
public:
    DropRules() = delete;

    enum class Outcome { Return, Sell, Move, Merge, Swap };

    /// The drop of a part of `level` taken from a slot in state `fromState` onto a slot in
    /// state `toState` whose part has `toLevel` (0: none). A merge still has to pass the merge
    /// cap (`MergeAllowed`).
    static Outcome Drop(RocketPartType fromState, int level, RocketPartType toState, int toLevel);
    /// Whether two parts of `level` may merge under the cap `mergeCap`.
    static bool MergeAllowed(int level, int mergeCap);
    /// Whether a desk slot lights up for the held part: it is free, or holds the same kind at
    /// the same level and the merge is allowed.
    static bool LightsDeskSlot(RocketPartType fromState, int level, RocketPartType toState,
                               int toLevel, int mergeCap);
    /// Whether a rocket mount glows for the held part: it takes that kind, and its part (0 when
    /// empty) is below the cap and not above the held one, so the drop improves the rocket.
    static bool LightsMount(RocketPartType fromState, int level, RocketPartType mountKind,
                            int mountLevel, int mergeCap);
    /// Whether the drop does anything but send the part back.
    static bool Takes(RocketPartType fromState, int level, RocketPartType toState, int toLevel,
                      int mergeCap);
};
