#pragma once
// The shop's stats panel: the name of the shown rocket, its slots, speed, handling and shield as
// labelled bars (a "?" on a full grey bar while the rocket is locked) and the level it needs,
// which shakes when the player taps a rocket out of reach.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Tween.h"
#include "game/core/Subscriptions.h"

namespace engine {
class Canvas;
class Image;
class RectTransform;
class Text;
}  // namespace engine
class RocketsData;

class RocketStatsController : public engine::Component {
public:
    engine::Canvas* buttonsCanvas = nullptr;
    engine::RectTransform* statsView = nullptr;
    const RocketsData* _data = nullptr;
    engine::Text* slotsText = nullptr;
    engine::Image* slotsSlider = nullptr;
    engine::Text* speedText = nullptr;
    engine::Image* speedSlider = nullptr;
    engine::Text* handlingText = nullptr;
    engine::Image* handlingSlider = nullptr;
    engine::Text* shieldText = nullptr;
    engine::Image* shieldSlider = nullptr;
    engine::Text* rocketUnclokLevelText = nullptr;
    engine::Text* nameText = nullptr;
    engine::RectTransform* unlockArea = nullptr;
    engine::TweenHandle openStatsTween;
    engine::TweenHandle warningTween;
    engine::Color speedFillColor{1, 0.6f, 0.36f, 1};
    engine::Color handlingFillColor{0.64f, 1, 0.36f, 1};
    engine::Color shieldFillColor{0.95f, 1, 0.36f, 1};
    engine::Color slotsFillColor{1, 0.76f, 0.36f, 1};
    /// The fill of a locked rocket's bars.
    engine::Color lockedFillColor{0.64f, 0.64f, 0.68f, 1};

    /// Turns the buttons canvas off, opens the panel and shows the rocket in use.
    void ShowRocketStats();
    /// Turns the buttons canvas on and folds the panel.
    void HideRocketStats();
    /// Shows rocket `index` (an index outside the catalogue is ignored).
    void ShowStats(int index);

    void OnEnable() override;
    void OnDisable() override;
    void OnRocketItemClickedHandler(int index);
    void OnRocketStatsUnlockLevelWarningHandler();

private:
    void SetStat(engine::Text* label, engine::Image* fill, bool unlocked, int value, int maximum,
                 const engine::Color& color);
    std::string _builder;
    Orrinth::Core::Subscriptions _subscriptions;
};
