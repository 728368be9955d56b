#pragma once
// The text size setting of the settings popup: a row of steps (as built, large, larger), one
// button each. The chosen step applies to every label at once (engine::Text::sizeScale) and is
// kept in the save store under "TextSize" as the step's index; a stored index the steps do not
// have reads as the first step (logged) and stays as stored until the player chooses.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

/// One step of the setting: its name on the button and the factor on every label's sizes.
struct TextSizeStep {
    std::string name;
    float scale = 1;
};

class TextSizeSetting : public engine::Component {
public:
    static constexpr const char* kSaveKey = "TextSize";

    std::vector<TextSizeStep> steps;
    /// Each step's button picture and label (same order as `steps`), coloured to show the
    /// chosen one.
    std::vector<engine::Image*> stepImages;
    std::vector<engine::Text*> stepLabels;
    engine::Color chosenColor = engine::Color::White(), otherColor = engine::Color::White();
    engine::Color chosenTextColor = engine::Color::White(), otherTextColor = engine::Color::White();

    /// Applies the stored step before the first frame is drawn.
    void Awake() override;
    /// The player chose step `index`: every label takes its size now and the choice is saved.
    /// An index out of range is ignored.
    void Choose(int index);
    /// The step in use.
    int current() const { return _current; }
    /// The stored step for `stepCount` steps (0 when none is stored or it is out of range).
    static int Stored(int stepCount);

private:
    void Show();
    int _current = 0;
};
