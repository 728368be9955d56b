// Whole files read for the content, remote settings and font loaders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/FileBytes.h"

namespace fs = std::filesystem;

namespace {

// Writes files into a temporary folder and checks that FileBytes::Read returns the same bytes, or
// nothing when there is no file to read. The folder carries the test's name and is made afresh in
// SetUp and removed in TearDown, so tests don't see each other's files.
class FileBytesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("og-filebytes-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted earlier run may have left under the same name.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path Write(const std::string& name, const std::string& bytes) {
        const fs::path p = dir / name;
        // Binary mode keeps line ends unchanged on every platform. The temporary stream closes at
        // the end of the statement, so the bytes are on file before anyone reads them.
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }

    fs::path dir;
};

}  // namespace

TEST_F(FileBytesTest, ReadsEveryByteWhateverTheSize) {
    // Sizes around the read's chunk, with zero bytes and line ends kept as they are.
    std::string pattern;
    for (int i = 0; i < 256; ++i) pattern += static_cast<char>(i);
    for (size_t size :
         {size_t{0}, size_t{1}, size_t{16383}, size_t{16384}, size_t{16385}, size_t{40000}}) {
        std::string bytes;
        while (bytes.size() < size) bytes += pattern;
        // The pattern is added in whole blocks of 256, so the surplus is cut off here.
        bytes.resize(size);
        const auto read = engine::FileBytes::Read(Write("f" + std::to_string(size), bytes));
        // An empty file counts as read and gives an empty string, unlike a missing one.
        ASSERT_TRUE(read.has_value()) << size;
        EXPECT_EQ(*read, bytes) << size;
    }
}

TEST_F(FileBytesTest, MissingFileOrFolderIsNothing) {
    EXPECT_FALSE(engine::FileBytes::Read(dir / "absent.json").has_value());
    EXPECT_FALSE(engine::FileBytes::Read(dir).has_value());
    EXPECT_FALSE(engine::FileBytes::Read(dir / "absent" / "deeper.json").has_value());
}
