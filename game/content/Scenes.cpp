#include "game/content/Scenes.h"

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/Text.h"
#include "game/content/AdsScene.h"
#include "game/content/AnalyticsContent.h"
#include "game/content/AnalyticsScene.h"
#include "game/content/AudioScene.h"
#include "game/content/BlueprintContent.h"
#include "game/content/BlueprintScene.h"
#include "game/content/CockpitScene.h"
#include "game/content/CollectableContent.h"
#include "game/content/CollectableScene.h"
#include "game/content/FlightLookScene.h"
#include "game/content/FlightOverlayScene.h"
#include "game/content/FlightScene.h"
#include "game/content/GameAssets.h"
#include "game/content/GarageScene.h"
#include "game/content/IndicatorScene.h"
#include "game/content/PlanetPopupScene.h"
#include "game/content/PlanetScene.h"
#include "game/content/PopupScene.h"
#include "game/content/ProgressScene.h"
#include "game/content/RocketShopScene.h"
#include "game/content/ScreensScene.h"
#include "game/content/TutorialContent.h"
#include "game/content/TutorialScene.h"
#include "game/content/UpgradeScene.h"
#include "game/content/WidgetPlacement.h"
#include "game/core/Managers.h"
#include "game/core/RootUIBase.h"
#include "game/core/ShrinkTextToFit.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/EconomyData.h"
#include "game/economy/UserLevel.h"
#include "game/flow/DontDestroy.h"
#include "game/flow/FailUI.h"
#include "game/flow/GameManager.h"
#include "game/flow/IngameUI.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PregameUI.h"
#include "game/flow/SuccessUI.h"
#include "game/flow/UIManager.h"
#include "game/services/AdsManager.h"

using namespace engine;
using Orrinth::Scripts::Managers::GameState;

void RegisterGameScenes(Engine& engine) {
    engine.RegisterScene(0, "Boot", BuildBootScene);
    // With the analytics client active the level arithmetic skips one scene after the boot
    // scene; the first start (level index 0) loads scene 1 directly. Both are the level scene,
    // so either path lands in the same garage.
    engine.RegisterScene(1, "Level", BuildLevelScene);
    if (GameAssets::Instance().isAnalyticsSDKActivated)
        engine.RegisterScene(2, "Level", BuildLevelScene);
}

void BuildBootScene() {
    GameAssets& assets = GameAssets::Instance();
    GameObject* game = NewObject("Game");
    game->AddComponent<Orrinth::Scripts::DontDestroy>();
    game->AddComponent<Orrinth::Scripts::Managers::GameManager>()->stateVariable =
        &assets.gameState;
    auto* level = game->AddComponent<Orrinth::Scripts::Managers::LevelManager>();
    level->levelIndex = &assets.Int("LevelIndex");
    level->isAnalyticsSDKActivated = assets.isAnalyticsSDKActivated;
    BuildAnalytics(game, AnalyticsContent::Load(assets.contentDir));
}

namespace {

template <class Screen>
Screen* AddScreen(Transform* root, const char* name, GameState state) {
    GameObject* go = NewObject(name, root);
    go->AddComponent<Canvas>();
    auto* screen = go->AddComponent<Screen>();
    screen->gameState = state;
    return screen;
}

// The currency manager works on the game's balances, the flight's amounts and the game state.
void HandAssetsTo(CurrencyManager& currency, GameAssets& a) {
    currency.remoteEarningsMultiplier = &a.RemoteFloat("remoteEarningsMultiplier");
    currency.remoteDiamondMultiplier = &a.RemoteFloat("remoteDiamondMultiplier");
    currency.totalCurrency = &a.Long("totalCurrency");
    currency.totalDiamond = &a.Long("totalDiamond");
    currency.currencyForLevel = &a.Long("currencyForLevel");
    currency.diamondForLevel = &a.Long("diamondForLevel");
    currency.bonusForLevel = &a.Long("bonusForLevel");
    currency.currentScore = &a.Int("currentScore");
    currency.incomeMultiplier = &a.Float("incomeMultiplier");
    currency.gameState = &a.gameState;
}

}  // namespace

void BuildLevelScene() {
    // The player levels' experience table is the economy file's.
    UserLevel::SetRequireExp(EconomyData::Shared().PlayerLevelExperience());
    GameObject* managers = NewObject("Managers");
    auto* locator = managers->AddComponent<InstanceManager::Managers>();
    auto* currency = managers->AddComponent<CurrencyManager>();
    HandAssetsTo(*currency, GameAssets::Instance());
    locator->wallet = currency;
    managers->AddComponent<AdsManager>();

    GameObject* camera = NewObject("Main Camera");
    camera->AddComponent<Camera>();
    camera->transform()->SetPosition(Vec3(0, 4, -12));
    NewObject("EventSystem")->AddComponent<EventSystem>();

    // The garage first (desk, input, cockpit), then the launch pad and the rocket.
    BuildGarage(*locator);
    BuildFlight(*locator);
    BuildPlanets(*locator);
    BuildFlightLook(*locator);

    GameObject* ui = NewObject("UI");
    GameObject* screens = NewObject("Screens", ui->transform());
    ui->AddComponent<Orrinth::Scripts::Managers::UIManager>()->uiRoot = screens->transform();
    AddScreen<Orrinth::Scripts::UIRoots::PregameUI>(screens->transform(), "Pregame",
                                                    GameState::Pregame);
    AddScreen<Orrinth::Scripts::UIRoots::IngameUI>(screens->transform(), "Ingame",
                                                   GameState::Ingame);
    AddScreen<Orrinth::Scripts::UIRoots::SuccessUI>(screens->transform(), "Success",
                                                    GameState::Success);
    AddScreen<Orrinth::Scripts::UIRoots::FailUI>(screens->transform(), "Fail", GameState::Fail);

    // The garage's cockpit panel and the flight gauges live on the in-game screen.
    Transform* ingame = screens->transform()->Find("Ingame");
    // The pointers to the target planet and the collectables sit under every panel.
    GameObject* indicators = NewObject("Indicators", ingame);
    indicators->AddComponent<Canvas>();
    indicators->AddComponent<CanvasGroup>();
    BuildIndicators(*locator, indicators->transform());
    BuildCollectables(*locator, indicators->transform(),
                      CollectableContent::Load(GameAssets::Instance().contentDir));
    BuildCockpit(*locator, ingame);
    BuildFlightOverlay(*locator, ingame, LoadedFlightData());
    BuildRocketShop(*locator, ingame);
    BuildAudio(*locator, ingame);
    BuildProgress(*locator, ingame);
    // The result screens' widgets, the popups and the tutorial's hand go on top.
    BuildScreens(*locator, screens->transform());
    BuildPlanetPopup(*locator, screens->transform());
    BuildUpgrades(*locator, ingame);
    BuildBlueprints(*locator, ui->transform(),
                    BlueprintContent::Load(GameAssets::Instance().contentDir));
    BuildTutorial(*locator, ui->transform(),
                  TutorialContent::Load(GameAssets::Instance().contentDir));
    BuildPopups(*locator, ui->transform());
    BuildAds(*locator, ui->transform());
    // The designers' placement of the widgets goes over the built layout.
    const auto& dir = GameAssets::Instance().contentDir;
    ApplyWidgetPlacement(Engine::Current(),
                         dir.empty() ? std::filesystem::path(ORBIT_CONTENT_DIR) : dir);
    // Every label keeps its text inside its box, in every language.
    for (engine::Text* label : Engine::Current().FindObjectsOfType<engine::Text>(true)) {
        auto* fit = label->gameObject()->AddComponent<ShrinkTextToFit>();
        fit->text = label;
        fit->baseFontSize = label->fontSize;
        fit->Fit();
    }
}
