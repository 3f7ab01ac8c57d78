// A room of 100 and of 500 masked items, a third of them turned: the time of one frame's update, depth
// sort and drawing on the OpenGL renderer, and of the hover hit test from the front. Each sits beside a
// raw baseline: the same quads built into one buffer and drawn in one call, and a flat loop over the same
// hit masks. The frame pairs take turns frame by frame, and each side waits inside its own time until the
// renderer has finished its frame, so that the software renderer's work for one side never lands on the
// other's time; after the timed frames each side draws one more, and the pixels it drew are counted
// ("room_px", "raw_px"): a side that drew nothing fails its case. The counters: "ratio" is room time /
// baseline time in wall-clock time, "cpu_ratio" the same in the calling thread's CPU time (what the
// engine itself spends; the software renderer's threads and a busy machine stay out of it).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <epoxy/gl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench_support.h"
#include "foundation/log.h"
#include "foundation/mouse.h"
#include "foundation/screen_values.h"
#include "graphics/dx8_graphics.h"
#include "graphics/dx8_surface.h"
#include "graphics/graphics.h"
#include "graphics/surface.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_sys_opt.h"
#include "hom/rooms/kinds/hom_sprite_item.h"

namespace fs = std::filesystem;

namespace {

using bench::Measure;
using bench::SetRatios;
using bench::Spent;

constexpr int kSide = 64;

constexpr int kProbes = 64;

class Scene {
public:
    Scene() : workspace("bench_room") {
        bench::WriteBytes("rooms/ring.tga", bench::DiscTga(kSide, true, 0x40, 0x90, 0xD0));
        std::ofstream items("infos/items.lua");
        items << "Items = {\n";
        for (int i = 0; i < 500; ++i)
            items << "{ Name = 'item" << i << "', IsVisible = true, IsActive = true },\n";
        items << "}\n";
        items.close();
        std::ofstream rooms("infos/room.lua");
        rooms << "Room = { { Name = 'r100', File = 'rooms/r100.lua' }, { Name = 'r500', File = "
                 "'rooms/r500.lua' } }";
        rooms.close();
        for (int count : {100, 500}) {
            std::ofstream file("rooms/r" + std::to_string(count) + ".lua");
            file << "Layers = {\n";
            for (int i = 0; i < count; ++i)
                file << "{ Name = 'item" << i << "', Image = 'ring.tga', X = " << (i * 37) % 960
                     << ", Y = " << (i * 53) % 700
                     << ", Width = 64, Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = "
                     << (i * 7) % 50 << " },\n";
            file << "}\n";
        }
        graphics = bench::OpenDevice();
        hooks = std::make_unique<hom::HOMSysOpt>();
    }

    // The room of that size, loaded once, a third of its items turned.
    hom::HOMRoom* Room(int count) {
        std::unique_ptr<hom::HOMRoom>& room = count == 100 ? small : large;
        if (!room) {
            room = std::make_unique<hom::HOMRoom>();
            room->Load("r" + std::to_string(count));
            for (int i = 0; i < room->items.Count(); i += 3)
                room->items[i]->rotation = 30.0f;
            // Drawn once, so that the sprites' screen places are known to the hit tests.
            Frame(*room);
        }
        return room.get();
    }

    void Frame(hom::HOMRoom& room) {
        graphics->BeginScene();
        graphics->SetDefaultRenderStates();
        room.Render(math::Vec2(0.0f, 0.0f), 1.0f);
        graphics->EndScene();
        graphics->Present();
    }

    bench::Workspace workspace;
    Dx8Graphics* graphics = nullptr;
    std::unique_ptr<hom::HOMSysOpt> hooks;
    std::unique_ptr<hom::HOMRoom> small;
    std::unique_ptr<hom::HOMRoom> large;
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

// The raw drawing: every item's quad in one buffer, one texture, one call.
class RawFrame {
public:
    RawFrame(Scene& owner, hom::HOMRoom& drawn)
        : scene(owner), room(drawn), vertices(size_t(drawn.items.Count()) * 6),
          first(static_cast<hom::HOMSpriteItem*>(drawn.items[0])) {}
    void operator()() {
        gfx::Vertex* out = vertices.data();
        for (hom::HOMItem* item : room.items) {
            if (std::fabs(item->rotation) > 1e-6f)
                out +=
                    gfx::BuildRotatedQuad(item->position + item->size * 0.5f, item->size, item->rotation,
                                          math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), 0xFFFFFFFFu, out);
            else
                out += gfx::BuildQuad(item->position, item->size, math::Vec2(0.0f, 0.0f),
                                      math::Vec2(1.0f, 1.0f), 0xFFFFFFFFu, out);
        }
        scene.graphics->BeginScene();
        scene.graphics->SetDefaultRenderStates();
        first->GetSprite().BindTexture();
        scene.graphics->DrawPrimitive(vertices.data(), uint32_t(out - vertices.data()), gfx::kTriangleList);
        scene.graphics->EndScene();
        scene.graphics->Present();
    }

private:
    Scene& scene;
    hom::HOMRoom& room;
    std::vector<gfx::Vertex> vertices;
    hom::HOMSpriteItem* first;
};

// A frame of the room and one of the raw drawing by turns, each with the wait for the renderer inside its
// own time; then one checked frame of each.
template <typename RoomFrame>
void FramesByTurns(benchmark::State& state, Scene& scene, hom::HOMRoom& room, RoomFrame&& roomFrame) {
    RawFrame raw(scene, room);
    for (int i = 0; i < 3; ++i) {
        roomFrame();
        raw();
    }
    glFinish();
    Spent spent, rawSpent;
    for (auto _ : state) {
        spent += Measure([&] {
            roomFrame();
            glFinish();
        });
        rawSpent += Measure([&] {
            raw();
            glFinish();
        });
    }
    const size_t roomPixels = bench::DrawnPixels(scene.graphics, roomFrame);
    const size_t rawPixels = bench::DrawnPixels(scene.graphics, raw);
    state.counters["room_px"] = double(roomPixels);
    state.counters["raw_px"] = double(rawPixels);
    if (roomPixels == 0 || rawPixels == 0) {
        state.SkipWithError("a side's frame drew nothing");
        return;
    }
    const double n = double(state.iterations());
    state.counters["room_us"] = spent.wall * 1e6 / n;
    state.counters["raw_us"] = rawSpent.wall * 1e6 / n;
    SetRatios(state, spent, rawSpent);
}

void BM_RoomUpdateSortDraw(benchmark::State& state) {
    Scene& scene = TheScene();
    if (!scene.graphics) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    hom::HOMRoom& room = *scene.Room(int(state.range(0)));
    input::Mouse::Instance().position = math::Vec2(2.0f, 2.0f);
    FramesByTurns(state, scene, room, [&] {
        room.Update(1.0f / 60.0f);
        room.SortItems(true);
        scene.Frame(room);
    });
}
BENCHMARK(BM_RoomUpdateSortDraw)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_RoomDraw(benchmark::State& state) {
    Scene& scene = TheScene();
    if (!scene.graphics) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    hom::HOMRoom& room = *scene.Room(int(state.range(0)));
    FramesByTurns(state, scene, room, [&] { scene.Frame(room); });
}
BENCHMARK(BM_RoomDraw)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_RawDraw(benchmark::State& state) {
    Scene& scene = TheScene();
    if (!scene.graphics) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    RawFrame raw(scene, *scene.Room(int(state.range(0))));
    for (auto _ : state) {
        raw();
        glFinish();
    }
}
BENCHMARK(BM_RawDraw)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The probe points: a grid over the screen.
std::vector<math::Vec2> Probes() {
    std::vector<math::Vec2> points;
    for (int i = 0; i < kProbes; ++i)
        points.emplace_back((float(i % 8) + 0.5f) / 8.0f, (float(i / 8) + 0.5f) / 8.0f);
    return points;
}

// The flat loop: for each point, from the front, the item boxes (the point turned about a turned item's
// centre, as the items turn it) and the mask bit under the point.
struct FlatItem {
    math::Vec2 pos;
    math::Vec2 size;
    float rotation;
    const HitMask* mask;
    bool active;
};

int FlatHits(const std::vector<FlatItem>& items, const std::vector<math::Vec2>& points) {
    int hits = 0;
    const float w = screen::values.Width(), h = screen::values.Height();
    for (const math::Vec2& p : points) {
        for (size_t i = items.size(); i-- > 0;) {
            const FlatItem& item = items[i];
            if (!item.active || !item.mask)
                continue;
            float dx = (p.x - item.pos.x - item.size.x * 0.5f) * w;
            float dy = (p.y - item.pos.y - item.size.y * 0.5f) * h;
            if (item.rotation != 0.0f) {
                const float a = item.rotation * 0.0174533f;
                const float x = dx * std::cos(a) - dy * std::sin(a);
                dy = dx * std::sin(a) + dy * std::cos(a);
                dx = x;
            }
            const float mx = (dx / (item.size.x * w) + 0.5f) * float(item.mask->width);
            const float my = (dy / (item.size.y * h) + 0.5f) * float(item.mask->height);
            // The mask pixel two right of and below the point, as the items test it.
            const int x = int(mx) + 2, y = int(my) + 2;
            if (mx < 0.0f || my < 0.0f || x >= item.mask->width || y >= item.mask->height)
                continue;
            if (item.mask->Test(x, y)) {
                ++hits;
                break;
            }
        }
    }
    return hits;
}

void BM_HoverHitTest(benchmark::State& state) {
    Scene& scene = TheScene();
    if (!scene.graphics) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    hom::HOMRoom& room = *scene.Room(int(state.range(0)));
    const std::vector<math::Vec2> points = Probes();
    std::vector<FlatItem> flat;
    for (hom::HOMItem* item : room.items) {
        auto* sprite = static_cast<hom::HOMSpriteItem*>(item);
        flat.push_back(
            {item->position, item->size, item->rotation, sprite->GetSprite().GetHitMask(), item->active});
    }
    // The two sides by turns, a few passes each, so that a busy machine weighs on both alike.
    constexpr int kPassesPerTurn = 8;
    int found = 0, flatFound = 0;
    Spent spent, flatSpent;
    for (auto _ : state) {
        spent += Measure([&] {
            for (int pass = 0; pass < kPassesPerTurn; ++pass)
                for (const math::Vec2& p : points)
                    found += room.items.FindAt(p, 0, -1) != nullptr;
        });
        flatSpent += Measure([&] {
            for (int pass = 0; pass < kPassesPerTurn; ++pass)
                flatFound += FlatHits(flat, points);
        });
    }
    benchmark::DoNotOptimize(flatFound);
    SetRatios(state, spent, flatSpent);
    const double passes = double(state.iterations()) * kPassesPerTurn;
    state.counters["room_us"] = spent.wall * 1e6 / passes;
    state.counters["flat_us"] = flatSpent.wall * 1e6 / passes;
    state.counters["hits_per_pass"] = double(found) / passes;
    state.counters["flat_hits_per_pass"] = double(flatFound) / passes;
}
BENCHMARK(BM_HoverHitTest)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

} // namespace
