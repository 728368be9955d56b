// Every bad command line of the headless runner and the desktop game is refused with exit code
// 2 and a message naming the option, before anything is written; dumps of a damaged save print.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "tests/app/SimProcess.h"
#include "tests/support/TestDir.h"

namespace fs = std::filesystem;

namespace {

// Runs the real programs through a shell with one bad command line after another and checks how
// they end. The tables pair the arguments with a text the output must contain; Refuses walks a
// table, appends a data folder that must stay absent, and expects exit code 2. The last test goes
// the other way: a preference holding broken UTF-8 is accepted and must come out readable in both
// the dump and the journal.
struct BadOption {
    std::string args, mention;
};

// Bad values shared by both programs, then each program's own.
const BadOption kShared[] = {
    {"--frames 2.5", "--frames"},
    {"--frames 1e3", "--frames"},
    {"--frames -1", "--frames"},
    {"--frames ''", "--frames"},
    {"--frames 0x10", "--frames"},
    {"--frames 99999999999999999999", "--frames"},
    {"--seed 1e3", "--seed"},
    {"--seed -3", "--seed"},
    {"--seed abc", "--seed"},
    {"--seconds nan", "--seconds"},
    {"--seconds inf", "--seconds"},
    {"--seconds -1", "--seconds"},
    {"--seconds 1e300", "--seconds"},
    {"--data-dir ''", "--data-dir"},
    {"--remote-config ''", "--remote-config"},
    {"--script ''", "--script"},
    {"--pref x", "--pref"},
    {"--pref =int:1", "--pref"},
    {"--pref a=int:1.5", "--pref"},
    {"--pref a=float:x", "--pref"},
    {"--pref a=bool:1", "--pref"},
    {"--pref a=int:99999999999", "--pref"},
    {"--ads-fill 2", "ads"},
    {"--ads-auto maybe", "ads"},
    {"--frobnicate", "--frobnicate"},
    {"--frames", "--frames"},
    {"-x", "-x"},
};
// Two rows are about options that clash: --autoplay with --script, and 1e7 seconds at a step of
// 0.0001, which would be 1e11 frames.
const BadOption kSim[] = {
    {"--dt 0", "--dt"},
    {"--dt 5", "--dt"},
    {"--dt x", "--dt"},
    {"--flights 0", "--flights"},
    {"--flights 2.5", "--flights"},
    {"--balance 0", "--balance"},
    {"--balance 1.5", "--balance"},
    {"--content ''", "--content"},
    {"--content /no/such/dir", "--content"},
    {"--save-journal ''", "--save-journal"},
    {"--report ''", "--report"},
    {"--report r", "--report"},
    {"--autoplay --script s.txt", "--autoplay"},
    {"--seconds 1e7 --dt 0.0001", "--seconds"},
};
const BadOption kDesktop[] = {
    {"--size 10x10", "--size"},
    {"--size wide", "--size"},
    {"--size 100x", "--size"},
    {"--screenshot ''", "--screenshot"},
};

struct Options : ::testing::Test {
    // One folder per case: the cases run side by side under ctest -j.
    const TestDir dir;
    // Runs `binary` with each case and checks the refusal; returns how many cases were tried.
    int Refuses(const std::string& binary, const BadOption* begin, const BadOption* end) {
        int n = 0;
        for (const BadOption* c = begin; c != end; ++c, ++n) {
            // The args reach the shell unescaped, so '' in a table becomes an empty argument. The
            // good --data-dir comes last: the row with an empty --data-dir must be refused for its
            // first value, and the bare --frames row has --data-dir as its next word.
            const std::string cmd =
                binary + " " + c->args + " --data-dir " + (dir / "never").string() + " 2>&1";
            SimOutcome r;
            FILE* p = popen(cmd.c_str(), "r");
            char buf[4096];
            size_t got;
            while ((got = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, got);
            const int status = pclose(p);
            // Without a normal exit there is no status to read, and -1 cannot pass for the
            // expected 2.
            r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            EXPECT_EQ(r.code, 2) << cmd << "\n" << r.out;
            EXPECT_NE(r.out.find(c->mention), std::string::npos) << cmd << "\n" << r.out;
            // One folder name serves the whole table, so a folder made by an early case fails the
            // later ones too.
            EXPECT_FALSE(fs::exists(dir / "never")) << cmd;
        }
        return n;
    }
};

}  // namespace

TEST_F(Options, RunnerRefusesEveryBadOptionWithExitTwo) {
    int n = Refuses(ORBIT_SIM_BINARY, std::begin(kShared), std::end(kShared));
    n += Refuses(ORBIT_SIM_BINARY, std::begin(kSim), std::end(kSim));
    std::cout << "hostile options (orbit-sim): " << n << " cases\n";
}

TEST_F(Options, DesktopGameRefusesEveryBadOptionWithExitTwo) {
    // The desktop game is looked for beside the runner; without it the test is skipped, not
    // failed.
    const std::string game = fs::path(ORBIT_SIM_BINARY).parent_path() / "orbit-garage";
    if (!fs::exists(game)) GTEST_SKIP() << "no desktop build";
    int n = Refuses(game, std::begin(kShared), std::end(kShared));
    n += Refuses(game, std::begin(kDesktop), std::end(kDesktop));
    std::cout << "hostile options (orbit-garage): " << n << " cases\n";
}

TEST_F(Options, DumpsOfASaveWithInvalidUtf8Print) {
    const std::string data = (dir / "data").string();
    // The shell's printf makes the raw bytes: 0xFF and 0xFE in the key, and in the value 0xC3
    // followed by '(', a two-byte sequence cut short.
    auto r =
        Sim("--frames 2 --pref \"$(printf 'bad\\377\\376key=string:\\303\\050')\" --dump-prefs "
            "--save-journal " +
            (dir / "journal").string() + " --data-dir " + data);
    EXPECT_EQ(r.code, 0) << r.out;
    // The two bad key bytes print as one U+FFFD each, the bytes EF BF BD.
    EXPECT_NE(r.out.find("\"bad\xef\xbf\xbd\xef\xbf\xbdkey\""), std::string::npos) << r.out;
    std::ifstream in(dir / "journal");
    std::string journal((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(journal.find("bad\xef\xbf\xbd"), std::string::npos) << journal;
}
