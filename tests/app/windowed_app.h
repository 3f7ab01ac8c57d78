#pragma once
// The game as a player runs it whose save chose a window (a fresh save asks for full screen).
#include <string>

#include "app/game_rms.h"
#include "game/morv_app.h"

namespace harness {

class WindowedApp : public MORVApp {
public:
    // Tests drive their frames themselves, as fast as they can: no cap on the frame rate.
    WindowedApp(WindowHandlerWin32* handler, const std::string& scriptPath, const std::string& logPath)
        : MORVApp(handler, scriptPath, logPath) {
        frameCap = false;
    }
    void LoadConfig(const std::string& file) override {
        MORVApp::LoadConfig(file);
        if (rms)
            rms->SetFullscreen(false);
    }
};

} // namespace harness
