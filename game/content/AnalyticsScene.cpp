#include "game/content/AnalyticsScene.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "game/content/AnalyticsContent.h"
#include "game/content/GameAssets.h"
#include "game/services/ControllerFirebase.h"
#include "game/services/LogList.h"
#include "game/services/OrrinthAnalytics.h"
#include "game/services/RateUs.h"
#include "game/services/SaveToLogs.h"

LogList& PlayLog() {
    static LogList log;
    return log;
}

void BuildAnalytics(engine::GameObject* game, const AnalyticsSettings& settings) {
    GameAssets& assets = GameAssets::Instance();
    // Each on its own child: the events controller hides and destroys its own object when a
    // second one appears, which must not take the rest of "Game" with it.
    engine::GameObject* analytics = engine::NewObject("Analytics", game->transform());
    analytics->AddComponent<OrrinthAnalytics>()->levelIndex = &assets.Int("LevelIndex");
    analytics->AddComponent<SaveToLogs>()->logs = &PlayLog();
    analytics->AddComponent<RateUs>()->appstoreReviewLevel =
        &assets.RemoteInteger("appstoreReviewLevel");
    auto* events =
        engine::NewObject("AnalyticsEvents", game->transform())->AddComponent<ControllerFirebase>();
    events->adPlatform = settings.adPlatform;
}
