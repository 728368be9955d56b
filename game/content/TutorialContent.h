#pragma once
// Reads tutorial.json into plain values: the prompts of the steps, where the hand points for
// each control and desk slot, the prompt bubble and the blockers over the controls. Nothing here
// throws: a damaged value is logged and its built-in value used.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "game/garage/TutorialManager.h"

/// One blocker over controls the tutorial keeps closed (reference canvas units).
struct TutorialBlocker {
    engine::Vec2 position{0, 0};
    engine::Vec2 size{0, 0};
    engine::Color color{0, 0, 0, 0.45f};
};

/// What tutorial.json sets.
struct TutorialSettings {
    /// One prompt per tutorial step (indexed by the step).
    std::vector<TutorialManager::Prompt> prompts;
    /// The prompt bubble's fallback place, size and text size.
    engine::Vec2 promptPosition{0, -440};
    engine::Vec2 promptSize{520, 130};
    float promptFontSize = 66;
    /// The hand's size and where it points: each desk slot, then the controls.
    engine::Vec2 handSize{190, 190};
    std::vector<engine::Vec2> slotHandPosition;
    engine::Vec2 rocketBooster{0, 200};
    engine::Vec2 buyButton{0, -760};
    engine::Vec2 goButton{340, -760};
    engine::Vec2 upgradeButton{-420, 420};
    engine::Vec2 holdForSpeed{0, -150};
    engine::Vec2 swerve{0, -150};
    engine::Vec2 swerveArrowOffset{0, 140};
    engine::Vec2 income{0, 120};
    /// The blockers over the part buttons, the lift-off, the income upgrade and the popup's close.
    TutorialBlocker modulePrevent, liftOffPrevent, incomePrevent, closePrevent;
};

class TutorialContent {
public:
    TutorialContent() = delete;

    /// tutorial.json from `dir` (empty: the shipped folder), checked.
    static TutorialSettings Load(const std::filesystem::path& dir);
    /// The settings in `text`; `source` names it in log lines.
    static TutorialSettings Parse(const std::string& text, const std::string& source);
};
