#pragma once
// The version every program of the game prints with --version: the project's version from the
// build, and the commit it was configured from when the build had one.
#include <string>

class ProgramVersion {
public:
    /// "1.2.0" or "1.2.0 (commit 0123abcd)".
    static std::string Text();
    /// The line --version prints: "<program> <Text()>".
    static std::string Line(const std::string& program);
};
