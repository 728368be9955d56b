#pragma once
// Runs the headless game as a separate process, the way a player's machine or CI does, and
// collects its exit code and everything it printed.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

struct SimOutcome {
    int code = -1;
    std::string out;
};

/// A shell command's exit code and output (stdout and stderr together).
inline SimOutcome RunShell(const std::string& command) {
    const std::string cmd = command + " 2>&1";
    SimOutcome r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

/// orbit-sim with `args` (stdout and stderr together).
inline SimOutcome Sim(const std::string& args) {
    return RunShell(std::string(ORBIT_SIM_BINARY) + " " + args);
}

/// The value of `key` in a `--dump-prefs` listing within `out` (-1 when it is missing).
inline long long Pref(const std::string& out, const std::string& key) {
    auto at = out.find("\"" + key + "\": ");
    if (at == std::string::npos) return -1;
    at += key.size() + 4;
    if (out[at] == '"') ++at;
    return std::atoll(out.c_str() + at);
}
