// One save of a full store (seven profiles, 1,000 keywords) including the sync to disk, and one load.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "foundation/log.h"
#include "game/morv_game_rms.h"

namespace {

struct FullStore {
    FullStore() {
        char pattern[] = "/tmp/bench_saveXXXXXX";
        folder = std::string(mkdtemp(pattern)) + "/";
        for (uint32_t& route : util::Log::Instance().routing) {
            route = 0;
        }
        store = std::make_unique<MORVGameRMS>(folder, "corvane.sav");
        store->Load();
        for (int p = 0; p < 7; ++p) {
            store->AddProfile("player" + std::to_string(p), "english", "somewhere");
            for (int i = 0; i < 3000; ++i) {
                store->SetProfileInt(i, i * p);
            }
        }
        for (int k = 0; k < 1000; ++k) {
            const bool perProfile = k % 2 == 1;
            store->header.currentProfile = k % 7;
            store->GetKeywords().SetValue("keyword_" + std::to_string(k), perProfile, k, false);
        }
        store->Save();
    }
    ~FullStore() {
        store.reset();
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
    std::string folder;
    std::unique_ptr<MORVGameRMS> store;
};

void BM_SaveFullStore(benchmark::State& state) {
    FullStore full;
    for (auto _ : state) {
        benchmark::DoNotOptimize(full.store->Save());
    }
}
BENCHMARK(BM_SaveFullStore)->Unit(benchmark::kMillisecond);

void BM_LoadFullStore(benchmark::State& state) {
    FullStore full;
    for (auto _ : state) {
        benchmark::DoNotOptimize(full.store->Load());
    }
}
BENCHMARK(BM_LoadFullStore)->Unit(benchmark::kMillisecond);

} // namespace
