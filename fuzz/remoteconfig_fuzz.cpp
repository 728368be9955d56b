// The remote configuration: any text either becomes the values or leaves all defaults, and every
// lookup of every key in every type returns a value the type can hold (the default otherwise).
#include <cmath>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/RemoteConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto& config = platform::RemoteConfig::Instance();
    config.LoadJson(text);
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        fuzz::Check(config.GetInt("a", 17) == 17, "invalid text left values behind");
        return 0;
    }
    for (const auto& [key, value] : doc.items()) {
        (void)value;
        config.GetBool(key, true);
        config.GetInt(key, 3);
        const float f = config.GetFloat(key, 0.5f);
        fuzz::Check(std::isfinite(f), "GetFloat returned a non-finite value");
        config.GetString(key, "d");
    }
    return 0;
}
