// Where the game keeps its files, from the environment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/DataDir.h"

namespace platform {
namespace {

// Checks how DefaultDataDir() picks a path from two environment variables, with a guard that
// restores them afterwards. The table loop sets or unsets both through their guards, then compares
// the result. A guard reads the old value when constructed, so it has to exist before the first
// Set.
class EnvGuard {
public:
    explicit EnvGuard(const char* name) : _name(name) {
        if (const char* v = std::getenv(name)) _old = v;
    }
    ~EnvGuard() {
        if (_old)
            setenv(_name, _old->c_str(), 1);
        else
            unsetenv(_name);
    }
    void Set(const char* value) {
        if (value)
            setenv(_name, value, 1);
        else
            unsetenv(_name);
    }

private:
    const char* _name;
    // Empty means the variable was unset, which differs from set to ""; the destructor then unsets
    // it instead of writing a value back.
    std::optional<std::string> _old;
};

TEST(DataDir, FollowsXdgThenHomeThenWorkingDir) {
    EnvGuard xdg("XDG_DATA_HOME"), home("HOME");
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    for (const Case& c : {Case{"/x/data", "/home/p", "/x/data/orbit-garage"},
                          Case{"", "/home/p", "/home/p/.local/share/orbit-garage"},
                          Case{nullptr, "/home/p", "/home/p/.local/share/orbit-garage"},
                          Case{nullptr, nullptr, "./orbit-garage-data"}}) {
        xdg.Set(c.xdg);
        home.Set(c.home);
        EXPECT_EQ(DefaultDataDir(), std::filesystem::path(c.expected))
            << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
}

}  // namespace
}  // namespace platform
