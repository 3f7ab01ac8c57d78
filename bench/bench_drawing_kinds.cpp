// The drawing puzzles' frame while the player draws a long stroke, against the same room's idle frame:
// the trace puzzle on a route of three paths (about 300 dots: every new point is tested against them) and
// the ink-blot puzzle on a stamp of about 200 test points (every new point drops a blot into the splash,
// which is drawn into its mask each frame). A frame is the room's update and drawing plus the game's tick
// and front drawing. "ratio" is drawing frame / idle frame in wall-clock time, "cpu_ratio" the same in
// the calling thread's CPU time; the target is within 1.5.
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>

#include "bench_support.h"
#include "foundation/mouse.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_data_tables.h"
#include "hom/minigame/hom_minigame_inkblot.h"
#include "hom/minigame/hom_minigame_traceline.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_sys_opt.h"
#include "scene/vfx_splashtrans.h"

namespace {

using bench::Measure;
using bench::Spent;

constexpr int kIdleFrames = 120;
constexpr float kFrameSeconds = 1.0f / 60.0f;

std::string Layer(const std::string& name, const std::string& image, int x, int y, int w, int h, int layer) {
    return "{ Name = '" + name + "', Image = '" + image + "', X = " + std::to_string(x) +
           ", Y = " + std::to_string(y) + ", Width = " + std::to_string(w) +
           ", Height = " + std::to_string(h) + ", ImageWidth = " + std::to_string(w) +
           ", ImageHeight = " + std::to_string(h) + ", LayerID = " + std::to_string(layer) + " },\n";
}

class Desk {
public:
    Desk() : workspace("bench_drawing_kinds", {"infos", "rooms", "layouts"}) {
        bench::WriteBytes("rooms/paper.tga", bench::DiscTga(64, false, 0xC0, 0xD8, 0xE9));
        bench::WriteBytes("rooms/blank.tga", bench::DiscTga(240, false, 0xD2, 0xE9, 0xF1));
        bench::WriteBytes("rooms/inked.tga", bench::DiscTga(240, true, 0x6E, 0x3A, 0x1F));
        bench::WriteBytes("pen.tga", bench::DiscTga(8, false, 0x44, 0x2A, 0x1F));
        bench::WriteBytes("blot.tga", bench::DiscTga(48, false, 0x6E, 0x3A, 0x1F));
        std::ofstream("rooms/desk.lua") << "Layers = {\n"
                                        << Layer("desk", "paper.tga", 0, 0, 1024, 768, 100)
                                        << Layer("map", "paper.tga", 40, 40, 944, 688, 60)
                                        << Layer("inked", "inked.tga", 392, 264, 240, 240, 55)
                                        << Layer("blank", "blank.tga", 392, 264, 240, 240, 50) << "}\n";
        std::ofstream("infos/room.lua") << "Room = { { Name = 'desk', File = 'rooms/desk.lua' } }\n";
        std::ofstream("infos/items.lua") << "Items = { { Name = 'map', IsVisible = true, IsActive = true },"
                                            "{ Name = 'blank', IsVisible = true, IsActive = true },"
                                            "{ Name = 'inked', IsVisible = false, IsActive = true } }\n";
        std::ofstream("infos/itemlist.lua")
            << "ItemList = { { Name = 'trace', Item = 'map', CustomData = 'route' },"
               "{ Name = 'ink', Item = 'blank', CustomData = 'from' },"
               "{ Name = 'ink', Item = 'inked', CustomData = 'to' } }\n";
        std::ofstream("infos/minigames.lua") << "Minigames = { { Name = 'trace', Type = 'traceline', "
                                                "ItemList = 'trace', CustomData = 'pen.tga' },"
                                                "{ Name = 'ink', Type = 'inkblot', ItemList = 'ink', Layout "
                                                "= 'stamp', CustomData = 'blot.tga' } }\n";
        // Three zigzag paths across the desk, 800 pixels a leg: about 100 dots each.
        std::string waypoints = "Waypoints = {\n";
        std::string paths = "Paths = {\n";
        for (int p = 0; p < 3; ++p) {
            paths += "{ ";
            for (int k = 0; k < 4; ++k) {
                const int uid = p * 4 + k + 1;
                const float x = (k % 2 == 0 ? 112.0f : 912.0f) / 1024.0f;
                const float y = (120.0f + 200.0f * float(p) + 40.0f * float(k)) / 768.0f;
                waypoints += "{ UID = " + std::to_string(uid) + ", Pos = { " + std::to_string(x) + ", " +
                             std::to_string(y) + " } },\n";
                paths += std::to_string(uid) + ", ";
            }
            paths += "},\n";
        }
        std::ofstream("layouts/route.lua") << waypoints << "}\n" << paths << "}\n";
        // 196 x 147 pixels of the stamp: about 200 test points at the blot's spacing.
        std::ofstream("layouts/stamp.lua")
            << "Volumes = { { From = { " << 400.0f / 1024.0f << ", " << 300.0f / 768.0f << " }, To = { "
            << 596.0f / 1024.0f << ", " << 447.0f / 768.0f << " } } }\n";
        graphics = bench::OpenDevice();
        hooks = std::make_unique<hom::HOMSysOpt>();
    }

    // A fresh room and a fresh game of the record, started and drawn once.
    template <typename T> T* Open(const std::string& record) {
        game.reset();
        room.reset();
        hom::ResetDataTablesForTests();
        room = std::make_unique<hom::HOMRoom>();
        room->Load("desk");
        auto made = std::make_unique<T>(room.get());
        T* raw = made.get();
        raw->Load(MinigameData::Instance().Find(record));
        raw->Start();
        raw->playMin = math::Vec2(0.0f, 0.0f);
        raw->playMax = math::Vec2(1.0f, 1.0f);
        game = std::move(made);
        Frame();
        return raw;
    }

    void Frame() {
        game->Tick(kFrameSeconds);
        room->Update(kFrameSeconds);
        graphics->BeginScene();
        graphics->SetDefaultRenderStates();
        room->Render(math::Vec2(0.0f, 0.0f), 1.0f);
        game->RenderFront(math::Vec2(0.0f, 0.0f), 1.0f);
        graphics->EndScene();
        graphics->Present();
    }

    bench::Workspace workspace;
    Dx8Graphics* graphics = nullptr;
    std::unique_ptr<hom::HOMSysOpt> hooks;
    std::unique_ptr<hom::HOMRoom> room;
    std::unique_ptr<hom::HOMMinigameBase> game;
};

Desk& TheDesk() {
    static Desk desk;
    return desk;
}

void Pointer(const math::Vec2& at, bool down) {
    input::Mouse& mouse = input::Mouse::Instance();
    mouse.position = at;
    mouse.buttons[input::Mouse::kLeft].down = down;
}

// The idle frames' cost, then one drawing frame per iteration with the pen moving 13 pixels a frame along
// the path given (a fraction of the way per frame index).
template <typename Path> void RunStroke(benchmark::State& state, Desk& desk, Path&& path) {
    Pointer(path(0), false);
    for (int i = 0; i < 3; ++i) {
        desk.Frame();
    }
    const Spent idle = Measure([&] {
        for (int i = 0; i < kIdleFrames; ++i) {
            desk.Frame();
        }
    });
    Spent drawing;
    int frame = 0;
    for (auto _ : state) {
        Pointer(path(frame++), true);
        const Spent one = Measure([&] { desk.Frame(); });
        drawing.wall += one.wall;
        drawing.cpu += one.cpu;
    }
    Pointer(path(frame), false);
    desk.Frame();
    const double frames = double(state.iterations());
    bench::SetRatios(state, Spent{drawing.wall / frames, drawing.cpu / frames},
                     Spent{idle.wall / kIdleFrames, idle.cpu / kIdleFrames});
}

void BM_TraceLineStroke(benchmark::State& state) {
    Desk& desk = TheDesk();
    if (desk.graphics == nullptr) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    auto* game = desk.Open<hom::HOMMinigameTraceLine>("trace");
    state.counters["dots"] = double(game->dots.size());
    // Along the first path's legs, back and forth.
    RunStroke(state, desk, [](int frame) {
        const float x = 112.0f + std::fmod(13.0f * float(frame), 1600.0f);
        const float px = x <= 912.0f ? x : 1824.0f - x;
        return math::Vec2(px / 1024.0f, (120.0f + 20.0f * std::sin(float(frame) * 0.05f)) / 768.0f);
    });
    state.counters["points"] = double(game->points.size());
}
BENCHMARK(BM_TraceLineStroke)->Unit(benchmark::kMillisecond)->Iterations(240);

void BM_InkBlotStroke(benchmark::State& state) {
    Desk& desk = TheDesk();
    if (desk.graphics == nullptr) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    auto* game = desk.Open<hom::HOMMinigameInkBlot>("ink");
    state.counters["grid"] = double(game->initialGridCount);
    // Rows across the stamp's print.
    RunStroke(state, desk, [](int frame) {
        const float along = std::fmod(13.0f * float(frame), 392.0f);
        const float x = along <= 196.0f ? along : 392.0f - along;
        const float row = std::floor(13.0f * float(frame) / 196.0f);
        return math::Vec2((400.0f + x) / 1024.0f, (300.0f + std::fmod(row * 21.0f, 147.0f)) / 768.0f);
    });
    state.counters["blots"] = game->splashItem != nullptr && game->splashItem->splash
                                  ? double(game->splashItem->splash->primitives.size())
                                  : 0.0;
}
BENCHMARK(BM_InkBlotStroke)->Unit(benchmark::kMillisecond)->Iterations(240);

} // namespace
