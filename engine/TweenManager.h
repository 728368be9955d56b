#pragma once
// The runtime's list of running tweens (see Tween.h). Engine::Frame advances it once per frame;
// game code reaches it through the Tweens factories.
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class Tween;

class TweenManager {
public:
    TweenManager() = default;
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// Advances every playing tween by the scaled or the real delta (the runtime calls it
    /// once per frame). Tweens added during the pass start with the next one.
    void Update(float scaledDelta, float unscaledDelta);
    /// Takes a new tween into the list (the factories call it).
    void Add(std::shared_ptr<Tween> tween);
    /// Kills every tween whose target or linked object is `target`; returns how many.
    int Kill(const void* target, bool complete = false);
    /// Kills every tween.
    void KillAll(bool complete = false);
    /// Whether a live tween has `target` as its target or linked object.
    bool IsTweening(const void* target) const;
    /// Number of live tweens (nested ones count with their sequence).
    size_t Count() const;

private:
    void Compact();

    std::vector<std::shared_ptr<Tween>> _tweens;
    int _updating = 0;
};

}  // namespace engine
