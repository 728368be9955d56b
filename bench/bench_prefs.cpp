// Cost of one persisted write: the game calls Save() after each, so this is the price of a
// merge, a purchase or a settings toggle reaching the disk.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/PrefsStore.h"
#include "platform/SqlitePrefsStore.h"

namespace {

void BM_SqliteSetIntSave(benchmark::State& state) {
    auto dir =
        std::filesystem::temp_directory_path() / ("og-bench-prefs-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        auto store = platform::SqlitePrefsStore::Open(dir);
        for (int i = 0; i < 200; ++i) store->SetInt("key" + std::to_string(i), i);  // a real save
        store->Save();
        int v = 0;
        for (auto _ : state) {
            store->SetInt("coins", ++v);
            if (!store->Save()) state.SkipWithError("Save() failed");
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SqliteSetIntSave)->Unit(benchmark::kMicrosecond);

}  // namespace
