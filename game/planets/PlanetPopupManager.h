#pragma once
// The discovery popup after a landing: the new planet's icon and name, the highest part levels
// it allows, the flight's score, the experience and the rewards counting up, and the claim arc
// that multiplies the earnings. Claiming (or declining) closes it and reloads the level scene
// on the new planet.
#include <vector>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "game/core/Subscriptions.h"
#include "game/flight/PlanetData.h"
#include "game/rocket/ComponentType.h"

class ClaimArcController;
class ModuleDataSO;
class PlanetsData;

class PlanetPopupManager : public engine::Component {
public:
    int _planetIndex = -1;
    engine::Transform* popup = nullptr;
    const PlanetsData* planetsData = nullptr;
    engine::Image* planetIcon = nullptr;
    engine::Text* planetName = nullptr;
    engine::Text* boosterLevel = nullptr;
    engine::Text* fuelTankLevel = nullptr;
    engine::Text* heatShieldLevel = nullptr;
    engine::Text* bonusText = nullptr;
    engine::Text* diamondText = nullptr;
    engine::Text* xpAmountText = nullptr;
    engine::Text* scoreText = nullptr;
    engine::Slider* xpSlider = nullptr;
    engine::Image* boosterImage = nullptr;
    engine::Image* fuelTankImage = nullptr;
    engine::Image* heatShieldImage = nullptr;
    const ModuleDataSO* moduleData = nullptr;
    std::vector<engine::RectTransform*> popupScaleElements;
    ClaimArcController* claimMultiplier = nullptr;

    /// The planet last announced (-1 before any).
    int planetIndex() const { return _planetIndex; }
    /// Whether the popup is open (between a discovery and the end of its close).
    bool isOpen() const { return _isOpen; }
    /// The level shown for a part kind of the planet: the first announced entry of that kind,
    /// or level 1 (logged) when the planet lists none.
    static int AnnouncedLevel(const PlanetData& planet, ComponentType type);

    void OnNewPlanetDiscoveredHandler(int planetIndex);
    /// The claim arc's result: multiplies the flight's earnings by `m` once, then closes.
    void Claim(int m);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void FillPlanetInfo();
    void FillPartLevels();
    engine::Routine Sliders();
    void Open();
    void Close();
    void KillTweens();

    bool _isOpen = false;
    bool _claimed = false;
    std::vector<engine::TweenHandle> _tweens;
    engine::RoutineHandle _sliders;
    Orrinth::Core::Subscriptions _subscriptions;
};
