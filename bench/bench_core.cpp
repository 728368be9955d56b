// The costs every frame of the game pays: raising events, subscribing, stepping a scene, and
// writing a persisted value.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/Engine.h"
#include "game/core/EventManager.h"
#include "game/core/LiveValue.h"
#include "game/core/SaveManager.h"
#include "game/core/Subscriptions.h"
#include "platform/SqlitePrefsStore.h"

using namespace Orrinth::Core;

namespace {

// Both handlers do nothing but bump n, so the timings are mostly the cost of dispatch.
struct Counter : engine::Component {
    int n = 0;
    void OnBoost(bool on) { n += on; }
    void Update() override { ++n; }
};

void BM_RaiseTenListeners(benchmark::State& state) {
    engine::Engine engine;
    Action destroyed;
    GameAction<bool> ev("OnBoost", destroyed);
    std::vector<Counter*> listeners;
    // Declared after the event and the engine, so it is destroyed before them when the function
    // ends.
    Subscriptions subscriptions;
    for (int i = 0; i < 10; ++i) {
        auto* c = engine::NewObject("L")->AddComponent<Counter>();
        subscriptions += ev.Subscribe(Bind<&Counter::OnBoost>(c));
        listeners.push_back(c);
    }
    for (auto _ : state) ev.Raise(true);
    benchmark::DoNotOptimize(listeners.front()->n);
}
BENCHMARK(BM_RaiseTenListeners);

void BM_SubscribeUnsubscribe(benchmark::State& state) {
    engine::Engine engine;
    Action destroyed;
    GameAction<bool> ev("OnBoost", destroyed);
    auto* c = engine::NewObject("L")->AddComponent<Counter>();
    Subscriptions others;
    // These ten stay subscribed throughout, so the measured pair works on an event that already
    // has listeners.
    for (int i = 0; i < 10; ++i)
        others +=
            ev.Subscribe(Bind<&Counter::OnBoost>(engine::NewObject("O")->AddComponent<Counter>()));
    for (auto _ : state) {
        Subscription own = ev.Subscribe(Bind<&Counter::OnBoost>(c));
        // Released inside the iteration, so the unsubscribe is timed and the next iteration finds
        // ten listeners again.
        own.Release();
    }
}
BENCHMARK(BM_SubscribeUnsubscribe);

void BM_FrameThousandComponents(benchmark::State& state) {
    engine::Engine engine;
    for (int i = 0; i < 1000; ++i) engine::NewObject("C")->AddComponent<Counter>();
    // One untimed frame first, which keeps any first-frame work of the new components out of the
    // loop.
    engine.Frame(1.f / 60);
    for (auto _ : state) engine.Frame(1.f / 60);
}
BENCHMARK(BM_FrameThousandComponents);

void BM_PersistedValueWriteAndFlush(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "orbit-bench-live-value";
    std::filesystem::remove_all(dir);
    auto store = platform::SqlitePrefsStore::Open(dir);
    GameData::Scripts::Managers::SaveManager::Bind(store.get());
    IntValue money("TotalCurrency", LiveValueType::Persistable, 0);
    money.OnEnable();
    int v = 0;
    // Writes 1, 2, 3 and so on, so no write repeats the value before it.
    for (auto _ : state) money.SetValue(++v);
    // SaveManager was given a raw pointer to the store, so it is unbound before the store is
    // destroyed, and the directory goes only after that.
    GameData::Scripts::Managers::SaveManager::Bind(nullptr);
    store.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PersistedValueWriteAndFlush);

}  // namespace
