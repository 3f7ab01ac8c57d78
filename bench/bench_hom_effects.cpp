// The frame's effects on the OpenGL renderer, each beside its baseline. A room of 100 sprite items with a
// running crossfade, water or blur against the same room's plain frame (update and drawing): "ratio" is
// effect frame / plain frame in wall-clock time, "cpu_ratio" the same in the calling thread's CPU time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "foundation/log.h"
#include "foundation/mouse.h"
#include "foundation/screen_values.h"
#include "graphics/dx8_graphics.h"
#include "graphics/dx8_surface.h"
#include "graphics/graphics.h"
#include "hom/actions/hom_effects.h"
#include "hom/actions/hom_room_transition.h"
#include "hom/actions/hom_room_water.h"
#include "hom/data/hom_scene_data.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_sys_opt.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSide = 64;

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

// A 32-bit TGA of a soft disc.
std::vector<uint8_t> DiscTga() {
    std::vector<uint8_t> out(18, 0);
    out[2] = 2;
    out[12] = kSide;
    out[14] = kSide;
    out[16] = 32;
    out[17] = 0x28;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const float dx = float(x) - kSide / 2.0f, dy = float(y) - kSide / 2.0f;
            const bool on = std::sqrt(dx * dx + dy * dy) < kSide / 2.0f;
            for (uint8_t c : {uint8_t(0x60), uint8_t(0xA0), uint8_t(0xE0), uint8_t(on ? 0xFF : 0x00)})
                out.push_back(c);
        }
    return out;
}

class RoomScene {
public:
    RoomScene() {
        for (uint32_t& route : util::Log::Instance().routing)
            route = 0;
        if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        root = fs::temp_directory_path() / ("bench_hom_effects_" + std::to_string(::getpid()));
        fs::create_directories(root / "infos");
        fs::create_directories(root / "rooms");
        fs::current_path(root);
        const std::vector<uint8_t> disc = DiscTga();
        std::ofstream("rooms/disc.tga", std::ios::binary)
            .write(reinterpret_cast<const char*>(disc.data()), std::streamsize(disc.size()));
        std::ofstream("infos/items.lua") << "Items = {}\n";
        std::ofstream("infos/room.lua") << "Room = { { Name = 'r', File = 'rooms/r.lua' } }\n";
        std::ofstream("infos/water.lua") << "Water = { { Name = 'old_style', Width = 60, Height = 60 } }\n";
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
        input::Mouse::Instance().position = math::Vec2(2.0f, 2.0f);
    }
    ~RoomScene() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // A fresh room of the 100 items.
    std::unique_ptr<hom::HOMRoom> MakeRoom() {
        auto room = std::make_unique<hom::HOMRoom>();
        room->Load("r");
        room->SortItems(true);
        return room;
    }
    // One frame: the room's update, then its drawing and what comes after it.
    template <typename After> void Frame(hom::HOMRoom& room, After&& after) {
        room.Update(1.0f / 60.0f);
        graphics->BeginScene();
        graphics->SetDefaultRenderStates();
        room.Render(math::Vec2(0.0f, 0.0f), 1.0f);
        after();
        graphics->EndScene();
        graphics->Present();
    }

    fs::path root;
    Dx8Graphics* graphics = nullptr;
    std::unique_ptr<hom::HOMSysOpt> hooks;
};

RoomScene& TheRoomScene() {
    static RoomScene scene;
    return scene;
}

Spent PlainFrames(RoomScene& scene, int64_t iterations) {
    std::unique_ptr<hom::HOMRoom> room = scene.MakeRoom();
    return Measure([&] {
        for (int64_t n = 0; n < iterations; ++n)
            scene.Frame(*room, [] {});
    });
}

enum RoomEffect { kCrossfade = 0, kWater = 1, kBlur = 2 };

// A frame with a running crossfade, water or blur against the plain room frame (target: within 2x).
void BM_RoomFrameWithEffect(benchmark::State& state) {
    RoomScene& scene = TheRoomScene();
    if (!scene.graphics) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    std::unique_ptr<hom::HOMRoom> room = scene.MakeRoom();
    std::unique_ptr<hom::GameTransitionRoom> fade;
    switch (state.range(0)) {
    case kCrossfade: {
        static TransitionInfo record;
        record.CustomTransitionName = "crossfade";
        gameflow::GameTransition* out = nullptr;
        gameflow::GameTransition* in = nullptr;
        hom::HOMRoomTransitionFactory::Instance().Create(&record, "r", "r", nullptr, out, in);
        delete out; // the in-half captures and runs its 3 s
        fade.reset(static_cast<hom::GameTransitionRoom*>(in));
        state.SetLabel("crossfade");
        break;
    }
    case kWater:
        room->AddRoomEffect("water");
        state.SetLabel("water");
        break;
    default:
        room->AddRoomEffect("blur[2]");
        for (int i = 0; i < 60; ++i)
            room->Update(1.0f / 60.0f);
        state.SetLabel("blur");
        break;
    }
    const Spent spent = Measure([&] {
        for (auto _ : state)
            scene.Frame(*room, [&] {
                if (fade)
                    fade->RenderUnderUI();
            });
    });
    const Spent plain = PlainFrames(scene, state.iterations());
    state.counters["ratio"] = spent.wall / plain.wall;
    state.counters["cpu_ratio"] = spent.cpu / plain.cpu;
}
BENCHMARK(BM_RoomFrameWithEffect)
    ->Arg(kCrossfade)
    ->Arg(kWater)
    ->Arg(kBlur)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

} // namespace
