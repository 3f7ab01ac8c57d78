// The effects' CPU work against plain loops written here that do the same sums, the two sides taking
// turns in one run ("ratio" and "cpu_ratio": engine / plain, in wall-clock and calling-thread CPU time): the
// blur's box convolution of a 512 x 512 capture (read back, blurred, uploaded again) against a 3 x 3 box
// loop over memory (measuring apart the read-back and upload the blur needs and the plain loop does not:
// "ratio_without_round_trip"); a water step of 128 x 96 cells, with and without its mesh, against a plain
// integer ripple loop (and a plain mesh); the snow update of 2,000 flakes against a plain loop over the
// same flakes. Then each showcase page of the effects: the drawing thread's CPU time per frame
// ("main_cpu_ms": the page's tick and its draw calls; the software renderer rasterises on threads of its
// own), on the built sample content.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <ctime>
#include <filesystem>
#include <string>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench_support.h"
#include "foundation/frame_timer.h"
#include "foundation/random.h"
#include "foundation/resman.h"
#include "game/showcase_page.h"
#include "graphics/dx8_surface.h"
#include "graphics/font_manager.h"
#include "foundation/screen_values.h"
#include "graphics/dx8_graphics.h"
#include "graphics/image_cache.h"
#include "scene/vfx_blur.h"
#include "scene/vfx_snow.h"
#include "scene/vfx_water.h"

namespace {

// Sets engine effects beside hand-written loops of the same size and, for whole showcase pages,
// measures the drawing thread alone. The blur, water and snow benchmarks time both sides within
// one iteration, so that a change in the machine's speed falls on both, and keep their own sums
// for the ratios apart from the library's timer. The blur and page benchmarks each install a
// graphics singleton and must destroy it on every way out, after the objects that use it. Water
// and snow open no device.
constexpr int kBlurSize = 512;
constexpr int kWaterColumns = 128, kWaterRows = 96;
constexpr int kFlakes = 2000;

void Headless() {
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

// ---------------------------------------------------------------------------------------------------
// Blur

// A 3 x 3 box over 32-bit pixels in memory, clipped at the edges, into a second buffer.
void PlainBoxBlur(const std::vector<uint32_t>& src, std::vector<uint32_t>& dst) {
    for (int y = 0; y < kBlurSize; ++y) {
        for (int x = 0; x < kBlurSize; ++x) {
            uint32_t a = 0, r = 0, g = 0, b = 0;
            // The window is cut at the edges but the divisor stays 9, so a corner with four white
            // pixels comes to 4 x 255 / 9 = 113. Channels are summed apart, since a sum of up to
            // 2295 would spill into its neighbour in a packed pixel.
            for (int ky = std::max(y - 1, 0); ky <= std::min(y + 1, kBlurSize - 1); ++ky) {
                for (int kx = std::max(x - 1, 0); kx <= std::min(x + 1, kBlurSize - 1); ++kx) {
                    const uint32_t p = src[size_t(ky) * kBlurSize + size_t(kx)];
                    a += p >> 24;
                    r += (p >> 16) & 0xFF;
                    g += (p >> 8) & 0xFF;
                    b += p & 0xFF;
                }
            }
            dst[size_t(y) * kBlurSize + size_t(x)] = (a / 9) << 24 | (r / 9) << 16 | (g / 9) << 8 | (b / 9);
        }
    }
    // Makes the result count as used, so the optimiser cannot drop the loop.
    benchmark::DoNotOptimize(dst.data());
}

std::vector<uint32_t> PlainBlurSource() {
    // One pixel in seven is white and the rest opaque black. 512 leaves 1 when divided by 7, so
    // the pattern moves by one pixel from row to row and forms diagonals, not columns.
    std::vector<uint32_t> src(size_t(kBlurSize) * kBlurSize);
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = (i % 7 == 0) ? 0xFFFFFFFFu : 0xFF000000u;
    return src;
}

void BM_BlurConvolveEngine(benchmark::State& state) {
    Headless();
    auto owned = std::make_unique<Dx8Graphics>();
    owned->sleep = [](int) {};
    // Ownership moves to the singleton on the next line; this pointer is good until
    // DestroyInstance.
    Dx8Graphics* g = owned.get();
    Graphics::SetInstance(std::move(owned));
    if (!g->Init() || !g->CreateDevice(1024, 768, false, false)) {
        state.SkipWithError("no OpenGL device");
        Graphics::DestroyInstance();
        return;
    }
    {
        // The inner block makes the blur go before DestroyInstance below, while the device its
        // target was made on still exists.
        vfx::VFXBlur blur;
        blur.Init(kBlurSize, kBlurSize, 32, 1.0f, 3);
        g->BeginScene();
        blur.BeginCapture();
        // Two triangles without a texture cover part of the capture, so the target holds edges to
        // blur and not one flat colour.
        gfx::Vertex v[6];
        gfx::BuildQuad({0, 0}, {0.25f, 0.3f}, {0, 0}, {1, 1}, 0xFFFFFFFFu, v);
        g->SetTexture(0, nullptr);
        g->DrawPrimitive(v, 6, gfx::kTriangleList);
        blur.EndCapture();
        g->EndScene();
        // Each turn: the engine's convolution, the plain loop, and the read-back and upload alone.
        const std::vector<uint32_t> src = PlainBlurSource();
        std::vector<uint32_t> dst(src.size());
        bench::Spent engine, plain, roundTrip;
        for (auto _ : state) {
            // The 3 x 3 here goes with the 3 passed to Init above, which the weights were made
            // for; change both together.
            engine += bench::Measure([&] { blur.target->Convolve(blur.weights.get(), 3, 3, 0.0f); });
            // The library's own timer covers the engine's convolution only. The other two
            // measurements are still taken by bench::Measure, which keeps its own sums.
            state.PauseTiming();
            plain += bench::Measure([&] { PlainBoxBlur(src, dst); });
            roundTrip += bench::Measure([&] {
                blur.target->ReadPixels();
                blur.target->WritePixels();
            });
            state.ResumeTiming();
        }
        blur.target->FreePixels();
        bench::SetRatios(state, engine, plain);
        // With, say, 6 ms for the engine, 4 ms for the round trip and 2 ms for the plain loop, the
        // plain ratio is 3 and this one is (6 - 4) / 2 = 1.
        state.counters["ratio_without_round_trip"] = (engine.wall - roundTrip.wall) / plain.wall;
        state.counters["round_trip_ms"] = roundTrip.wall * 1e3 / double(state.iterations());
    }
    Graphics::DestroyInstance();
}

// The plain loop by itself, for an absolute time; it needs no device and so runs where the
// engine's side is skipped.
void BM_BlurConvolvePlain(benchmark::State& state) {
    const std::vector<uint32_t> src = PlainBlurSource();
    std::vector<uint32_t> dst(src.size());
    for (auto _ : state)
        PlainBoxBlur(src, dst);
}

// ---------------------------------------------------------------------------------------------------
// Water

void Stir(vfx::VFXWater& water) {
    // The remainders keep rows within 1 to 94 and columns within 1 to 126, never on the border.
    // For i = 3 the row is 1 + 111 % 94 = 18 and the column 1 + 159 % 126 = 34. The 40 cells are
    // all different.
    for (int i = 0; i < 40; ++i)
        water.SetHeight(1 + (i * 37) % (kWaterRows - 2), 75, 1 + (i * 53) % (kWaterColumns - 2));
}

// A fresh engine water, stirred as the plain one is.
struct EngineWater {
    explicit EngineWater(bool mesh) {
        water.Create(kWaterColumns, kWaterRows, "");
        // The sizes are set only for runs with a mesh, and before the first BuildMesh call.
        if (mesh) {
            water.cacheWidth = 1024;
            water.cacheHeight = 1024;
        }
        Stir(water);
    }
    vfx::VFXWater water{{0, 0}, {1, 1}};
};

// The engine's rival: a holds the current heights and b the ones before. The order of the two
// members matters, since b takes its size from a. Both start at zero, and neither Stir nor Step
// writes a border cell, so the border stays at zero and the neighbour reads in Step need no bounds
// checks.
struct PlainWater {
    std::vector<int32_t> a, b;
    PlainWater() : a(size_t(kWaterColumns) * kWaterRows), b(a.size()) {}
    void Stir() {
        // The same cells and height as the engine's stirring, as one index: i = 3 gives 34 + 128 x
        // 18 = 2338.
        for (int i = 0; i < 40; ++i)
            a[size_t(1 + (i * 53) % (kWaterColumns - 2) +
                     kWaterColumns * (1 + (i * 37) % (kWaterRows - 2)))] = 75;
    }
    void Step() {
        const int c = kWaterColumns;
        for (int i = 1; i < kWaterRows - 1; ++i)
            for (int j = 1; j < c - 1; ++j) {
                // Half the sum of the four neighbours, less the cell's height one step earlier.
                // Beside a lone 75 this gives 75 >> 1 = 37; a step later the middle has (4 x 37 >>
                // 1) - 75 = -1, which the damping below brings to 0.
                const int k = j + c * i;
                int32_t h =
                    ((a[size_t(k - c)] + a[size_t(k + c)] + a[size_t(k - 1)] + a[size_t(k + 1)]) >> 1) -
                    b[size_t(k)];
                // Takes off about a 64th; a height from 0 to 63 loses nothing. Writing over b is
                // sound because each cell needs only its own old value from it, and its neighbours
                // come from a.
                b[size_t(k)] = h - (h >> 6);
            }
        // Swapping exchanges the buffers without copying: the new heights become current and the
        // old ones are overwritten next time.
        a.swap(b);
    }
};

// The plain loop's mesh: one vertex per cell, refracted and shaded by the slopes.
void PlainMesh(const PlainWater& w, std::vector<gfx::Vertex>& mesh) {
    const int c = kWaterColumns;
    size_t out = 0;
    for (int i = 1; i < kWaterRows - 1; ++i)
        for (int j = 1; j < c - 1; ++j) {
            const int k = j + c * i;
            // The slopes are differences across the cell, left minus right and upper minus lower;
            // still water gives 0 for both.
            const float sx = float(w.a[size_t(k - 1)] - w.a[size_t(k + 1)]);
            const float sy = float(w.a[size_t(k - c)] - w.a[size_t(k + c)]);
            const float x = float(j - 1) / float(c), y = float(i - 1) / float(kWaterRows);
            // Only inner cells get a vertex, 126 x 94 = 11,844 of them, so the caller's 12,288
            // places are enough. The vector is not grown here.
            gfx::Vertex& v = mesh[out++];
            v.x = x * 1024.0f;
            v.y = y * 768.0f;
            v.z = 0.0f;
            v.rhw = 1.0f;
            // The slope shifts the picture coordinate: sx = 64 moves u by 6.4 / 128 = 0.05. The
            // clamp keeps it just inside the picture.
            v.u = std::clamp(sx * 0.1f / float(c) + x, 0.001f, 0.999f);
            v.v = std::clamp(sy * 0.1f / float(kWaterRows) + y * 0.75f, 0.001f, 0.999f);
            // Still water is shaded 200. A slope of 55 or more reaches full white and one of -200
            // or less black; without the clamp the value would run into the next channel.
            const uint32_t s = uint32_t(std::clamp(sx + 200.0f, 0.0f, 255.0f));
            v.color = 0xFF000000u | s << 16 | s << 8 | s;
        }
}

// 64 steps of each side in turn (the stirring's period), with or without the mesh the water is drawn by.
void BM_WaterStep(benchmark::State& state) {
    const bool withMesh = state.range(0) != 0;
    screen::ResetScreenValues();
    EngineWater engine(withMesh);
    PlainWater plain;
    plain.Stir();
    // Allocated once outside the timed parts, with a place for every cell.
    std::vector<gfx::Vertex> mesh(size_t(kWaterColumns) * kWaterRows);
    bench::Spent engineSpent, plainSpent;
    for (auto _ : state) {
        engineSpent += bench::Measure([&] {
            for (int i = 0; i < 64; ++i) {
                engine.water.Step({0, 0});
                if (withMesh)
                    benchmark::DoNotOptimize(engine.water.BuildMesh({0, 0}));
                benchmark::DoNotOptimize(engine.water.current.data());
            }
            // Stirring again is timed on both sides, so it does not favour either. Without it the
            // damping would calm the surface and later turns would step still water.
            Stir(engine.water);
        });
        plainSpent += bench::Measure([&] {
            for (int i = 0; i < 64; ++i) {
                plain.Step();
                if (withMesh)
                    PlainMesh(plain, mesh);
                benchmark::DoNotOptimize(plain.a.data());
                benchmark::DoNotOptimize(mesh.data());
            }
            plain.Stir();
        });
    }
    bench::SetRatios(state, engineSpent, plainSpent);
}

// ---------------------------------------------------------------------------------------------------
// Snow

void Fill(vfx::VFXSnowPart& layer) {
    // Spawning sets the flake up, then two values are replaced: heights are spread over 100
    // levels, 20 flakes on each, and the timer is made so long that flakes end by leaving the
    // screen.
    for (int i = 0; i < layer.GetCount(); ++i) {
        auto& p = layer.GetParticle(i);
        vfx::VFXSnowPart::SpawnFlake(p, &layer);
        p.position.y = float(i % 100) / 100.0f;
        p.timer = math::Counter(1e9f, 1e9f);
    }
}

// A negative remaining time marks a flake as gone; the loop then skips it until the next fill.
struct PlainFlake {
    float x, y, vx, vy, rotation, spin, size, remaining, duration;
};

// 60 ticks of each side in turn; both fill their flakes anew every ten seconds.
void BM_SnowUpdate(benchmark::State& state) {
    screen::ResetScreenValues();
    util::Random::Instance().Seed(1);
    // The layer is given the wind's address, so the wind is declared first and destroyed last.
    vfx::VFXSnowWind wind;
    wind.currentWind = {0.1f, 0.0f};
    vfx::VFXSnowPart layer(kFlakes);
    layer.ShareWind(&wind);
    Fill(layer);
    std::vector<PlainFlake> flakes(kFlakes);
    const auto fill = [&] {
        for (int i = 0; i < kFlakes; ++i) {
            auto& f = flakes[size_t(i)];
            f.size = util::Random::Instance().Float(0.2f, 1.0f);
            f.x = util::Random::Instance().Float(0.0f, 1.0f);
            f.y = float(i % 100) / 100.0f;
            f.vx = 0.0f;
            // In screen heights a second: a flake of size 1 falls 0.125 and one of size 0.2 falls
            // 0.025.
            f.vy = 5.0f * f.size / 40.0f;
            f.spin = f.size * 90.0f;
            f.rotation = 0.0f;
            f.remaining = f.duration = 1e9f;
        }
    };
    fill();
    // The wind and step repeat what the engine's side is given, so a change to one has to be made
    // to the other.
    const float wx = 0.1f, wy = 0.0f, dt = 1.0f / 60.0f, hx = 0.01f, hy = 0.01f;
    bench::Spent engine, plain;
    int n = 0;
    for (auto _ : state) {
        engine += bench::Measure([&] {
            for (int t = 0; t < 60; ++t)
                layer.Tick(dt);
            benchmark::DoNotOptimize(layer.GetLive());
        });
        plain += bench::Measure([&] {
            for (int t = 0; t < 60; ++t) {
                int live = 0;
                for (auto& f : flakes) {
                    if (f.remaining < 0.0f)
                        continue;
                    f.remaining -= dt;
                    // The right edge counts only while the wind blows that way. The test comes
                    // before the move, so a flake that crosses an edge is dropped on the following
                    // tick.
                    if ((wx > 0.0f && f.x - hx * f.size > 1.0f) || f.y - hy * f.size > 1.0f) {
                        f.remaining = -1.0f;
                        continue;
                    }
                    ++live;
                    const float p = std::clamp(1.0f - f.remaining / f.duration, 0.0f, 1.0f);
                    f.x += f.vx * dt + f.size * std::sin(p * f.size * 40.0f) * 0.00015f + wx * f.size * dt;
                    f.y += f.vy * dt + wy * f.size * dt;
                    f.rotation += f.spin * dt;
                }
                benchmark::DoNotOptimize(live);
            }
        });
        // A turn is 60 ticks of 1/60, one second. In ten, a flake of size 1 falls 1.25 screen
        // heights and is gone, so without a refill the loops would soon have little left to do.
        // The refill is outside both measurements.
        if (++n % 10 == 0) {
            Fill(layer);
            fill();
        }
    }
    bench::SetRatios(state, engine, plain);
}

// ---------------------------------------------------------------------------------------------------
// Showcase pages

double ThreadCpuSeconds() {
    // This clock counts the calling thread alone, so work done on other threads does not enter it.
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

void BM_ShowcasePage(benchmark::State& state, const char* name) {
    Headless();
    namespace fs = std::filesystem;
    // The working directory belongs to the whole process, so it is kept here and put back on both
    // ways out; otherwise later benchmarks would look for their files in the wrong place.
    const fs::path previous = fs::current_path();
    fs::current_path(fs::path(ENGINE_BINARY_DIR) / "content");
    auto owned = std::make_unique<Dx8Graphics>();
    owned->sleep = [](int) {};
    Dx8Graphics* g = owned.get();
    Graphics::SetInstance(std::move(owned));
    if (!g->Init() || !g->CreateDevice(1024, 768, false, false)) {
        state.SkipWithError("no OpenGL device");
        Graphics::DestroyInstance();
        fs::current_path(previous);
        return;
    }
    Dx8Surface::RegisterSurfaceTypes();
    FontManager::Instance().AddFont("title", "DejaVu Sans", 0, 30, true, 700, 0);
    std::unique_ptr<showcase::ShowcasePage> page;
    for (const auto& entry : showcase::PageRegistry::List())
        if (entry.name == name)
            page = entry.make();
    if (!page) {
        state.SkipWithError("no such page");
    } else {
        page->Enter();
        const auto frame = [&] {
            // The global clock is moved by the same step the page is ticked with, so effects that
            // read either see the same time pass, however long the frame really takes.
            util::FrameTimer::Instance().totalTime += 1.0f / 60.0f;
            page->Tick(1.0f / 60.0f);
            g->BeginScene();
            g->SetDefaultRenderStates();
            g->Clear(0xFF000000u, 1.0f, 0, true, false, false);
            page->RenderUnderUI();
            page->RenderOverUI();
            // Comes after the page has drawn and before the scene ends, so that text still waiting
            // is drawn in this frame.
            FontManager::Instance().Flush();
            g->EndScene();
            g->Present();
        };
        // Half a second of frames before the clock starts, so that work done on first use and an
        // effect's opening moments weigh less on the average.
        for (int i = 0; i < 30; ++i)
            frame();
        double cpu = 0.0;
        for (auto _ : state) {
            const double start = ThreadCpuSeconds();
            frame();
            cpu += ThreadCpuSeconds() - start;
        }
        // The library divides the total by the iterations: 0.3 s over 100 frames is shown as 3 ms.
        state.counters["main_cpu_ms"] = benchmark::Counter(cpu * 1000.0, benchmark::Counter::kAvgIterations);
        page->Exit();
        // The page is destroyed before the font, the resources and the graphics singleton below,
        // which it may still refer to. This clean-up also runs when no page was found.
        page.reset();
    }
    FontManager::Instance().RemoveFont("title");
    res::ResMan::ResetForTests();
    Graphics::DestroyInstance();
    fs::current_path(previous);
}

} // namespace

BENCHMARK(BM_BlurConvolveEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlurConvolvePlain)->Unit(benchmark::kMillisecond);
// Registers two runs: mesh:0 steps the water only, mesh:1 also builds a mesh after each step.
BENCHMARK(BM_WaterStep)->ArgName("mesh")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SnowUpdate)->Unit(benchmark::kMicrosecond);
// The second argument names the run in the report; the string is what is looked up in the page
// registry, and one that is not listed there ends the run with an error.
BENCHMARK_CAPTURE(BM_ShowcasePage, book, "book")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ShowcasePage, splash, "splash")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ShowcasePage, texts, "texts")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ShowcasePage, blur, "blur")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ShowcasePage, lights, "lights")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ShowcasePage, zoom, "zoom")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ShowcasePage, fountain, "fountain")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ShowcasePage, snow, "snow")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ShowcasePage, water, "water")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ShowcasePage, smoke, "smoke")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ShowcasePage, lightning, "lightning")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ShowcasePage, lines, "lines")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ShowcasePage, grid, "grid")->Unit(benchmark::kMillisecond);
