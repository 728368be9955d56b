// Linked programs kept on disk: a stored program comes back only for the same driver and
// sources and when its file is whole; a stale, damaged or cut file is a miss with a log line,
// and storing again repairs it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "render/gl/ProgramCache.h"
#include "tests/support/TestDir.h"

using render::ProgramCache;

namespace {

// Stores, spoils and loads linked programs through a real cache folder and checks both the results
// and the log. The fixture opens one cache for a fixed driver string and collects log text in
// _lines, so a test can tell a silent miss from a reported one. FileBytes and WriteFile bypass the
// cache and touch the file of "lit" directly, which puts chosen bytes where Load will look.
class ProgramCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir =
            std::filesystem::temp_directory_path() /
            ("program-cache-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The folder name can repeat between runs, and a program left from an earlier one would
        // break the check that nothing is stored yet.
        std::filesystem::remove_all(_dir);
        // The sink captures this fixture, so TearDown has to put the former sink back before the
        // fixture is destroyed. It is set before Open, so anything logged while opening is
        // collected too.
        _old = engine::Log::SetSink(
            [this](engine::LogLevel, std::string_view text) { _lines.emplace_back(text); });
        _cache.Open(_dir / "shader-cache", "OpenGL ES 3.2 Mesa 22.3.6\nllvmpipe\n");
    }
    void TearDown() override { engine::Log::SetSink(_old); }
    std::vector<uint8_t> FileBytes() const {
        std::ifstream in(_cache.FileOf("lit"), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void WriteFile(const std::vector<uint8_t>& bytes) const {
        // Truncating leaves no tail of the former file behind shorter bytes. The stream closes on
        // return, so the next Load sees the whole write.
        std::ofstream out(_cache.FileOf("lit"), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

    TestDir _folder;
    std::filesystem::path _dir;
    ProgramCache _cache;
    std::vector<std::string> _lines;
    engine::Log::Sink _old;
    const std::vector<uint8_t> _binary{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const uint64_t _hash = ProgramCache::SourceHash("vertex source", "fragment source");
};

}  // namespace

TEST_F(ProgramCacheTest, StoredProgramComesBackForTheSameDriverAndSources) {
    uint32_t format = 0;
    std::vector<uint8_t> binary;
    EXPECT_FALSE(_cache.Load("lit", _hash, format, binary)) << "nothing stored yet";
    EXPECT_TRUE(_lines.empty()) << "a first start is no problem to log";
    ASSERT_TRUE(_cache.Store("lit", _hash, 0x8740, _binary));
    ASSERT_TRUE(_cache.Load("lit", _hash, format, binary));
    EXPECT_EQ(format, 0x8740u);
    EXPECT_EQ(binary, _binary);
    // Only the program's own file is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(_dir / "shader-cache"),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(ProgramCacheTest, StaleOrDamagedFileIsAMissWithALogLineAndStoringRepairsIt) {
    ASSERT_TRUE(_cache.Store("lit", _hash, 0x8740, _binary));
    const std::vector<uint8_t> good = FileBytes();
    struct Case {
        const char* what;
        std::function<void()> spoil;
    };
    // The first case leaves the file as it is; its mismatch comes from the changed hash passed to
    // Load below.
    const Case cases[] = {
        {"other sources", [] {}},
        {"other driver",
         [this] {
             // A second cache on the same folder writes the same program under another driver
             // string, while _cache keeps the one from SetUp.
             ProgramCache other;
             other.Open(_dir / "shader-cache", "OpenGL ES 3.2 Mesa 23.0\nllvmpipe\n");
             other.Store("lit", _hash, 0x8740, _binary);
         }},
        {"a flipped byte in the program",
         [&] {
             std::vector<uint8_t> b = good;
             // Changes a single bit and keeps the file's size, so a check of lengths alone would
             // not notice it.
             b[b.size() - 3] ^= 0x40;
             WriteFile(b);
         }},
        {"cut short", [&] { WriteFile(std::vector<uint8_t>(good.begin(), good.begin() + 30)); }},
        {"a length past the end",
         [&] {
             // With the last byte gone, the file holds one byte less than was stored.
             std::vector<uint8_t> b = good;
             b.pop_back();
             WriteFile(b);
         }},
        {"not a program file",
         [this] {
             WriteFile({'h', 'e', 'l', 'l', 'o'});
         }},
        {"empty", [this] { WriteFile({}); }},
    };
    for (const Case& c : cases) {
        WriteFile(good);
        c.spoil();
        // Cleared after spoiling, so the count below covers this Load alone and not the second
        // cache or the previous case.
        _lines.clear();
        uint32_t format = 0;
        std::vector<uint8_t> binary;
        const uint64_t hash = std::string(c.what) == "other sources"
                                  ? ProgramCache::SourceHash("vertex source", "changed")
                                  : _hash;
        EXPECT_FALSE(_cache.Load("lit", hash, format, binary)) << c.what;
        // An assertion that stops the test, because the next checks read _lines[0].
        ASSERT_EQ(_lines.size(), 1u) << c.what;
        EXPECT_NE(_lines[0].find(_cache.FileOf("lit").string()), std::string::npos) << c.what;
        EXPECT_NE(_lines[0].find("compiled again"), std::string::npos) << c.what;
        // The program compiled again is stored over the bad file and loads next time.
        ASSERT_TRUE(_cache.Store("lit", hash, 0x8740, _binary)) << c.what;
        EXPECT_TRUE(_cache.Load("lit", hash, format, binary)) << c.what;
        EXPECT_EQ(binary, _binary) << c.what;
    }
}

TEST_F(ProgramCacheTest, ForgottenOrSwitchedOffCacheLoadsNothing) {
    ASSERT_TRUE(_cache.Store("lit points", _hash, 1, _binary));
    // The space in the name becomes an underscore in the file name.
    EXPECT_EQ(_cache.FileOf("lit points").filename(), "lit_points.bin");
    // A name with a path in it still gives a file directly inside the cache folder.
    EXPECT_EQ(_cache.FileOf("../x").parent_path(), _dir / "shader-cache");
    _cache.Forget("lit points");
    uint32_t format = 0;
    std::vector<uint8_t> binary;
    EXPECT_FALSE(_cache.Load("lit points", _hash, format, binary));
    // A matching program is on disk before Close, so the miss that follows can only come from
    // closing.
    ASSERT_TRUE(_cache.Store("lit", _hash, 1, _binary));
    _cache.Close();
    EXPECT_FALSE(_cache.Load("lit", _hash, format, binary));
    EXPECT_FALSE(_cache.Store("lit", _hash, 1, _binary));
}
