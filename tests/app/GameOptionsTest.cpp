// The option set both programs share: every shared option takes its good values (typed, in
// plain decimal) and refuses its bad ones with exit code 2 and a message naming the option.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner/GameOptions.h"
#include "platform/AdMediation.h"
#include "tests/app/SimProcess.h"
#include "tests/support/TestDir.h"

namespace fs = std::filesystem;

namespace {

// What one parse left behind. code is -1 when the program should carry on, 0 when --help or
// --version has answered, and 2 when an argument was refused; the tests below rely on these three
// values.
struct Parsed {
    int code = -1;
    std::string out, err;
    // 600 is the frame count used when no --frames is given; the "defaults" case reads it back.
    GameOptions options{600};
};

// Parses `args` with the shared options alone, the way each program starts its own parser.
Parsed Parse(const std::vector<std::string>& args) {
    // AdMediation is one instance for the whole process, so it is reset before and after each
    // parse. Otherwise ad settings from one case could still be there in the next case or another
    // test.
    platform::AdMediation::Instance().Reset();
    Parsed p;
    CLI::App cli("test", "orbit-test");
    p.options.AddTo(cli, "orbit-test 1");
    // The first word stands in for the program name, as in main's argv, so the case's own
    // arguments start at index 1.
    std::vector<std::string> words = {"orbit-test"};
    words.insert(words.end(), args.begin(), args.end());
    // These pointers lead into the strings held by words, so words must not change once this is
    // filled. No null pointer closes the array; the count passed to Parse bounds it.
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    std::ostringstream out, err;
    p.code = GameOptions::Parse(cli, static_cast<int>(argv.size()), argv.data(), out, err);
    p.out = out.str(), p.err = err.str();
    platform::AdMediation::Instance().Reset();
    return p;
}

}  // namespace

TEST(GameOptions, TakesGoodValuesOfEverySharedOption) {
    // The failure output shows `what`, because the arguments themselves are not printed.
    struct Case {
        std::vector<std::string> args;
        std::function<bool(const GameOptions&)> holds;
        const char* what;
    } cases[] = {
        {{},
         [](auto& o) {
             // A negative seconds means the option was absent. It cannot come from the command
             // line, since the refusal table below has "-0.5" rejected.
             return o.frames == 600 && o.seconds < 0 && o.app.seed == 1 && !o.dataDirGiven;
         },
         "defaults"},
        {{"--frames", "0"}, [](auto& o) { return o.frames == 0; }, "no frames"},
        {{"--frames", "010"}, [](auto& o) { return o.frames == 10; }, "leading zero is decimal"},
        {{"--frames", "+7"}, [](auto& o) { return o.frames == 7; }, "plus sign"},
        {{"--frames=1000000000"},
         [](auto& o) { return o.frames == GameOptions::kMaxFrames; },
         "largest, with ="},
        {{"--frames", "3", "--frames", "4"},
         [](auto& o) { return o.frames == 4; },
         "last one wins"},
        {{"--seed", "9223372036854775807"},
         [](auto& o) { return o.app.seed == 9223372036854775807ULL; },
         "largest seed"},
        {{"--seconds", "2.5"}, [](auto& o) { return o.seconds == 2.5; }, "real seconds"},
        {{"--seconds", "1e3"}, [](auto& o) { return o.seconds == 1000; }, "seconds with exponent"},
        {{"--data-dir", "d"},
         [](auto& o) { return o.app.dataDir == "d" && o.dataDirGiven; },
         "data dir"},
        {{"--remote-config", "r.json"},
         [](auto& o) { return o.app.remoteConfig == "r.json"; },
         "remote config"},
        {{"--script", "s.txt"}, [](auto& o) { return o.script == "s.txt"; }, "script"},
        {{"--pref", "a=int:1", "--pref", "b=string:x y", "--pref", "c=float:1.5"},
         [](auto& o) {
             // The size check comes first so the indexing after it stays in range. Each pref
             // splits at its first '=' and the type stays with the value: "a=int:1" gives "a" and
             // "int:1", and in the next case "a=string:k=v" gives "string:k=v".
             return o.app.prefs.size() == 3 &&
                    o.app.prefs[0] == std::pair<std::string, std::string>{"a", "int:1"} &&
                    o.app.prefs[1].second == "string:x y" && o.app.prefs[2].first == "c";
         },
         "prefs in order"},
        {{"--pref", "a=string:k=v"},
         [](auto& o) { return o.app.prefs.at(0).second == "string:k=v"; },
         "= in a value"},
        {{"--ads-fill", "0.5", "--ads-auto", "finish"},
         [](auto& o) { return o.adsGiven && o.adsOptions.size() == 2; },
         "ads options kept for replay"},
        {{"--print-paths"}, [](auto& o) { return o.printPaths; }, "print paths"},
    };
    for (const Case& c : cases) {
        const Parsed p = Parse(c.args);
        // EXPECT rather than ASSERT, so one bad case does not hide the results of the rest.
        EXPECT_EQ(p.code, -1) << c.what << "\n" << p.err;
        EXPECT_TRUE(c.holds(p.options)) << c.what;
    }
}

TEST(GameOptions, RefusesBadValuesNamingTheOption) {
    // `mention` is matched as a substring of the error text: some cases pin the wording, the
    // others just the option's name. The bounds meet the table above: 1000000000 frames pass there
    // and 1000000001 fail here. A --pref takes one value, so a second pair after it is a stray
    // argument.
    struct Case {
        std::vector<std::string> args;
        const char* mention;
    } cases[] = {
        {{"--frames", "2.5"}, "--frames: '2.5' is not a whole number"},
        {{"--frames", "1e3"}, "--frames"},
        {{"--frames", "0x10"}, "--frames"},
        {{"--frames", "-1"}, "--frames: '-1' is out of range"},
        {{"--frames", "1000000001"}, "--frames"},
        {{"--frames", ""}, "--frames"},
        {{"--frames"}, "--frames"},
        {{"--seed", "-3"}, "--seed"},
        {{"--seed", "99999999999999999999"}, "--seed"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--seconds", "-0.5"}, "--seconds"},
        {{"--seconds", "1e8"}, "--seconds"},
        {{"--seconds", "2s"}, "--seconds"},
        {{"--data-dir", ""}, "--data-dir: needs a path"},
        {{"--remote-config", ""}, "--remote-config"},
        {{"--script", ""}, "--script"},
        {{"--pref", "x"}, "--pref: needs KEY=int:V"},
        {{"--pref", "=int:1"}, "--pref"},
        {{"--pref", "a=int:1.5"}, "--pref"},
        {{"--pref", "a=bool:1"}, "--pref"},
        {{"--pref", "a=int:1", "b=int:2"}, "unexpected argument 'b=int:2'"},
        {{"--ads-fill", "2"}, "--ads-fill"},
        {{"--ads-auto", "maybe"}, "--ads-auto"},
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
    };
    for (const Case& c : cases) {
        const Parsed p = Parse(c.args);
        EXPECT_EQ(p.code, 2) << c.mention;
        EXPECT_NE(p.err.find(c.mention), std::string::npos) << p.err;
        // Besides naming the culprit, each refusal has to point the user to --help.
        EXPECT_NE(p.err.find("--help"), std::string::npos) << p.err;
    }
}

TEST(GameOptions, HelpAndVersionExitZero) {
    const Parsed help = Parse({"--help"});
    EXPECT_EQ(help.code, 0);
    for (const char* option : {"--frames", "--seconds", "--seed", "--data-dir", "--remote-config",
                               "--script", "--pref", "--ads-key", "--ads-fill", "--ads-load-delay",
                               "--ads-duration", "--ads-auto", "--print-paths", "--version"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option << "\n" << help.out;
    const Parsed version = Parse({"--version"});
    EXPECT_EQ(version.code, 0);
    // Compared whole, not searched: the output is the version text handed to AddTo plus a newline,
    // with nothing around it.
    EXPECT_EQ(version.out, "orbit-test 1\n");
}

// Both programs take the shared options' good values (--print-paths stops them after parsing).
TEST(GameOptions, BothProgramsTakeTheSharedGoodValues) {
    const std::string sim = ORBIT_SIM_BINARY;
    // The desktop game is looked for in the same directory as the runner.
    const std::string game = (fs::path(ORBIT_SIM_BINARY).parent_path() / "orbit-garage").string();
    const TestDir dir;
    const std::string good =
        " --frames 010 --seconds 1.5 --seed 7 --remote-config r.json --script s.txt --pref a=int:1 "
        "--pref b=string:x --ads-fill 0.5 --ads-auto finish --data-dir " +
        (dir / "good").string() + " --print-paths 2>&1";
    for (const std::string& program : {sim, game}) {
        if (!fs::exists(program)) continue;  // no desktop build
        FILE* p = popen((program + good).c_str(), "r");
        std::string out;
        char buf[4096];
        // Read to the end before pclose: a child that fills the pipe would block while the parent
        // waits for it. The command's 2>&1 puts error messages in this text too.
        for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        // pclose returns a wait status, not an exit code, so WEXITSTATUS counts only once
        // WIFEXITED holds.
        const int status = pclose(p);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << program << "\n" << out;
        EXPECT_NE(out.find("content: "), std::string::npos) << program << "\n" << out;
    }
    // The runner reads a leading zero as decimal: ten frames.
    const SimOutcome run = Sim("--frames 010 --data-dir " + (dir / "ten").string());
    // Read as octal, 010 would be 8 frames, so the number printed tells the two readings apart.
    EXPECT_NE(run.out.find("sim: 10 frames"), std::string::npos) << run.out;
}
