// The palette's pairs the screens are built from: each text colour on each surface or button it
// is used on reaches 4.5:1, so a new screen built from the palette reads without checking.
#include <gtest/gtest.h>

#include "game/ui/Contrast.h"
#include "game/ui/Palette.h"

using ui::Palette;

TEST(Palette, EveryTextColourReadsOnTheSurfacesItIsUsedOn) {
    struct Pair {
        const char* name;
        engine::Color text, under;
    };
    // A dark popup's panel lets a little of the scene through: over white at worst.
    const engine::Color light = engine::Color::White();
    const Pair pairs[] = {
        {"white on green", Palette::kWhite, Palette::kGreen},
        {"white on blue", Palette::kWhite, Palette::kBlue},
        {"white on orange", Palette::kWhite, Palette::kOrange},
        {"white on red", Palette::kWhite, Palette::kRed},
        {"white on purple", Palette::kWhite, Palette::kPurple},
        {"white on teal", Palette::kWhite, Palette::kTeal},
        {"white on grey", Palette::kWhite, Palette::kGrey},
        {"ink on card", Palette::kInk, Palette::kCard},
        {"ink on card row", Palette::kInk, Palette::kCardRow},
        {"purple on card row", Palette::kPurple, Palette::kCardRow},
        {"gold ink on card", Palette::kGoldInk, Palette::kCard},
        {"white on panel", Palette::kWhite, ui::Over(Palette::kPanel, light)},
        {"gold on panel", Palette::kGold, ui::Over(Palette::kPanel, light)},
        {"soft on panel", Palette::kSoft, ui::Over(Palette::kPanel, light)},
        {"gold on panel row", Palette::kGold, Palette::kPanelRow},
        {"soft on panel row", Palette::kSoft, Palette::kPanelRow},
        {"white on the outline", Palette::kWhite, Palette::kOnScene.outlineColor},
        {"gold on the outline", Palette::kGold, Palette::kOnScene.outlineColor},
    };
    for (const Pair& p : pairs)
        EXPECT_GE(ui::ContrastRatio(p.text, p.under), ui::kBodyContrast) << p.name;
}
