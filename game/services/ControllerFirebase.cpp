/*
 * Feeds lift-off milestones and advertisement impressions to the analytics-events client. Awake
 * registers two listeners: one pushes impressions from the mediation client into the analytics
 * client, the other logs those the analytics client announces. A won game takes a separate path,
 * from the event through the stored lift-off count to the milestone test. The _inCharge flag set
 * in Awake gates the remaining engine callbacks.
 */
#include "game/services/ControllerFirebase.h"

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/core/EventManager.h"
#include "game/core/SaveManager.h"
#include "platform/AdImpression.h"
#include "platform/AdMediation.h"
#include "platform/AnalyticsEventsClient.h"

using GameData::Scripts::Managers::SaveManager;
using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;
using platform::AnalyticsEventsClient;
using platform::AnalyticsParameter;
using platform::DependencyStatus;

void ControllerFirebase::Awake() {
    if (Instance && Instance != this) {
        gameObject()->SetActive(false);
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    // Set only past the duplicate test, so a discarded copy keeps false and its OnDestroy does not
    // remove listeners it never added.
    _inCharge = true;
    engine::DontDestroyOnLoad(gameObject());

    // The continuation touches only the client and the error log, so it stays correct wherever
    // the client chooses to complete the task.
    AnalyticsEventsClient::Instance().CheckAndFixDependenciesAsync([](DependencyStatus status) {
        auto& client = AnalyticsEventsClient::Instance();
        // Collection is switched on whatever the status; only fetching the default instance
        // depends on it being Available.
        client.SetAnalyticsCollectionEnabled(true);
        if (status == DependencyStatus::Available)
            client.FetchDefaultInstance();
        else
            engine::Log::Error(engine::Format("Could not resolve all Firebase dependencies: %s",
                                              platform::ToString(status)));
    });
    // This listener captures this, so OnDestroy has to remove it by the stored id before the
    // object is gone.
    _impressionListener = AnalyticsEventsClient::Instance().AddImpressionListener(
        [this](const platform::AdImpression& impression) { ImpressionSuccessEvent(impression); });
    // Every advertisement the mediation client shows reaches the analytics-events client.
    _mediationListener = platform::AdMediation::Instance().AddImpressionListener(
        [](const platform::AdImpression& impression) {
            AnalyticsEventsClient::Instance().OnImpression(impression);
        });
}

void ControllerFirebase::OnEnable() {
    if (!_inCharge) return;
    _subscriptions += EventManager::OnGameSucceeded.Subscribe(
        Bind<&ControllerFirebase::OnGameSucceededHandler>(this));
}

void ControllerFirebase::OnDisable() {
    if (!_inCharge) return;
    _subscriptions.Release();
}

void ControllerFirebase::Update() {
    if (_inCharge) AnalyticsEventsClient::Instance().Poll();
}

void ControllerFirebase::OnDestroy() {
    if (!_inCharge) return;
    AnalyticsEventsClient::Instance().RemoveImpressionListener(_impressionListener);
    platform::AdMediation::Instance().RemoveImpressionListener(_mediationListener);
    if (Instance == this) Instance = nullptr;
}

void ControllerFirebase::OnGameSucceededHandler() {
    // With no stored count the default 0 is used, which is no milestone, so nothing is logged.
    SendFirebaseCompletedEvent(SaveManager::GetInt(SaveManager::LiftOff, 0));
}

bool ControllerFirebase::IsMilestone(int level) {
    if (level == 5 || level == 15) return true;
    // 25 fails the remainder test, 110 the upper bound, and 0 the lower bound although 0 % 10 is
    // 0.
    return level >= 10 && level <= 100 && level % 10 == 0;
}

void ControllerFirebase::SendFirebaseCompletedEvent(int level) {
    if (!IsMilestone(level)) return;
    AnalyticsEventsClient::Instance().LogEvent("levelcompleted" + std::to_string(level));
}

void ControllerFirebase::ImpressionSuccessEvent(const platform::AdImpression& impression) {
    // A network that reports no revenue still counts as an impression, worth nothing.
    if (!impression.revenue)
        engine::Log::Warn(
            engine::Format("ad impression from %s (%s) carries no revenue; sent with 0",
                           impression.adNetwork.c_str(), impression.adUnit.c_str()));
    // A missing revenue becomes 0.0, while a reported 0.012 goes out unchanged, since no
    // conversion is made for the fixed currency.
    const std::vector<AnalyticsParameter> params = {
        {"ad_platform", adPlatform},
        {"ad_source", impression.adNetwork},
        {"ad_unit_name", impression.instanceName},
        {"ad_format", impression.adUnit},
        {"value", impression.revenue.value_or(0.0)},
        {"currency", std::string("USD")},
    };
    // Both events share one parameter list, so they cannot differ in content.
    auto& client = AnalyticsEventsClient::Instance();
    client.LogEvent("ad_impression", params);
    client.LogEvent("custom_ad_impression", params);
}
