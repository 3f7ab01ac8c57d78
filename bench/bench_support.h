#pragma once
// What the room benchmarks share: timing a stretch of work in wall-clock and thread CPU time, the
// engine/baseline ratio counters, a scratch game folder, the one OpenGL device of the process and a
// masked disc picture for sprite items.
//
// "ratio" is engine / baseline in wall-clock time, "cpu_ratio" the same in the calling thread's CPU time
// (the software renderer's own threads and a busy machine stay out of it).
#include <benchmark/benchmark.h>

#include <algorithm>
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
#include "graphics/image_cache.h"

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

// The back-buffer pixels one frame changes: the buffer is cleared to a colour that no bench draws, the
// frame drawn, and the pixels that differ from it counted. A side of a pair that counts none drew nothing,
// and its time says nothing.
template <typename Frame> size_t DrawnPixels(Dx8Graphics* graphics, Frame&& frame) {
    constexpr uint32_t kUnpainted = 0xFF13E537u;
    if (!graphics || !graphics->device)
        return 0;
    if (graphics->BeginScene()) {
        graphics->Clear(kUnpainted, 1.0f, 0, true, false, false);
        graphics->EndScene();
    }
    frame();
    gfxdev::Surface* back = nullptr;
    std::vector<uint32_t> pixels;
    if (gfxdev::Failed(graphics->device->GetBackBuffer(back)) || !back ||
        gfxdev::Failed(back->ReadPixels(pixels)))
        return 0;
    return size_t(std::count_if(pixels.begin(), pixels.end(),
                                [](uint32_t p) { return (p | 0xFF000000u) != kUnpainted; }));
}

// Water by hand: an integer height field over a grid of cells (a wave started now and then), stepped as
// ripple water is, and the visible cells' mesh drawn from a captured picture with the slopes bending it,
// the grid stretched over 1.1 screens.
class PlainRipple {
public:
    PlainRipple(int columns_, int rows_) : columns(columns_), rows(rows_) {
        height.assign(size_t(columns) * size_t(rows), 0);
        last = height;
        const int w = columns - 2;
        for (int j = 0; j + 1 < rows - 2; ++j)
            for (int i = 0; i + 1 < w; ++i)
                for (int k : {w * j + i, w * j + i + 1, w * (j + 1) + i + 1, w * j + i, w * (j + 1) + i + 1,
                              w * (j + 1) + i})
                    indices.push_back(uint16_t(k));
        mesh.resize(size_t(w) * size_t(rows - 2));
    }
    void Step() {
        if (++frames % 20 == 0)
            height[size_t(columns) * size_t(rows / 3) + size_t(frames / 20 % (columns - 4) + 2)] = 400;
        const int c = columns;
        for (int y = 1; y < rows - 1; ++y)
            for (int x = 1; x < c - 1; ++x) {
                const size_t d = size_t(y * c + x);
                const int32_t h =
                    ((height[d - c] + height[d + c] + height[d - 1] + height[d + 1]) >> 1) - last[d];
                last[d] = h - (h >> 6);
            }
        height.swap(last);
    }
    void Draw(ImageCache* picture) {
        const int c = columns;
        const float cellW = 1.1f / float(columns), cellH = 1.1f / float(rows);
        size_t n = 0;
        for (int y = 1; y < rows - 1; ++y)
            for (int x = 1; x < c - 1; ++x) {
                const size_t d = size_t(y * c + x);
                const float sx = float(height[d - 1] - height[d + 1]);
                const float sy = float(height[d - c] - height[d + c]);
                const float px = cellW * float(x - 1), py = cellH * float(y - 1);
                gfx::Vertex& v = mesh[n++];
                v.x = px * 1024.0f;
                v.y = py * 768.0f;
                v.z = 0.0f;
                v.rhw = 1.0f;
                v.color = 0xFF000000u | uint32_t(std::clamp(sx + 128.0f, 0.0f, 255.0f)) * 0x010101u;
                v.u = std::clamp(sx * 0.1f / float(c) + px, 0.001f, 0.999f);
                v.v = std::clamp(sy * 0.1f / float(rows) + py * 0.75f, 0.001f, 0.999f);
            }
        Graphics* g = Graphics::Instance();
        picture->Bind(0);
        g->DrawIndexedPrimitive(mesh.data(), uint32_t(mesh.size()), indices.data(), uint32_t(indices.size()),
                                gfx::kTriangleList);
        g->SetTexture(0, nullptr);
    }

private:
    int columns;
    int rows;
    std::vector<int32_t> height, last;
    std::vector<gfx::Vertex> mesh;
    std::vector<uint16_t> indices;
    int frames = 0;
};

} // namespace bench
