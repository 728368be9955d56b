#pragma once
// Typed values of the command-line options shared by the headless runner and the desktop game:
// a whole number is digits only ("2.5", "1e3", "0x10" are refused), a real number is finite,
// both within the option's range, and a path is never empty.
#include <string>

class OptionValue {
public:
    /// `text` as a whole number in [min, max]; false with `error` naming `option` when it is not.
    static bool Whole(const std::string& option, const std::string& text, long long min, long long max,
                      long long& out, std::string& error);
    /// `text` as a finite number in [min, max]; false with `error` naming `option` when it is not.
    static bool Real(const std::string& option, const std::string& text, double min, double max, double& out,
                     std::string& error);
    /// `text` as a path; false with `error` naming `option` when it is empty.
    static bool Path(const std::string& option, const std::string& text, std::string& out, std::string& error);
};
