// Cost of preference writes to the SQLite store: one write on its own (prefs commands), a
// value set again unchanged, and a game frame's changes (ingot counts, delivered weapons,
// experience) gathered and written when the frame ends.

#include "engine/SqlitePreferenceStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

/// A store in a fresh temporary folder, removed afterwards.
class BenchStore {
public:
    BenchStore()
    {
        // mkdtemp rewrites the trailing XXXXXX in place, so after success the string holds the
        // name of the new folder. If that fails, both members stay empty and Get() gives null.
        std::string pattern = (std::filesystem::temp_directory_path() / "forgeyard-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            m_folder = pattern;
            m_store = std::move(engine::SqlitePreferenceStore::Open(m_folder / "prefs.db").store);
        }
    }
    ~BenchStore()
    {
        // The store must go before the folder: members are destroyed only after this body, so
        // without the reset its database would still be open during remove_all. The error code
        // overload keeps a failed removal from throwing out of the destructor.
        m_store.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    // The pointer stays owned by this object; it is null when the folder or the store could not be
    // made, so callers check it first.
    engine::SqlitePreferenceStore* Get() const { return m_store.get(); }

private:
    std::filesystem::path m_folder;
    std::unique_ptr<engine::SqlitePreferenceStore> m_store;
};

void BM_PreferenceWriteInt(benchmark::State& state)
{
    BenchStore store;
    if (store.Get() == nullptr) {
        state.SkipWithError("cannot open the store");
        return;
    }
    int value = 0;
    for (auto _ : state) {
        // Incrementing before the call makes each value differ from the stored one, so no timed
        // write is a repeat.
        store.Get()->Set("Floor(Clone)_Sword_GetNum", ++value);
    }
}
BENCHMARK(BM_PreferenceWriteInt);

void BM_PreferenceWriteAmongManyKeys(benchmark::State& state)
{
    BenchStore store;
    if (store.Get() == nullptr) {
        state.SkipWithError("cannot open the store");
        return;
    }
    const std::string keys[] = {"Coin", "EXP", "MeltingNum", "OrderId_0GetNum", "Floor(Clone)_Axe_GetNum"};
    // These rows are written before the timed loop, so they add to the size of the store but not
    // to the measured time.
    for (int i = 0; i < 200; ++i) {
        store.Get()->Set("Filler_" + std::to_string(i), i);
    }
    size_t index = 0;
    float exp = 0.0f;
    for (auto _ : state) {
        // The keys are taken in turn, and index has already advanced when an integer is stored:
        // MeltingNum gets 3, then 8 on the next round. Coin gets the same text each time, so from
        // its second turn on it is an unchanged write.
        const std::string& key = keys[index++ % std::size(keys)];
        if (key == "Coin") {
            store.Get()->Set(key, std::string("123456.5"));
        } else if (key == "EXP") {
            store.Get()->Set(key, exp += 0.5f);
        } else {
            store.Get()->Set(key, static_cast<int>(index));
        }
    }
}
BENCHMARK(BM_PreferenceWriteAmongManyKeys);

void BM_PreferenceWriteUnchanged(benchmark::State& state)
{
    BenchStore store;
    if (store.Get() == nullptr) {
        state.SkipWithError("cannot open the store");
        return;
    }
    // The first write happens untimed, so even the first timed one finds the value already stored.
    store.Get()->Set("Floor(Clone)_Sword_GetNum", 12);
    for (auto _ : state) {
        store.Get()->Set("Floor(Clone)_Sword_GetNum", 12);
    }
}
BENCHMARK(BM_PreferenceWriteUnchanged);

/// One frame as the end game makes it: two changed values and three set again unchanged.
void BM_PreferenceFrameOfChanges(benchmark::State& state)
{
    BenchStore store;
    if (store.Get() == nullptr) {
        state.SkipWithError("cannot open the store");
        return;
    }
    // Gathering must be switched on before the loop; each EndFrame() below then closes one frame's
    // batch.
    store.Get()->GatherUntilFrameEnd();
    int melted = 0;
    for (auto _ : state) {
        // Frame 1 stores 1 and "5", frame 2 stores 2 and "10"; the three counts below change only
        // in the first frame.
        store.Get()->Set("MeltingNum", ++melted);
        store.Get()->Set("Coin", std::to_string(melted * 5));
        store.Get()->Set("Floor(Clone)_Sword_GetNum", 3);
        store.Get()->Set("Floor(Clone)_Axe_GetNum", 4);
        store.Get()->Set("Floor(Clone)_Ring_GetNum", 5);
        store.Get()->EndFrame();
    }
}
BENCHMARK(BM_PreferenceFrameOfChanges);

void BM_PreferenceRead(benchmark::State& state)
{
    BenchStore store;
    if (store.Get() == nullptr) {
        state.SkipWithError("cannot open the store");
        return;
    }
    store.Get()->Set("Level", 12);
    for (auto _ : state) {
        // The result is otherwise unused, and DoNotOptimize keeps the compiler from dropping it.
        benchmark::DoNotOptimize(store.Get()->Get("Level"));
    }
}
BENCHMARK(BM_PreferenceRead);

} // namespace

BENCHMARK_MAIN();
