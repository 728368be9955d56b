#include "game/flow/SuccessUI.h"

#include <cmath>

#include "engine/Ease.h"
#include "engine/TransformTweens.h"
#include "engine/Tweens.h"
#include "game/core/EventManager.h"
#include "game/core/SaveManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/UserLevel.h"
#include "game/flight/ScoreManager.h"
#include "game/flow/Managers.h"
#include "game/flow/SceneLookup.h"
#include "game/services/OrrinthAnalytics.h"
#include "game/core/Strings.h"

namespace Orrinth::Scripts::UIRoots {

using GameData::Scripts::Managers::SaveManager;
using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

namespace {

engine::Transform* PanelOf(ClaimArcController* arc) {
    return arc ? arc->transform() : nullptr;
}

// Experience for a flight: a tenth of its score, rounded up.
void AddFlightExperience(int score) {
    UserLevel::AddExperience(static_cast<int64_t>(std::ceil(score * 0.1)));
}

}  // namespace

void SuccessUI::OnEnable() {
    EventManager::OnGameSucceeded += Bind<&SuccessUI::OnGameSucceededHandler>(this);
    EventManager::OnHighScoreBeat += Bind<&SuccessUI::OnHighScoreBeatHandler>(this);
    EventManager::OnFuelEmpty += Bind<&SuccessUI::OnFuelEmptyHandler>(this);
    EventManager::OnLiftOff += Bind<&SuccessUI::OnLiftOffHandler>(this);
}

void SuccessUI::OnDisable() {
    EventManager::OnGameSucceeded -= Bind<&SuccessUI::OnGameSucceededHandler>(this);
    EventManager::OnHighScoreBeat -= Bind<&SuccessUI::OnHighScoreBeatHandler>(this);
    EventManager::OnFuelEmpty -= Bind<&SuccessUI::OnFuelEmptyHandler>(this);
    EventManager::OnLiftOff -= Bind<&SuccessUI::OnLiftOffHandler>(this);
}

void SuccessUI::OnHighScoreBeatHandler() {
    highScoreBeat = true;
}

void SuccessUI::OnFuelEmptyHandler() {
    if (!completeText) return;
    if (!_headlineKept) {
        _defaultHeadline = completeText->text;
        _headlineKept = true;
    }
    completeText->text = Strings::Get("success.fuel_empty");
}

void SuccessUI::OnLiftOffHandler() {
    // The screen outlives the level scene: a flight that ran dry must not title the next one.
    if (completeText && _headlineKept) completeText->text = _defaultHeadline;
}

void SuccessUI::OnGameSucceededHandler() {
    ClaimArcController::ActivePanelParams = OrrinthAnalytics::ButtonsParams::SucceedClaim;
    engine::Transform* arcPanel = PanelOf(claimMultiplier);
    if (completePanel) {
        engine::DOScale(completePanel->transform(), 1.f, 0.1f)->OnComplete([arcPanel] {
            if (arcPanel) engine::DOScale(arcPanel, 1.f, 0.1f);
        });
    }
    AddFlightExperience(SceneLookup::FlightScore());
    if (claimMultiplier) claimMultiplier->Begin();
    if (arcPanel) arcPanel->SetLocalScale(engine::Vec3(0, 0, 0));
    if (completePanel) completePanel->transform()->SetLocalScale(engine::Vec3(0, 0, 0));
    StartCoroutine(ShowScore());
}

engine::Routine SuccessUI::ShowScore() {
    if (scoreTxt) scoreTxt->text = "0m";
    if (earnTxt) earnTxt->text = "0";
    if (diamondText) diamondText->text = "0";
    if (scoreTxt_Label) scoreTxt_Label->text = Strings::Get(highScoreBeat ? "success.best_score" : "success.score");
    co_await engine::WaitForSeconds{0.2f};

    CurrencyManager* cm = CurrencyManager::Instance;
    const int score = SceneLookup::FlightScore();
    engine::Text* scoreLabel = scoreTxt;
    engine::Tweens::ToValue<int>(0, score, 1.f,
                                 [scoreLabel](int v) {
                                     if (scoreLabel) scoreLabel->text = std::to_string(v) + "m";
                                 })
        ->SetEase(engine::Ease::OutCubic)
        ->SetLink(this);
    int64_t shown = cm ? SceneLookup::ValueOf(cm->currencyForLevel) : 0;
    if (highScoreBeat && cm) shown += SceneLookup::ValueOf(cm->bonusForLevel);
    engine::Text* earnLabel = earnTxt;
    engine::Tweens::ToValue<long long>(0, shown, 1.f,
                                       [earnLabel](long long v) {
                                           if (earnLabel)
                                               earnLabel->text =
                                                   CurrencyManager::GetLetteredCurrency(v);
                                       })
        ->SetEase(engine::Ease::OutCubic)
        ->SetLink(this);
    co_await engine::WaitForSeconds{1.f};

    // The diamond amount itself counts up, so a claim meanwhile multiplies what it has reached.
    LongValue* diamonds = cm ? cm->diamondForLevel : nullptr;
    if (diamonds) {
        engine::Text* diamondLabel = diamondText;
        _diamondTween = engine::Tweens::ToValue<long long>(
                            0, diamonds->Value(), 1.f,
                            [diamonds, diamondLabel](long long v) {
                                diamonds->SetValue(v);
                                if (diamondLabel)
                                    diamondLabel->text =
                                        CurrencyManager::GetLetteredCurrency(diamonds->Value());
                            })
                            ->SetEase(engine::Ease::OutCubic)
                            ->SetLink(this);
    }
    highScoreBeat = false;
}

void SuccessUI::ClaimButton(int claimMultiplier) {
    // A claim during the diamond count-up takes the amount reached so far; the count-up must
    // not go on writing it once the flight's amounts have been cleared.
    if (_diamondTween) _diamondTween->Kill();
    if (auto* cm = CurrencyManager::Instance) cm->MultiplyLastEarnings(claimMultiplier);
    engine::Transform* panel = completePanel ? completePanel->transform() : nullptr;
    auto close = [panel] {
        if (!panel) {
            EventManager::OnLevelRetried.Raise();
            return;
        }
        engine::DOScale(panel, 0.f, 0.2f)->OnComplete([] { EventManager::OnLevelRetried.Raise(); });
    };
    if (engine::Transform* arcPanel = PanelOf(this->claimMultiplier))
        engine::DOScale(arcPanel, 0.f, 0.1f)->OnComplete(close);
    else
        close();
}

}  // namespace Orrinth::Scripts::UIRoots
