// Save entries read back as 64-bit numbers (money, diamonds, experience): whatever text a damaged
// or edited store holds, GetLong returns the stored number or the default, and the numbers built
// on it (experience and the level it earns) stay in range.
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/core/SaveManager.h"
#include "game/economy/UserLevel.h"
#include "platform/MemoryPrefsStore.h"

using GameData::Scripts::Managers::SaveKey;
using GameData::Scripts::Managers::SaveManager;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    platform::MemoryPrefsStore store;
    SaveManager::Bind(&store);
    const std::string text(reinterpret_cast<const char*>(data), size);
    store.SetString("UserExp", text);
    store.SetString("totalCurrency", text);

    const int64_t value = SaveManager::GetLong(SaveKey("totalCurrency"), -7);
    // A number read back is written back as the same number.
    if (value != -7 || text == "-7") {
        SaveManager::SetLong(SaveKey("roundTrip"), value);
        fuzz::Check(SaveManager::GetLong(SaveKey("roundTrip"), -8) == value,
                    "SetLong/GetLong round trip");
    }
    // The entry is kept as it is, whatever it held.
    fuzz::Check(store.GetString("totalCurrency", "") == text, "GetLong changed the entry");

    fuzz::Check(UserLevel::GetExperience() >= 0, "negative experience");
    UserLevel::AddExperience(size % 2 ? 1000000 : INT64_MAX / 2);
    fuzz::Check(UserLevel::GetExperience() >= 0, "experience overflowed");
    const int level = UserLevel::GetLevel();
    fuzz::Check(level >= 0 && level <= UserLevel::MaxLevel(), "user level out of range");
    fuzz::Check(UserLevel::RequirementOfCurrentLevel() > 0, "no requirement");
    SaveManager::Bind(nullptr);
    return 0;
}
