#pragma once
// Shared by the UI tests: log capture, a scratch folder that becomes the working directory, small
// picture files written on the spot, a real OpenGL renderer and a font with fixed metrics.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "foundation/console.h"
#include "foundation/keyboard.h"
#include "foundation/log.h"
#include "foundation/mouse.h"
#include "foundation/resman.h"
#include "foundation/screen_values.h"
#include "graphics/dx8_graphics.h"
#include "graphics/dx8_surface.h"
#include "graphics/font.h"
#include "graphics/font_manager.h"
#include "graphics/graphics.h"
#include "graphics/graphics_test_support.h"
#include "graphics/image.h"
#include "ui/sprite_set.h"
#include "ui/ui_manager.h"

namespace ui_test {

using graphics_test::Lines;
using graphics_test::LogCapture;

// A fresh screen, mouse, keyboard and UI manager, as each UI test starts.
inline void ResetUi() {
    screen::ResetScreenValues();
    input::Mouse::ResetForTests();
    input::Keyboard::ResetForTests();
    ui::UIManager::ResetForTests();
}

// The console made without a settings file and without echo; the log capture takes its hook back.
inline void QuietConsole() {
    console::Console::Instance().Init("no_console_settings.lua");
    console::Console::Instance().echo = false;
    LogCapture::Hook();
}

// A fresh folder that is the working directory while the object lives.
class ScratchDir {
public:
    ScratchDir() {
        namespace fs = std::filesystem;
        previous = fs::current_path();
        root = fs::temp_directory_path() /
               ("ui_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++));
        fs::remove_all(root);
        fs::create_directories(root);
        fs::current_path(root);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::current_path(previous, ec);
        std::filesystem::remove_all(root, ec);
    }
    void Write(const std::string& rel, const std::string& text) const {
        const auto path = root / rel;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    void WriteBytes(const std::string& rel, const std::vector<uint8_t>& bytes) const {
        const auto path = root / rel;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::filesystem::path root;

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    std::filesystem::path previous;
};

// An uncompressed 32-bit TGA, top row first, pixels 0xAARRGGBB.
inline std::vector<uint8_t> MakeTga(int w, int h, const std::vector<uint32_t>& argb) {
    std::vector<uint8_t> out(18, 0);
    out[2] = 2;
    out[12] = uint8_t(w & 0xFF);
    out[13] = uint8_t(w >> 8);
    out[14] = uint8_t(h & 0xFF);
    out[15] = uint8_t(h >> 8);
    out[16] = 32;
    out[17] = 0x28; // top-left origin, 8 alpha bits
    for (uint32_t p : argb) {
        out.push_back(uint8_t(p));
        out.push_back(uint8_t(p >> 8));
        out.push_back(uint8_t(p >> 16));
        out.push_back(uint8_t(p >> 24));
    }
    return out;
}

inline std::vector<uint8_t> SolidTga(int w, int h, uint32_t argb) {
    return MakeTga(w, h, std::vector<uint32_t>(size_t(w) * size_t(h), argb));
}

// A file of one colour, w x h.
inline void WriteSolidTga(const std::string& path, int w, int h, uint32_t argb) {
    const std::vector<uint8_t> tga = SolidTga(w, h, argb);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(tga.data()), long(tga.size()));
}

// A picture of a given size that needs no renderer.
class SizedImage : public Image {
public:
    SizedImage(int w, int h) {
        width = w;
        height = h;
        name = "sized";
    }
};

// A sprite-set entry with a picture of the given pixel size: widgets keep its name without a renderer.
inline ui::SpriteInstance* AddEntry(const std::string& name, int w = 32, int h = 16) {
    ui::SpriteInstance* e =
        ui::SpriteSet::Instance().AddSprite(name, name + ".png", 1, 10, false, false, 0, 0, false, -1, false);
    if (e) {
        e->image = std::make_unique<SizedImage>(w, h);
        e->right = 1.0f;
        e->bottom = 1.0f;
    }
    return e;
}

// The process's one OpenGL renderer at 1024 x 768; null (the test skips) where there is no context.
inline Dx8Graphics* GlGraphics() {
    static bool tried = false;
    static Dx8Graphics* graphics = nullptr;
    if (!tried) {
        tried = true;
        graphics_test::PrepareGl();
        auto g = graphics_test::MakeGraphics(true);
        if (g->Init() && g->CreateDevice(1024, 768, false, false)) {
            graphics = g.get();
            Graphics::SetInstance(std::move(g));
        }
    }
    return graphics;
}

// Fresh resources with the picture formats registered, on the GL renderer.
inline Dx8Graphics* PrepareGraphics() {
    Dx8Graphics* g = GlGraphics();
    if (!g)
        return nullptr;
    screen::ResetScreenValues();
    screen::SetScreenSize(1024, 768);
    res::ResMan::ResetForTests();
    Dx8Surface::ResetForTests();
    Dx8Surface::RegisterSurfaceTypes();
    return g;
}

// A renderer of the test's own at 1024 x 768, made in SetUp and dropped in TearDown: the games run later
// in this process make theirs. Resources start fresh with the picture formats registered; get() is null
// (the test skips) where there is no context.
class OwnRenderer {
public:
    Dx8Graphics* Make() {
        graphics_test::PrepareGl();
        auto owned = graphics_test::MakeGraphics(true);
        if (!owned->Init() || !owned->CreateDevice(1024, 768, false, false))
            return nullptr;
        g = owned.get();
        Graphics::SetInstance(std::move(owned));
        screen::ResetScreenValues();
        screen::SetScreenSize(1024, 768);
        res::ResMan::ResetForTests();
        Dx8Surface::ResetForTests();
        Dx8Surface::RegisterSurfaceTypes();
        return g;
    }
    // The next renderer registers the picture formats again.
    void Drop() {
        if (g == nullptr)
            return;
        res::ResMan::ResetForTests();
        Dx8Surface::ResetForTests();
        Graphics::DestroyInstance();
        g = nullptr;
    }
    Dx8Graphics* get() const { return g; }

private:
    Dx8Graphics* g = nullptr;
};

// A frame cleared to black with point filtering, what draw puts there, and the pixels it leaves.
inline std::vector<uint32_t> DrawFrame(Dx8Graphics* g, const std::function<void()>& draw) {
    EXPECT_TRUE(g->BeginScene());
    g->SetDefaultRenderStates();
    g->SetLinearFiltering(false);
    g->Clear(0xFF000000, 1.0f, 0, true, false, false);
    draw();
    g->EndScene();
    return graphics_test::BackBufferPixels(g);
}

#define UI_REQUIRE_GL(g)                                                                                     \
    do {                                                                                                     \
        if (!(g)) {                                                                                          \
            if (std::getenv("CI"))                                                                           \
                FAIL() << "no OpenGL context in CI";                                                         \
            GTEST_SKIP() << "no OpenGL 3.3 context here";                                                    \
        }                                                                                                    \
    } while (0)

// Every glyph advance 10 pixels and 20 high; draws one solid quad per visible glyph, so that pictures
// of text do not depend on a font rasteriser.
class GridFont : public Font {
public:
    explicit GridFont(const std::string& fontName = "grid") : Font(fontName) {
        height = 20;
        textureWidth = 256;
        textureHeight = 256;
        for (int c = 32; c < 127; ++c)
            Add(uint16_t(c), 10);
    }
    void Add(uint16_t code, int w) {
        auto* g = new GlyphData();
        g->code = code;
        g->w = w;
        g->h = 20;
        AddGlyph(g);
    }
    void DrawTextW(const std::wstring& text, const math::Vec2& position, const math::Vec2& box,
                   uint32_t flags, uint32_t argb, int = 0) override {
        ++drawCalls;
        lastText = text;
        texts.push_back(text);
        lastPosition = position;
        lastBox = box;
        lastFlags = flags;
        lastColor = argb;
        if (!paint || text.empty())
            return;
        math::Vec2 origin = position, extent;
        MeasureTextW(text, box, origin, extent, flags);
        Graphics* g = Graphics::Instance();
        if (!g)
            return;
        g->SetTexture(0, nullptr);
        // One block per character along the measured line, 8 of every 10 pixels wide.
        const float W = screen::values.Width();
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == L' ')
                continue;
            gfx::Vertex v[6];
            gfx::BuildQuad(
                {origin.x + float(i) * 10.0f / W + 1.0f / W, origin.y + 4.0f / screen::values.Height()},
                {8.0f / W, 12.0f / screen::values.Height()}, {0, 0}, {1, 1}, argb, v);
            g->DrawPrimitive(v, 6, gfx::kTriangleList);
        }
    }
    void BindTexture() override {}

    int drawCalls = 0;
    bool paint = false;
    std::wstring lastText;
    std::vector<std::wstring> texts; // every text drawn, in order
    math::Vec2 lastPosition, lastBox;
    uint32_t lastFlags = 0;
    uint32_t lastColor = 0;
};

// Installs a grid font under the name and as the default font; removes it again.
struct FontScope {
    explicit FontScope(const std::string& fontName = "SmallFont") : name(fontName) {
        font = new GridFont(fontName);
        FontManager::Instance().Remove(fontName);
        FontManager::Instance().Add(fontName, font);
        FontManager::Instance().SetDefaultFont(font);
    }
    ~FontScope() {
        FontManager::Instance().SetDefaultFont(nullptr);
        FontManager::Instance().Remove(name);
    }
    std::string name;
    GridFont* font = nullptr;
};

} // namespace ui_test
