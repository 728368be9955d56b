#pragma once
// Reserves an empty strip on screen for the banner advertisement. Its object survives scene
// loads; the strip's canvas is on only when the remote switch asks for it.
#include "engine/Component.h"
#include "game/core/RemoteVariable.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

class BannerCanvas : public engine::Component {
public:
    /// The empty strip.
    engine::RectTransform* whiteArea = nullptr;
    RemoteBoolSO* remoteBannerWhitezone = nullptr;
    engine::Canvas* canvas = nullptr;
    /// The screen's density (dots per inch) and the bottom of its safe area in pixels; the
    /// runtime reports neither, so the reference density and no inset stand in.
    float screenDpi = 160;
    float safeAreaY = 0;

    /// Survives scene loads; turns the canvas on when the white zone is asked for and this is
    /// the only banner strip.
    void Awake() override;
    /// Sizes the strip: its width stays, its height fits a banner on this screen.
    void Start() override;
};
