// The living scenery's cost. A frame of a platform-like room (three screen-sized layers and 30 pictures)
// holding a flock of three with trails, a critter, a storm striking often, two scrolling cloud layers and a
// rain puddle, beside the same room with plain pictures in place of the living items (target: within 2x). And
// a flock of 200 objects updating beside a plain loop that moves 200 points the same way (target: within 3x).
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "foundation/mouse.h"
#include "foundation/random.h"
#include "foundation/state_cache.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_sys_opt.h"
#include "hom/rooms/kinds/hom_animsprite_item.h"
#include "hom/rooms/kinds/hom_scroll_item.h"

namespace {

using bench::Measure;
using bench::Spent;

constexpr float kStep = 1.0f / 60.0f;

class LivingScene {
public:
    LivingScene() : workspace("bench_living", {"infos", "rooms", "anim", "layouts", "effects", "tiles"}) {
        bench::WriteBytes("rooms/disc.tga", bench::DiscTga(64, false, 0x60, 0xA0, 0xE0));
        bench::WriteBytes("tiles/cloud.tga", bench::DiscTga(256, false, 0xA0, 0xA0, 0xB0));
        std::ofstream("infos/items.lua") << "Items = {}\n";
        std::ofstream("infos/room.lua") << "Room = { { Name = 'living', File = 'rooms/living.lua' },\n"
                                           "         { Name = 'plain', File = 'rooms/plain.lua' } }\n";
        std::ofstream("infos/water.lua") << "Water = { { Name = 'puddle', Width = 48, Height = 36, "
                                            "RandomWave = true, IntervalMin = 0.2, IntervalMax = 0.5 } }\n";
        std::ofstream("infos/critter.lua") << "Critter = { { Name = 'rooms/disc.tga', MoveIdle = true } }\n";
        std::ofstream("infos/scroll.lua")
            << "ScrollLayers = { { Name = 'far', Image = 'tiles/cloud.tga', Speed = { 0.01, 0 } },\n"
               "                 { Name = 'near', Image = 'tiles/cloud.tga', Speed = { 0.03, 0 } } }\n";
        std::ofstream("anim/bats.lua")
            << "bats = { Layout = 'perches', Image = 'rooms/disc.tga', ObjectCount = 3, "
               "MoveSpeed = 200, IdleTime = 0.5, BobSpeed = 200, BobAmplitude = 5, "
               "TrailTime = 0.05, TrailDuration = 0.3, TrailCount = 4 }\n";
        std::ofstream("layouts/perches.lua")
            << "Waypoints = { { Pos = { 0.2, 0.2 } }, { Pos = { 0.3, 0.25 } }, "
               "{ Pos = { 0.7, 0.2 } }, { Pos = { 0.8, 0.3 } } }\n";
        std::ofstream("effects/storm.lua") << "Lightning = { Image = 'rooms/disc.tga', MinInterval = 0.3, "
                                              "MaxInterval = 0.6, MaxTrigger = 3, "
                                              "Bolts = { { From = { 0.3, 0 }, To = { 0.4, 0.5 } }, { From = "
                                              "{ 0.8, 0 }, To = { 0.7, 0.5 } } } }\n";
        // The same pictures in both rooms; the living room's five extra layers become plain pictures in
        // the other.
        // Like the platform: a sky, the platform and the lamps' glow over the whole screen, then things.
        bench::WriteBytes("rooms/wide.tga", bench::DiscTga(512, false, 0x30, 0x40, 0x60));
        std::string scene;
        for (const char* wide : {"sky", "floor", "glow"})
            scene += std::string("{ Name = '") + wide +
                     "', Image = 'wide.tga', X = 0, Y = 0, Width = 1024, Height = 768, ImageWidth = 512, "
                     "ImageHeight = 512, LayerID = 100 },\n";
        for (int i = 0; i < 30; ++i)
            scene += "{ Name = 'thing" + std::to_string(i) +
                     "', Image = 'disc.tga', X = " + std::to_string((i * 37) % 960) +
                     ", Y = " + std::to_string((i * 53) % 700) +
                     ", Width = 64, Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = " +
                     std::to_string(10 + (i * 7) % 50) + " },\n";
        std::ofstream("rooms/living.lua")
            << "Layers = {\n"
            << scene
            << "{ Name = 'puddle[waterfx:puddle]', X = 0, Y = 0, Width = 0, Height = 0, LayerID = 99 },\n"
               "{ Name = 'storm[lightning:storm]', X = 0, Y = 0, Width = 0, Height = 0, LayerID = 98 },\n"
               "{ Name = 'far[scroll:far]', X = 0, Y = 0, Width = 1024, Height = 256, LayerID = 97 },\n"
               "{ Name = 'near[scroll:near]', X = 0, Y = 40, Width = 1024, Height = 200, LayerID = 93 },\n"
               "{ Name = 'bats[animsprite:bats]', X = 0, Y = 0, Width = 0, Height = 0, LayerID = 52 },\n"
               "{ Name = 'mouse[critter:rooms/disc.tga]', X = 70, Y = 680, Width = 0, Height = 0, LayerID = "
               "9 },\n"
               "}\n";
        std::string plain;
        for (const char* spot :
             {"0, Y = 0", "100, Y = 100", "0, Y = 0", "0, Y = 40", "300, Y = 200", "70, Y = 680"})
            plain += "{ Name = 'stand_in" + std::to_string(plain.size()) +
                     "', Image = 'disc.tga', X = " + spot +
                     ", Width = 64, Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = 60 },\n";
        std::ofstream("rooms/plain.lua") << "Layers = {\n" << scene << plain << "}\n";
        graphics = bench::OpenDevice();
        hooks = std::make_unique<hom::HOMSysOpt>();
        hooks->RegisterTypes();
        input::Mouse::Instance().position = math::Vec2(0.5f, 0.5f);
    }

    std::unique_ptr<hom::HOMRoom> MakeRoom(const std::string& name) {
        auto room = std::make_unique<hom::HOMRoom>();
        room->Load(name);
        room->SortItems(true);
        for (hom::HOMItem* item : room->items)
            if (item->GetKindName() == "scroll")
                static_cast<hom::HOMScrollLayer*>(item->GetKindData())->Start();
        return room;
    }
    void Frame(hom::HOMRoom& room) {
        room.Update(kStep);
        graphics->BeginScene();
        graphics->SetDefaultRenderStates();
        room.Render(math::Vec2(0.0f, 0.0f), 1.0f);
        graphics->EndScene();
        graphics->Present();
    }

    bench::Workspace workspace;
    Dx8Graphics* graphics = nullptr;
    std::unique_ptr<hom::HOMSysOpt> hooks;
};

LivingScene& TheScene() {
    static LivingScene scene;
    return scene;
}

// A frame of the room with its living scenery against the same room with plain pictures (target 2x).
void BM_LivingRoomFrame(benchmark::State& state) {
    LivingScene& scene = TheScene();
    if (!scene.graphics) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    std::unique_ptr<hom::HOMRoom> living = scene.MakeRoom("living");
    std::unique_ptr<hom::HOMRoom> plain = scene.MakeRoom("plain");
    for (int i = 0; i < 60; ++i) {
        scene.Frame(*living);
        scene.Frame(*plain);
    }
    Spent withLife;
    Spent without;
    for (auto _ : state) {
        const Spent a = Measure([&] { scene.Frame(*living); });
        const Spent b = Measure([&] { scene.Frame(*plain); });
        withLife.wall += a.wall;
        withLife.cpu += a.cpu;
        without.wall += b.wall;
        without.cpu += b.cpu;
    }
    bench::SetRatios(state, withLife, without);
}
BENCHMARK(BM_LivingRoomFrame)->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---------------------------------------------------------------------------------------------
// A flock of 200 against a plain loop moving 200 points toward targets and choosing new ones.

constexpr int kFlock = 200;

void WriteFlock() {
    std::ofstream("anim/swarm.lua")
        << "swarm = { Layout = 'field', ObjectCount = " << kFlock
        << ", MoveSpeed = 300, IdleTime = 0.2, BobSpeed = 180, BobAmplitude = 4 }\n";
    std::ofstream layout("layouts/field.lua");
    layout << "Waypoints = {\n";
    for (int i = 0; i < kFlock + 20; ++i)
        layout << "{ Pos = { " << 0.05 + 0.9 * double((i * 37) % 101) / 100.0 << ", "
               << 0.05 + 0.9 * double((i * 61) % 97) / 96.0 << " } },\n";
    layout << "}\n";
}

struct Point {
    math::Vec2 position;
    math::Vec2 target;
    float rest = 0.0f;
    float phase = 0.0f;
};

// The same work per point as an object of the flock: move toward the target, bob, rest, pick anew.
void PlainFlockFrame(std::vector<Point>& points, const std::vector<math::Vec2>& spots, float dt) {
    const float step = dt * 300.0f / 1024.0f;
    for (Point& p : points) {
        const math::Vec2 d = p.target - p.position;
        const float lengthSq = d.x * d.x + d.y * d.y;
        if (lengthSq > 0.0f) {
            const math::Vec2 move = d * (step / std::sqrt(lengthSq));
            if (lengthSq < move.x * move.x + move.y * move.y) {
                p.position = p.target;
                p.rest = util::Random::Instance().Float(0.02f, 0.2f);
            } else {
                p.position += move;
            }
        }
        p.phase = std::fmod(p.phase + dt * 180.0f, 360.0f);
        benchmark::DoNotOptimize(std::sin(p.phase * 0.01745f));
        if (p.rest > 0.0f) {
            p.rest -= dt;
            if (p.rest < 0.0f)
                p.target = spots[size_t(util::Rand()) % spots.size()];
        }
    }
}

void BM_FlockOf200(benchmark::State& state) {
    LivingScene& scene = TheScene();
    WriteFlock();
    script::StateCache::Instance().Clear(true);
    hom::HOMRoom room;
    room.Load("plain");
    auto* flock = new hom::HOMAnimSpriteItem(&room);
    flock->Init("swarm", "", 0, 0, 0, 0, 5, "swarm");
    room.items.Add(flock);
    if (int(flock->GetObjects().size()) != kFlock) {
        state.SkipWithError("the flock was not made");
        return;
    }
    std::vector<math::Vec2> spots;
    std::vector<Point> points;
    for (const auto& object : flock->GetObjects()) {
        spots.push_back(object->position);
        points.push_back(Point{object->position, object->position, 0.1f, 0.0f});
    }
    (void)scene;
    Spent engine;
    Spent baseline;
    for (auto _ : state) {
        const Spent a = Measure([&] {
            for (int i = 0; i < 60; ++i)
                flock->Update(kStep);
        });
        const Spent b = Measure([&] {
            for (int i = 0; i < 60; ++i)
                PlainFlockFrame(points, spots, kStep);
        });
        engine.wall += a.wall;
        engine.cpu += a.cpu;
        baseline.wall += b.wall;
        baseline.cpu += b.cpu;
    }
    bench::SetRatios(state, engine, baseline);
}
BENCHMARK(BM_FlockOf200)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
