// The text size setting on the real level scene: a tap on a step in the settings popup sizes
// every label at once, the choice is saved and comes back after a restart, and a stored step
// the game does not have shows the first size without losing what was stored.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "game/content/TextSizeSteps.h"
#include "game/services/TextSizeSetting.h"
#include "platform/SqlitePrefsStore.h"
#include "tests/support/GameRun.h"

namespace {

const std::string kSettings = "UI/Screens/Ingame/Settings/";
const std::string kRow = kSettings + "Popup/Panel/TextSize/";

struct TextSize : SavedGame {
    void TearDown() override {
        SavedGame::TearDown();
        engine::Text::sizeScale = 1;
    }
    TextSizeSetting* Setting() const {
        engine::GameObject* go = eng->Find(kRow.substr(0, kRow.size() - 1));
        return go ? go->GetComponent<TextSizeSetting>() : nullptr;
    }
    std::string Caption(int step) const {
        engine::GameObject* go = eng->Find(kRow + "Step" + std::to_string(step) + "/Caption");
        return go ? go->GetComponent<engine::Text>()->text : "<none>";
    }
};

TEST_F(TextSize, ChosenStepSizesEveryLabelAtOnceAndComesBackAfterARestart) {
    Boot();
    ASSERT_NE(Setting(), nullptr);
    const std::vector<TextSizeStep> steps = LoadTextSizeSteps({});
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(Caption(0), "标准");
    EXPECT_EQ(Caption(1), "大");
    EXPECT_EQ(Caption(2), "特大");
    EXPECT_FLOAT_EQ(engine::Text::sizeScale, 1.f);

    Tap(kSettings + "OpenButton");
    Step(30);
    Tap(kRow + "Step2");
    EXPECT_FLOAT_EQ(engine::Text::sizeScale, steps[2].scale) << "before the popup closes";
    EXPECT_EQ(Setting()->current(), 2);
    EXPECT_EQ(eng->Find(kRow + "Step2")->GetComponent<engine::Image>()->color,
              Setting()->chosenColor);
    EXPECT_EQ(eng->Find(kRow + "Step0")->GetComponent<engine::Image>()->color,
              Setting()->otherColor);

    // Killed right after the tap: the choice is already on disk.
    app.reset();
    {
        auto store = platform::SqlitePrefsStore::Open(dir);
        EXPECT_EQ(store->GetInt("TextSize", -1), 2);
    }
    engine::Text::sizeScale = 1;
    Boot();
    EXPECT_FLOAT_EQ(engine::Text::sizeScale, steps[2].scale);
    EXPECT_EQ(Setting()->current(), 2);

    Tap(kSettings + "OpenButton");
    Step(30);
    Tap(kRow + "Step0");
    EXPECT_FLOAT_EQ(engine::Text::sizeScale, 1.f);
}

TEST_F(TextSize, AStoredStepTheGameLacksShowsTheFirstSizeAndStaysStored) {
    for (const char* stored : {"int:7", "int:-1"}) {
        std::filesystem::remove_all(dir);
        engine::Text::sizeScale = 1.5f;
        Boot({{"TextSize", stored}});
        EXPECT_FLOAT_EQ(engine::Text::sizeScale, 1.f) << stored;
        EXPECT_EQ(Setting()->current(), 0) << stored;
        app.reset();
        auto store = platform::SqlitePrefsStore::Open(dir);
        EXPECT_EQ("int:" + std::to_string(store->GetInt("TextSize", 99)), stored);
    }
}

}  // namespace
