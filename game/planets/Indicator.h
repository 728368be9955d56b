#pragma once
// The on-screen pointer of one collectable. It rides on a ring around the rocket toward its
// item, shows the distance, turns green while the rocket's nose points at the item (the aim
// needed loosens as the rocket closes in), and collects the item once the rocket is near enough
// on course. It hides when the item falls below the rocket, fades with garage drags and vanishes
// while a popup is open. The ring is drawn on the screen around the rocket's on-screen box: the
// pointer stands on the border of that box grown by its own half size and a margin, in the
// item's direction, inside the safe area, off the fixed HUD groups and off the other pointers
// (it slides along the ring to the nearest free spot). In the garage a pointer with no free spot
// hides; in flight it keeps the nearest spot clear of the rocket.
#include <cmath>
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/ParticleSystem.h"
#include "engine/Rect.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "game/core/GameState.h"
#include "game/core/Subscriptions.h"
#include "game/flight/CollectablePointer.h"
#include "game/planets/DrawnBoxWalk.h"
#include "game/rules/CollectRules.h"

class Collectable;
class RocketController;
namespace engine {
class MeshRenderer;
}

class Indicator : public CollectablePointer {
public:
    static constexpr float kMinDotTolerance = 0.95f;
    static constexpr float kMaxDotTolerance = 0.999f;
    static inline const engine::Color kCorrectColor{0.25f, 0.92f, 0.35f, 1};
    static inline const engine::Color kWrongColor{0.95f, 0.26f, 0.22f, 1};

    engine::Image* _indicatorImg = nullptr;
    /// The disc behind the icon, tinted with the pointer (optional).
    engine::Image* ringImg = nullptr;
    /// Turns the arrow toward the item on screen (the arrow's own transform when null).
    engine::Transform* arrowPivot = nullptr;
    engine::Text* _distanceTxt = nullptr;
    Collectable* _collectable = nullptr;
    RocketController* _rocket = nullptr;
    /// The shown distance (five per world unit, whole).
    int distance = 0;
    float _targetAngle = 0;
    bool _isCollected = false;
    float rotation = 0;
    /// Radius of the pointer's ring around the rocket (world units); the smallest on-screen ring
    /// radius is this far projected at the rocket when no pixel minimum is set.
    float yOffset = 6;
    /// Screen ring: the gap between the rocket's box and the pointer's box, and the smallest
    /// half width / half height of the ring (reference pixels, scaled with the canvas).
    float ringMargin = 16;
    float ringMinRadius = 0;
    /// Safe area of the screen as fractions of its height (status bar on top, home bar below).
    float safeTop = 0.03f, safeBottom = 0.02f;
    /// Scene paths of the fixed HUD groups the pointer keeps clear of (drawn boxes while shown).
    std::vector<std::string> keepOut;
    /// Scene paths left out of those (what only passes by, such as the "collected" caption).
    std::vector<std::string> keepOutSkip;
    /// Whether the last placement found a free spot (a garage pointer without one hides).
    bool placed = true;
    /// The pointer's drawn box on screen at the last placement (pixels), its half size and the
    /// offset of its centre from the pointer's own centre.
    engine::Rect lastBox{};
    engine::Vec2 lastHalf{0, 0}, lastOffset{0, 0};
    /// The smoothed on-screen direction from the rocket toward the item.
    engine::Vec2 screenDir{0, 1};
    /// The pointer's world point (at the ring's depth, where the glow plays).
    engine::Vec3 position{0, 0, 0};
    /// The pointer's up axis (from the rocket toward the item).
    engine::Vec3 up{0, 1, 0};
    engine::Canvas* canvas = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;
    engine::CanvasGroup* popupCanvasGroup = nullptr;
    bool isCorrect = false;
    /// The glow shown while on course (a world emitter kept at the ring point).
    engine::Ref<engine::ParticleSystem> ps;
    bool isRoccetClose = false;
    /// The distance label's text, cleared and refilled every frame.
    std::string stringBuilder;
    /// One image per collectable kind, in the kinds' order.
    std::vector<engine::Image*> collectableImages;
    engine::RoutineHandle canvasAlpha;
    /// When an on-course item is collected and when the pointer steps aside (collectables.json).
    rules::CollectTuning collect;
    float dotTolerance = kMaxDotTolerance;
    float minDotTolerance = kMinDotTolerance;
    float maxDotTolerance = kMaxDotTolerance;
    float firstDistance = 0;
    engine::Vec3 dir{0, 1, 0};
    float dot = 0, dist = 0, alpha = 0;

    /// Whether the rocket's nose points at the item.
    bool IsCorrect() const override { return isCorrect; }
    /// The player level the collection bound uses: the shown level (stored level + 1).
    static int PlayerLevel();

    /// Gives the pointer its item and the rocket.
    void SetTargetAndRocket(Collectable* target, RocketController* rocket) override;
    /// Back to red: stops the glow and clears the course flag when it was set.
    void DefaultIndicatorColor() override;
    /// Collects the item now (as on reaching it on course).
    void Collect() override;
    /// The centre of a pointer box of half size `half` on the screen ring around `rocket`
    /// toward `dir`: on the border of the rocket box grown by `half` + `margin` (each half side
    /// at least `minRadius`), kept inside `screen` and off every box in `avoid`; when the spot in
    /// `dir` is taken it slides along the ring to the nearest free one (a spot whose box reaches
    /// below `floor` only when no higher one is free). False (and `out` the spot in `dir`,
    /// clamped into the screen) when no spot of the ring is free.
    static bool RingPoint(const engine::Rect& rocket, const engine::Rect& screen, engine::Vec2 dir,
                          engine::Vec2 half, float margin, float minRadius,
                          const std::vector<engine::Rect>& avoid, engine::Vec2& out,
                          float floor = -INFINITY);
    /// Whether `go` holds a collectable's pointer other than `self` (a pointer's boxes are not
    /// the HUD's, nor another pointer's own).
    static bool HoldsOtherPointer(const engine::GameObject* go, const void* self);
    /// The rocket's renderers through the main camera as a screen box (false when unseen).
    bool RocketScreenBox(engine::Rect& out) const;

    void OnVisibilityIndicatorCanvasGroupHandler(bool visible);
    void OnGameStateChangedHandler(Orrinth::Scripts::Managers::GameState state);
    void OnRocketSpawnedHandler(RocketController* rc) { _rocket = rc; }
    void OnAnyPopupOpenedHandler(bool open);

    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine CanvasAlpha(bool visible);
    void PlayGlow();
    void StopGlow();
    void SetColor(const engine::Color& c);
    void Place();
    std::vector<engine::Rect> KeepOutBoxes() const;
    Orrinth::Core::Subscriptions _subscriptions;
    // The pointer's own widgets, for its drawn box.
    DrawnBoxWalk _ownBoxes;
    // The rocket's objects in hierarchy order with their renderers, listed again when the
    // rocket or the scene's shape changes.
    struct RocketParts {
        struct Node {
            const engine::GameObject* go = nullptr;
            uint32_t end = 0;  // one past the last object under this one
            uint32_t renderersBegin = 0, renderersEnd = 0;
        };
        const engine::GameObject* rocket = nullptr;
        uint64_t shape = 0;
        std::vector<Node> nodes;
        std::vector<const engine::MeshRenderer*> renderers;
    };
    mutable RocketParts _rocketParts;
};
