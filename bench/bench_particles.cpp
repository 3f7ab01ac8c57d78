// Particle systems at 5,000, 20,000 and 100,000 live particles, updated and drawn every frame, side by
// side with LÖVE 11's ParticleSystem (bench/love_particles/main.lua), on the same workload as an effect of
// the game: a 32 x 32 soft dot that grows from 6 to 24 pixels over a life of 2 to 4 seconds, born over a
// 960 x 704 area (most of a 1024 x 768 screen), at 10 to 90 pixels a second in any direction, pulled down
// by a gravity of 40 pixels a second squared, its colour ramping from warm white through orange to
// transparent, additive, with a fixed step of 1/60 s. Births come at the rate that fills the pool within
// the shortest life and the warm-up is longer than the longest, so both sides draw a full pool of mixed
// ages when measuring. The window is 1024 x 1024 on the same display: the engine turns each dot along its
// motion in screen units, so on a wider window a dot moving sideways would be drawn longer than one moving
// up and the two sides would not fill the same pixels.
// Each side runs in a process of its own and reports, per frame, the wall-clock time (frames per
// second), the drawing thread's CPU time (the part each engine adds; the software renderer rasterises on
// threads of its own) and the process's CPU time; the table shows the medians of the interleaved runs and
// the engine / LÖVE ratios (fps above 1 and thread CPU below 1 favour the engine), the fewest particles
// either side drew in a run's last frame and each side's spread. LÖVE's dots stay upright in the table; with
// BENCH_TURNED=1 a second line compares LÖVE with its dots turned along their motion as the engine's are
// (the same picture for a round dot, but the same work per particle).
//   bench_particles [COUNT...]          the comparison (LÖVE is skipped when it is not installed;
//                                        LOVE=path names the program, else "love" on the PATH)
//   bench_particles --engine COUNT       one engine run (what the comparison starts)
//   BENCH_RUNS=N                         rounds per count (5 by default)
//   BENCH_TURNED=1                       adds the side of LÖVE with turned dots
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "foundation/random.h"
#include "foundation/screen_values.h"
#include "graphics/dx8_graphics.h"
#include "graphics/image.h"
#include "scene/part2d.h"
#include "scene/part2d_force.h"
#include "ui/sprite_set.h"

namespace {

constexpr int kW = 1024, kH = 1024, kDot = 32;
// The warm-up is longer than the longest life, so the pool is full and its ages mixed; only its last
// frames are drawn (the drawing of a full pool is what is measured, and it is slow on a software renderer).
constexpr int kWarmup = 270, kDrawnWarmup = 20;

// Frames measured: fewer for larger pools, whose frames are long.
int MeasuredFrames(int count) {
    return std::clamp(2400000 / std::max(count, 1), 30, 120);
}
constexpr float kStep = 1.0f / 60.0f;
// The effect, in pixels and seconds (the LÖVE script holds the same figures).
constexpr float kSizeFrom = 6.0f, kSizeTo = 24.0f;
constexpr float kLifeMin = 2.0f, kLifeMax = 4.0f;
constexpr float kAreaW = 960.0f, kAreaH = 704.0f;
constexpr float kSpeedMin = 10.0f, kSpeedMax = 90.0f;
constexpr float kGravity = 40.0f;

class TextureImage : public Image {
public:
    TextureImage(gfxdev::Device* d, std::unique_ptr<gfxdev::Texture> t) : device(d), texture(std::move(t)) {
        width = height = kDot;
    }
    bool Bind(int stage) override {
        return gfxdev::Succeeded(device->SetTexture(uint32_t(stage), texture.get()));
    }
    gfxdev::Device* device;
    std::unique_ptr<gfxdev::Texture> texture;
};

// The same dot as the LÖVE side: white, alpha falling off as the square of the distance from the edge.
std::vector<uint32_t> Dot() {
    std::vector<uint32_t> px(kDot * kDot);
    for (int y = 0; y < kDot; ++y)
        for (int x = 0; x < kDot; ++x) {
            const float half = float(kDot) * 0.5f;
            const float dx = (float(x) + 0.5f - half) / half, dy = (float(y) + 0.5f - half) / half;
            const float edge = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
            const float a = edge * edge;
            px[size_t(y * kDot + x)] = uint32_t(a * 255.0f + 0.5f) << 24 | 0xFFFFFFu;
        }
    return px;
}

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

int RunEngine(int count) {
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto graphics = std::make_unique<Dx8Graphics>();
    Dx8Graphics* g = graphics.get();
    g->sleep = [](int) {};
    Graphics::SetInstance(std::move(graphics));
    if (!g->Init() || !g->CreateDevice(kW, kH, false, false)) {
        std::fprintf(stderr, "no OpenGL device\n");
        return 1;
    }
    screen::SetScreenSize(kW, kH);
    std::unique_ptr<gfxdev::Texture> texture;
    g->device->CreateTexture(kDot, kDot, 1, 0, gfxdev::kFmtA8R8G8B8, gfxdev::kPoolManaged, texture);
    gfxdev::LockedRect locked;
    texture->LockRect(0, locked, nullptr, gfxdev::kLockDiscard);
    const std::vector<uint32_t> dot = Dot();
    std::memcpy(locked.bits, dot.data(), dot.size() * 4);
    texture->UnlockRect(0);
    ui::SpriteSet::Instance().deferredLoading = true;
    ui::SpriteInstance* entry = ui::SpriteSet::Instance().AddSprite("bench_dot", "bench_dot.png", 1, 10,
                                                                    false, false, 0, 0, false, -1, false);
    entry->image = std::make_unique<TextureImage>(g->device.get(), std::move(texture));
    entry->right = entry->bottom = 1.0f;

    util::Random::Instance().Seed(1);
    {
        part2d::ParticleSystem system;
        part2d::ParticleGroup& group = *system.AddGroup();
        group.SetImage("bench_dot");
        group.Allocate(count);
        group.additive = true;
        group.lockRect = true;
        group.lockSize = false;
        group.SetSizes({kSizeFrom / kW, kSizeFrom / kW}, {kSizeFrom / kW, kSizeFrom / kW},
                       {kSizeTo / kW, kSizeTo / kW}, {kSizeTo / kW, kSizeTo / kW});
        // Velocities are drawn below, as LÖVE draws them: a speed and a direction.
        group.SetSpeeds({}, {}, -1.0f);
        group.lifespan = math::Vec2(kLifeMin, kLifeMax);
        group.genRate = kLifeMin / float(count);
        group.colorKeys = {math::Color(1.0f, 0.9f, 0.7f, 1.0f), math::Color(1.0f, 0.55f, 0.2f, 0.7f),
                           math::Color(0.8f, 0.2f, 0.1f, 0.0f)};
        group.BuildColorRamp();
        auto* gravity = static_cast<part2d::P2DForceLinear*>(group.CreateForce("Linear"));
        gravity->force = math::Vec2(0.0f, kGravity / kH);
        const math::Vec2 areaSize(kAreaW / kW, kAreaH / kH);
        const math::Vec2 area = (math::Vec2(1.0f, 1.0f) - areaSize) * 0.5f;
        util::Random& random = util::Random::Instance();
        auto spawn = [&] {
            const math::Vec2 at = random.Vec2InBox(area, area + areaSize);
            const float angle = random.Float(0.0f, 6.2831853f);
            const float speed = random.Float(kSpeedMin, kSpeedMax);
            group.SpawnWithVelocity(at,
                                    math::Vec2(std::cos(angle) * speed / kW, std::sin(angle) * speed / kH));
        };
        std::clock_t started = 0;
        double threadStarted = 0.0;
        auto wallStarted = std::chrono::steady_clock::now();
        const int measured = MeasuredFrames(count);
        for (int frame = 1; frame <= kWarmup + measured; ++frame) {
            g->BeginScene();
            g->SetDefaultRenderStates();
            g->Clear(0xFF1A1A1A, 1.0f, 0, true, false, false);
            // Ageing first and births after it, as LÖVE's update does: both then draw a full pool.
            system.Update(kStep);
            for (bool due = group.ConsumeEmission(kStep); due; due = group.ConsumeEmission(0.0f))
                spawn();
            if (frame > kWarmup - kDrawnWarmup)
                system.Render(math::Vec2(), 1.0f, math::Vec2(), math::Vec2(1.0f, 1.0f));
            g->EndScene();
            g->Present();
            if (frame == kWarmup) {
                started = std::clock();
                threadStarted = ThreadSeconds();
                wallStarted = std::chrono::steady_clock::now();
            }
        }
        const double ms = double(std::clock() - started) * 1000.0 / CLOCKS_PER_SEC / measured;
        const double threadMs = (ThreadSeconds() - threadStarted) * 1000.0 / measured;
        const double wallMs =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStarted).count() * 1000.0 /
            measured;
        std::printf("cpu_ms_per_frame %.4f thread_ms_per_frame %.4f wall_ms_per_frame %.4f live %d\n", ms,
                    threadMs, wallMs, system.GetLiveCount());
    }
    ui::SpriteSet::ResetForTests();
    Graphics::DestroyInstance();
    return 0;
}

struct Figures {
    double cpu = -1.0, thread = -1.0, wall = -1.0;
    int live = 0; // particles drawn in the last frame
};

// The child's figures per frame; negative when it gave none.
Figures RunChild(const std::string& command) {
    Figures f;
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return f;
    char line[256];
    while (std::fgets(line, sizeof line, pipe))
        if (std::sscanf(line, "cpu_ms_per_frame %lf thread_ms_per_frame %lf wall_ms_per_frame %lf live %d",
                        &f.cpu, &f.thread, &f.wall, &f.live) == 4)
            break;
    pclose(pipe);
    return f;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1.0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--engine") == 0)
        return RunEngine(std::max(1, std::atoi(argv[2])));
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i)
        counts.push_back(std::max(1, std::atoi(argv[i])));
    if (counts.empty())
        counts = {5000, 20000, 100000};
    const char* runsText = std::getenv("BENCH_RUNS");
    const int runs = runsText && std::atoi(runsText) > 0 ? std::atoi(runsText) : 5;
    const char* turnedText = std::getenv("BENCH_TURNED");
    const bool turned = turnedText && std::strcmp(turnedText, "1") == 0;
    const char* named = std::getenv("LOVE");
    const std::string loveProgram = named && *named ? named : "love";
    const bool love = std::system(("command -v '" + loveProgram + "' >/dev/null 2>&1").c_str()) == 0;
    // The engine, LÖVE with upright dots and, when asked, LÖVE with turned dots.
    const int sides = love ? (turned ? 3 : 2) : 1;
    if (!love)
        std::printf("love is not installed: engine figures only (apt-get install love for the comparison)\n");
    const std::string self = "/proc/self/exe";
    char exe[4096] = {};
    const ssize_t length = readlink(self.c_str(), exe, sizeof exe - 1);
    const std::string engine = length > 0 ? std::string(exe, size_t(length)) : std::string(argv[0]);
    std::printf("%10s %10s %10s %8s | %12s %12s %8s | %12s %12s %8s | %8s %8s\n", "particles", "engine fps",
                "LOVE fps", "ratio", "engine th ms", "LOVE th ms", "ratio", "engine cpu", "LOVE cpu", "ratio",
                "eng live", "LOVE live");
    for (int count : counts) {
        // Sides: the engine, LÖVE with upright dots, LÖVE with turned dots.
        std::vector<double> fps[3], thread[3], cpu[3];
        int live[3] = {count, count, count}; // the fewest drawn in a run's last frame
        for (int run = 0; run < runs; ++run) {
            for (int side = 0; side < sides; ++side) {
                const Figures f = side == 0
                                      ? RunChild(engine + " --engine " + std::to_string(count))
                                      : RunChild("'" + loveProgram + "' " + std::string(BENCH_LOVE_DIR) +
                                                 " " + std::to_string(count) + " " + std::to_string(kWarmup) +
                                                 " " + std::to_string(MeasuredFrames(count)) + " " +
                                                 std::to_string(kDrawnWarmup) + (side == 2 ? " turned" : ""));
                if (f.wall > 0.0) {
                    fps[side].push_back(1000.0 / f.wall);
                    thread[side].push_back(f.thread);
                    cpu[side].push_back(f.cpu);
                    live[side] = std::min(live[side], f.live);
                }
            }
        }
        const double fa = Median(fps[0]), fb = Median(fps[1]);
        const double ta = Median(thread[0]), tb = Median(thread[1]);
        const double ca = Median(cpu[0]), cb = Median(cpu[1]);
        if (love && fa > 0.0 && fb > 0.0)
            std::printf("%10d %10.2f %10.2f %8.3f | %12.3f %12.3f %8.3f | %12.3f %12.3f %8.3f | %8d %8d\n",
                        count, fa, fb, fa / fb, ta, tb, ta / tb, ca, cb, ca / cb, live[0], live[1]);
        else
            std::printf("%10d %10.2f %10s %8s | %12.3f %12s %8s | %12.3f %12s %8s | %8d %8s\n", count, fa,
                        "-", "-", ta, "-", "-", ca, "-", "-", live[0], "-");
        const double fc = Median(fps[2]), tc = Median(thread[2]);
        if (love && fa > 0.0 && fc > 0.0 && tc > 0.0)
            std::printf("%10s LOVE turned: %.2f fps (ratio %.3f), drawing thread %.3f ms (ratio %.3f), "
                        "%d live\n",
                        "", fc, fa / fc, tc, ta / tc, live[2]);
        // The spread over the runs, and the engine's fps over LÖVE's run by run (the runs of a round come in
        // the same minute).
        static const char* const kSides[3] = {"engine", "LOVE  ", "turned"};
        for (int side = 0; side < sides; ++side)
            if (!thread[side].empty())
                std::printf("%10s %s fps %.2f to %.2f, drawing thread %.3f to %.3f ms\n", "", kSides[side],
                            *std::min_element(fps[side].begin(), fps[side].end()),
                            *std::max_element(fps[side].begin(), fps[side].end()),
                            *std::min_element(thread[side].begin(), thread[side].end()),
                            *std::max_element(thread[side].begin(), thread[side].end()));
        if (love && fps[0].size() == fps[1].size() && !fps[0].empty()) {
            std::printf("%10s fps ratio by round:", "");
            for (size_t r = 0; r < fps[0].size(); ++r)
                std::printf(" %.3f", fps[0][r] / fps[1][r]);
            std::printf("\n");
        }
        std::fflush(stdout);
    }
    return 0;
}
