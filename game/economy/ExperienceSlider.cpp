#include "game/economy/ExperienceSlider.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "game/core/EventManager.h"
#include "game/core/Strings.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/UserLevel.h"

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;
using Orrinth::Scripts::Managers::CurrencyManager;

void ExperienceSlider::Awake() {
    if (!slider) slider = GetComponent<engine::Slider>();
}

void ExperienceSlider::OnEnable() {
    _subscriptions += EventManager::OnUserExperienceChanged.Subscribe(
        Bind<&ExperienceSlider::OnUserExperienceChangedHandler>(this));
}

void ExperienceSlider::OnDisable() {
    _subscriptions.Release();
}

void ExperienceSlider::Start() {
    // The garage opens with the bar already showing the saved progress.
    OnUserExperienceChangedHandler(UserLevel::GetExperience());
}

void ExperienceSlider::OnUserExperienceChangedHandler(int64_t) {
    const int stored = UserLevel::GetLevel();
    // At the top level there is no next threshold: the bar measures against the last one and
    // so stays full.
    requireExp = UserLevel::RequirementOfCurrentLevel();
    exp = UserLevel::GetExperience();
    if (requireExpTxt) requireExpTxt->text = CurrencyManager::GetLetteredCurrency(requireExp);
    if (expTxt) expTxt->text = CurrencyManager::GetLetteredCurrency(exp);
    const float share = static_cast<float>(exp) / static_cast<float>(requireExp);
    if (slider) slider->SetValue(std::clamp(share, 0.2f, 1.f));
    if (level) level->text = Strings::Format("level.n", {std::to_string(stored + 1)});
}
