// The save store under a hard kill, a full disk and a read-only data directory: the headless game
// runs a looping garage-and-flight script, or the autoplay bot, with its save journal on (every
// save that returned success appends a line with the stored entries), is killed with SIGKILL at
// random moments and restarted on the same data directory. The store must open without a file
// moved aside, hold at least the last journalled save, mean something whole (every commit is
// whole player actions: coins spent have their part, a sold part its price; see
// SaveInvariants.h), and the restarted game must go on from it.
//
// ORBIT_KILLS sets the number of kills (default 12 scripted and 8 autoplayed; a number N is
// shared half and half), ORBIT_KILL_SEED the random seed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "SaveInvariants.h"
#include "app/runner/SaveJournal.h"
#include "platform/SqlitePrefsStore.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

int EnvInt(const char* name, int def) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : def;
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The entries a player would miss: money, planet, desk, rocket slots, tutorial.
bool IsKeyEntry(const std::string& key) {
    static const char* const exact[] = {
        "totalCurrency", "currentPlanet", "targetPlanet", "rocketLevel", "TutorialState",
        "Center",        "FuelTank",      "HeatShield",   "BoosterTen",  "BoosterEleven"};
    for (const char* e : exact)
        if (key == e) return true;
    for (const char* prefix : {"SlotLevel", "SlotType", "Bottom", "Middle", "Top"})
        if (key.rfind(prefix, 0) == 0) return true;
    return false;
}

// A running orbit-sim; output goes to a log file.
struct SimChild {
    pid_t pid = -1;
    fs::path log;

    SimChild(const std::vector<std::string>& args, fs::path logFile) : log(std::move(logFile)) {
        std::vector<std::string> all{ORBIT_SIM_BINARY};
        all.insert(all.end(), args.begin(), args.end());
        pid = fork();
        if (pid == 0) {
            int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) {
                dup2(fd, 1);
                dup2(fd, 2);
            }
            std::vector<char*> argv;
            for (auto& a : all) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    // Waits for the end; the exit code, or -signal when killed.
    int Wait() {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }
    // Kills at once unless it has already ended; true when the kill hit a running game.
    bool Kill() {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return false;
        ::kill(pid, SIGKILL);
        return Wait() == -SIGKILL;
    }
    std::string Output() const { return ReadFile(log); }
};

struct CrashSafety : ::testing::Test {
    fs::path root, data, journal, script;

    void SetUp() override {
        root = fs::temp_directory_path() /
               ("orbit-crash-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        data = root / "data";
        journal = root / "journal.jsonl";
        script = root / "loop.txt";
        WriteLoopScript(script, 200);
    }
    void TearDown() override {
        if (!HasFailure())
            fs::remove_all(root);
        else
            std::cerr << "kept " << root << " for inspection\n";
    }

    // The round of tests/app/scripts/crash_loop.txt, repeated `rounds` times a round apart.
    static void WriteLoopScript(const fs::path& out, int rounds) {
        std::ifstream in(fs::path(ORBIT_SOURCE_DIR) / "tests/app/scripts/crash_loop.txt");
        std::vector<std::pair<double, std::string>> lines;
        double period = 0;
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#') continue;
            auto sp = line.find(' ');
            double t = std::stod(line.substr(0, sp));
            lines.emplace_back(t, line.substr(sp));
            period = std::max(period, t + 1);
        }
        std::ofstream o(out);
        for (int r = 0; r < rounds; ++r)
            for (const auto& [t, rest] : lines) o << t + r * period << rest << "\n";
    }

    std::vector<std::string> Args(bool first, const std::string& extra = "") const {
        std::vector<std::string> a{"--data-dir",     data.string(), "--save-journal",
                                   journal.string(), "--script",    script.string(),
                                   "--seconds",      "100000"};
        if (first) {
            // A player past the tutorial with money to buy parts all the time.
            for (const char* p : {"TutorialState=int:10", "totalCurrency=string:1000000000"}) {
                a.push_back("--pref");
                a.push_back(p);
            }
        }
        if (!extra.empty()) a.push_back(extra);
        return a;
    }

    // The last complete journal line: its number and entries (0 and {} when none).
    std::pair<long long, json> LastJournalled() const {
        std::ifstream in(journal);
        std::pair<long long, json> last{0, json::object()};
        for (std::string line; std::getline(in, line);) {
            auto j = json::parse(line, nullptr, false);
            if (j.is_object() && j.contains("seq"))
                last = {j["seq"].get<long long>(), j["entries"]};
        }
        return last;
    }

    std::vector<fs::path> MovedAside() const {
        std::vector<fs::path> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(data, ec))
            if (e.path().filename().string().find(".damaged-") != std::string::npos)
                out.push_back(e.path());
        return out;
    }

    // Opens the store as the game would and returns every entry as JSON.
    json StoreEntries() const {
        auto store = platform::SqlitePrefsStore::Open(data);
        return json::parse(SaveJournal::EntriesJson(*store));
    }

    // Whether the store holds the last journalled save (or one newer); explains a loss in `why`.
    bool HoldsLastSave(const json& stored, std::string& why, bool& newer) const {
        auto [seq, entries] = LastJournalled();
        long long storedSeq = stored.value(SaveJournal::kSeqKey, 0LL);
        newer = storedSeq == seq + 1;
        if (storedSeq < seq || storedSeq > seq + 1) {
            why = "store holds save " + std::to_string(storedSeq) + ", journal " +
                  std::to_string(seq);
            return false;
        }
        if (storedSeq == seq) {
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                if (!stored.contains(it.key()) || stored[it.key()] != it.value()) {
                    why = "save " + std::to_string(seq) + ": " + it.key() + " journalled " +
                          it.value().dump() + ", stored " +
                          (stored.contains(it.key()) ? stored[it.key()].dump() : "nothing");
                    return false;
                }
            }
        }
        return true;
    }

    // The meaning of the saves: every journalled commit since the last look, and the store after
    // a kill, checked against the state before it. Counts and explains each broken invariant.
    json known = json::object();  // the state the next commit starts from
    long long knownSeq = 0;
    int invariantFailures = 0, commitsChecked = 0;

    void Report(const std::vector<std::string>& problems, const std::string& where) {
        for (const auto& p : problems) {
            ++invariantFailures;
            ADD_FAILURE() << where << ": " << p;
        }
    }
    void CheckJournalSince(const std::string& when) {
        std::ifstream in(journal);
        for (std::string line; std::getline(in, line);) {
            auto j = json::parse(line, nullptr, false);
            if (!j.is_object() || !j.contains("seq")) continue;
            const long long seq = j["seq"].get<long long>();
            if (seq <= knownSeq) continue;
            Report(save_invariants::CheckCommit(known, j["entries"]),
                   when + ", save " + std::to_string(seq));
            ++commitsChecked;
            known = j["entries"];
            knownSeq = seq;
        }
    }
    void CheckReopened(const json& stored, const std::string& when) {
        CheckJournalSince(when);
        const long long seq = stored.value(SaveJournal::kSeqKey, 0LL);
        if (seq == knownSeq + 1) {  // committed, then killed before its journal line
            Report(save_invariants::CheckCommit(known, stored), when + ", unjournalled save");
            known = stored;
            knownSeq = seq;
        }
        Report(save_invariants::CheckState(stored), when + ", reopened store");
    }

    // A short run on the data directory: the game loads the store and keeps its key entries.
    void ExpectGameGoesOnFrom(const json& stored, const std::string& when) {
        SimChild sim({"--data-dir", data.string(), "--save-journal", journal.string(), "--frames",
                      "20", "--dump-prefs"},
                     root / "resume.log");
        ASSERT_EQ(sim.Wait(), 0) << when << "\n" << sim.Output();
        std::string out = sim.Output();
        auto begin = out.find("\n{"), end = out.find("\n}\n");
        ASSERT_TRUE(begin != std::string::npos && end != std::string::npos) << out;
        json dumped = json::parse(out.substr(begin + 1, end - begin + 1));
        for (auto it = stored.begin(); it != stored.end(); ++it) {
            if (!IsKeyEntry(it.key())) continue;
            EXPECT_EQ(dumped.value(it.key(), json()), it.value())
                << when << ": the restarted game changed " << it.key();
        }
        EXPECT_NE(out.find("state Ingame"), std::string::npos) << out;
    }
};

}  // namespace

namespace {
// Kills for each kind of play: ORBIT_KILLS shared half and half, else the suite's few.
int KillsFor(bool autoplay) {
    const int n = EnvInt("ORBIT_KILLS", 0);
    if (n <= 0) return autoplay ? 8 : 12;
    return autoplay ? n - n / 2 : n / 2;
}
}  // namespace

TEST_F(CrashSafety, KilledAtRandomMomentsLosesNoReturnedSave) {
    const int kills = KillsFor(false);
    const unsigned seed =
        static_cast<unsigned>(EnvInt("ORBIT_KILL_SEED", static_cast<int>(std::random_device{}())));
    std::mt19937 rng(seed);
    // Boot takes about half a second; kills land anywhere from boot to a few flights in.
    std::uniform_int_distribution<int> delayMs(50, 3000);

    int killed = 0, restarts = 0, lost = 0, newer = 0;
    long long savesBefore = 0;
    for (int round = 0; round < kills; ++round) {
        const int delay = delayMs(rng);
        SimChild sim(Args(round == 0), root / "run.log");
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        bool hit = sim.Kill();
        ASSERT_TRUE(hit) << "round " << round << ": the game ended before the kill\n"
                         << sim.Output();
        ++killed;
        const std::string when = "round " + std::to_string(round) + " (seed " +
                                 std::to_string(seed) + ", kill after " + std::to_string(delay) +
                                 " ms)";

        ASSERT_TRUE(MovedAside().empty()) << when << ": the store was set aside as damaged";
        json stored = StoreEntries();
        ASSERT_TRUE(MovedAside().empty()) << when << ": the store was set aside as damaged";
        std::string why;
        bool isNewer = false;
        if (!HoldsLastSave(stored, why, isNewer)) {
            ++lost;
            ADD_FAILURE() << when << ": lost a returned save: " << why;
        }
        newer += isNewer;
        CheckReopened(stored, when);
        ExpectGameGoesOnFrom(stored, when);
        CheckJournalSince(when + ", restart");
        ++restarts;
        if (HasFatalFailure()) break;
    }
    savesBefore = LastJournalled().first;
    std::cout << "crash safety (scripted): " << killed << " kills tried, " << restarts
              << " restarts, " << savesBefore << " journalled saves, " << newer
              << " kills between a save and its journal line, " << lost << " lost saves, "
              << commitsChecked << " commits checked, " << invariantFailures
              << " invariant failures (seed " << seed << ")\n";
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(invariantFailures, 0);
    EXPECT_GT(savesBefore, 0) << "the runs never saved: the test checked nothing";
}

TEST_F(CrashSafety, KilledDuringAutoplayKeepsEveryPlayerActionWhole) {
    // The bot plays a new game by touch: the tutorial, buying, merging, mounting, flights,
    // landings, claims, upgrades and rockets, and is killed at random moments.
    const int kills = KillsFor(true);
    const unsigned seed =
        static_cast<unsigned>(EnvInt("ORBIT_KILL_SEED", static_cast<int>(std::random_device{}()))) +
        1;
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayMs(100, 2500);
    int killed = 0, lost = 0;
    for (int round = 0; round < kills; ++round) {
        const int delay = delayMs(rng);
        SimChild sim({"--data-dir", data.string(), "--save-journal", journal.string(), "--autoplay",
                      "--flights", "100000", "--dt", "0.05", "--quiet", "--seed",
                      std::to_string(seed + static_cast<unsigned>(round))},
                     root / "auto.log");
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        ASSERT_TRUE(sim.Kill()) << "round " << round << ": the game ended before the kill\n"
                                << sim.Output();
        ++killed;
        const std::string when = "autoplay round " + std::to_string(round) + " (seed " +
                                 std::to_string(seed) + ", kill after " + std::to_string(delay) +
                                 " ms)";
        ASSERT_TRUE(MovedAside().empty()) << when << ": the store was set aside as damaged";
        json stored = StoreEntries();
        std::string why;
        bool isNewer = false;
        if (!HoldsLastSave(stored, why, isNewer)) {
            ++lost;
            ADD_FAILURE() << when << ": lost a returned save: " << why;
        }
        CheckReopened(stored, when);
        if (HasFatalFailure()) break;
    }
    json last = StoreEntries();
    std::cout << "crash safety (autoplay): " << killed << " kills tried, " << LastJournalled().first
              << " journalled saves, " << commitsChecked << " commits checked, "
              << invariantFailures << " invariant failures, " << lost
              << " lost saves; reached planet " << last.value("currentPlanet", 0) << ", "
              << last.value("LiftOff", 0) << " lift-offs (seed " << seed << ")\n";
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(invariantFailures, 0);
    EXPECT_GT(last.value("LiftOff", 0), 0) << "the bot never flew: the test checked little";
}

namespace {

// A data directory on its own small file system (a tmpfs), unmounted at the end.
struct CrashSafetyDisk : CrashSafety {
    fs::path mountPoint;
    bool mounted = false;
    bool bound = false;

    void TearDown() override {
        if (bound) ::umount2(data.c_str(), MNT_DETACH);
        if (mounted) ::umount2(mountPoint.c_str(), MNT_DETACH);
        CrashSafety::TearDown();
    }
    // Starts `seconds` of the loop script.
    std::unique_ptr<SimChild> StartPlay(double seconds, bool first = false) {
        auto args = Args(first);
        args[7] = std::to_string(seconds);
        return std::make_unique<SimChild>(args, root / "play.log");
    }
    // Waits for a play run, which must end by itself with its summary line; its output.
    std::string Finish(SimChild& sim) {
        int code = sim.Wait();
        std::string out = sim.Output();
        EXPECT_GE(code, 0) << "the game crashed\n" << out;
        EXPECT_NE(out.find("sim: "), std::string::npos) << "the run did not end normally\n" << out;
        return out;
    }
    std::string Play(double seconds, bool first = false) {
        return Finish(*StartPlay(seconds, first));
    }
    void FillDisk() {
        std::ofstream fill(mountPoint / "filler", std::ios::binary);
        std::string block(4096, 'x');
        while (fill.write(block.data(), static_cast<std::streamsize>(block.size()))) {
        }
    }
    void ExpectStoreHoldsLastSave(const std::string& when) {
        EXPECT_TRUE(MovedAside().empty()) << when << ": the store was set aside as damaged";
        std::string why;
        bool newer = false;
        EXPECT_TRUE(HoldsLastSave(StoreEntries(), why, newer)) << when << ": " << why;
        EXPECT_FALSE(newer) << when << ": no save can be newer than the journal without a kill";
    }
};

}  // namespace

TEST_F(CrashSafetyDisk, FullDiskIsLoggedPlayGoesOnAndTheStoreKeepsItsLastSave) {
    mountPoint = root / "disk";
    fs::create_directories(mountPoint);
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs for the full disk (" << std::strerror(errno)
                     << "); run as root to check a full disk";
    mounted = true;
    data = mountPoint / "data";
    Play(8, true);
    ASSERT_GT(LastJournalled().first, 0) << "the first run never saved";

    {  // the disk fills while the game runs with its store open
        // A long run, and the disk fills right after its first save: a headless run can be
        // faster than any fixed wait.
        const long long before = LastJournalled().first;
        auto sim = StartPlay(100);
        for (int i = 0; i < 2000 && LastJournalled().first == before; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        FillDisk();
        std::string out = Finish(*sim);
        EXPECT_NE(out.find("save store: cannot write"), std::string::npos) << out;
        EXPECT_NE(out.find("state Ingame"), std::string::npos) << out;
        ExpectStoreHoldsLastSave("disk filled during play");
    }
    // The game starts on the full disk.
    std::string out = Play(15);
    EXPECT_NE(out.find("save store: cannot "), std::string::npos) << out;
    EXPECT_NE(out.find("retries at the next save"), std::string::npos) << out;
    EXPECT_NE(out.find("state Ingame"), std::string::npos) << out;
    ExpectStoreHoldsLastSave("disk full");

    fs::remove(mountPoint / "filler");
    json stored = StoreEntries();
    ExpectGameGoesOnFrom(stored, "disk freed");
    Play(8);
    ExpectStoreHoldsLastSave("disk freed");
}

// A disk with only 64 KiB free from the start: the store cannot even be set up, the game plays
// on from memory and says so, and saves go through once there is room.
TEST_F(CrashSafetyDisk, TinyDiskPlaysOnAndSavesOnceThereIsRoom) {
    mountPoint = root / "disk";
    fs::create_directories(mountPoint);
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs (" << std::strerror(errno)
                     << "); run as root to check a tiny disk";
    mounted = true;
    data = mountPoint / "data";
    journal = root / "journal.jsonl";  // outside the tiny disk
    std::string out = Play(8, true);
    EXPECT_NE(out.find("state Ingame"), std::string::npos) << out;
    EXPECT_NE(out.find("retries at the next save"), std::string::npos) << out;
    EXPECT_EQ(out.find("moved it aside"), std::string::npos) << "a full disk is no damage\n" << out;
    const long long before = LastJournalled().first;
    ASSERT_EQ(::mount("tmpfs", mountPoint.c_str(), "tmpfs", MS_REMOUNT, "size=4m"), 0)
        << std::strerror(errno);
    out = Play(8, true);
    EXPECT_GT(LastJournalled().first, before) << "no save went through with room on the disk\n"
                                              << out;
    ExpectStoreHoldsLastSave("room on the disk");
}

TEST_F(CrashSafetyDisk, ReadOnlyDataDirectoryIsLoggedPlayGoesOnAndNothingIsLost) {
    Play(8, true);
    const long long before = LastJournalled().first;
    ASSERT_GT(before, 0) << "the first run never saved";
    json stored = StoreEntries();

    // As root a plain chmod does not stop writes: a read-only bind mount does.
    if (::mount(data.c_str(), data.c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "cannot bind-mount the data directory (" << std::strerror(errno)
                     << "); run as root to check a read-only data directory";
    bound = true;
    if (::mount(nullptr, data.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        GTEST_SKIP() << "cannot remount the data directory read-only (" << std::strerror(errno)
                     << ")";
    ASSERT_NE(::access(data.c_str(), W_OK) == 0 && std::ofstream(data / "probe") ? 1 : 0, 1)
        << "the read-only mount still takes writes";

    ExpectGameGoesOnFrom(stored, "read-only");  // the saved progress is loaded
    std::string out = Play(15);
    EXPECT_NE(out.find("save store: "), std::string::npos) << out;
    EXPECT_NE(out.find("retries at the next save"), std::string::npos) << out;
    EXPECT_NE(out.find("state Ingame"), std::string::npos) << out;
    EXPECT_EQ(LastJournalled().first, before) << "a save reported success on a read-only directory";

    ASSERT_EQ(::umount2(data.c_str(), 0), 0) << std::strerror(errno);
    bound = false;
    ExpectStoreHoldsLastSave("writable again");
    EXPECT_EQ(StoreEntries(), stored) << "the read-only run changed the store";
    Play(8);
    ExpectStoreHoldsLastSave("writable again, played on");
}
