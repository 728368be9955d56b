// Web save blobs whose checksum matches but whose numbers cannot be held by the store's types
// (found by fuzz/prefsblob_fuzz): they are refused like any other damage, so the previous good
// copy is used instead of a money entry that silently became -1 or a float that became infinity.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/PrefsBlob.h"

using platform::PrefEntry;
using platform::PrefsBlob;
using platform::PrefType;

namespace {
// A blob with a correct header around the body, as a tampered or buggy writer would leave it.
std::string Blob(const std::string& body) {
    char head[64];
    std::snprintf(head, sizeof head, "OGSAVE %d %08x ", PrefsBlob::kVersion,
                  PrefsBlob::Crc32(body));
    return head + body;
}
}  // namespace

TEST(PrefsBlob, NumbersBeyondTheEntryTypesAreRefused) {
    for (const std::string body :
         {R"([["volume","f",1e300]])", R"([["volume","f",-3.5e38]])",
          R"([["money","i",18446744073709551615]])", R"([["money","i",9223372036854775808]])",
          R"([["money","i",2147483648]])"}) {
        std::vector<PrefEntry> entries = {{"keep", PrefType::Int, 1, 0, ""}};
        std::string error;
        EXPECT_FALSE(PrefsBlob::Decode(Blob(body), entries, error)) << body;
        EXPECT_NE(error.find("bad value"), std::string::npos) << error;
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].key, "keep");
    }
}

TEST(PrefsBlob, NumbersAtTheEdgesOfTheEntryTypesAreRead) {
    std::vector<PrefEntry> entries;
    std::string error;
    ASSERT_TRUE(PrefsBlob::Decode(
        Blob(R"([["a","i",2147483647],["b","i",-2147483648],["c","f",3.4e38],["d","f",-1e-30]])"),
        entries, error))
        << error;
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].i, 2147483647);
    EXPECT_EQ(entries[1].i, -2147483647 - 1);
    EXPECT_FLOAT_EQ(entries[2].f, 3.4e38f);
    EXPECT_FLOAT_EQ(entries[3].f, -1e-30f);
}
