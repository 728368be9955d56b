// The text size steps read from text.json: the shipped steps, and a step the setting could not
// use sends the whole list back to the shipped one with a reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/content/ContentFile.h"
#include "game/content/TextSizeSteps.h"

// Checks the text size steps from both sides: the shipped list must hold three steps that start at
// scale 1 and strictly grow, and a table of unusable texts must be refused with an error pointing
// at the faulty spot.
TEST(TextSizeSteps, ShippedStepsGrowFromTheBuiltSize) {
    const std::vector<TextSizeStep> steps = LoadTextSizeSteps({});
    // Stops here on a wrong count, because the lines below index up to steps[2].
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_FLOAT_EQ(steps[0].scale, 1.f);
    for (size_t i = 1; i < steps.size(); ++i) EXPECT_GT(steps[i].scale, steps[i - 1].scale);
    EXPECT_EQ(steps[0].name, "text_size.normal");
    EXPECT_EQ(steps[2].name, "text_size.larger");
}

TEST(TextSizeSteps, UnusableStepsAreRefusedWithTheirPlace) {
    struct Case {
        const char* text;
        const char* where;  // in the error
    };
    for (const Case& c : {
             Case{"[1, 2]", "\"sizes\""},
             Case{R"({"sizes": []})", "\"sizes\""},
             Case{R"({"sizes": [{"name": "大"}]})", "/sizes/0/scale"},
             Case{R"({"sizes": [{"name": "", "scale": 1}]})", "/sizes/0/name"},
             Case{R"({"sizes": [{"name": "大", "scale": 1}, {"name": "巨", "scale": 40}]})",
                  "/sizes/1/scale"},
             Case{R"({"sizes": [{"name": "小", "scale": 0.1}]})", "/sizes/0/scale"},
             Case{R"({"sizes": [{"name": "巨", "scale": 1e300}]})", "/sizes/0/scale"},
             Case{R"({"sizes": [{"name": "大", "scale": "1.2"}]})", "/sizes/0/scale"},
         }) {
        // New outputs for every text, so an error left by an earlier case cannot satisfy the
        // search below.
        std::vector<TextSizeStep> steps;
        std::string error;
        EXPECT_FALSE(ParseTextSizeSteps(c.text, steps, error)) << c.text;
        EXPECT_NE(error.find(c.where), std::string::npos) << c.text << " -> " << error;
    }
    // The built-in text.json goes through the same parser, so shipped steps that break its rules
    // fail here.
    std::vector<TextSizeStep> steps;
    std::string error;
    EXPECT_TRUE(ParseTextSizeSteps(ContentFile::BuiltIn("text.json"), steps, error)) << error;
}
