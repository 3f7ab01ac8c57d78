// The game on an OpenGL renderer that keeps the frame it is asked for, read back as the scene ends, and
// the harness options that start the game on it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "gameflow/flow_test_support.h"
#include "graphics/dx8_graphics.h"
#include "in_game_fixture.h"
#include "windowed_app.h"

// Only the frames captured are drawn on the screen.
class CapturingGraphics : public flow_test::KeptFramesGraphics {
public:
    void EndScene() override {
        if (capture && !keepAs.empty())
            RequestScreenshot(keepAs, false);
        Dx8Graphics::EndScene();
        if (capture) {
            frame = flow_test::ReadBackBuffer(*this);
            capture = false;
        }
    }
    bool capture = false;
    // Where set, the captured frame is kept as this picture too.
    std::string keepAs;
    std::vector<uint32_t> frame;

protected:
    bool Kept() const override { return capture; }
};

// Options that make the game draw on a CapturingGraphics of the given size (offscreen without a
// display); graphics stays null when no OpenGL context could be made.
inline harness::AppHarness::Options CapturingOptions(CapturingGraphics*& graphics, int width = 1024,
                                                     int height = 768) {
    harness::AppHarness::Options options;
    options.makeApp = [&graphics, width, height](WindowHandlerWin32* handler,
                                                 const std::string& logPath) -> GameApp* {
        if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        auto owned = std::make_unique<CapturingGraphics>();
        owned->sleep = [](int) {};
        if (owned->Init() && owned->CreateDevice(width, height, false, false)) {
            graphics = owned.get();
            Graphics::SetInstance(std::move(owned));
        }
        return new harness::WindowedApp(handler, handler->GetSaveFolder() + "morv.lua", logPath);
    };
    return options;
}
