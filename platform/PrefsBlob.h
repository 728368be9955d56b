#pragma once
// The whole save store as one text blob, for backends that keep a single value (the browser's
// localStorage). A blob reads "OGSAVE <version> <crc32 hex> <json>"; a blob whose checksum or
// format does not match is refused, so the caller can fall back to its previous good copy.
#include <string>
#include <vector>

#include "platform/PrefsStore.h"

namespace platform {

class PrefsBlob {
public:
    static constexpr int kVersion = 1;

    /// The entries as one blob.
    static std::string Encode(const std::vector<PrefEntry>& entries);
    /// Reads a blob; false with `error` (and `entries` untouched) when it is damaged.
    static bool Decode(const std::string& blob, std::vector<PrefEntry>& entries,
                       std::string& error);
    /// CRC-32 (IEEE) of the text.
    static uint32_t Crc32(const std::string& text);
};

}  // namespace platform
