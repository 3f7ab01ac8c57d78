// A frame of a mini-game that is opening with its zoom (the overlay animation captures the game's
// content into a render target every tick and draws that picture) against a frame of the same mini-game
// drawn directly, without the overlay (target: within 1.5x). The game shows a room of 100 sprite items.
// "ratio" is zoom / direct in wall-clock time, "cpu_ratio" the same in the calling thread's CPU time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "foundation/log.h"
#include "foundation/screen_values.h"
#include "graphics/dx8_graphics.h"
#include "graphics/dx8_surface.h"
#include "graphics/graphics.h"
#include "hom/actions/hom_overlay.h"
#include "hom/actions/hom_overlay_anims.h"
#include "hom/minigame/hom_minigame_base.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_sys_opt.h"

namespace fs = std::filesystem;

namespace {

constexpr float kStep = 1.0f / 60.0f;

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

// A 64 x 64 disc in an uncompressed 32-bit TGA, the rest transparent.
std::vector<uint8_t> DiscTga() {
    constexpr int kSide = 64;
    std::vector<uint8_t> out(18, 0);
    out[2] = 2;
    out[12] = kSide;
    out[14] = kSide;
    out[16] = 32;
    out[17] = 0x28;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const float dx = float(x) - kSide / 2.0f, dy = float(y) - kSide / 2.0f;
            const bool on = dx * dx + dy * dy < kSide * kSide / 4.0f;
            for (uint8_t c : {uint8_t(0x60), uint8_t(0xA0), uint8_t(0xE0), uint8_t(on ? 0xFF : 0x00)})
                out.push_back(c);
        }
    return out;
}

struct GameScene {
    GameScene() {
        for (uint32_t& route : util::Log::Instance().routing)
            route = 0;
        if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        root = fs::temp_directory_path() / ("bench_minigame_overlay_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "rooms");
        fs::create_directories(root / "infos");
        fs::current_path(root);
        const std::vector<uint8_t> disc = DiscTga();
        std::ofstream("rooms/disc.tga", std::ios::binary)
            .write(reinterpret_cast<const char*>(disc.data()), std::streamsize(disc.size()));
        std::ofstream("infos/items.lua") << "Items = {}\n";
        std::ofstream("infos/room.lua") << "Room = { { Name = 'r', File = 'rooms/r.lua' } }\n";
        std::ofstream file("rooms/r.lua");
        file << "Layers = {\n";
        for (int i = 0; i < 100; ++i)
            file << "{ Name = 'item" << i << "', Image = 'disc.tga', X = " << (i * 37) % 960
                 << ", Y = " << (i * 53) % 700
                 << ", Width = 64, Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = "
                 << 10 + (i * 7) % 50 << " },\n";
        file << "}\n";
        file.close();
        auto g = std::make_unique<Dx8Graphics>();
        g->sleep = [](int) {};
        if (g->Init() && g->CreateDevice(1024, 768, false, false)) {
            graphics = g.get();
            Graphics::SetInstance(std::move(g));
            Dx8Surface::RegisterSurfaceTypes();
        }
        screen::SetScreenSize(1024, 768);
        hooks = std::make_unique<hom::HOMSysOpt>();
        hom::HOMMinigameOverlayAnim::RegisterProperties();
        if (!graphics)
            return;
        room = std::make_unique<hom::HOMRoom>();
        room->Load("r");
        room->SortItems(true);
        overlay = std::make_unique<hom::HOMMinigameOverlay>(nullptr, false);
        auto game = std::make_unique<hom::HOMMinigameBase>(nullptr);
        game->playMin = {0.0f, 0.0f};
        game->playMax = {1.0f, 1.0f};
        overlay->GetHolder()->game = std::move(game);
        // The game's own room (not a pooled one): drawn with the game.
        overlay->GetHolder()->room = room.get();
        overlay->open = true;
    }
    ~GameScene() {
        if (overlay)
            overlay->GetHolder()->room = nullptr;
        overlay.reset();
        room.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    template <typename Draw> void Frame(Draw&& draw) {
        graphics->BeginScene();
        graphics->SetDefaultRenderStates();
        draw();
        graphics->EndScene();
        graphics->Present();
    }

    fs::path root;
    Dx8Graphics* graphics = nullptr;
    std::unique_ptr<hom::HOMSysOpt> hooks;
    std::unique_ptr<hom::HOMRoom> room;
    std::unique_ptr<hom::HOMMinigameOverlay> overlay;
};

GameScene& TheScene() {
    static GameScene scene;
    return scene;
}

void BM_OpeningMinigameFrame(benchmark::State& state) {
    GameScene& scene = TheScene();
    if (!scene.graphics) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    hom::HOMMinigameOverlay& overlay = *scene.overlay;
    // A zoom long enough to stay running for the whole measurement.
    overlay.SetAnim("gamestart[time[100000]|rotate[0]]");
    if (!overlay.animation) {
        state.SkipWithError("no zoom");
        return;
    }
    const Spent zoom = Measure([&] {
        for (auto _ : state)
            scene.Frame([&] {
                overlay.HOMOverlay::Tick(kStep);
                overlay.RenderContent({0.0f, 0.0f}, 1.0f);
            });
    });
    overlay.animation.reset();
    overlay.animating = false;
    const Spent direct = Measure([&] {
        for (int64_t n = 0; n < state.iterations(); ++n)
            scene.Frame([&] { overlay.RenderContent({0.0f, 0.0f}, 1.0f); });
    });
    state.counters["ratio"] = zoom.wall / direct.wall;
    state.counters["cpu_ratio"] = zoom.cpu / direct.cpu;
}
BENCHMARK(BM_OpeningMinigameFrame)->Iterations(300)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
