#pragma once
// The desk's rules as plain values: what dropping a held part onto a slot does (move, merge,
// swap, sell or send it back), when a merge is refused and why, which slots light up while a
// part is held, and what a sold part pays. The garage's input applies and shows the result.
#include <cstdint>

#include "game/rules/RocketPartType.h"

namespace rules {

/// What a slot holds, as the desk rules see it.
struct SlotContent {
    /// The slot's state: Empty, Sell, a box, or the part kind (a rocket mount keeps its kind
    /// when it holds nothing).
    RocketPartType state = RocketPartType::Empty;
    /// The level of the part in it (0: none).
    int level = 0;
    /// Whether the slot is a mount of the rocket rather than a desk slot.
    bool mount = false;

    friend bool operator==(const SlotContent&, const SlotContent&) = default;
};

enum class DropOutcome { Return, Sell, Move, Merge, Swap };

/// Why a merge that the drop table allows does not happen.
enum class MergeRefusal {
    None,
    /// The part is at the top level already.
    TopLevel,
    /// The part is at the merge cap, which grows with the planets reached.
    MergeCap,
};

/// The sound a drop plays.
enum class DropSound { None, AddPart, Swap, Merge };

/// A held part let go over a slot.
struct DropRequest {
    /// The held part's kind and level.
    RocketPartType heldKind = RocketPartType::Empty;
    int heldLevel = 0;
    /// The slot the part was taken from and the one it is dropped on.
    SlotContent from, to;
    /// The highest level a merge may give now, and the highest level there is (the part data's
    /// top level; the caller sets it).
    int mergeCap = 2;
    int topLevel = 0;
};

/// What the drop does.
struct DropResult {
    /// The drop table's answer; a refused merge is Return with `refusal` set.
    DropOutcome outcome = DropOutcome::Return;
    /// The two slots after the drop (unchanged for Return; for Sell only `from` changes).
    SlotContent from, to;
    MergeRefusal refusal = MergeRefusal::None;
    /// For a MergeCap refusal: the level the next planet's merge cap allows (cap + 1).
    int refusalLevel = 0;
    DropSound sound = DropSound::None;
    /// Whether the drop counts as the tutorial's drag-and-drop or merge step.
    bool advancesTutorial = false;
};

/// The drop table: a part of `level` from a slot in state `fromState` onto a slot in state
/// `toState` whose part has `toLevel` (0: none). A merge still has to pass `MergeRefusalFor`.
DropOutcome DropTable(RocketPartType fromState, int level, RocketPartType toState, int toLevel);
/// Why two parts of `level` may not merge under `mergeCap` and `topLevel` (None: they may).
MergeRefusal MergeRefusalFor(int level, int mergeCap, int topLevel);
/// Whether two parts of `level` may merge.
bool MergeAllowed(int level, int mergeCap, int topLevel);
/// The two slots after the part in `from` merged into the equal part in `to`: `to` one level
/// higher, `from` empty. No cap is checked (landings merge boosters beyond it), and no tutorial
/// step is taken.
DropResult MergeInto(const SlotContent& from, const SlotContent& to);
/// The whole drop: the table, the merge refusals, both slots afterwards, the sound and the
/// tutorial step.
DropResult Drop(const DropRequest& request);
/// Whether a desk slot lights up for the held part: it is free, or holds the same kind at the
/// same level and the merge is allowed.
bool LightsDeskSlot(RocketPartType fromState, int level, RocketPartType toState, int toLevel,
                    int mergeCap, int topLevel);
/// Whether a rocket mount glows for the held part: it takes that kind, and its part (0 when
/// empty) is below the cap and not above the held one, so the drop improves the rocket.
bool LightsMount(RocketPartType fromState, int level, RocketPartType mountKind, int mountLevel,
                 int mergeCap, int topLevel);
/// Whether the drop does anything but send the part back.
bool Takes(RocketPartType fromState, int level, RocketPartType toState, int toLevel, int mergeCap,
           int topLevel);
/// What a sold part of `level` pays: `share` (economy.json, 80 %) of the buy price `addPartCost`
/// at or below the level bought parts come at (`spawnLevel`), doubled for each level above it;
/// rounded up.
int64_t SellPrice(int level, int spawnLevel, int64_t addPartCost, double share);

}  // namespace rules
