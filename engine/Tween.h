#pragma once
// Tweens: placeholder until the tween library lands.
namespace engine {
class TweenManager {
public:
    /// Advances every running tween (the runtime calls it once per frame).
    void Update(float scaledDelta, float unscaledDelta);
    /// Kills every tween.
    void KillAll();
};
}  // namespace engine
