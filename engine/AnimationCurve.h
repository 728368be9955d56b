#pragma once
// A designer curve: key frames with in/out tangents, evaluated with cubic Hermite
// interpolation between neighbouring keys. Outside the key range the curve holds the first /
// last value. A tangent of +/-infinity on either side of a segment makes it a step: the
// segment keeps the left key's value until the right key's time.
#include <vector>

namespace engine {

/// One key of a curve. Tangents are slopes (value per second of curve time).
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    /// A curve from keys in any order (as read from content JSON); bad keys are logged and
    /// dropped.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// The curve's value at `time` (0 for an empty curve).
    float Evaluate(float time) const;
    /// Adds a key, keeping the keys sorted by time; returns its index, or -1 when the key was
    /// refused (non-finite time or value).
    int AddKey(const Keyframe& key);
    /// Adds a key with flat tangents.
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
    /// The keys, sorted by time.
    const std::vector<Keyframe>& keys() const { return _keys; }
    /// Number of keys.
    int length() const { return static_cast<int>(_keys.size()); }

    /// A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// An S-curve from (t0, v0) to (t1, v1) with flat ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    /// A flat curve of `value` between t0 and t1.
    static AnimationCurve Constant(float t0, float t1, float value);

private:
    std::vector<Keyframe> _keys;
};

}  // namespace engine
