#pragma once
// Shared bits of the fuzz targets: the game's log goes quiet (parsers warn about every bad input,
// and a line per run would drown the fuzzer's own output), and a broken invariant stops the run
// as a crash the fuzzer keeps.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/Log.h"

namespace fuzz {

/// Drops every log line; the texts are still formatted, so their code runs too.
inline void QuietLog() {
    static const bool once = [] {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)once;
}

/// Stops with a message when `ok` is false (the fuzzer records the input as a crash).
inline void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
    std::abort();
}

}  // namespace fuzz
