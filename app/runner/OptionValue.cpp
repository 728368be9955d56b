/*
 * Turns option text into checked values; each parser writes its result only on success and
 * otherwise leaves it untouched and explains the refusal in the error text.
 */
#include "app/runner/OptionValue.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

bool OptionValue::Whole(const std::string& option, const std::string& text, long long min, long long max,
                        long long& out, std::string& error) {
    const std::string want = "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    // A sign is skipped only when something follows it, so a lone "-" fails the digit test below,
    // as does empty text.
    size_t i = text.size() > 1 && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    bool digits = i < text.size();
    for (size_t k = i; k < text.size(); ++k) digits = digits && text[k] >= '0' && text[k] <= '9';
    if (!digits) {
        error = option + ": '" + text + "' is not " + want;
        return false;
    }
    errno = 0;
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    // strtoll clamps an overflowing number to the type's limit, which could equal max and pass the
    // range test; errno tells the two apart.
    if (errno == ERANGE || v < min || v > max) {
        error = option + ": '" + text + "' is out of range; expected " + want;
        return false;
    }
    out = v;
    return true;
}

bool OptionValue::Real(const std::string& option, const std::string& text, double min, double max, double& out,
                       std::string& error) {
    char* end = nullptr;
    errno = 0;
    const double v = text.empty() ? 0 : std::strtod(text.c_str(), &end);
    // The end pointer refuses trailing characters as in "1.5s". strtod also accepts "nan", which
    // would slip through both range comparisons, hence the isfinite test.
    if (text.empty() || end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(v) || v < min ||
        v > max) {
        error = option + ": '" + text + "' is not a number from " + std::to_string(min) + " to " +
                std::to_string(max);
        return false;
    }
    out = v;
    return true;
}

bool OptionValue::Path(const std::string& option, const std::string& text, std::string& out, std::string& error) {
    if (text.empty()) {
        error = option + " needs a path; an empty one is refused (it would fall back to the player's own files)";
        return false;
    }
    out = text;
    return true;
}
