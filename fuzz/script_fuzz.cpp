// The headless runner's scripts: any text either parses into commands at finite, ordered,
// non-negative times with well-formed arguments, or is refused with an error naming the line.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/runner/Script.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<ScriptCommand> out;
    std::string error;
    if (!ParseScript(text, "fuzz.txt", out, error)) {
        fuzz::Check(out.empty(), "a refused script left commands");
        fuzz::Check(error.rfind("fuzz.txt:", 0) == 0, "error does not name the line");
        return 0;
    }
    double last = 0;
    for (const auto& c : out) {
        fuzz::Check(std::isfinite(c.time) && c.time >= last, "times not finite and ordered");
        last = c.time;
        fuzz::Check(std::isfinite(c.duration) && c.duration >= 0 && c.duration <= 3600,
                    "bad drag duration");
        fuzz::Check(std::isfinite(c.viewport.x) && std::isfinite(c.viewport.y), "bad touch point");
        fuzz::Check(c.line >= 1, "bad line number");
    }
    return 0;
}
