// The single-blob save format of the web build: round trip, and refusal of anything damaged so
// the previous good copy is used instead.
#include <gtest/gtest.h>

#include "platform/PrefsBlob.h"

using platform::PrefEntry;
using platform::PrefsBlob;
using platform::PrefType;

// Encodes entries to a save blob and decodes them again, then feeds Decode blobs that were damaged
// in different ways. The first test compares the decoded entries field by field and in order. The
// second expects a refusal, an error text and an output vector that still holds what it held
// before the call.
TEST(PrefsBlob, RoundTripKeepsTypesAndText) {
    // The fields a type does not use stay zero or empty, so the loop below can compare every field
    // whatever the type.
    std::vector<PrefEntry> in = {{"LevelIndex", PrefType::Int, 3, 0, ""},
                                 {"volume", PrefType::Float, 0, 0.75f, ""},
                                 {"Date", PrefType::String, 0, 0, "12/23/2026 3:04 PM"},
                                 {"名字", PrefType::String, 0, 0, "火箭 \"x\"\n"},
                                 {"min", PrefType::Int, INT32_MIN, 0, ""}};
    std::vector<PrefEntry> out;
    std::string error;
    ASSERT_TRUE(PrefsBlob::Decode(PrefsBlob::Encode(in), out, error)) << error;
    ASSERT_EQ(out.size(), in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        EXPECT_EQ(out[i].key, in[i].key);
        EXPECT_EQ(out[i].type, in[i].type);
        EXPECT_EQ(out[i].i, in[i].i);
        EXPECT_FLOAT_EQ(out[i].f, in[i].f);
        EXPECT_EQ(out[i].s, in[i].s);
    }
}

TEST(PrefsBlob, DamagedBlobsAreRefusedAndLeaveTheEntriesAlone) {
    std::string good = PrefsBlob::Encode({{"money", PrefType::Int, 500, 0, ""}});
    std::string flipped = good;
    flipped[flipped.size() - 3] ^= 1;
    std::string cut = good.substr(0, good.size() - 4);
    std::string wrongVersion = good;
    // "OGSAVE " takes indexes 0 to 6, so index 7 is the version digit.
    wrongVersion[7] = '9';
    for (const std::string& bad :
         {flipped, cut, wrongVersion, std::string(""), std::string("{\"money\":1}"),
          std::string("OGSAVE 1 00000000 [[\"a\",\"i\",1.5]]")}) {
        std::vector<PrefEntry> entries = {{"keep", PrefType::Int, 1, 0, ""}};
        std::string error;
        EXPECT_FALSE(PrefsBlob::Decode(bad, entries, error)) << bad;
        EXPECT_FALSE(error.empty());
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].key, "keep");
    }
}
