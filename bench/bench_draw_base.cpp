// A drawing puzzle's frame: 20 strokes of 1000 points drawn by the draw base (line quads built into the
// shared scratch array, flushed in batches of at most 20,000 vertices) beside the same quads built into
// one buffer and drawn with as few calls as the device takes (65,536 vertices a call). "ratio" is draw base
// time / raw time in wall-clock time, "cpu_ratio" the same in the calling thread's CPU time; the target is
// within 1.5.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "foundation/log.h"
#include "foundation/screen_values.h"
#include "graphics/dx8_graphics.h"
#include "graphics/dx8_surface.h"
#include "graphics/graphics.h"
#include "hom_minigame/test_draw_kind.h"

namespace fs = std::filesystem;

namespace {

constexpr int kStrokes = 20;
constexpr int kPointsPerStroke = 1000;
constexpr uint32_t kDeviceVertices = 65532;

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

struct Spent {
    double wall = 0.0;
    double cpu = 0.0;
};
template <typename Work> Spent Measure(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadSeconds();
    work();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            ThreadSeconds() - cpuStart};
}

// A white 8 x 8 TGA.
std::vector<uint8_t> PenTga() {
    std::vector<uint8_t> out(18, 0);
    out[2] = 2;
    out[12] = 8;
    out[14] = 8;
    out[16] = 32;
    out[17] = 0x28;
    out.resize(18 + 8 * 8 * 4, 0xFF);
    return out;
}

class Board {
public:
    Board() {
        for (uint32_t& route : util::Log::Instance().routing)
            route = 0;
        if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        root = fs::temp_directory_path() / ("bench_draw_base_" + std::to_string(::getpid()));
        fs::create_directories(root);
        fs::current_path(root);
        const std::vector<uint8_t> pen = PenTga();
        std::ofstream("pen.tga", std::ios::binary)
            .write(reinterpret_cast<const char*>(pen.data()), std::streamsize(pen.size()));
        auto g = std::make_unique<Dx8Graphics>();
        g->sleep = [](int) {};
        if (g->Init() && g->CreateDevice(1024, 768, false, false)) {
            graphics = g.get();
            Graphics::SetInstance(std::move(g));
            Dx8Surface::RegisterSurfaceTypes();
        }
        screen::SetScreenSize(1024, 768);
        game = std::make_unique<draw_test::TestDraw>(nullptr);
        game->lineImage.Setup("pen.tga", math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
        // Wavy strokes across the screen, one above the other.
        for (int s = 0; s < kStrokes; ++s) {
            for (int i = 0; i < kPointsPerStroke; ++i) {
                const float x = 0.02f + 0.96f * float(i) / float(kPointsPerStroke - 1);
                const float y = 0.03f + 0.047f * float(s) + 0.01f * float((i / 7) % 3);
                game->points.push_back(hom::HOMDrawPoint{math::Vec2(x, y), s, 0});
            }
        }
        game->lastStrokeId = kStrokes - 1;
    }
    ~Board() {
        game.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    void Frame(const std::function<void()>& draw) {
        graphics->BeginScene();
        graphics->SetDefaultRenderStates();
        draw();
        graphics->EndScene();
        graphics->Present();
    }

    fs::path root;
    Dx8Graphics* graphics = nullptr;
    std::unique_ptr<draw_test::TestDraw> game;
};

Board& TheBoard() {
    static Board board;
    return board;
}

// The raw drawing: the same segments' quads in one buffer, one texture, the fewest calls.
void RawFrame(Board& board, std::vector<gfx::Vertex>& vertices) {
    const std::vector<hom::HOMDrawPoint>& points = board.game->points;
    const float width = 4.0f * screen::values.inverseWidth;
    board.Frame([&] {
        gfx::Vertex* out = vertices.data();
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            if (points[i].strokeId != points[i + 1].strokeId)
                continue;
            out += gfx::BuildLineQuad(points[i].position, points[i + 1].position, width, 0xFFFFFFFFu,
                                      0xFFFFFFFFu, out);
        }
        board.graphics->SetTexture(0, board.game->lineImage.GetImage());
        // The device takes at most 65,536 vertices a call.
        const uint32_t total = uint32_t(out - vertices.data());
        for (uint32_t first = 0; first < total; first += kDeviceVertices) {
            board.graphics->DrawPrimitive(vertices.data() + first, std::min(kDeviceVertices, total - first),
                                          gfx::kTriangleList);
        }
    });
}

void BM_DrawBaseFrame(benchmark::State& state) {
    Board& board = TheBoard();
    if (!board.graphics || !board.game->lineImage.GetImage()) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    std::vector<gfx::Vertex> vertices(board.game->points.size() * 6);
    // Warm: buffers made, texture uploaded, both paths run once.
    for (int i = 0; i < 3; ++i) {
        board.Frame([&] { board.game->RenderFront(math::Vec2(0.0f, 0.0f), 1.0f); });
        RawFrame(board, vertices);
    }
    Spent spent;
    Spent raw;
    for (auto _ : state) {
        const Spent one =
            Measure([&] { board.Frame([&] { board.game->RenderFront(math::Vec2(0.0f, 0.0f), 1.0f); }); });
        spent.wall += one.wall;
        spent.cpu += one.cpu;
        state.PauseTiming();
        const Spent plain = Measure([&] { RawFrame(board, vertices); });
        raw.wall += plain.wall;
        raw.cpu += plain.cpu;
        state.ResumeTiming();
    }
    state.counters["points"] = double(board.game->points.size());
    state.counters["ratio"] = spent.wall / raw.wall;
    state.counters["cpu_ratio"] = spent.cpu / raw.cpu;
}
BENCHMARK(BM_DrawBaseFrame)->Unit(benchmark::kMillisecond)->Iterations(60);

} // namespace
