// A panel of 500 widgets (buttons with three state pictures, labels, progress bars, check boxes and
// sliders in a framed skin): the time to load it from its ".ui" file, and the CPU time of one frame's
// tick and drawing on the OpenGL renderer.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "foundation/keyboard.h"
#include "foundation/log.h"
#include "foundation/mouse.h"
#include "foundation/resman.h"
#include "foundation/screen_values.h"
#include "graphics/dx8_graphics.h"
#include "graphics/dx8_surface.h"
#include "graphics/font.h"
#include "graphics/font_manager.h"
#include "ui/sprite_set.h"
#include "ui/ui_manager.h"
#include "ui/ui_skin_set.h"
#include "ui/ui_widget.h"

namespace fs = std::filesystem;

namespace {

// Builds one scratch folder holding pictures, a skin and a generated panel file, then times the
// widget manager on that panel. The scene is made on the first call and serves the later
// benchmarks too; it moves the process into the folder, because the skin and panel name their
// files by relative paths. Each benchmark removes the panel it loaded, so the next one starts
// without it. Only the drawing benchmark needs a device; loading and ticking go ahead without one.
constexpr int kWidgets = 500;

// An uncompressed 32-bit TGA of one colour.
std::vector<uint8_t> SolidTga(int w, int h, uint32_t argb) {
    // The header is 18 bytes, with sizes stored low byte first: a width of 64 becomes 0x40, 0x00.
    std::vector<uint8_t> out(18, 0);
    out[2] = 2;
    out[12] = uint8_t(w & 0xFF);
    out[13] = uint8_t(w >> 8);
    out[14] = uint8_t(h & 0xFF);
    out[15] = uint8_t(h >> 8);
    out[16] = 32;
    out[17] = 0x28;
    // The pixels follow the header directly, each from its lowest byte up: 0xFF3050A0 is written
    // as A0 50 30 FF, the blue, green, red, alpha order that TGA uses.
    for (int i = 0; i < w * h; ++i)
        for (int b = 0; b < 4; ++b)
            out.push_back(uint8_t(argb >> (8 * b)));
    return out;
}

// Glyphs of 10 x 20 pixels, laid out by the common font code; drawing lays the text out again as the
// real fonts do, without a glyph texture.
class BenchFont : public Font {
public:
    BenchFont() : Font("SmallFont") {
        height = 20;
        // Covers the printable ASCII codes 32 to 126. Text in the panel file has to stay within
        // these to be measured with a glyph for each character.
        for (int c = 32; c < 127; ++c) {
            auto* g = new GlyphData();
            g->code = uint16_t(c);
            g->w = 10;
            g->h = 20;
            AddGlyph(g);
        }
    }
    void DrawTextW(const std::wstring& text, const math::Vec2& position, const math::Vec2& box,
                   uint32_t flags, uint32_t argb, int = 0) override {
        // The measuring call takes the origin and size by reference, so it gets local copies; the
        // results are dropped, as only the layout work matters here.
        math::Vec2 origin = position, size;
        MeasureTextW(text, box, origin, size, flags);
        (void)argb;
    }
    void BindTexture() override {}
};

// The scratch folder with the pictures and the panel file; the working directory while benchmarks run.
class Scene {
public:
    Scene() {
        for (uint32_t& route : util::Log::Instance().routing)
            route = 0;
        // This has to be set before SDL's video starts. A display or a driver chosen by the caller
        // is left alone.
        if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // The process id keeps two runs at the same time from writing into, or deleting, each
        // other's folder.
        root = fs::temp_directory_path() / ("bench_ui_" + std::to_string(::getpid()));
        fs::create_directories(root / "img");
        fs::current_path(root);
        auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
            // The stream is a temporary that closes at the end of the statement, so the bytes are
            // in the file before anything loads it.
            std::ofstream(root / name, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        };
        write("img/off.tga", SolidTga(64, 24, 0xFF3050A0));
        write("img/over.tga", SolidTga(64, 24, 0xFF60A0F0));
        write("img/down.tga", SolidTga(64, 24, 0xFF203060));
        write("img/full.tga", SolidTga(64, 8, 0xFF20C040));
        write("img/empty.tga", SolidTga(64, 8, 0xFF401010));
        write("img/piece.tga", SolidTga(8, 8, 0xFFC0C0C0));
        std::ofstream(root / "skins.skin")
            << "Skin = { { Name = 'frame', MouseOff = { TL = 'img/piece.tga', "
               "TC = 'img/piece.tga', TR = 'img/piece.tga', CL = 'img/piece.tga', "
               "CC = 'img/piece.tga', CR = 'img/piece.tga', BL = 'img/piece.tga', "
               "BC = 'img/piece.tga', BR = 'img/piece.tga' } } }\n";
        std::ofstream ui(root / "big.ui");
        ui << "Panel = { Name = 'big', Size = { 1, 1 }, SkinElement = 'frame', Children = {\n";
        for (int i = 0; i < kWidgets; ++i) {
            // A grid of 25 columns and 20 rows: steps of 0.04 and 0.05 spread the 500 widgets over
            // the whole panel. The last one, 499, sits in column 24, row 19, at 0.96, 0.95.
            const float x = float(i % 25) * 0.04f, y = float(i / 25) * 0.05f;
            ui << "{ Name = 'w" << i << "', Pos = { " << x << ", " << y << " }, ";
            // Five kinds in turn give 100 widgets of each. As 25 is a multiple of 5, a column
            // holds a single kind.
            switch (i % 5) {
            case 0:
                ui << "MouseOff = 'img/off.tga', MouseOver = 'img/over.tga', MouseClick = 'img/down.tga', "
                      "Text = 'Button', lmb_release = 'clicked = 1' },\n";
                break;
            case 1:
                ui << "Size = { 0.04, 0.03 }, Text = 'Label " << i << "', HJust = 'left' },\n";
                break;
            case 2:
                ui << "Type = 'progress', Size = { 0.035, 0.01 }, ProgressType = 'horz', ProgressFull = "
                      "'img/full.tga', "
                      "ProgressEmpty = 'img/empty.tga', Progress = 0.5 },\n";
                break;
            case 3:
                ui << "Type = 'checkbox', Size = { 0.02, 0.02 }, CheckedImg = 'img/off.tga', "
                      "UncheckedImg = 'img/over.tga' },\n";
                break;
            default:
                ui << "Type = 'slider', Size = { 0.035, 0.02 }, SliderIcon = 'img/down.tga', SliderValue = "
                      "0.3 },\n";
                break;
            }
        }
        ui << "} }\n";
        ui.close();

        auto g = std::make_unique<Dx8Graphics>();
        g->sleep = [](int) {};
        if (g->Init() && g->CreateDevice(1024, 768, false, false)) {
            // The plain pointer is taken before ownership moves to the Graphics singleton. If the
            // device fails, the object dies with this block's owner and the member stays null,
            // which is what the drawing benchmark tests.
            graphics = g.get();
            Graphics::SetInstance(std::move(g));
            Dx8Surface::RegisterSurfaceTypes();
        }
        screen::SetScreenSize(1024, 768);
        screen::values.pixelSnap = true;
        font = new BenchFont();
        FontManager::Instance().Add("SmallFont", font);
        FontManager::Instance().SetDefaultFont(font);
        // A stream called ui is in scope here, but a name before :: is looked up among namespaces
        // and types only, so this still reaches the namespace.
        ui::UISkinSet::Instance().Load("skins.skin");
    }
    ~Scene() {
        std::error_code ec;
        // The error code form reports failure without throwing, which matters in a destructor that
        // runs at program exit.
        fs::remove_all(root, ec);
    }
    fs::path root;
    Dx8Graphics* graphics = nullptr;
    BenchFont* font = nullptr;
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_LoadPanel500(benchmark::State& state) {
    // Called for its side effects, and before the loop so that the set-up is not timed.
    TheScene();
    ui::UIManager& ui = ui::UIManager::Instance();
    for (auto _ : state) {
        ui::UIWidget* panel = ui.LoadPanel("big.ui");
        if (!panel) {
            state.SkipWithError("the panel did not load");
            return;
        }
        // Removal is kept off the clock but must happen on each turn, or the panels would pile up
        // in the manager and later loads would run beside them.
        state.PauseTiming();
        ui.RemovePanel(panel, true);
        state.ResumeTiming();
    }
    // The 500 children and the panel that holds them.
    state.counters["widgets"] = kWidgets + 1;
}
BENCHMARK(BM_LoadPanel500)->Unit(benchmark::kMillisecond);

void BM_TickAndDraw500(benchmark::State& state) {
    Scene& scene = TheScene();
    if (!scene.graphics) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    ui::UIManager& ui = ui::UIManager::Instance();
    ui::UIWidget* panel = ui.LoadPanel("big.ui");
    if (!panel) {
        state.SkipWithError("the panel did not load");
        return;
    }
    for (auto _ : state) {
        ui.Tick(1.0f / 60.0f);
        scene.graphics->BeginScene();
        scene.graphics->SetDefaultRenderStates();
        ui.Render();
        scene.graphics->EndScene();
        scene.graphics->Present();
    }
    // Read while the panel is still loaded; it is the manager's own count and shows how much was
    // really drawn.
    state.counters["widgets_drawn"] = ui.widgetsDrawn;
    ui.RemovePanel(panel, true);
}
// Wall-clock time decides how many iterations run; the CPU time is still reported beside it.
BENCHMARK(BM_TickAndDraw500)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Tick500(benchmark::State& state) {
    TheScene();
    ui::UIManager& ui = ui::UIManager::Instance();
    ui::UIWidget* panel = ui.LoadPanel("big.ui");
    if (!panel) {
        state.SkipWithError("the panel did not load");
        return;
    }
    // The same tick as in the drawing benchmark with no scene around it, so the difference between
    // the two is the cost of drawing and presenting.
    for (auto _ : state)
        ui.Tick(1.0f / 60.0f);
    ui.RemovePanel(panel, true);
}
BENCHMARK(BM_Tick500)->Unit(benchmark::kMicrosecond);

} // namespace
