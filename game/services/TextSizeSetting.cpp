/*
 * Applies a text size step to all labels through the shared engine::Text::sizeScale and marks the
 * chosen button. Awake restores the stored step without writing to the store; Choose applies a new
 * one and saves it at once.
 */
#include "game/services/TextSizeSetting.h"

#include <cmath>

#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "game/core/SaveManager.h"

using GameData::Scripts::Managers::SaveKey;
using GameData::Scripts::Managers::SaveManager;

int TextSizeSetting::Stored(int stepCount) {
    int index = 0;
    if (!SaveManager::TryGetInt(SaveKey(kSaveKey), index)) return 0;
    // With three steps, 0 to 2 are accepted and 3 reads as 0. With no steps the result is still 0,
    // so callers must check for an empty list before indexing.
    if (index < 0 || index >= stepCount) {
        engine::Log::Warn(engine::Format(
            "save: %s is %d, expected a step from 0 to %d; the text is shown at its first size "
            "until a size is chosen in the settings",
            kSaveKey, index, stepCount - 1));
        return 0;
    }
    return index;
}

void TextSizeSetting::Awake() {
    _current = Stored(static_cast<int>(steps.size()));
    const float scale = steps.empty() ? 1.f : steps[static_cast<size_t>(_current)].scale;
    // A zero, negative or non-finite factor would make text unusable, so it is replaced by 1.
    engine::Text::sizeScale = std::isfinite(scale) && scale > 0 ? scale : 1.f;
    Show();
}

void TextSizeSetting::Choose(int index) {
    if (index < 0 || index >= static_cast<int>(steps.size())) return;
    _current = index;
    const float scale = steps[static_cast<size_t>(index)].scale;
    engine::Text::sizeScale = std::isfinite(scale) && scale > 0 ? scale : 1.f;
    Show();
    SaveManager::SetInt(SaveKey(kSaveKey), index);
    SaveManager::Save();
}

void TextSizeSetting::Show() {
    // Loops over the pictures' own count and skips null entries, so a step may lack a picture or
    // label.
    for (size_t i = 0; i < stepImages.size(); ++i)
        if (stepImages[i])
            stepImages[i]->color = static_cast<int>(i) == _current ? chosenColor : otherColor;
    for (size_t i = 0; i < stepLabels.size(); ++i)
        if (stepLabels[i])
            stepLabels[i]->color =
                static_cast<int>(i) == _current ? chosenTextColor : otherTextColor;
}
