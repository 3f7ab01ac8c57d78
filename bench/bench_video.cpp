// A keyframed cut-scene video of 200 sprite objects, each with a full timeline (position, scale, turn,
// colour, visibility, flip, additive and picture keys), one frame's tick and drawing on the OpenGL
// renderer, with and without a full-screen mask in front of them. Beside it, the baseline: the same 200
// sprites drawn as plain scene sprites, moved by hand; for the masked video the baseline does the mask's
// job by hand too (the mask picture drawn into the alpha of a cleared screen-sized target, that target
// drawn over the sprites as one full-screen quad). The two sides take turns frame by frame. "ratio" and
// "cpu_ratio" are video / plain sprites (wall-clock and calling-thread CPU time); BM_VideoMaskCost gives
// masked / unmasked.
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "cutscene/video.h"
#include "cutscene/video_cache.h"
#include "graphics/dx8_graphics.h"
#include "graphics/graphics.h"
#include "graphics/image_cache.h"
#include "ui/ui_sprite.h"

namespace {

using bench::Measure;
using bench::SetRatios;
using bench::Spent;

constexpr int kObjects = 200;
constexpr float kStep = 1.0f / 30.0f;

std::string VideoText(bool masked) {
    std::ostringstream text;
    text << "VideoSettings = { Looping = 1 }\nVideoObjects = {\n";
    for (int i = 0; i < kObjects; ++i) {
        const float x = float(i % 20) / 20.0f + 0.025f, y = float(i / 20) / 10.0f + 0.05f;
        text << "{ Type = 'sprite', Name = 's" << i << "', ID = " << i
             << ", Vis = 'sprite', VisImage = 'img/car.tga', Timeline = {\n";
        for (int k = 0; k < 4; ++k)
            text << "  { Frame = " << k * 30 << ", Pos = { " << x + 0.01f * float(k) << ", " << y
                 << " }, Scale = " << 0.5f + 0.1f * float(k) << ", Rotation = " << 15 * k << ", Color = { 1, "
                 << 0.25f * float(k)
                 << ", 1, 1 }, IsVisible = true, IsFlipped = " << (k % 2 ? "true" : "false")
                 << ", IsAdditive = " << (k == 3 ? "true" : "false") << ", Image = 'img/car.tga' },\n";
        text << "} },\n";
    }
    if (masked)
        text << "{ Type = 'sprite', Name = 'mask', ID = " << kObjects
             << ", Mask = true, Vis = 'sprite', VisImage = 'img/mask.tga', Timeline = {"
                " { Frame = 0, Pos = { 0.5, 0.5 }, Scale = 16, Image = 'img/mask.tga' } } },\n";
    text << "}\n";
    return text.str();
}

class Scene {
public:
    Scene() : workspace("bench_video", {"cutscenes", "img"}) {
        bench::WriteBytes("img/car.tga", bench::DiscTga(32, false, 0x40, 0x90, 0xD0));
        bench::WriteBytes("img/mask.tga", bench::DiscTga(64, false, 0, 0, 0));
        for (bool masked : {false, true})
            std::ofstream(masked ? "cutscenes/masked.lua" : "cutscenes/plain.lua") << VideoText(masked);
        graphics = bench::OpenDevice();
        if (!graphics)
            return;
        plain = cutscene::VideoCache::Instance().Acquire("cutscenes/plain.lua");
        masked = cutscene::VideoCache::Instance().Acquire("cutscenes/masked.lua");
        for (int i = 0; i < kObjects; ++i) {
            auto sprite = std::make_unique<ui::UISprite>();
            sprite->Setup("img/car.tga", math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
            sprites.push_back(std::move(sprite));
        }
        maskPicture.Setup("img/mask.tga", math::Vec2(0.5f, 0.5f), math::Vec2(1.0f, 1.0f), false);
        maskPicture.size = math::Vec2(64.0f * 16.0f / 1024.0f, 64.0f * 16.0f / 768.0f);
        maskTarget = Graphics::AcquireRenderTarget(1024, 1024, 32, "bench", "bench_video", __LINE__);
    }
    ~Scene() {
        if (maskTarget)
            Graphics::ReleaseRenderTarget(maskTarget);
    }

    void VideoFrame(cutscene::Video& video) {
        video.Tick(kStep);
        graphics->BeginScene();
        graphics->SetDefaultRenderStates();
        video.Render(math::Vec2(0.0f, 0.0f), 1.0f);
        graphics->EndScene();
        graphics->Present();
    }

    // The mask's job by hand: its picture into the alpha of the cleared target.
    void MaskPass() {
        if (!maskTarget || !maskTarget->Begin())
            return;
        maskTarget->Clear(0x00000000u);
        graphics->SetRenderState(gfx::kRsColorWrite, 8);
        maskPicture.Update(kStep);
        maskPicture.RenderRotated();
        graphics->SetRenderState(gfx::kRsColorWrite, 255);
        maskTarget->End();
    }
    void DrawMaskLayer() {
        gfx::Vertex* v = gfx::ScratchVertices();
        gfx::BuildQuad({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 768.0f / 1024.0f}, 0xFFFFFFFFu, v);
        maskTarget->Bind(0);
        graphics->DrawPrimitive(v, 6, gfx::kTriangleList);
        graphics->SetTexture(0, nullptr);
    }

    // The same sprites moved, scaled, turned and tinted by hand, as scene sprites are; with the mask's
    // pass and layer when asked.
    void SpriteFrame(bool masked = false) {
        time = std::fmod(time + kStep, 4.0f);
        const float u = time / 4.0f;
        if (masked)
            MaskPass();
        graphics->BeginScene();
        graphics->SetDefaultRenderStates();
        for (int i = 0; i < kObjects; ++i) {
            ui::UISprite& sprite = *sprites[size_t(i)];
            const float x = float(i % 20) / 20.0f + 0.025f + 0.03f * u, y = float(i / 20) / 10.0f + 0.05f;
            sprite.Update(kStep);
            sprite.size = math::Vec2(32.0f / 1024.0f, 32.0f / 768.0f) * (0.5f + 0.3f * u);
            sprite.pos = math::Vec2(x, y);
            sprite.rotation = 45.0f * u;
            sprite.color = 0xFFFF00FFu | uint32_t(255.0f * 0.75f * u) << 8;
            sprite.RenderRotated();
        }
        if (masked && maskTarget)
            DrawMaskLayer();
        graphics->EndScene();
        graphics->Present();
    }

    bench::Workspace workspace;
    Dx8Graphics* graphics = nullptr;
    cutscene::Video* plain = nullptr;
    cutscene::Video* masked = nullptr;
    std::vector<std::unique_ptr<ui::UISprite>> sprites;
    ui::UISprite maskPicture;
    ImageCache* maskTarget = nullptr;
    float time = 0.0f;
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_VideoFrame(benchmark::State& state) {
    Scene& scene = TheScene();
    const bool masked = state.range(0) != 0;
    cutscene::Video* video = masked ? scene.masked : scene.plain;
    if (!scene.graphics || !video) {
        state.SkipWithError("no OpenGL device or no video");
        return;
    }
    for (int i = 0; i < 10; ++i) {
        scene.VideoFrame(*video);
        scene.SpriteFrame(masked);
    }
    Spent spent, sprites;
    for (auto _ : state) {
        spent += Measure([&] { scene.VideoFrame(*video); });
        sprites += Measure([&] { scene.SpriteFrame(masked); });
    }
    state.counters["video_us"] = spent.wall * 1e6 / double(state.iterations());
    state.counters["sprites_us"] = sprites.wall * 1e6 / double(state.iterations());
    SetRatios(state, spent, sprites);
}
BENCHMARK(BM_VideoFrame)->ArgName("masked")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PlainSprites(benchmark::State& state) {
    Scene& scene = TheScene();
    if (!scene.graphics) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    for (auto _ : state)
        scene.SpriteFrame();
}
BENCHMARK(BM_PlainSprites)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Masked frame / unmasked frame.
void BM_VideoMaskCost(benchmark::State& state) {
    Scene& scene = TheScene();
    if (!scene.graphics || !scene.plain || !scene.masked) {
        state.SkipWithError("no OpenGL device or no video");
        return;
    }
    Spent spent, plain;
    for (auto _ : state) {
        spent += Measure([&] { scene.VideoFrame(*scene.masked); });
        plain += Measure([&] { scene.VideoFrame(*scene.plain); });
    }
    SetRatios(state, spent, plain);
}
BENCHMARK(BM_VideoMaskCost)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
