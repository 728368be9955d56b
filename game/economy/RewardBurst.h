#pragma once
// The moment a reward is claimed: a short burst of confetti flakes out of the spot that paid
// and the claim chime (silent with the sound setting off; after the video, when a video paid). It
// lives on its own overlay canvas that survives scene loads, so a claim that reloads the garage
// still finishes its burst and its chime there. The flakes and the sound source are made once, on
// the first claim; a burst only moves them, so no frame of it allocates.
#include <array>
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "game/core/Subscriptions.h"

namespace engine {
class AudioSource;
class Canvas;
class Image;
}  // namespace engine

class RewardBurst : public engine::Component {
public:
    /// Which reward the burst celebrates: a new best is gold, a claim is many-coloured.
    enum class Kind { Claim, NewBest };

    /// Flakes of one burst.
    static constexpr int kFlakes = 22;
    /// Seconds a burst lasts, the chime included.
    static constexpr float kSeconds = 0.7f;
    /// Farthest a flake travels from its origin, in reference pixels (a 1080-wide screen).
    static constexpr float kReach = 300.f;
    /// Sorting order of the burst's canvas: above the screens and popups, below toasts and ads.
    static constexpr int kCanvasOrder = 700;
    /// Volume of the claim chime.
    static constexpr float kChimeVolume = 0.8f;

    /// An advertisement has closed: the chime of a claim its video paid for sounds now.
    void OnAnyAdVideoStoppedHandler();

    /// Bursts at `screenPos` (screen pixels, origin bottom left) and sounds the chime, making the
    /// burst's objects on first use. The origin is pulled inside the screen so every flake stays
    /// on it. A burst that is still running starts again from the new spot.
    static void Play(engine::Vec2 screenPos, Kind kind = Kind::Claim);
    /// The burst object, made now if it is not yet.
    static RewardBurst* Ensure() { return s_instance ? s_instance : Create(); }
    /// The live burst object, or null before the first claim.
    static RewardBurst* Instance() { return s_instance; }

    /// Bursts raised since start-up (every Play counts once).
    static int64_t Raised() { return s_raised; }
    /// Chimes started since start-up (a Play with the sound setting off counts none).
    static int64_t Chimes() { return s_chimes; }

    /// Whether a burst is running.
    bool running() const { return _running; }
    /// Seconds into the running burst.
    float elapsed() const { return _t; }
    /// The screen-pixel origin of the last burst (after it was pulled inside the screen).
    engine::Vec2 origin() const { return _origin; }
    /// The burst's own overlay canvas (coin flights of a claim fly on it too).
    engine::Canvas* canvas() const { return _canvas; }
    /// The flakes, for the renderer's batch and for checks.
    const std::array<engine::Image*, kFlakes>& flakes() const { return _flakes; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    static RewardBurst* Create();
    void Begin(engine::Vec2 screenPos, Kind kind);
    void Place(float t);

    struct Flake {
        engine::Vec2 velocity{0, 0};  // reference pixels per second
        float spin = 0;               // degrees per second
        float size = 20;
    };
    static inline RewardBurst* s_instance = nullptr;
    static inline int64_t s_raised = 0;
    static inline int64_t s_chimes = 0;
    void Chime();
    bool _chimeWaits = false;
    Orrinth::Core::Subscriptions _subscriptions;

    std::array<engine::Image*, kFlakes> _flakes{};
    std::array<Flake, kFlakes> _motion{};
    engine::Canvas* _canvas = nullptr;
    engine::AudioSource* _source = nullptr;
    engine::Vec2 _origin{0, 0};
    float _t = 0;
    bool _running = false;
    Kind _kind = Kind::Claim;
};
