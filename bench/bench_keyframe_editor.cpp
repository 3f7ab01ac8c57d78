// The cut-scene keyframe editor's frame: a video of 50 sprite objects with 20 keyframes each, the editor
// open on it (F4) with an object selected, so that the timeline panel, its four rows, the properties panel
// and the selected object's motion path are drawn. The baseline is the same video playing without the
// editor. Both are warmed up first (the first frames build the panels' text and the renderer's state),
// then take turns frame by frame. "ratio" and "cpu_ratio" are editor frame / playing frame (wall-clock and
// calling-thread CPU).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "bench_support.h"
#include "cutscene/video.h"
#include "cutscene/video_cache.h"
#include "graphics/debug_draw.h"
#include "graphics/dx8_graphics.h"
#include "graphics/font_manager.h"
#include "graphics/graphics.h"
#include "ui/ui_manager.h"

namespace {

using bench::Measure;
using bench::SetRatios;
using bench::Spent;

constexpr int kObjects = 50;
constexpr int kKeyframes = 20;
constexpr int kKeyF4 = 115;
constexpr float kStep = 1.0f / 30.0f;
constexpr int kWarmFrames = 10;

std::string VideoText() {
    std::ostringstream text;
    text << "VideoSettings = { Looping = 1 }\nVideoObjects = {\n";
    for (int i = 0; i < kObjects; ++i) {
        const float x = float(i % 10) / 10.0f + 0.05f, y = float(i / 10) / 7.0f + 0.05f;
        text << "{ Type = 'sprite', Name = 's" << i << "', ID = " << i
             << ", Vis = 'sprite', VisImage = 'img/car.tga', Timeline = {\n";
        for (int k = 0; k < kKeyframes; ++k)
            text << "  { Frame = " << k * 6 << ", Pos = { " << x + 0.002f * float(k) << ", " << y
                 << " }, Scale = " << 0.5f + 0.02f * float(k) << ", Rotation = " << 3 * k << ", Color = { 1, "
                 << 0.05f * float(k) << ", 1, 1 }, IsFlipped = " << (k % 2 ? "true" : "false")
                 << ", Image = 'img/car.tga' },\n";
        text << "} },\n";
    }
    text << "}\n";
    return text.str();
}

class Scene {
public:
    Scene() : workspace("bench_keyframe_editor", {"cutscenes", "img", "framework"}) {
        namespace fs = std::filesystem;
        for (const char* panel : {"editor_timeline.ui", "editor_videobj.ui"}) {
            std::error_code error;
            fs::copy_file(fs::path(ENGINE_CONTENT_DIR) / "framework" / panel, fs::path("framework") / panel,
                          fs::copy_options::overwrite_existing, error);
        }
        bench::WriteBytes("img/car.tga", bench::DiscTga(32, false, 0x40, 0x90, 0xD0));
        std::ofstream("cutscenes/edited.lua") << VideoText();
        std::ofstream("cutscenes/played.lua") << VideoText();
        graphics = bench::OpenDevice();
        if (!graphics)
            return;
        edited = cutscene::VideoCache::Instance().Acquire("cutscenes/edited.lua");
        played = cutscene::VideoCache::Instance().Acquire("cutscenes/played.lua");
        if (!edited || !played)
            return;
        edited->SetTime(1.0f);
        edited->OnKeyDown(kKeyF4);
        edited->selectedObject = edited->GetObjects().At(0);
    }

    void Frame(cutscene::Video& video) {
        video.Tick(kStep);
        graphics->BeginScene();
        graphics->SetDefaultRenderStates();
        video.Render(math::Vec2(0.0f, 0.0f), 1.0f);
        ui::UIManager::Instance().Render();
        dd::DebugDraw::Instance().Flush();
        FontManager::Instance().Flush();
        graphics->EndScene();
        graphics->Present();
    }

    bench::Workspace workspace;
    Dx8Graphics* graphics = nullptr;
    cutscene::Video* edited = nullptr;
    cutscene::Video* played = nullptr;
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_KeyframeEditorFrame(benchmark::State& state) {
    Scene& scene = TheScene();
    if (!scene.graphics || !scene.edited || !scene.played || !scene.edited->GetEditor()) {
        state.SkipWithError("no OpenGL device, no video or no editor");
        return;
    }
    for (int i = 0; i < kWarmFrames; ++i) {
        scene.Frame(*scene.edited);
        scene.Frame(*scene.played);
    }
    Spent spent, playing;
    for (auto _ : state) {
        spent += Measure([&] { scene.Frame(*scene.edited); });
        playing += Measure([&] { scene.Frame(*scene.played); });
    }
    SetRatios(state, spent, playing);
}
BENCHMARK(BM_KeyframeEditorFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PlayingVideoFrame(benchmark::State& state) {
    Scene& scene = TheScene();
    if (!scene.graphics || !scene.played) {
        state.SkipWithError("no OpenGL device or no video");
        return;
    }
    for (int i = 0; i < kWarmFrames; ++i)
        scene.Frame(*scene.played);
    for (auto _ : state)
        scene.Frame(*scene.played);
}
BENCHMARK(BM_PlayingVideoFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
