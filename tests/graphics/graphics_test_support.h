#pragma once
// Shared by the graphics tests: a log capture and a Dx8Graphics on a chosen driver.
#include <gtest/gtest.h>

#include "foundation/log.h"
#include "foundation/screen_values.h"
#include "graphics/dx8_graphics.h"
#include "graphics/image.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace graphics_test {

inline std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
}

struct LogCapture {
    LogCapture() {
        Lines().clear();
        Hook();
    }
    // Takes the log's hook back (the console takes it when it is made).
    static void Hook() {
        util::Log::Instance().firstHook = [](const char* text) { Lines().emplace_back(text); };
    }
    ~LogCapture() { util::Log::Instance().firstHook = nullptr; }
    int Count(const std::string& piece) const {
        int n = 0;
        for (const auto& l : Lines())
            if (l.find(piece) != std::string::npos)
                ++n;
        return n;
    }
    bool Contains(const std::string& piece) const { return Count(piece) > 0; }
    // Index of the first line holding piece, or -1.
    int IndexOf(const std::string& piece) const {
        for (size_t i = 0; i < Lines().size(); ++i)
            if (Lines()[i].find(piece) != std::string::npos)
                return int(i);
        return -1;
    }
};

// A Dx8Graphics that never sleeps, on the recording driver unless told otherwise.
inline std::unique_ptr<Dx8Graphics> MakeGraphics(bool gl = false) {
    auto g = std::make_unique<Dx8Graphics>();
    g->sleep = [](int) {};
    if (!gl)
        g->driverFactory = [] { return gfxdev::Driver::CreateRecording(); };
    return g;
}

inline bool PrepareGl() {
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    return true;
}

// Makes g the graphics instance, with a w x h device, on OpenGL or the recording driver. Where OpenGL
// does not start the test is skipped (it fails in CI); callers stop when the test failed or skipped.
inline void StartGraphics(Dx8Graphics*& g, bool gl, int w = 1024, int h = 768) {
    if (gl)
        PrepareGl();
    auto owned = MakeGraphics(gl);
    g = owned.get();
    Graphics::SetInstance(std::move(owned));
    if (!g->Init()) {
        if (gl && !std::getenv("CI"))
            GTEST_SKIP() << "no OpenGL 3.3 context here";
        FAIL() << "no device";
    }
    ASSERT_TRUE(g->CreateDevice(w, h, false, false));
}

// The back buffer's pixels, 0xAARRGGBB, row by row.
inline std::vector<uint32_t> BackBufferPixels(Dx8Graphics* g) {
    gfxdev::Surface* bb = nullptr;
    g->device->GetBackBuffer(bb);
    std::vector<uint32_t> px;
    bb->ReadPixels(px);
    return px;
}

// An image that binds a texture of the device directly.
class TextureImage : public Image {
public:
    TextureImage(gfxdev::Device* d, gfxdev::Texture* t) : device(d), texture(t) {}
    bool Bind(int stage) override { return gfxdev::Succeeded(device->SetTexture(uint32_t(stage), texture)); }
    gfxdev::Device* device;
    gfxdev::Texture* texture;
};

} // namespace graphics_test
