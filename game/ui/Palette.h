#pragma once
// The colours the screens share, named by what they mark, and the label styles that go with
// them. Every button colour is dark enough for white text at 4.5:1 (the contrast check in
// tests/content/LayoutTest.cpp measures each label on the real screens); light cards carry
// ink, dark panels white, gold and soft text. Labels that stand on the 3D scene or on a
// picture wear the outline, since nothing fixed lies under them.
#include "engine/Math.h"
#include "engine/Text.h"

namespace ui {

struct Palette {
    // Buttons.
    static constexpr engine::Color kGreen{0.1f, 0.52f, 0.22f, 1};    // buy, claim, retry
    static constexpr engine::Color kBlue{0.2f, 0.42f, 0.9f, 1};      // free with a video, owned
    static constexpr engine::Color kOrange{0.78f, 0.29f, 0.04f, 1};  // launch, video badge
    static constexpr engine::Color kRed{0.85f, 0.15f, 0.15f, 1};     // close, alerts
    static constexpr engine::Color kPurple{0.45f, 0.22f, 0.84f, 1};  // upgrades
    static constexpr engine::Color kTeal{0.06f, 0.47f, 0.64f, 1};    // the rocket shop
    static constexpr engine::Color kGrey{0.42f, 0.45f, 0.52f, 1};    // no thanks, maxed out

    // Text.
    static constexpr engine::Color kWhite{1, 1, 1, 1};
    static constexpr engine::Color kInk{0.1f, 0.13f, 0.28f, 1};   // on light cards
    static constexpr engine::Color kGold{1, 0.86f, 0.3f, 1};      // money and titles on dark
    static constexpr engine::Color kGoldInk{0.62f, 0.38f, 0, 1};  // money on light cards
    static constexpr engine::Color kSoft{0.75f, 0.8f, 0.92f, 1};  // second lines on dark

    // Surfaces.
    static constexpr engine::Color kCard{0.95f, 0.96f, 1, 1};          // light popups
    static constexpr engine::Color kCardRow{0.82f, 0.87f, 0.98f, 1};   // rows on them
    static constexpr engine::Color kPanel{0.1f, 0.13f, 0.24f, 0.96f};  // dark popups
    static constexpr engine::Color kPanelRow{0.17f, 0.21f, 0.36f, 1};  // rows on them
    static constexpr engine::Color kHud{0.08f, 0.1f, 0.18f, 0.78f};    // balances over the scene

    // Label styles (Text::effects).
    /// A label on the 3D scene or a picture: a dark outline and a soft shadow.
    static inline const engine::TextEffects kOnScene{
        {0.03f, 0.05f, 0.12f, 1}, 0.1f, {0, 0, 0, 0.45f}, {0.03f, -0.07f}, 0.08f};
    /// A label on a button: a soft shadow under it.
    static inline const engine::TextEffects kOnButton{
        {0, 0, 0, 0}, 0.08f, {0, 0, 0, 0.3f}, {0, -0.06f}, 0.06f};
};

}  // namespace ui
