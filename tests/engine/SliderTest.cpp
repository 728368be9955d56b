// Sliders keep their value inside the range and tell listeners only about real changes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Engine.h"
#include "engine/RectTransform.h"
#include "engine/Slider.h"

using namespace engine;

TEST(Slider, ValueIsClampedRoundedAndNotifiedOnChange) {
    Engine engine;
    // Each row gives a range, rounding mode, value to set, and the expected value and fraction.
    // 12.2 rounds to 12, then clamps to 10; the empty range 5..5 reports fraction 0 instead of
    // dividing by zero; NaN falls to the minimum.
    struct Case {
        float min, max;
        bool whole;
        float set, want, normalized;
    } cases[] = {
        {0, 1, false, 0.25f, 0.25f, 0.25f},
        {0, 1, false, 1.5f, 1, 1},
        {0, 1, false, -3, 0, 0},
        {10, 20, false, 15, 15, 0.5f},
        {0, 10, true, 3.6f, 4, 0.4f},
        {0, 10, true, 12.2f, 10, 1},
        {5, 5, false, 9, 5, 0},
        {0, 1, false, NAN, 0, 0},
    };
    for (const Case& c : cases) {
        auto* s = NewObject("S")->AddComponent<Slider>();
        s->SetMinValue(c.min);
        s->SetMaxValue(c.max);
        s->SetWholeNumbers(c.whole);
        int calls = 0;
        s->onValueChanged.AddListener([&calls](float) { ++calls; });
        // Read after the range is set, since range changes can move the value too. If it already
        // equals the wanted result, no call is expected.
        float before = s->value();
        s->SetValue(c.set);
        EXPECT_FLOAT_EQ(s->value(), c.want) << c.min << ".." << c.max << " set " << c.set;
        EXPECT_FLOAT_EQ(s->normalizedValue(), c.normalized) << c.set;
        EXPECT_EQ(calls, c.want != before ? 1 : 0) << c.set;
        s->SetValue(c.set);
        EXPECT_EQ(calls, c.want != before ? 1 : 0) << "setting the same value again is silent";
    }
}

TEST(Slider, FillCoversTheFilledPartAndFollowsARangeChange) {
    Engine engine;
    auto* go = NewObject("Xp");
    go->AddComponent<RectTransform>();
    auto* fill = NewObject("Fill", go->transform())->AddComponent<RectTransform>();
    auto* s = go->AddComponent<Slider>();
    s->fillRect = fill;
    s->SetValue(0.3f);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.3f);
    EXPECT_FLOAT_EQ(fill->anchorMin().x, 0.f);
    s->SetMaxValue(0.2f);
    EXPECT_FLOAT_EQ(s->value(), 0.2f) << "a lower maximum pulls the value down";
    // The fill is the value's share of the new range: 0.2 / 0.2 = 1.
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 1.f);
    int calls = 0;
    s->onValueChanged.AddListener([&calls](float) { ++calls; });
    s->SetValueWithoutNotify(0.1f);
    EXPECT_EQ(calls, 0);
    // Silent setting skips the listeners but still moves the fill, to 0.1 / 0.2 = 0.5.
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.5f);
}
