#pragma once
// Shared by the room effect and room transition pictures: rooms on an OpenGL renderer whose items are
// flat two-coloured bands (a top colour over a bottom colour), so that a picture drawn upside down shows
// at once, and golden checksums of whole frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "foundation/resman.h"
#include "graphics/dx8_graphics.h"
#include "graphics/dx8_surface.h"
#include "graphics/graphics.h"
#include "graphics/graphics_test_support.h"
#include "hom_rooms/rooms_test_support.h"
#include "scene/part2d_cache.h"

namespace room_fx_test {

// An item drawn as its top half in one colour over its bottom half in another; SetImage("new") makes it
// green over yellow.
class Band : public hom::HOMItem {
public:
    Band(hom::HOMRoom* room, uint32_t top, uint32_t bottom) : HOMItem(room), top(top), bottom(bottom) {}
    void RenderImage(const math::Vec2& at, const math::Vec2& offset, float zoom) override {
        Graphics* g = Graphics::Instance();
        if (!g)
            return;
        const math::Vec2 half(size.x, size.y * 0.5f);
        gfx::Vertex v[12];
        gfx::BuildQuad((at - offset) * zoom, half * zoom, {0.0f, 0.0f}, {1.0f, 1.0f}, top, v);
        gfx::BuildQuad((at + math::Vec2(0.0f, half.y) - offset) * zoom, half * zoom, {0.0f, 0.0f},
                       {1.0f, 1.0f}, bottom, v + 6);
        g->SetTexture(0, nullptr);
        g->DrawPrimitive(v, 12, gfx::kTriangleList);
    }
    void SetImage(const std::string& name) override {
        HOMItem::SetImage(name);
        if (name == "new") {
            top = 0xFF00FF00u;
            bottom = 0xFFFFFF00u;
        }
    }
    uint32_t top;
    uint32_t bottom;
};

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kYellow = 0xFFFFFF00u;
constexpr uint32_t kMagenta = 0xFFFF00FFu;

// An uncompressed 32-bit TGA whose pixels come from the function of (x, y), written to the path.
template <typename F> void WriteTga(const std::string& path, int w, int h, F pixel) {
    std::vector<uint8_t> out(18, 0);
    out[2] = 2;
    out[12] = uint8_t(w & 0xFF);
    out[13] = uint8_t(w >> 8);
    out[14] = uint8_t(h & 0xFF);
    out[15] = uint8_t(h >> 8);
    out[16] = 32;
    out[17] = 0x28; // top-left origin, 8 alpha bits
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t argb = pixel(x, y);
            for (int b = 0; b < 4; ++b)
                out.push_back(uint8_t(argb >> (8 * b)));
        }
    if (std::filesystem::path(path).has_parent_path())
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
}

// An uncompressed 32-bit TGA of one colour, written to the path.
inline void WriteSolidTga(const std::string& path, int w, int h, uint32_t argb) {
    WriteTga(path, w, h, [argb](int, int) { return argb; });
}

// Pixels of the design-sized frame.
inline uint32_t At(const std::vector<uint32_t>& px, int x, int y) {
    return px[size_t(y) * 1024 + size_t(x)];
}
inline int Red(uint32_t p) {
    return int((p >> 16) & 0xFF);
}
inline int Green(uint32_t p) {
    return int((p >> 8) & 0xFF);
}
inline int Blue(uint32_t p) {
    return int(p & 0xFF);
}

class PictureFixture : public rooms_test::RoomsFixture {
protected:
    void SetUp() override {
        RoomsFixture::SetUp();
        graphics_test::StartGraphics(g, true);
        if (HasFatalFailure() || IsSkipped())
            return;
        g->SetDefaultRenderStates();
        screen::SetScreenSize(1024, 768);
        part2d::Part2DCache::ResetForTests();
        res::ResMan::ResetForTests();
        Dx8Surface::ResetForTests();
        Dx8Surface::RegisterSurfaceTypes();
    }
    void TearDown() override {
        // The next renderer registers the picture formats with the fresh resource manager again, and no
        // cached particle system keeps a picture of this one.
        part2d::Part2DCache::ResetForTests();
        res::ResMan::ResetForTests();
        Dx8Surface::ResetForTests();
        Graphics::DestroyInstance();
        RoomsFixture::TearDown();
    }
    // A band item covering the pixel rectangle, at the depth.
    static Band* AddBand(hom::HOMRoom* room, int x, int y, int w, int h, uint32_t top, uint32_t bottom,
                         int depth = 0, const std::string& name = std::string()) {
        auto* band = new Band(room, top, bottom);
        band->Init(name.empty() ? "band" + std::to_string(room->items.Count()) : name, "", x, y, w, h, depth,
                   "");
        band->depth = depth;
        room->items.Add(band);
        return band;
    }
    // A frame cleared to black, what draw puts there, and the pixels it leaves.
    std::vector<uint32_t> Frame(const std::function<void()>& draw) {
        EXPECT_TRUE(g->BeginScene());
        g->SetDefaultRenderStates();
        g->SetLinearFiltering(false);
        g->Clear(0xFF000000, 1.0f, 0, true, false, false);
        draw();
        g->EndScene();
        return graphics_test::BackBufferPixels(g);
    }
    // Compares the frame with its golden checksum; UPDATE_GOLDEN=1 writes a new one.
    static void ExpectGolden(const std::string& name, const std::vector<uint32_t>& px) {
        uint64_t hash = 1469598103934665603ull;
        for (uint32_t p : px)
            for (int i = 0; i < 4; ++i) {
                hash ^= (p >> (8 * i)) & 0xFFu;
                hash *= 1099511628211ull;
            }
        char hex[32];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
        const std::filesystem::path golden =
            std::filesystem::path(ENGINE_SOURCE_DIR) / "tests/hom_actions/golden" / (name + ".txt");
        if (std::getenv("UPDATE_GOLDEN")) {
            std::ofstream(golden) << hex << "\n";
            return;
        }
        std::ifstream in(golden);
        std::string expected;
        in >> expected;
        EXPECT_EQ(expected, hex) << "picture " << name << " differs from its golden checksum";
    }

    Dx8Graphics* g = nullptr;
};

} // namespace room_fx_test
