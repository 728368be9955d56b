#pragma once
// The short text of an amount: the leading digits, a point, two more digits (dropped beyond,
// never rounded) and the unit letter of the group the amount falls in. The units are the
// language's: groups of three digits with K, M, B, T, Q, or groups of four with 万, 亿.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct AmountUnits {
    /// Digits per unit step (3 for K/M/B, 4 for 万/亿).
    int groupDigits = 3;
    /// The unit of each step, smallest first; amounts past the last unit keep more lead digits.
    std::vector<std::string> letters{"K", "M", "B", "T", "Q"};

    /// Reads a table's "3" and "K,M,B,T,Q"; anything unreadable keeps the default (`error` says
    /// what was wrong, empty when both were fine).
    static AmountUnits Parse(std::string_view groupDigits, std::string_view letters,
                             std::string& error);
};

/// The short text of `value` in `units`; never empty, for every 64-bit amount of either sign.
std::string LetteredAmount(int64_t value, const AmountUnits& units);

/// The short text of `value` in the units of the language in use ("amount.group_digits" and
/// "amount.units" of the text tables, read again after every change of language or table; an
/// unreadable table is logged and shows K, M, B, T, Q).
std::string LetteredAmount(int64_t value);
