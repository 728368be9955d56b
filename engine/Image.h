#pragma once
// A picture on a canvas: a sprite (by id; the renderer makes the icons), a colour and an
// optional fill that reveals a fraction of it (gauges, progress bars, cooldown rings).
#include <string>

#include "engine/Graphic.h"

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    /// Sprite id; empty draws a plain coloured rectangle.
    std::string sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 bottom, 1 top.
    /// Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    /// Keeps the sprite's aspect ratio inside the rectangle.
    bool preserveAspect = false;

    /// Fraction shown, 0..1 (drawn only for Filled images).
    float fillAmount() const { return _fillAmount; }
    /// Sets the fraction; clamped to 0..1, a non-number becomes 0 with a log line.
    void SetFillAmount(float v);

private:
    float _fillAmount = 1;
};

}  // namespace engine
