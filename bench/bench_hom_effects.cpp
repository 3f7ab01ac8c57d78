// Effects by name beside the work they stand for, each pair in one run with its ratio:
// - a room frame with 20 running particle effects through the effect manager (update, both draw passes)
//   and its 10 items, against the same 20 particle systems from the particle cache driven directly
//   through the scene layer with the same room drawn (target: within 1.2x);
// - the edge shapes of a 512 x 512 masked item (all five types, at the edge effects' default granularity
//   of 4 pixels and at every pixel), against decoding that item's PNG (target at 4 pixels: below 1x);
// - a room of 100 sprite items with a running crossfade, water or blur against the same room's plain
//   frame doing the same visible job by hand (target: within 2x): for the crossfade, the room with the
//   captured old room drawn over it as one faded full-screen quad; for water (a surface at middle depth),
//   the items behind it drawn into a screen-sized target, a plain height-field step over the same grid,
//   its mesh built and drawn from the target, and the items in front drawn over it; for the blur (faded
//   in to two thirds), the room with a picture of it captured once drawn over it at that alpha. The two
//   sides take turns frame by frame.
// "ratio" is engine / direct in wall-clock time, "cpu_ratio" the same in the calling thread's CPU time
// (the software renderer's own threads and a busy machine stay out of it). After the timed frames each
// side of a frame pair draws one more frame, and the pixels it drew are counted ("engine_px",
// "baseline_px"): a side that drew nothing fails its case instead of reporting a time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench_support.h"
#include "foundation/log.h"
#include "foundation/mouse.h"
#include "foundation/random.h"
#include "foundation/screen_values.h"
#include "graphics/dx8_graphics.h"
#include "graphics/dx8_surface.h"
#include "graphics/graphics.h"
#include "graphics/image_cache.h"
#include "hom/actions/hom_edge_shape.h"
#include "hom/actions/hom_effects.h"
#include "hom/actions/hom_room_transition.h"
#include "hom/actions/hom_room_water.h"
#include "hom/data/hom_scene_data.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_sys_opt.h"
#include "platform/gpu/image_codec.h"
#include "platform/image_test_files.h"
#include "scene/part2d.h"
#include "scene/part2d_cache.h"

namespace fs = std::filesystem;

namespace {

using bench::Measure;
using bench::SetRatios;
using bench::Spent;

constexpr int kEffects = 20;
constexpr int kItems = 10;
constexpr uint32_t kBigSide = 512;
constexpr float kStep = 1.0f / 60.0f;

// A disc with a hole, the rest transparent: the item's outline has something to follow.
std::vector<uint32_t> RingPixels(uint32_t side) {
    std::vector<uint32_t> px(size_t(side) * side);
    const float c = float(side) / 2.0f;
    for (uint32_t y = 0; y < side; ++y)
        for (uint32_t x = 0; x < side; ++x) {
            const float dx = float(x) - c, dy = float(y) - c;
            const float r2 = dx * dx + dy * dy;
            const bool on = r2 < c * c && r2 > c * c / 9.0f;
            px[size_t(y) * side + x] =
                (on ? 0xFF000000u : 0u) | ((x * 7) & 0xFF) << 16 | ((y * 5) & 0xFF) << 8 | 0x60;
        }
    return px;
}

void WriteBytes(const std::string& path, const imagetest::Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

constexpr int kSide = 64; // the room frame case's sprites
constexpr int kWaterDepth = 35;
constexpr int kWaterCells = 60; // the water table's grid

// The game folder of both scenes, written whole before either loads a table: the data tables are read
// once a process, so a scene that wrote its own tables after the other had loaded theirs would find its
// rooms missing (and draw nothing).
class Files {
public:
    Files() : workspace("bench_hom_effects") {
        bigPng = imagetest::PngArgb(kBigSide, kBigSide, RingPixels(kBigSide));
        WriteBytes("rooms/big.png", bigPng);
        WriteBytes("rooms/small.png", imagetest::PngArgb(64, 64, RingPixels(64)));
        WriteBytes("dot.png", imagetest::PngArgb(8, 8, std::vector<uint32_t>(64, 0xFFFFFFFFu)));
        std::ofstream("fx.p2d")
            << "Part2D = { { Image = 'dot.png', MaxC = 120, Additive = true, GenRate = 0.01,"
               " Lifespan = { 0.6, 1.0 }, SizeFromMin = { 0.01, 0.01 }, SizeFromMax = { 0.02, 0.02 } } }";
        std::ofstream("infos/effects.lua")
            << "Effects = { { Name = 'bench_fx', Type = 'part', File = 'fx.p2d' } }";
        std::ofstream items("infos/items.lua");
        items << "Items = {\n";
        for (int i = 0; i < kItems; ++i)
            items << "{ Name = 'item" << i << "', IsVisible = true, IsActive = true },\n";
        items << "{ Name = 'big', IsVisible = true, IsActive = true },\n}\n";
        items.close();
        std::ofstream("infos/room.lua") << "Room = { { Name = 'fx', File = 'rooms/fx.lua' }, { Name = 'big', "
                                           "File = 'rooms/big.lua' }, { Name = 'r', File = 'rooms/r.lua' }, "
                                           "{ Name = 'rw', File = 'rooms/rw.lua' } }";
        std::ofstream room("rooms/fx.lua");
        room << "Layers = {\n";
        for (int i = 0; i < kItems; ++i)
            room << "{ Name = 'item" << i << "', Image = 'small.png', X = " << 60 + i * 90
                 << ", Y = " << 100 + (i % 3) * 200
                 << ", Width = 64, Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = " << i
                 << " },\n";
        room << "}\n";
        room.close();
        std::ofstream("rooms/big.lua")
            << "Layers = { { Name = 'big', Image = 'big.png', X = 100, Y = 100, Width = 512,"
               " Height = 512, ImageWidth = 512, ImageHeight = 512, LayerID = 1 } }";
        // The room frame cases: 100 sprites, and the same with a water surface among them (those of
        // greater depth lie behind it).
        bench::WriteBytes("rooms/disc.tga", bench::DiscTga(kSide, false, 0x60, 0xA0, 0xE0));
        std::ofstream("infos/water.lua") << "Water = { { Name = 'old_style', Width = 60, Height = 60 } }\n";
        std::string text = "Layers = {\n";
        for (int i = 0; i < 100; ++i)
            text += "{ Name = 'sprite" + std::to_string(i) +
                    "', Image = 'disc.tga', X = " + std::to_string((i * 37) % 960) +
                    ", Y = " + std::to_string((i * 53) % 700) +
                    ", Width = 64, Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = " +
                    std::to_string(10 + (i * 7) % 50) + " },\n";
        std::ofstream("rooms/r.lua") << text << "}\n";
        std::ofstream("rooms/rw.lua") << text
                                      << "{ Name = 'pool[waterfx:old_style]', Image = '', X = 0, Y = 0, "
                                         "Width = 0, Height = 0, LayerID = "
                                      << kWaterDepth << " },\n}\n";
        graphics = bench::OpenDevice();
        hooks = std::make_unique<hom::HOMSysOpt>();
    }

    bench::Workspace workspace;
    imagetest::Bytes bigPng;
    Dx8Graphics* graphics = nullptr;
    std::unique_ptr<hom::HOMSysOpt> hooks;
};

Files& TheFiles() {
    static Files files;
    return files;
}

class Scene {
public:
    Scene() : files(TheFiles()), bigPng(files.bigPng), graphics(files.graphics) {
        if (!graphics)
            return;
        fxRoom = std::make_unique<hom::HOMRoom>();
        fxRoom->Load("fx");
        bigRoom = std::make_unique<hom::HOMRoom>();
        bigRoom->Load("big");
        Frame(*fxRoom, [] {});
        Frame(*bigRoom, [] {});
    }
    ~Scene() { hom::HOMEffectManager::ResetForTests(); }

    template <typename Extra> void Frame(hom::HOMRoom& room, Extra&& extra) {
        graphics->BeginScene();
        graphics->SetDefaultRenderStates();
        room.Render(math::Vec2(0.0f, 0.0f), 1.0f);
        extra();
        graphics->EndScene();
        graphics->Present();
    }

    static math::Vec2 EffectPos(int i) { return {0.05f + 0.045f * float(i), 0.2f + 0.03f * float(i % 5)}; }

    Files& files;
    const imagetest::Bytes& bigPng;
    Dx8Graphics* graphics = nullptr;
    std::unique_ptr<hom::HOMRoom> fxRoom;
    std::unique_ptr<hom::HOMRoom> bigRoom;
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

constexpr int kWarmFrames = 90;

// After the timed frames, one more of each side: the pixels each drew ("engine_px", "baseline_px"). A
// side that drew nothing fails the case, so its time is not reported.
template <typename Engine, typename Baseline>
bool ReportDrawn(benchmark::State& state, Dx8Graphics* graphics, Engine&& engine, Baseline&& baseline) {
    const size_t enginePixels = bench::DrawnPixels(graphics, engine);
    const size_t baselinePixels = bench::DrawnPixels(graphics, baseline);
    state.counters["engine_px"] = double(enginePixels);
    state.counters["baseline_px"] = double(baselinePixels);
    if (enginePixels == 0 || baselinePixels == 0) {
        state.SkipWithError(enginePixels == 0 ? "the engine's frame drew nothing"
                                              : "the baseline's frame drew nothing");
        return false;
    }
    return true;
}

// Both sides at once, frame by frame in turn, so that a busy machine weighs on both alike: 20 effects
// through the manager, and the same systems from the cache emitted, updated and drawn by hand.
void BM_EffectsRoomFrame(benchmark::State& state) {
    Scene& scene = TheScene();
    if (!scene.graphics) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    hom::HOMEffectManager::ResetForTests();
    hom::HOMEffectManager& manager = hom::HOMEffectManager::Instance();
    for (int i = 0; i < kEffects; ++i)
        manager.CreateEffect("bench_fx", Scene::EffectPos(i), {0.04f, 0.04f}, true, i % 2 ? 1 : -1, nullptr);
    part2d::Part2DCache& cache = part2d::Part2DCache::Instance();
    std::vector<part2d::ParticleSystem*> systems;
    for (int i = 0; i < kEffects; ++i)
        systems.push_back(cache.Acquire("fx.p2d", 0));

    auto managedFrame = [&] {
        scene.fxRoom->Update(kStep);
        manager.Update(kStep);
        scene.Frame(*scene.fxRoom, [&] {
            manager.RenderUnderUI({0.0f, 0.0f}, 1.0f);
            manager.RenderOverUI({0.0f, 0.0f}, 1.0f);
        });
    };
    auto directFrame = [&] {
        scene.fxRoom->Update(kStep);
        for (int i = 0; i < kEffects; ++i) {
            systems[size_t(i)]->EmitInRect(kStep, Scene::EffectPos(i), {0.04f, 0.04f});
            systems[size_t(i)]->Update(kStep);
        }
        scene.Frame(*scene.fxRoom, [&] {
            for (part2d::ParticleSystem* system : systems)
                system->Render({0.0f, 0.0f}, 1.0f, {0.0f, 0.0f}, {1.0f, 1.0f});
        });
    };
    for (int i = 0; i < kWarmFrames; ++i) {
        managedFrame();
        directFrame();
    }
    Spent managed, direct;
    int64_t frames = 0;
    for (auto _ : state) {
        const Spent m = Measure(managedFrame);
        const Spent d = Measure(directFrame);
        managed.wall += m.wall;
        managed.cpu += m.cpu;
        direct.wall += d.wall;
        direct.cpu += d.cpu;
        ++frames;
    }
    const bool drew = ReportDrawn(state, scene.graphics, managedFrame, directFrame);
    for (part2d::ParticleSystem* system : systems)
        cache.Release(system);
    hom::HOMEffectManager::ResetForTests();
    if (!drew)
        return;
    state.counters["managed_ms"] = managed.wall * 1e3 / double(frames);
    state.counters["direct_ms"] = direct.wall * 1e3 / double(frames);
    SetRatios(state, managed, direct);
}
BENCHMARK(BM_EffectsRoomFrame)->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();

// All five shape types over the 512 x 512 item at the granularity given (the edge effects' default is 4).
Spent EdgeShapes(hom::HOMEdgeShape& shape, hom::HOMItem* item, float granularity, size_t& points) {
    return Measure([&] {
        for (int type = 0; type <= hom::HOMEdgeShape::kOutline; ++type) {
            shape.BuildForItem(item, granularity, 0.0f, true, type);
            points += shape.GetPoints().size();
        }
    });
}

Spent DecodeBig(gfxdev::DecodedImage& image, const imagetest::Bytes& png, bool& ok) {
    std::string error;
    return Measure([&] { ok = gfxdev::DecodeImage(png.data(), png.size(), image, error) && ok; });
}

void BM_EdgeShapesOfA512Item(benchmark::State& state) {
    Scene& scene = TheScene();
    if (!scene.graphics || scene.bigRoom->items.Count() == 0) {
        state.SkipWithError("no OpenGL device or no item");
        return;
    }
    hom::HOMItem* item = scene.bigRoom->items[0];
    int64_t iterations = 0;
    size_t points = 0;
    bool decoded = true;
    hom::HOMEdgeShape shape;
    gfxdev::DecodedImage image;
    Spent shapes, decode;
    // The two sides by turns, so that a busy machine weighs on both alike.
    for (auto _ : state) {
        shapes += EdgeShapes(shape, item, float(state.range(0)), points);
        decode += DecodeBig(image, scene.bigPng, decoded);
        ++iterations;
    }
    if (!decoded || points == 0) {
        state.SkipWithError("the picture did not decode or the shapes are empty");
        return;
    }
    state.counters["shapes_ms"] = shapes.wall * 1e3 / double(iterations);
    state.counters["decode_ms"] = decode.wall * 1e3 / double(iterations);
    state.counters["points"] = double(points) / double(iterations);
    SetRatios(state, shapes, decode);
}
BENCHMARK(BM_EdgeShapesOfA512Item)
    ->Arg(4)
    ->Arg(1)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// ---------------------------------------------------------------------------------------------
// A room frame with a running crossfade, water or blur beside the plain room frame.

class RoomScene {
public:
    RoomScene() : graphics(TheFiles().graphics) {
        input::Mouse::Instance().position = math::Vec2(2.0f, 2.0f);
    }

    // A fresh room of the 100 items (with the water surface when asked).
    std::unique_ptr<hom::HOMRoom> MakeRoom(bool water = false) {
        auto room = std::make_unique<hom::HOMRoom>();
        if (!room->Load(water ? "rw" : "r") || room->items.Count() == 0)
            return nullptr;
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

    Dx8Graphics* graphics = nullptr;
};

RoomScene& TheRoomScene() {
    static RoomScene scene;
    return scene;
}

// A picture of the screen as one quad (the texture's top-left screen-sized part), with the alpha given.
void DrawScreenQuad(ImageCache* target, uint32_t alpha) {
    Graphics* g = Graphics::Instance();
    gfx::Vertex* v = gfx::ScratchVertices();
    gfx::BuildQuad({0.0f, 0.0f}, {float(target->GetWidth()) / 1024.0f, float(target->GetHeight()) / 768.0f},
                   {0.0f, 0.0f}, {1.0f, 1.0f}, alpha << 24 | 0x00FFFFFFu, v);
    target->Bind(0);
    g->DrawPrimitive(v, 6, gfx::kTriangleList);
    g->SetTexture(0, nullptr);
}

// The crossfade's or the blur's job by hand: a picture of the room captured once, then each frame the
// room with that picture drawn over it at the alpha given.
class PlainPictureOver {
public:
    PlainPictureOver(RoomScene& owner, uint32_t alpha_)
        : scene(owner), room(owner.MakeRoom()), alpha(alpha_) {
        target = Graphics::AcquireRenderTarget(1024, 1024, 32, "bench", "PlainPictureOver", __LINE__);
        if (target) {
            target->Clear(0xFF000000u);
            if (target->Begin()) {
                room->Render({0.0f, 0.0f}, 1.0f);
                target->End();
            }
        }
    }
    ~PlainPictureOver() {
        if (target)
            Graphics::ReleaseRenderTarget(target);
    }
    void Frame() {
        scene.Frame(*room, [&] {
            if (target)
                DrawScreenQuad(target, alpha);
        });
    }

private:
    RoomScene& scene;
    std::unique_ptr<hom::HOMRoom> room;
    uint32_t alpha;
    ImageCache* target = nullptr;
};

// The water's job by hand: the items behind the surface drawn into a screen-sized target, a plain
// height-field step over the same grid (a wave started now and then), the visible cells' mesh built with
// its slopes bending the picture and drawn from the target, then the items in front.
class PlainWater {
public:
    explicit PlainWater(RoomScene& owner) : room(owner.MakeRoom()), ripple(kWaterCells, kWaterCells) {
        target = Graphics::AcquireRenderTarget(1024, 1024, 16, "bench", "PlainWater", __LINE__);
    }
    ~PlainWater() {
        if (target)
            Graphics::ReleaseRenderTarget(target);
    }
    void Frame() {
        Graphics* g = Graphics::Instance();
        room->Update(1.0f / 60.0f);
        if (target) {
            target->Clear(0x00000000u);
            if (target->Begin()) {
                for (hom::HOMItem* item : room->items)
                    if (item->depth > kWaterDepth && item->IsVisible())
                        item->Render({0.0f, 0.0f}, 1.0f);
                target->End();
            }
        }
        ripple.Step();
        g->BeginScene();
        g->SetDefaultRenderStates();
        if (target)
            ripple.Draw(target);
        for (hom::HOMItem* item : room->items)
            if (item->depth <= kWaterDepth && item->IsVisible())
                item->Render({0.0f, 0.0f}, 1.0f);
        g->EndScene();
        g->Present();
    }

private:
    std::unique_ptr<hom::HOMRoom> room;
    bench::PlainRipple ripple;
    ImageCache* target = nullptr;
};

enum RoomEffect { kCrossfade = 0, kWater = 1, kBlur = 2 };

// A frame with a running crossfade, water or blur against the plain frame doing the same visible job
// (target: within 2x). The sides take turns frame by frame.
void BM_RoomFrameWithEffect(benchmark::State& state) {
    RoomScene& scene = TheRoomScene();
    if (!scene.graphics) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    std::unique_ptr<hom::HOMRoom> room = scene.MakeRoom(state.range(0) == kWater);
    std::unique_ptr<hom::HOMRoom> plainRoom = scene.MakeRoom();
    if (!room || !plainRoom) {
        state.SkipWithError("the rooms did not load");
        return;
    }
    std::unique_ptr<hom::GameTransitionRoom> fade;
    std::unique_ptr<PlainPictureOver> plainFade;
    std::unique_ptr<PlainWater> plainWater;
    switch (state.range(0)) {
    case kCrossfade: {
        static TransitionInfo record;
        record.CustomTransitionName = "crossfade";
        gameflow::GameTransition* out = nullptr;
        gameflow::GameTransition* in = nullptr;
        hom::HOMRoomTransitionFactory::Instance().Create(&record, "r", "r", nullptr, out, in);
        delete out; // the in-half captures and runs its 3 s
        fade.reset(static_cast<hom::GameTransitionRoom*>(in));
        plainFade = std::make_unique<PlainPictureOver>(scene, 0x80);
        state.SetLabel("crossfade");
        break;
    }
    case kWater:
        plainWater = std::make_unique<PlainWater>(scene);
        state.SetLabel("water");
        break;
    default:
        room->AddRoomEffect("blur[2]");
        for (int i = 0; i < 60; ++i)
            room->Update(1.0f / 60.0f);
        plainFade = std::make_unique<PlainPictureOver>(scene, 0xAA);
        state.SetLabel("blur");
        break;
    }
    auto engineFrame = [&] {
        scene.Frame(*room, [&] {
            if (fade)
                fade->RenderUnderUI();
        });
    };
    auto plainFrame = [&] {
        if (plainFade)
            plainFade->Frame();
        else if (plainWater)
            plainWater->Frame();
        else
            scene.Frame(*plainRoom, [] {});
    };
    for (int i = 0; i < 10; ++i) {
        engineFrame();
        plainFrame();
    }
    Spent spent, plain;
    for (auto _ : state) {
        spent += Measure(engineFrame);
        plain += Measure(plainFrame);
    }
    if (!ReportDrawn(state, scene.graphics, engineFrame, plainFrame))
        return;
    const double frames = double(state.iterations());
    state.counters["effect_us"] = spent.wall * 1e6 / frames;
    state.counters["plain_us"] = plain.wall * 1e6 / frames;
    SetRatios(state, spent, plain);
}
BENCHMARK(BM_RoomFrameWithEffect)
    ->Arg(kCrossfade)
    ->Arg(kWater)
    ->Arg(kBlur)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

} // namespace
