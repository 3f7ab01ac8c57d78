#pragma once
// What the room benchmarks share: timing a stretch of work in wall-clock and thread CPU time, the
// engine/baseline ratio counters, a scratch game folder, the one OpenGL device of the process and a
// masked disc picture for sprite items.
//
// "ratio" is engine / baseline in wall-clock time, "cpu_ratio" the same in the calling thread's CPU time
// (the software renderer's own threads and a busy machine stay out of it).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "foundation/log.h"
#include "foundation/screen_values.h"
#include "graphics/dx8_graphics.h"
#include "graphics/dx8_surface.h"
#include "graphics/graphics.h"

namespace bench {

namespace fs = std::filesystem;

inline double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Wall-clock and thread CPU seconds of a stretch of work.
struct Spent {
    double wall = 0.0;
    double cpu = 0.0;
    Spent& operator+=(const Spent& more) {
        wall += more.wall;
        cpu += more.cpu;
        return *this;
    }
};

template <typename Work> Spent Measure(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadSeconds();
    work();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            ThreadSeconds() - cpuStart};
}

inline void SetRatios(benchmark::State& state, const Spent& engine, const Spent& baseline) {
    state.counters["ratio"] = engine.wall / baseline.wall;
    state.counters["cpu_ratio"] = engine.cpu / baseline.cpu;
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A 32-bit TGA of a side x side disc in one colour, transparent around it; with a hole of a third of its
// radius when asked, so that a hit mask has something to say.
inline std::vector<uint8_t> DiscTga(int side, bool hole, uint8_t b, uint8_t g, uint8_t r) {
    std::vector<uint8_t> out(18, 0);
    out[2] = 2;
    out[12] = uint8_t(side & 0xFF);
    out[13] = uint8_t(side >> 8);
    out[14] = uint8_t(side & 0xFF);
    out[15] = uint8_t(side >> 8);
    out[16] = 32;
    out[17] = 0x28;
    const float half = float(side) / 2.0f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float dx = float(x) - half, dy = float(y) - half;
            const float d = std::sqrt(dx * dx + dy * dy);
            const bool on = d < half && (!hole || d > float(side) / 6.0f);
            for (uint8_t c : {b, g, r, uint8_t(on ? 0xFF : 0x00)})
                out.push_back(c);
        }
    return out;
}

// A scratch game folder for the process: the log kept quiet, an off-screen window when there is no
// display, the folders made and entered; removed again at the end.
class Workspace {
public:
    explicit Workspace(const std::string& name,
                       std::initializer_list<const char*> folders = {"infos", "rooms"}) {
        for (uint32_t& route : util::Log::Instance().routing)
            route = 0;
        if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        root = fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
        for (const char* folder : folders)
            fs::create_directories(root / folder);
        fs::create_directories(root);
        fs::current_path(root);
    }
    ~Workspace() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    fs::path root;
};

// The process's OpenGL renderer at 1024 x 768 (made on first use: one renderer per process), with the
// screen size set; none when the device cannot be made.
inline Dx8Graphics* OpenDevice() {
    auto* graphics = dynamic_cast<Dx8Graphics*>(Graphics::Instance());
    if (!graphics) {
        auto g = std::make_unique<Dx8Graphics>();
        g->sleep = [](int) {};
        if (g->Init() && g->CreateDevice(1024, 768, false, false)) {
            graphics = g.get();
            Graphics::SetInstance(std::move(g));
        }
    }
    if (graphics)
        Dx8Surface::RegisterSurfaceTypes();
    screen::SetScreenSize(1024, 768);
    return graphics;
}

} // namespace bench
