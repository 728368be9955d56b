// The web save blob ("OGSAVE <version> <crc32> <json>"). The first byte picks the form: raw text
// as localStorage may hold it, or a JSON body under a correct header (a checksum the fuzzer would
// hardly ever hit by chance), so the body's parser is reached. A blob either decodes into entries
// that encode and decode back to themselves, or is refused with the entries untouched.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/PrefsBlob.h"

using platform::PrefEntry;
using platform::PrefsBlob;
using platform::PrefType;

namespace {
bool Same(const std::vector<PrefEntry>& a, const std::vector<PrefEntry>& b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k) {
        const auto &x = a[k], &y = b[k];
        if (x.key != y.key || x.type != y.type) return false;
        if (x.type == PrefType::Int && x.i != y.i) return false;
        if (x.type == PrefType::Float && x.f != y.f) return false;
        if (x.type == PrefType::String && x.s != y.s) return false;
    }
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    if (size == 0) return 0;
    std::string blob(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1) {
        char head[64];
        std::snprintf(head, sizeof head, "OGSAVE %d %08x ", PrefsBlob::kVersion,
                      PrefsBlob::Crc32(blob));
        blob = head + blob;
    }
    std::vector<PrefEntry> entries(1);
    entries[0].key = "untouched";
    std::string error;
    if (!PrefsBlob::Decode(blob, entries, error)) {
        fuzz::Check(entries.size() == 1 && entries[0].key == "untouched",
                    "a refused blob changed the entries");
        fuzz::Check(!error.empty(), "refused without a reason");
        return 0;
    }
    for (const auto& e : entries)
        if (e.type == PrefType::Float) fuzz::Check(std::isfinite(e.f), "non-finite float entry");
    std::vector<PrefEntry> back;
    // Strings that are not UTF-8 are encoded with replacement characters, so compare only
    // when the re-encoded blob decodes at all and every string survived.
    if (PrefsBlob::Decode(PrefsBlob::Encode(entries), back, error)) {
        bool ascii = true;
        for (const auto& e : entries)
            for (unsigned char ch : e.key + e.s) ascii = ascii && ch < 0x80;
        if (ascii) fuzz::Check(Same(entries, back), "Encode/Decode round trip");
    } else {
        fuzz::Check(false, "a decoded blob does not encode into a readable blob");
    }
    return 0;
}
