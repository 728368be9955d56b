// The ads client's settings: command-line options ("--ads-fill 0.5" lines at the start of the
// input) and then settings.json (the rest). Whatever they hold, the settings end up in their
// documented ranges.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/AdMediation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    std::string text(reinterpret_cast<const char*>(data), size);
    platform::AdMediation& ads = platform::AdMediation::Instance();
    ads.Reset();
    while (text.rfind("--", 0) == 0) {
        const size_t end = std::min(text.find('\n'), text.size());
        const std::string line = text.substr(0, end);
        text.erase(0, end + 1);
        const size_t space = std::min(line.find(' '), line.size());
        std::string error;
        if (!ads.ApplyOption(line.substr(0, space), line.substr(std::min(space + 1, line.size())),
                             error))
            fuzz::Check(!error.empty(), "an option was refused without a reason");
    }
    ads.LoadSettingsJson(text, "settings.json");
    const auto& s = ads.settings();
    fuzz::Check(std::isfinite(s.fillRate) && s.fillRate >= 0 && s.fillRate <= 1,
                "fillRate out of range");
    fuzz::Check(std::isfinite(s.loadDelay) && s.loadDelay >= 0 && s.loadDelay <= 3600,
                "loadDelay out of range");
    fuzz::Check(std::isfinite(s.duration) && s.duration >= 0 && s.duration <= 3600,
                "duration out of range");
    return 0;
}
