#include "game/flow/SuccessUI.h"

#include "engine/Ease.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/TransformTweens.h"
#include "engine/Tweens.h"
#include "game/core/EventManager.h"
#include "game/core/Managers.h"
#include "game/core/SaveManager.h"
#include "game/core/Strings.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/EconomyData.h"
#include "game/economy/RewardBurst.h"
#include "game/economy/UserLevel.h"
#include "game/flight/SceneLookup.h"
#include "game/flight/ScoreManager.h"
#include "game/rules/SuccessRules.h"
#include "game/services/OrrinthAnalytics.h"

namespace Orrinth::Scripts::UIRoots {

using GameData::Scripts::Managers::SaveManager;
using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

namespace {

engine::Transform* PanelOf(ClaimArcController* arc) {
    return arc ? arc->transform() : nullptr;
}

void AddFlightExperience(int score) {
    UserLevel::AddExperience(
        rules::FlightExperience(score, EconomyData::Shared().EarningsTuning().experienceShare));
}

}  // namespace

void SuccessUI::OnEnable() {
    _subscriptions +=
        EventManager::OnGameSucceeded.Subscribe(Bind<&SuccessUI::OnGameSucceededHandler>(this));
    _subscriptions +=
        EventManager::OnHighScoreBeat.Subscribe(Bind<&SuccessUI::OnHighScoreBeatHandler>(this));
    _subscriptions +=
        EventManager::OnFuelEmpty.Subscribe(Bind<&SuccessUI::OnFuelEmptyHandler>(this));
    _subscriptions += EventManager::OnLiftOff.Subscribe(Bind<&SuccessUI::OnLiftOffHandler>(this));
}

void SuccessUI::OnDisable() {
    _subscriptions.Release();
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
    if (scoreTxt_Label)
        scoreTxt_Label->text = Strings::Get(highScoreBeat ? "success.best_score" : "success.score");
    co_await engine::WaitForSeconds{0.2f};

    // The amounts are in the balances already; the screen only counts up to them.
    CurrencyManager* cm = CurrencyManager::Instance;
    // The distance is shown in the metres of the altitude and the planet pointer.
    const rules::SuccessAmounts amounts = rules::ComputeSuccessAmounts(
        SceneLookup::FlightMetres(), cm ? SceneLookup::ValueOf(cm->currencyForLevel) : 0,
        cm ? SceneLookup::ValueOf(cm->bonusForLevel) : 0,
        cm ? SceneLookup::ValueOf(cm->diamondForLevel) : 0, highScoreBeat);
    engine::Text* scoreLabel = scoreTxt;
    engine::Tweens::ToValue<int>(0, amounts.score, 1.f,
                                 [scoreLabel](int v) {
                                     if (scoreLabel) scoreLabel->text = std::to_string(v) + "m";
                                 })
        ->SetEase(engine::Ease::OutCubic)
        ->SetLink(this);
    engine::Text* earnLabel = earnTxt;
    engine::Tweens::ToValue<long long>(0, amounts.money, 1.f,
                                       [earnLabel](long long v) {
                                           if (earnLabel)
                                               earnLabel->text =
                                                   CurrencyManager::GetLetteredCurrency(v);
                                       })
        ->SetEase(engine::Ease::OutCubic)
        ->SetLink(this);
    co_await engine::WaitForSeconds{1.f};

    // A new best bursts in gold out of the distance once it has counted up.
    if (highScoreBeat && scoreTxt) {
        auto* rt = scoreTxt->GetComponent<engine::RectTransform>();
        RewardBurst::Play(rt ? rt->screenPosition()
                             : engine::Vec2(static_cast<float>(engine::Screen::width()) * 0.5f,
                                            static_cast<float>(engine::Screen::height()) * 0.7f),
                          RewardBurst::Kind::NewBest);
    }

    if (cm) {
        engine::Text* diamondLabel = diamondText;
        _diamondTween = engine::Tweens::ToValue<long long>(
                            0, amounts.diamonds, 1.f,
                            [diamondLabel](long long v) {
                                if (diamondLabel)
                                    diamondLabel->text = CurrencyManager::GetLetteredCurrency(v);
                            })
                            ->SetEase(engine::Ease::OutCubic)
                            ->SetLink(this);
    }
    highScoreBeat = false;
}

void SuccessUI::FlyClaimedCoins(CurrencyManager& cm, int multiplier) {
    // The burst's canvas outlives the scene and draws above this screen: the coins cross the
    // result panel to the balance at the top and nothing is left behind by the reload.
    RewardBurst* burst = RewardBurst::Ensure();
    // The balance across the top of this screen, else the garage's.
    engine::Transform* top = transform()->Find("Balance");
    engine::RectTransform* to =
        top ? top->gameObject()->GetComponent<engine::RectTransform>() : cm.totalMoneyRectTransform;
    if (!burst || !earnTxt || !to) return;
    auto* from = earnTxt->GetComponent<engine::RectTransform>();
    if (!from) return;
    const int64_t money = cm.currencyForLevel ? cm.currencyForLevel->Value() : 0;
    const int64_t shown = rules::ClaimAmount(money, multiplier < 1 ? 1 : multiplier);
    burst->StartCoroutine(CurrencyManager::GetMoneyAnim(
        shown, from->screenPosition(), cm.moneyImage, to, cm.firstMoveCurve, cm.lastMoveCurve,
        cm.xMoveCurve, burst->canvas(), kCoinBurstSeconds, kCoinFlySeconds));
}

void SuccessUI::ClaimButton(int multiplier) {
    // A claim pays the flight's whole amounts, wherever the count-up has got to. The payment
    // is saved first; the coins then fly from the earnings into the balance within the
    // screen's close, and the balance's count-up carries on into the garage.
    if (_diamondTween) _diamondTween->Kill();
    if (auto* cm = CurrencyManager::Instance) {
        cm->MultiplyLastEarnings(multiplier);
        FlyClaimedCoins(*cm, multiplier);
    }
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
