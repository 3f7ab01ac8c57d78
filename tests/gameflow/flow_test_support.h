#pragma once
// Shared by the transition, popup and loading-task tests: a log capture, a probe state that notes what
// happens to it, and a graphics object on OpenGL whose back buffer can be read.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "foundation/screen_values.h"
#include "gameflow/game_state.h"
#include "graphics/dx8_graphics.h"
#include "platform/gpu/gfxdev.h"

namespace flow_test {

// Every log entry while the capture lives; entries may come from a worker thread.
class LogCapture {
public:
    LogCapture() {
        Clear();
        util::Log::Instance().firstHook = [](const char* text) {
            std::lock_guard<std::mutex> guard(Mutex());
            Lines().emplace_back(text);
        };
    }
    ~LogCapture() { util::Log::Instance().firstHook = nullptr; }
    int Count(const std::string& piece) const {
        std::lock_guard<std::mutex> guard(Mutex());
        int n = 0;
        for (const auto& line : Lines())
            n += line.find(piece) != std::string::npos;
        return n;
    }
    void Clear() {
        std::lock_guard<std::mutex> guard(Mutex());
        Lines().clear();
    }

private:
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    static std::mutex& Mutex() {
        static std::mutex mutex;
        return mutex;
    }
};

// A state that writes "what:name" into a shared journal.
class ProbeState : public gameflow::GameState {
public:
    explicit ProbeState(std::vector<std::string>* journal) : journal(journal) {}
    bool BeforeEnter() override { return true; }
    bool Enter() override {
        journal->push_back("enter:" + name);
        return GameState::Enter();
    }
    bool Exit() override {
        journal->push_back("exit:" + name);
        return GameState::Exit();
    }
    bool UpdateDuringTransition(float) override {
        ++transitionUpdates;
        return true;
    }
    bool Render() override { return true; }
    std::vector<std::string>* journal;
    int transitionUpdates = 0;
};

// A graphics object on an OpenGL context without a display window, made the process's graphics
// object; null (the test skipped) where no context can be had outside CI.
inline Dx8Graphics* InstallGlGraphics() {
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto graphics = std::make_unique<Dx8Graphics>();
    graphics->sleep = [](int) {};
    if (!graphics->Init() || !graphics->CreateDevice(1024, 768, false, false))
        return nullptr;
    Dx8Graphics* raw = graphics.get();
    Graphics::SetInstance(std::move(graphics));
    return raw;
}

// A switch's value from the environment: set, and not a word for off.
inline bool SwitchedOn(const char* value) {
    if (value == nullptr)
        return false;
    std::string word(value);
    for (char& c : word)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return !word.empty() && word != "0" && word != "no" && word != "false" && word != "off";
}

// A renderer that draws (and clears) the screen only in the frames a test keeps (and one the game takes a
// screenshot of): under the software GL the drawing of the others is most of a long test's time, and
// nothing reads them. What is drawn into a render target (a room's cached picture, a transition's) is
// drawn as ever; the game runs every frame alike either way. PLAYTHROUGH_DRAW_ALL=1 draws every frame,
// to compare; 0, no, false, off or nothing leave it off.
class KeptFramesGraphics : public Dx8Graphics {
public:
    void DrawPrimitive(const gfx::Vertex* vertices, uint32_t count, uint32_t type) override {
        if (Drawn())
            Dx8Graphics::DrawPrimitive(vertices, count, type);
    }
    void DrawIndexedPrimitive(const gfx::Vertex* vertices, uint32_t vertexCount, const uint16_t* indices,
                              uint32_t indexCount, uint32_t type) override {
        if (Drawn())
            Dx8Graphics::DrawIndexedPrimitive(vertices, vertexCount, indices, indexCount, type);
    }
    void DrawIndexedStream(const gfx::Vertex* vertices, uint32_t vertexCount, const uint16_t* indices,
                           uint32_t indexCount, uint32_t type) override {
        if (Drawn())
            Dx8Graphics::DrawIndexedStream(vertices, vertexCount, indices, indexCount, type);
    }
    void DrawIndexedTwoTex(const gfx::Vertex2* vertices, uint32_t vertexCount, const uint16_t* indices,
                           uint32_t indexCount, uint32_t type) override {
        if (Drawn())
            Dx8Graphics::DrawIndexedTwoTex(vertices, vertexCount, indices, indexCount, type);
    }
    void DrawPrimitive3D(const gfx::Vertex3D* vertices, uint32_t count, uint32_t type) override {
        if (Drawn())
            Dx8Graphics::DrawPrimitive3D(vertices, count, type);
    }
    void DrawIndexedPrimitive3D(const gfx::Vertex3D* vertices, uint32_t vertexCount, const uint16_t* indices,
                                uint32_t indexCount, uint32_t type) override {
        if (Drawn())
            Dx8Graphics::DrawIndexedPrimitive3D(vertices, vertexCount, indices, indexCount, type);
    }
    // Clearing the screen for a frame nobody reads costs as much as a full-screen quad.
    void Clear(uint32_t color, float depth, uint32_t stencil, bool target, bool clearDepth,
               bool clearStencil) override {
        if (Drawn())
            Dx8Graphics::Clear(color, depth, stencil, target, clearDepth, clearStencil);
    }
    bool drawAll = SwitchedOn(std::getenv("PLAYTHROUGH_DRAW_ALL"));

protected:
    // The frame being drawn is one the test reads.
    virtual bool Kept() const = 0;

private:
    bool Drawn() {
        gfxdev::Device* screen = GetDevice();
        return Kept() || drawAll || !screen || screen->GetRenderTarget() != nullptr || IsScreenshotPending();
    }
};

inline std::vector<uint32_t> ReadBackBuffer(Dx8Graphics& graphics) {
    gfxdev::Surface* back = nullptr;
    graphics.device->GetBackBuffer(back);
    std::vector<uint32_t> pixels;
    if (back)
        back->ReadPixels(pixels);
    return pixels;
}

inline uint32_t Pixel(const std::vector<uint32_t>& pixels, int x, int y) {
    const size_t index = size_t(y) * 1024 + size_t(x);
    return index < pixels.size() ? pixels[index] : 0u;
}

} // namespace flow_test
