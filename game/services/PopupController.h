#pragma once
// Opens and closes a popup panel with a scale animation; its canvas is on only while the popup
// is open. Closing the settings popup is announced so that the settings get stored.
#include <cstdint>

#include "engine/Component.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

enum class PopupType : int32_t { Settings = 0, Ordinary = 1 };

class PopupController : public engine::Component {
public:
    /// Seconds of the opening and closing animations.
    static constexpr float kScaleSeconds = 0.4f;

    PopupType type = PopupType::Ordinary;
    engine::Canvas* enclosingCanvas = nullptr;
    engine::RectTransform* _rectTransform = nullptr;

    /// Shows the canvas and grows the panel to full size; plays the opening cue when `isSound`.
    void OpenPopup(bool isSound);
    /// Shrinks the panel away, then hides the canvas (and announces a closed settings popup).
    void ClosePopup(bool isSound);

    void Start() override;
    void OnDestroy() override;

private:
    void FetchRect();
};
