// The win effect "MORVWinFX[winfx_gold]" during its sweep against the same 22 particle files (11 of
// winfx_gold, 11 of winfx_gold_poof) taken from the particle cache and ticked, emitted and drawn directly,
// on the built sample content and the OpenGL renderer (run under xvfb-run, or off-screen).
//
// Each iteration runs a fresh effect (and a fresh set of systems) for 100 frames of a sixtieth of a
// second over a background as tall as the screen, so that every measured frame is within the 2 s sweep;
// the effect and the direct run take turns at going first.
// "ratio" / "cpu_ratio": effect / direct; the aim is 1.2 at most.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench_support.h"
#include "game/morv_win_fx.h"
#include "hom/minigame/hom_minigame_base.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"
#include "scene/part2d.h"
#include "scene/part2d_cache.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 100;
constexpr float kStep = 1.0f / 60.0f;
constexpr int kColumns = 11;

template <typename Draw> bench::Spent Frame(Dx8Graphics& g, Draw&& draw) {
    return bench::Measure([&] {
        g.BeginScene();
        g.SetDefaultRenderStates();
        g.Clear(0xFF000000u, 1.0f, 0, true, false, false);
        draw();
        g.EndScene();
    });
}

void BM_WinSweep(benchmark::State& state) {
    const fs::path previous = fs::current_path();
    fs::current_path(fs::path(ENGINE_BINARY_DIR) / "content");
    for (uint32_t& route : util::Log::Instance().routing)
        route = 0;
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Dx8Graphics* g = bench::OpenDevice();
    if (!g) {
        state.SkipWithError("no OpenGL device");
        fs::current_path(previous);
        return;
    }
    hom::HOMRoom room;
    auto* background = new hom::HOMItem(&room);
    background->name = "bg";
    background->position = math::Vec2(0.0f, 0.0f);
    background->size = math::Vec2(1.0f, 1.0f);
    room.items.Add(background);
    hom::HOMMinigameBase game(&room);
    part2d::Part2DCache& cache = part2d::Part2DCache::Instance();

    bench::Spent effect;
    bench::Spent direct;
    // Whichever of the two runs first in an iteration pays more (the driver's buffers, the caches), so
    // they take turns.
    const auto runEffect = [&]() -> bool {
        MORVMinigameWinFX fx(&game, "winfx_gold");
        fx.Init();
        if (fx.GetSystems().size() != size_t(kColumns) || fx.GetPoofs().size() != size_t(kColumns)) {
            state.SkipWithError("effects/winfx_gold.p2d or its poof file is missing");
            return false;
        }
        for (int i = 0; i < kFrames; ++i)
            effect += Frame(*g, [&] {
                fx.Tick(kStep);
                fx.RenderFront(math::Vec2(0.0f, 0.0f), 1.0f);
            });
        return true;
    };
    const auto runDirect = [&] {
        std::vector<part2d::ParticleSystem*> sweep;
        std::vector<part2d::ParticleSystem*> poofs;
        for (int i = 0; i < kColumns; ++i) {
            sweep.push_back(cache.Acquire("effects/winfx_gold.p2d", 0));
            poofs.push_back(cache.Acquire("effects/winfx_gold_poof.p2d", 0));
        }
        const math::Vec2 none(0.0f, 0.0f);
        const math::Vec2 unit(1.0f, 1.0f);
        for (int i = 0; i < kFrames; ++i) {
            // The same line climbing over 2 s, the same columns and the same one burst.
            const float y = 1.0f - std::min(float(i + 1) * kStep / 2.0f, 1.0f);
            direct += Frame(*g, [&] {
                for (int c = 0; c < kColumns; ++c) {
                    sweep[size_t(c)]->Update(kStep);
                    sweep[size_t(c)]->EmitInRect(kStep, math::Vec2(float(c) * 0.1f, y), none);
                }
                for (int c = 0; c < kColumns; ++c) {
                    poofs[size_t(c)]->Update(kStep);
                    if (i == 0)
                        poofs[size_t(c)]->EmitInRect(1.0f, math::Vec2(float(c) * 0.1f, 1.0f), none);
                }
                for (part2d::ParticleSystem* system : sweep)
                    system->Render(none, 1.0f, none, unit);
                for (part2d::ParticleSystem* system : poofs)
                    system->Render(none, 1.0f, none, unit);
            });
        }
        for (part2d::ParticleSystem* system : sweep)
            cache.Release(system);
        for (part2d::ParticleSystem* system : poofs)
            cache.Release(system);
    };
    bool effectFirst = true;
    for (auto _ : state) {
        if (!effectFirst)
            runDirect();
        if (!runEffect())
            break;
        if (effectFirst)
            runDirect();
        effectFirst = !effectFirst;
    }
    if (direct.wall > 0.0 && direct.cpu > 0.0) {
        bench::SetRatios(state, effect, direct);
        state.counters["effect_cpu_ms_per_frame"] =
            effect.cpu * 1000.0 / double(state.iterations() * kFrames);
        state.counters["direct_cpu_ms_per_frame"] =
            direct.cpu * 1000.0 / double(state.iterations() * kFrames);
    }
    fs::current_path(previous);
}

} // namespace

BENCHMARK(BM_WinSweep)->Unit(benchmark::kMillisecond)->MinTime(2.0);
