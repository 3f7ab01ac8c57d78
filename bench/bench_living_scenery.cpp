// The living scenery's cost. A frame of a platform-like room (three screen-sized layers and 30 pictures)
// holding a flock of three with trails, a critter, a storm striking often, two scrolling cloud layers and a
// rain puddle, beside the same room doing the same visible job plainly (target: within 2x): plain pictures
// of the same sizes in place of the living items (the cloud layers, the flock and its trails, the critter,
// the bolts) and the puddle by hand (the layers behind it drawn into a target, a plain ripple step, its mesh
// drawn from that target). And a flock of 200 objects updating beside a plain loop that moves 200 points
// the same way, each new target picked, as the flock does, among the layout's spots not too near the point
// (target: within 1.5x in CPU time).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "foundation/mouse.h"
#include "foundation/random.h"
#include "foundation/state_cache.h"
#include "graphics/image_cache.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_layout.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_sys_opt.h"
#include "hom/rooms/kinds/hom_animsprite_item.h"
#include "hom/rooms/kinds/hom_scroll_item.h"
#include "ui/ui_sprite.h"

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
        // The plain room: the things, with pictures the size of what the living items draw: the two cloud
        // layers, three bats with four trail pictures each, the critter and two bolts. The wide layers lie
        // behind the puddle: the plain frame draws them into the puddle's target by hand.
        std::string plain;
        int standIns = 0;
        auto standIn = [&](const char* image, int x, int y, int w, int h, int side) {
            plain += "{ Name = 'stand_in" + std::to_string(standIns++) + "', Image = '" + image +
                     "', X = " + std::to_string(x) + ", Y = " + std::to_string(y) +
                     ", Width = " + std::to_string(w) + ", Height = " + std::to_string(h) +
                     ", ImageWidth = " + std::to_string(side) + ", ImageHeight = " + std::to_string(side) +
                     ", LayerID = 60 },\n";
        };
        standIn("cloud.tga", 0, 0, 1024, 256, 256);
        standIn("cloud.tga", 0, 40, 1024, 200, 256);
        for (int i = 0; i < 15; ++i)
            standIn("disc.tga", 200 + 40 * i, 150 + 10 * (i % 4), 64, 64, 64);
        for (int i = 0; i < 3; ++i)
            standIn("disc.tga", 70 + 300 * i, 680 - 200 * (i % 2), 64, 64, 64);
        std::string things;
        for (size_t at = 0, line = 0; (at = scene.find('\n', line)) != std::string::npos; line = at + 1)
            if (scene.compare(line, 16, "{ Name = 'thing") == 0)
                things += scene.substr(line, at + 1 - line);
        bench::WriteBytes("rooms/cloud.tga", bench::DiscTga(256, false, 0xA0, 0xA0, 0xB0));
        std::ofstream("rooms/plain.lua") << "Layers = {\n" << things << plain << "}\n";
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

// The plain room's frame with the puddle by hand: the three wide layers drawn into a screen-sized
// target, a plain ripple step over the puddle's grid and its mesh drawn from that target, then the room.
class PlainLivingFrame {
public:
    explicit PlainLivingFrame(LivingScene& owner)
        : scene(owner), room(owner.MakeRoom("plain")), ripple(48, 36) {
        target = Graphics::AcquireRenderTarget(1024, 1024, 16, "bench", "PlainLivingFrame", __LINE__);
        wide.Setup("rooms/wide.tga", math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
        wide.size = math::Vec2(1.0f, 1.0f);
    }
    ~PlainLivingFrame() {
        if (target)
            Graphics::ReleaseRenderTarget(target);
    }
    void Frame() {
        room->Update(kStep);
        if (target) {
            target->Clear(0x00000000u);
            if (target->Begin()) {
                for (int i = 0; i < 3; ++i)
                    wide.Render();
                target->End();
            }
        }
        ripple.Step();
        scene.graphics->BeginScene();
        scene.graphics->SetDefaultRenderStates();
        if (target)
            ripple.Draw(target);
        room->Render(math::Vec2(0.0f, 0.0f), 1.0f);
        scene.graphics->EndScene();
        scene.graphics->Present();
    }

private:
    LivingScene& scene;
    std::unique_ptr<hom::HOMRoom> room;
    bench::PlainRipple ripple;
    ImageCache* target = nullptr;
    ui::UISprite wide;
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
    PlainLivingFrame plain(scene);
    for (int i = 0; i < 60; ++i) {
        scene.Frame(*living);
        plain.Frame();
    }
    Spent withLife;
    Spent without;
    for (auto _ : state) {
        const Spent a = Measure([&] { scene.Frame(*living); });
        const Spent b = Measure([&] { plain.Frame(); });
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
    float limit = 0.0f; // a new target lies farther than this (squared) from where the point is
};

// Any of the spots farther from the point than its limit, as a flock's object picks its next target.
math::Vec2 PickSpot(const Point& p, const std::vector<math::Vec2>& spots) {
    auto far = [&](const math::Vec2& spot) {
        const math::Vec2 d = spot - p.position;
        return d.x * d.x + d.y * d.y > p.limit;
    };
    const size_t count = size_t(std::count_if(spots.begin(), spots.end(), far));
    if (count == 0)
        return p.position;
    size_t k = size_t(util::Rand()) % count;
    for (const math::Vec2& spot : spots)
        if (far(spot) && k-- == 0)
            return spot;
    return p.position;
}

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
                p.target = PickSpot(p, spots);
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
    // Every waypoint of the layout is a spot, as for the flock (20 more than there are objects); the
    // objects have one size, so each spot's place is worked out once.
    std::vector<math::Vec2> spots;
    for (const auto& waypoint : flock->GetLayout()->GetWaypointList())
        spots.push_back(waypoint->GetTopLeft(flock->GetObjects().front()->size));
    std::vector<Point> points;
    for (const auto& object : flock->GetObjects()) {
        points.push_back(Point{object->position, object->position, 0.1f, 0.0f,
                               std::min(object->size.x * object->size.x, object->size.y * object->size.y)});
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
