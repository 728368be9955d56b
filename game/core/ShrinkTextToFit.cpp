/*
 * Refits a label after each frame's updates, skipping the work while its text and box size match
 * the last fit.
 */
#include "game/core/ShrinkTextToFit.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "game/core/TextFit.h"

void ShrinkTextToFit::LateUpdate() {
    Fit();
}

void ShrinkTextToFit::Fit() {
    if (!text) return;
    auto* rt = gameObject()->uiParts().rect;
    if (!rt) return;
    const engine::Rect box = rt->rect();
    const engine::Vec2 size(box.width, box.height);
    if (size.x == _fittedSize.x && size.y == _fittedSize.y && text->text == _fitted) return;
    _fitted = text->text;
    _fittedSize = size;
    // Taken before any shrinking; each fit starts from it, so shorter text can grow back.
    if (!(baseFontSize > 0)) baseFontSize = text->fontSize;
    if (text->text.find("<size") != std::string::npos) {
        // An earlier untagged text may have left a reduced size.
        text->fontSize = baseFontSize;
        return;
    }
    text->fontSize = FitFontSize(text->PlainText(), baseFontSize, size.x, size.y);
}
