#pragma once
// Keeps a label's text inside its rectangle: whenever the text or the rectangle changes, the
// font size steps down from the label's own size until the wrapped text fits (to 60% at the
// least). Labels that size their runs with <size> tags keep their size.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Text;
}

class ShrinkTextToFit : public engine::Component {
public:
    engine::Text* text = nullptr;
    /// The size the label is built with, the largest it shows.
    float baseFontSize = 0;

    /// Fits the text now (also called after every frame's updates).
    void Fit();

    void LateUpdate() override;

private:
    std::string _fitted;
    engine::Vec2 _fittedSize{-1, -1};
};
