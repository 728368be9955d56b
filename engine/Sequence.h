#pragma once
// A timeline of tweens, pauses and callbacks played as one tween. Tweens placed in a sequence
// are driven by it: they start when the timeline reaches them and read their start values
// then; later loops of the sequence replay them from those same values. The sequence plays
// its timeline linearly (ease the tweens inside it instead) and cannot hold endless tweens.
// Build it completely before its first frame; additions after that are refused.
//
// Callbacks in the timeline fire when playing forwards (not in the backward half of a yoyo
// loop, nor on Goto/Rewind jumps).
#include <memory>
#include <vector>

#include "engine/Tween.h"

namespace engine {

class Sequence;
using SequenceHandle = std::shared_ptr<Sequence>;

class Sequence : public Tween {
public:
    Sequence();

    /// Places a tween at the end of the timeline.
    SequenceHandle Append(TweenHandle tween);
    /// Places a tween at the start time of the tween placed last.
    SequenceHandle Join(TweenHandle tween);
    /// Places a tween at `atTime` seconds.
    SequenceHandle Insert(float atTime, TweenHandle tween);
    /// Moves everything later by the tween's length and places it at 0.
    SequenceHandle Prepend(TweenHandle tween);
    /// Adds a pause at the end.
    SequenceHandle AppendInterval(float seconds);
    /// Moves everything later by `seconds`.
    SequenceHandle PrependInterval(float seconds);
    /// Calls `cb` when the timeline reaches its current end.
    SequenceHandle AppendCallback(TweenCallback cb);
    /// Calls `cb` when the timeline reaches `atTime`.
    SequenceHandle InsertCallback(float atTime, TweenCallback cb);

protected:
    void Apply(double position, long long loop) override;
    void OnRewind() override;
    void Release() override;

private:
    struct Entry {
        double start = 0;
        double span = 0;
        TweenHandle tween;
        TweenCallback callback;
    };
    SequenceHandle Self();
    bool Editable(const char* what) const;
    bool Accept(const TweenHandle& tween);
    void Place(double start, TweenHandle tween, TweenCallback callback);
    void Forward(double from, double to);
    void SetSilently(double to);
    void RewindChildren();

    std::vector<Entry> _entries;  // sorted by start time, ties in the order placed
    double _lastStart = 0;
    double _seqTime = -1;  // timeline position applied last; -1 before the loop starts
    long long _appliedLoop = 0;
};

}  // namespace engine
