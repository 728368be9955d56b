// The game installed into a prefix plays from there alone: its programs read the content, the
// font and the icon under <prefix>/share/orbit-garage, never the source or build tree (the test
// hides those with ORBIT_NO_BUILD_PATHS), and a program whose data is gone says where it looked.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/app/SimProcess.h"

namespace fs = std::filesystem;

namespace {

using ShellRun = SimOutcome;

// `command` run from `cwd` (stdout and stderr together); `hideBuild` hides the build-tree paths.
ShellRun Shell(const fs::path& cwd, const std::string& command, bool hideBuild = true) {
    return RunShell("cd '" + cwd.string() + "' && " + (hideBuild ? "ORBIT_NO_BUILD_PATHS=1 " : "") +
                    command);
}

// The value of the "name: value" line of a --print-paths listing.
std::string PathLine(const std::string& out, const std::string& name) {
    const std::string key = "\n" + name + ": ";
    const std::string text = "\n" + out;
    const auto at = text.find(key);
    if (at == std::string::npos) return {};
    const auto end = text.find('\n', at + key.size());
    return text.substr(at + key.size(), end - at - key.size());
}

bool Under(const std::string& path, const fs::path& dir) {
    return !path.empty() && path.rfind(dir.string() + "/", 0) == 0;
}

struct Install : ::testing::Test {
    fs::path root = fs::temp_directory_path() / ("orbit-install-test-" + std::to_string(getpid()));
    fs::path prefix = root / "prefix";
    fs::path away = root / "elsewhere";  // a working directory with no source tree in reach
    void SetUp() override {
        fs::remove_all(root);
        fs::create_directories(away);
    }
    void TearDown() override { fs::remove_all(root); }
};

}  // namespace

TEST_F(Install, InstalledGameReadsItsDataUnderThePrefixAndPlays) {
    const ShellRun install = Shell(away,
                                   std::string(ORBIT_CMAKE_COMMAND) + " --install '" +
                                       ORBIT_BUILD_DIR + "' --prefix '" + prefix.string() + "'",
                                   false);
    ASSERT_EQ(install.code, 0) << install.out;
    const fs::path share = prefix / "share" / "orbit-garage";
    for (const fs::path& file :
         {prefix / "bin" / "orbit-sim", share / "content" / "assets.json",
          share / "content" / "modules.json",
          prefix / "share" / "doc" / "orbit-garage" / "NOTICE.txt",
          prefix / "share" / "doc" / "orbit-garage" / "THIRD-PARTY-NOTICES.txt"})
        EXPECT_TRUE(fs::exists(file)) << file;

    const std::string sim = (prefix / "bin" / "orbit-sim").string();
    const ShellRun paths = Shell(away, sim + " --print-paths");
    EXPECT_EQ(paths.code, 0) << paths.out;
    EXPECT_EQ(PathLine(paths.out, "content"), (share / "content").string()) << paths.out;

    const ShellRun play = Shell(
        away, sim + " --frames 60 --ads-key demo --data-dir '" + (root / "save").string() + "'");
    EXPECT_EQ(play.code, 0) << play.out;
    EXPECT_EQ(play.out.find("[error]"), std::string::npos) << play.out;

    const ShellRun version = Shell(away, sim + " --version");
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out.rfind(std::string("orbit-sim ") + ORBIT_VERSION_TEXT, 0), 0u)
        << version.out;

    const fs::path game = prefix / "bin" / "orbit-garage";
    if (!fs::exists(fs::path(ORBIT_BUILD_DIR) / "orbit-garage")) GTEST_SKIP() << "no desktop build";
    ASSERT_TRUE(fs::exists(game));
    for (const fs::path& file :
         {share / "fonts" / "orbit-font.ttf", share / "orbit-garage.png",
          prefix / "share" / "applications" / "orbit-garage.desktop",
          prefix / "share" / "icons" / "hicolor" / "scalable" / "apps" / "orbit-garage.svg"})
        EXPECT_TRUE(fs::exists(file)) << file;
    const ShellRun gamePaths = Shell(away, game.string() + " --print-paths");
    EXPECT_EQ(gamePaths.code, 0) << gamePaths.out;
    for (const char* name : {"content", "font", "icon"})
        EXPECT_TRUE(Under(PathLine(gamePaths.out, name), share)) << name << "\n" << gamePaths.out;
    const ShellRun gameVersion = Shell(away, game.string() + " --version");
    EXPECT_EQ(gameVersion.code, 0);
    EXPECT_EQ(gameVersion.out.rfind(std::string("orbit-garage ") + ORBIT_VERSION_TEXT, 0), 0u)
        << gameVersion.out;
}

TEST_F(Install, ProgramWithoutItsDataNamesThePathsTriedAndPlaysTheBuiltInCopy) {
    // The program alone in a bin/ folder: no share/ beside it, the build tree hidden.
    const fs::path lonely = root / "lonely" / "bin" / "orbit-sim";
    fs::create_directories(lonely.parent_path());
    fs::copy_file(fs::path(ORBIT_BUILD_DIR) / "orbit-sim", lonely);
    const ShellRun play =
        Shell(away, lonely.string() + " --frames 10 --data-dir '" + (root / "save").string() + "'");
    EXPECT_EQ(play.code, 0) << play.out;
    EXPECT_NE(play.out.find("no content folder found (tried " +
                            (root / "lonely" / "share" / "orbit-garage" / "content").string()),
              std::string::npos)
        << play.out;
    // ShellRun from its build (build tree in reach), the same program reads the build tree's
    // content.
    const ShellRun build = Shell(away, lonely.string() + " --print-paths", false);
    EXPECT_EQ(build.code, 0);
    EXPECT_FALSE(Under(PathLine(build.out, "content"), root)) << build.out;
    EXPECT_TRUE(fs::exists(fs::path(PathLine(build.out, "content")) / "assets.json")) << build.out;
}
