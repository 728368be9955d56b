#pragma once
// A folder of the running test's own: under the test framework's temporary folder, named after
// the test and the process, so that two suites running at once (two checkouts, or ctest's
// parallel jobs) never write into one folder. It starts empty and goes with the object.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>

class TestDir {
public:
    /// A fresh folder; `tag` tells apart several folders of one test.
    explicit TestDir(const std::string& tag = "") {
        static std::atomic<int> counter{0};
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "";
        for (char& c : name)
            if (c == '/' || c == '\\' || c == ' ') c = '_';
        _path = std::filesystem::path(::testing::TempDir()) /
                ("og-" + name + (tag.empty() ? "" : "-" + tag) + "-" + std::to_string(::getpid()) +
                 "-" + std::to_string(counter++));
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
        std::filesystem::create_directories(_path, ec);
    }
    ~TestDir() {
        std::error_code ec;
        // A test may have taken the owner's rights away to see a write fail.
        std::filesystem::permissions(_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(_path, ec);
    }
    TestDir(const TestDir&) = delete;
    TestDir& operator=(const TestDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    operator const std::filesystem::path&() const { return _path; }
    /// A path inside the folder.
    std::filesystem::path operator/(const std::string& name) const { return _path / name; }

private:
    std::filesystem::path _path;
};
