/*
 * Keeps the banner strip's object across scenes and fits the strip's height to the screen.
 */
#include "game/services/BannerCanvas.h"

#include <cmath>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/RectTransform.h"

void BannerCanvas::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    const bool only = engine::Engine::Current().FindObjectsOfType<BannerCanvas>(true).size() == 1;
    if (remoteBannerWhitezone && remoteBannerWhitezone->value() && only && canvas)
        canvas->SetEnabled(true);
}

void BannerCanvas::Start() {
    if (!whiteArea) return;
    // The height scales with density: 160 gives 54, 320 gives 108, each plus safeAreaY, rounded to
    // a whole number.
    const float height = std::round(screenDpi / 160.f * 54.f + safeAreaY);
    whiteArea->SetSizeDelta(engine::Vec2(whiteArea->sizeDelta().x, height));
}
