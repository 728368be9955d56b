/*
 * Fills and plays the popup for a newly discovered planet. The discovery event stores the planet
 * index first, because both fill steps read it, then starts the counting coroutine and opens the
 * popup. The tweens made here share one list, which is emptied when the popup transform starts to
 * open or the component is disabled. A claim multiplies the last earnings once, shrinks the popup
 * and then raises the retry event. A missing popup transform skips the scaling, but not the claim
 * or that event.
 */
#include "game/planets/PlanetPopupManager.h"

#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/TransformTweens.h"
#include "engine/Tweens.h"
#include "game/core/EventManager.h"
#include "game/core/Managers.h"
#include "game/core/Strings.h"
#include "game/economy/ClaimArcController.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/UserLevel.h"
#include "game/flight/PlanetsData.h"
#include "game/flight/SceneLookup.h"
#include "game/flight/ScoreManager.h"
#include "game/garage/CockpitManager.h"
#include "game/rocket/ModuleDataSO.h"
#include "game/services/OrrinthAnalytics.h"

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

namespace {

// Used for the warning in AnnouncedLevel; a value outside the three cases falls out of the switch
// and reads "?".
const char* KindName(ComponentType type) {
    switch (type) {
        case ComponentType::Booster:
            return "Booster";
        case ComponentType::FuelTank:
            return "FuelTank";
        case ComponentType::HeatShield:
            return "HeatShield";
    }
    return "?";
}

// Translates the planet data's part kind into the one CockpitManager::IconSprite takes. Anything
// but a fuel tank or heat shield gets the booster icon, so a new kind needs its own case here.
SpawnPart SpawnKind(ComponentType type) {
    switch (type) {
        case ComponentType::FuelTank:
            return SpawnPart::FuelTank;
        case ComponentType::HeatShield:
            return SpawnPart::HeatShield;
        default:
            return SpawnPart::Booster;
    }
}

}  // namespace

void PlanetPopupManager::Awake() {
    // Open scales up from the current size, so the popup must stand at 0 before the first opening
    // for the growth to be seen.
    if (popup) popup->SetLocalScale(engine::Vec3(0));
    for (engine::RectTransform* e : popupScaleElements)
        if (e) e->transform()->SetLocalScale(engine::Vec3(0));
}

void PlanetPopupManager::OnEnable() {
    _subscriptions += EventManager::OnNewPlanetDiscovered.Subscribe(
        Bind<&PlanetPopupManager::OnNewPlanetDiscoveredHandler>(this));
}

void PlanetPopupManager::OnDisable() {
    _subscriptions.Release();
    KillTweens();
}

void PlanetPopupManager::KillTweens() {
    for (engine::TweenHandle& t : _tweens)
        if (t) t->Kill();
    // Nothing else removes entries, so the list also holds finished tweens until this runs.
    _tweens.clear();
}

int PlanetPopupManager::AnnouncedLevel(const PlanetData& planet, ComponentType type) {
    int level = 0;
    // The level test also rejects an entry found with 0 or less, so the result is at least 1.
    if (planet.TryGetComponentMaxLevel(type, level) && level >= 1) return level;
    engine::Log::Warn(engine::Format("planet %d \"%s\" announces no %s level; level 1 shown",
                                     planet.index, planet.name.c_str(), KindName(type)));
    return 1;
}

void PlanetPopupManager::OnNewPlanetDiscoveredHandler(int planetIndex) {
    _planetIndex = planetIndex;
    FillPlanetInfo();
    FillPartLevels();
    // A second discovery would otherwise leave two counts writing the same labels.
    if (_sliders) StopCoroutine(_sliders);
    _sliders = StartCoroutine(Sliders());
    // Open kills the tweens in the list, so it has to run before the count's tween is added. The
    // 0.3 s wait at the head of Sliders ensures that.
    Open();
    // A tenth of the flight score, rounded up: a score of 1234 gives 123.4, so 124 experience.
    UserLevel::AddExperience(static_cast<int64_t>(std::ceil(SceneLookup::FlightScore() * 0.1)));
}

void PlanetPopupManager::FillPlanetInfo() {
    if (!planetsData) {
        engine::Log::Error("discovery popup has no planet list; planet left blank");
        return;
    }
    const PlanetData& p = planetsData->At(_planetIndex);
    if (planetIcon) planetIcon->sprite = p.iconSprite;
    // The planet's name is itself a string key: it is looked up first, then put into the sentence.
    if (planetName) planetName->text = Strings::Format("planet.discovered", {Strings::Get(p.name)});
}

void PlanetPopupManager::FillPartLevels() {
    if (!planetsData) return;
    const PlanetData& p = planetsData->At(_planetIndex);
    const ModuleDataSO& data = moduleData ? *moduleData : ModuleDataSO::Shared();
    struct Row {
        ComponentType type;
        engine::Text* label;
        engine::Image* image;
    } rows[] = {{ComponentType::Booster, boosterLevel, boosterImage},
                {ComponentType::FuelTank, fuelTankLevel, fuelTankImage},
                {ComponentType::HeatShield, heatShieldLevel, heatShieldImage}};
    for (const Row& r : rows) {
        // One level feeds both label and icon, so a kind the planet does not list shows level 1
        // with the level 1 icon.
        const int level = AnnouncedLevel(p, r.type);
        if (r.label) r.label->text = Strings::Format("level.n", {std::to_string(level)});
        if (r.image) r.image->sprite = CockpitManager::IconSprite(SpawnKind(r.type), level, data);
    }
}

engine::Routine PlanetPopupManager::Sliders() {
    co_await engine::WaitForSeconds{0.3f};
    const int score = SceneLookup::FlightMetres();  // the distance flown, in the altitude's metres
    CurrencyManager* cm = CurrencyManager::Instance;
    // Captured by value below, so the labels count toward fixed amounts even if a claim multiplies
    // the earnings meanwhile. Without a currency manager both rewards show 0.
    const int64_t earned =
        cm ? SceneLookup::ValueOf(cm->currencyForLevel) + SceneLookup::ValueOf(cm->bonusForLevel)
           : 0;
    const int64_t diamonds = cm ? SceneLookup::ValueOf(cm->diamondForLevel) : 0;
    engine::Ref<PlanetPopupManager> self(this);
    // v runs from 0.2 to 1 in 1.5 s, so earnings of 500 start at 100 and end at 500. Score and
    // diamonds show their full value from the first step.
    auto tween =
        engine::Tweens::ToValue<float>(0.2f, 1.f, 1.5f, [self, score, earned, diamonds](float v) {
            if (!self) return;
            if (self->scoreText)
                self->scoreText->text = "<size= 60%><color=green>" + Strings::Get("success.score") +
                                        "</color></size>\n" + std::to_string(score) + "m";
            if (self->xpSlider) self->xpSlider->SetValue(v);
            // Read again at each step, unlike the captured rewards, so the text follows whichever
            // level is current.
            const auto need = static_cast<double>(UserLevel::RequirementOfCurrentLevel());
            if (self->xpAmountText)
                self->xpAmountText->text = CurrencyManager::GetLetteredCurrency(
                    static_cast<int64_t>(need * static_cast<double>(v)));
            if (self->bonusText)
                self->bonusText->text = CurrencyManager::GetLetteredCurrency(
                    std::llround(static_cast<double>(earned) * static_cast<double>(v)));
            if (self->diamondText)
                self->diamondText->text = CurrencyManager::GetLetteredCurrency(diamonds);
        });
    tween->OnComplete([] { UserLevel::SetExperience(UserLevel::RequirementOfCurrentLevel()); })
        ->SetLink(this);
    _tweens.push_back(tween);
}

void PlanetPopupManager::Open() {
    _isOpen = true;
    _claimed = false;
    ClaimArcController::ActivePanelParams = OrrinthAnalytics::ButtonsParams::PlanetClaim;
    // Started before the popup check, so a claim can still arrive when there is no popup to scale.
    if (claimMultiplier) claimMultiplier->Begin();
    if (!popup) return;
    KillTweens();
    std::vector<engine::RectTransform*> elements = popupScaleElements;
    for (engine::RectTransform* e : elements)
        if (e) e->transform()->SetLocalScale(engine::Vec3(0));
    engine::Ref<PlanetPopupManager> self(this);
    // The elements wait for the popup's own 0.3 s, then start 0.15 s apart by index: the third
    // starts at 0.6 s and is full size at 0.9 s. A null element leaves its slot empty instead of
    // moving the others up.
    _tweens.push_back(engine::DOScale(popup, 1.f, 0.3f)->OnComplete([self, elements] {
        if (!self) return;
        for (size_t i = 0; i < elements.size(); ++i)
            if (elements[i])
                self->_tweens.push_back(engine::DOScale(elements[i]->transform(), 1.f, 0.3f)
                                            ->SetDelay(static_cast<float>(i) * 0.15f));
    }));
}

void PlanetPopupManager::Claim(int m) {
    // The arc answers once per opening; a second answer must not pay again.
    if (_claimed) return;
    // Set before the payout, so a claim arriving from inside it is refused as well.
    _claimed = true;
    if (auto* cm = CurrencyManager::Instance) cm->MultiplyLastEarnings(m);
    Close();
}

void PlanetPopupManager::Close() {
    std::vector<engine::RectTransform*> elements = popupScaleElements;
    engine::Ref<PlanetPopupManager> self(this);
    // Shared by both ways out: at once without a popup, or when the 0.15 s shrink completes. The
    // flag needs the manager alive; the retry event is raised either way.
    auto done = [self, elements] {
        if (self) self->_isOpen = false;
        for (engine::RectTransform* e : elements)
            if (e) e->transform()->SetLocalScale(engine::Vec3(0));
        EventManager::OnLevelRetried.Raise();
    };
    if (!popup) {
        done();
        return;
    }
    _tweens.push_back(engine::DOScale(popup, 0.f, 0.15f)->OnComplete(done));
}
