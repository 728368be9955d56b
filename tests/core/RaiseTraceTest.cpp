// The event trace (the runner's --trace-events): each raise's arguments as one line of text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/EventManager.h"
#include "game/core/RaiseTrace.h"

using Orrinth::Core::GameAction;

namespace {

// Records raises as name|arguments lines through an observer that is not tied to one event; a
// Traced installs it when built and takes it down when destroyed, so raises outside its lifetime
// leave no line here.
struct Traced {
    std::vector<std::string> lines;
    Traced() {
        Orrinth::Core::SetRaiseObserver([this](std::string_view name, const std::string& args) {
            lines.push_back(std::string(name) + "|" + args);
        });
    }
    // The observer captured this, so leaving it installed would let a later raise write into a
    // destroyed object.
    ~Traced() { Orrinth::Core::SetRaiseObserver({}); }
};

}  // namespace

TEST(RaiseTrace, ArgumentsReadAsTheyWerePrinted) {
    Traced t;
    GameAction<float> f("F");
    GameAction<int64_t, engine::Vec3, bool> big("Big");
    GameAction<std::string, engine::Vec2, float> msg("Msg");
    GameAction<Orrinth::Scripts::Managers::GameState, int> state("State");
    GameAction<> none("None");
    // Floats to six significant digits, the way a stream prints them by default.
    struct Case {
        float value;
        const char* text;
    } floats[] = {
        {0.1f, "0.1"},    {-0.0f, "-0"},        {1.f / 3, "0.333333"}, {123456789.f, "1.23457e+08"},
        {1e-7f, "1e-07"}, {100000.f, "100000"}, {1e6f, "1e+06"},       {-2.5f, "-2.5"}};
    // Six digits turn 123456789 into 1.23457e+08, and the exponent form starts where six digits no
    // longer reach: 100000 stays plain, 1e6 does not.
    for (const Case& c : floats) f.Raise(c.value);
    big.Raise(-9000000000LL, engine::Vec3(1, -2.5f, 0), false);
    // Strings are quoted, vectors bracketed without spaces, and arguments parted by one space, so
    // the space inside hi there cannot be taken for a separator.
    msg.Raise("hi there", engine::Vec2(0.5f, 10), 3);
    state.Raise(Orrinth::Scripts::Managers::GameState::Success, -7);
    none.Raise();
    std::vector<std::string> expected;
    for (const Case& c : floats) expected.push_back(std::string("F|") + c.text);
    expected.insert(expected.end(), {"Big|-9000000000 (1,-2.5,0) false",
                                     "Msg|\"hi there\" (0.5,10) 3", "State|Success -7", "None|"});
    EXPECT_EQ(t.lines, expected);
}
