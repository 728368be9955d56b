/*
 * Plays tweens and callbacks along one timeline. The building calls check their input and hand it
 * to Place, which keeps the entries sorted by start time and stretches the total duration. While
 * playing, Apply turns a loop position into a timeline time and picks one of two routes: Forward
 * advances the children and fires callbacks, while SetSilently only seeks the children, for seeks
 * and backward loops. Building is refused once the sequence has started or is nested.
 */
#include "engine/Sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace engine {

Sequence::Sequence() : Tween(0) {}

SequenceHandle Sequence::Self() {
    return std::static_pointer_cast<Sequence>(shared_from_this());
}

// ---- building --------------------------------------------------------------------------

bool Sequence::Editable(const char* what) const {
    if (Dead() || Updated() || Captured() || isNested()) {
        Log::Warn(Format("sequence %s after the sequence started or was nested; ignored", what));
        return false;
    }
    return true;
}

bool Sequence::Accept(const TweenHandle& tween) {
    if (!Editable("add")) return false;
    const char* problem = nullptr;
    if (!tween)
        problem = "a null tween";
    else if (tween.get() == this)
        problem = "the sequence itself";
    else if (tween->isNested())
        problem = "a tween already in a sequence";
    else if (tween->Dead())
        problem = "a killed tween";
    else if (tween->Updated())
        problem = "a tween that is already playing";
    if (problem) {
        Log::Warn(Format("sequence refused %s", problem));
        return false;
    }
    // Place reads the tween's Span() next, so the loop count has to be settled before that.
    if (tween->_loops < 0) {
        Log::Warn("an endless tween cannot play inside a sequence; it plays one loop");
        tween->_loops = 1;
    }
    return true;
}

void Sequence::Place(double start, TweenHandle tween, TweenCallback callback) {
    Entry e;
    e.start = start;
    if (tween) {
        // The mark makes a later Accept refuse this tween, so it cannot sit in two sequences. Its
        // span is read once, here.
        tween->_nested = true;
        e.span = tween->Span();
    }
    e.tween = std::move(tween);
    e.callback = std::move(callback);
    _duration = std::max(_duration, start + e.span);
    // Searching for the upper bound puts an entry after those with the same start, so ties keep
    // the order of placing. Forward stops at the first entry that starts too late and relies on
    // this sorting.
    auto at = std::upper_bound(_entries.begin(), _entries.end(), start,
                               [](double t, const Entry& x) { return t < x.start; });
    _entries.insert(at, std::move(e));
}

static double Seconds(float s, const char* what) {
    if (std::isfinite(s) && s >= 0) return static_cast<double>(s);
    Log::Warn(Format("sequence %s %g is not a finite non-negative number; 0 used", what,
                     static_cast<double>(s)));
    return 0;
}

SequenceHandle Sequence::Append(TweenHandle tween) {
    if (Accept(tween)) {
        // Remembered before Place extends _duration, so Join can start alongside this tween.
        // Appending 2 s and 3 s and then joining 1 s gives starts 0, 2 and 2 and a duration of 5.
        _lastStart = _duration;
        Place(_duration, std::move(tween), nullptr);
    }
    return Self();
}

SequenceHandle Sequence::Join(TweenHandle tween) {
    if (Accept(tween)) Place(_lastStart, std::move(tween), nullptr);
    return Self();
}

SequenceHandle Sequence::Insert(float atTime, TweenHandle tween) {
    if (Accept(tween)) {
        _lastStart = Seconds(atTime, "insert time");
        Place(_lastStart, std::move(tween), nullptr);
    }
    return Self();
}

SequenceHandle Sequence::Prepend(TweenHandle tween) {
    if (Accept(tween)) {
        const double span = tween->Span();
        // Moving all entries by the same amount keeps them sorted: with a 1 s tween prepended,
        // starts 0 and 2 become 1 and 3.
        for (Entry& e : _entries) e.start += span;
        _duration += span;
        _lastStart = 0;
        Place(0, std::move(tween), nullptr);
    }
    return Self();
}

SequenceHandle Sequence::AppendInterval(float seconds) {
    // An interval adds no entry; it only moves the end, which is where the next Append starts.
    if (Editable("AppendInterval")) _duration += Seconds(seconds, "interval");
    return Self();
}

SequenceHandle Sequence::PrependInterval(float seconds) {
    if (Editable("PrependInterval")) {
        const double d = Seconds(seconds, "interval");
        for (Entry& e : _entries) e.start += d;
        _duration += d;
        // Shifted with the entries so that a following Join still lines up with the same tween.
        _lastStart += d;
    }
    return Self();
}

SequenceHandle Sequence::AppendCallback(TweenCallback cb) {
    // _lastStart stays as it is, so a Join after a callback still pairs with the last placed
    // tween.
    if (Editable("AppendCallback")) Place(_duration, nullptr, std::move(cb));
    return Self();
}

SequenceHandle Sequence::InsertCallback(float atTime, TweenCallback cb) {
    if (Editable("InsertCallback")) Place(Seconds(atTime, "callback time"), nullptr, std::move(cb));
    return Self();
}

// ---- playing ---------------------------------------------------------------------------

void Sequence::Apply(double position, long long loop) {
    const bool backward = _loopType == LoopType::Yoyo && (loop % 2) == 1;
    const double t = Directed(position, loop);
    if (loop != _appliedLoop) {
        // A new loop that starts again from 0 puts every tween back to its start.
        if (_loopType != LoopType::Yoyo) RewindChildren();
        _appliedLoop = loop;
        // Forward fires callbacks that start strictly after its lower bound, so the bound must lie
        // below 0 for one placed at 0 to fire in the new loop.
        if (!backward) _seqTime = -1;
    }
    if (!Seeking() && !backward && t >= _seqTime)
        Forward(_seqTime, t);
    else
        SetSilently(t);
    // Also stored after a silent move, so callbacks that a seek jumped over do not fire when play
    // goes on from there.
    _seqTime = t;
}

void Sequence::Forward(double from, double to) {
    for (size_t i = 0; i < _entries.size(); ++i) {
        Entry& e = _entries[i];
        if (e.start > to) break;
        if (e.callback) {
            // The step covers times after `from` up to and including `to`: a callback at 1.0 fires
            // in the step from 0.5 to 1.0 and not again in the one starting at 1.0.
            if (e.start > from && !Fire(e.callback)) return;
            continue;
        }
        if (!e.tween) continue;
        Tween& c = *e.tween;
        if (c._dead || c._state == TweenState::Completed) continue;
        if (!c.LinkAlive()) {
            c.Die(false);
            continue;
        }
        // The child is brought to where the timeline says it should be, capped at its span. With
        // start 2, span 3 and `to` 4 the target is 2; a child at 1.5 advances by 0.5.
        const double target = std::min(to - e.start, e.span);
        const double delta = target - c.LocalTime();
        // A child that has not started or has no duration is advanced even by 0, otherwise it
        // could be passed over without ever running.
        if (delta > 0 || !c._started || c._duration <= 0) c.Advance(std::max(delta, 0.0));
        // Advancing a child can end this sequence, after which the loop must not touch the entries
        // again.
        if (Dead()) return;
    }
}

void Sequence::SetSilently(double to) {
    // Tweens not reached yet go back to their start values, latest first, so an earlier
    // tween of the same property wins.
    for (size_t i = _entries.size(); i-- > 0;) {
        Entry& e = _entries[i];
        if (e.start > to && e.tween && e.tween->_captured) e.tween->Seek(0);
    }
    for (Entry& e : _entries)
        if (e.start <= to && e.tween) e.tween->Seek(std::min(to - e.start, e.span));
}

void Sequence::RewindChildren() {
    // Latest first, for the same reason as in SetSilently: the earliest tween of a shared property
    // has the last word.
    for (size_t i = _entries.size(); i-- > 0;) {
        Entry& e = _entries[i];
        if (e.tween && e.tween->_captured) e.tween->Seek(0);
    }
}

void Sequence::OnRewind() {
    _seqTime = -1;
    _appliedLoop = 0;
}

void Sequence::Release() {
    std::vector<Entry> entries;
    // The member list is already empty while the children die, so code that comes back into the
    // sequence meanwhile finds no entries.
    entries.swap(_entries);
    for (Entry& e : entries)
        if (e.tween) e.tween->Die(false);
}

}  // namespace engine
