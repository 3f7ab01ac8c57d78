// The game's entry point: crash hook, window handler, save folder, application, window, start-up, the
// frame loop, save and shutdown.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "app/CrashReporter.h"
#include "app/content_folder.h"
#include "app/game_rms.h"
#include "game/morv_app.h"
#include "game/morv_sys_opt.h"
#include "game/morv_win32_handler.h"
#include "platform/crash/crash_handler.h"
#include "platform/os/stop_signals.h"
#include "platform/window/message_box.h"
#include "platform/window/sdl_host.h"

namespace {
constexpr const char* kTitle = MORVApp::kTitle;
constexpr const char* kClassName = MORVApp::kTitle;
constexpr int kStartFailure = 255;

// Data paths are relative: run from the content folder when started elsewhere.
void EnterContentFolder() {
    std::error_code ec;
    const std::string folder =
        app::FindContentFolder(std::filesystem::current_path(ec).string(), platform::crash::SelfExecutable());
    if (!folder.empty())
        std::filesystem::current_path(folder, ec);
}
} // namespace

int main(int argc, char** argv) {
    if (CrashReporter::IsReporterCommand(argc, argv))
        return CrashReporter::RunReporter(argc, argv);
    // From here on SIGTERM and SIGINT end the game the way closing it does, saving on the way out.
    os::InstallStopSignals();
    CrashReporter::Setup(kTitle, "");
    EnterContentFolder();

    std::string error;
    if (!window::SdlHost::StartVideo(error)) {
        window::ShowMessageBox("Unable to start", "No display is available: " + error);
        return kStartFailure;
    }
    auto* handler = new MORVWin32Handler(std::make_unique<window::SdlHost>());
    const std::string saveFolder = handler->GetSaveFolder();
    // A second copy stops here, before it opens (and would truncate) the first copy's log; the first
    // copy comes forward.
    if (!handler->ClaimInstance(kClassName, saveFolder)) {
        delete handler;
        window::SdlHost::StopVideo();
        return kStartFailure;
    }
    // The framework's hooks object comes before the application and goes after it.
    MORVSysOpt hooks;
    hooks.Init();
    auto* app = new MORVApp(handler, saveFolder + "morv.lua", saveFolder + "morv.log");
    CrashReporter::SetLogFile(saveFolder + "morv.log");
    if (!handler->Create(kClassName, kTitle, 0, 0, 1024, 768)) {
        delete app;
        GameApp::ClearInstance();
        window::SdlHost::StopVideo();
        return kStartFailure;
    }
    const bool started = app->Init();
    if (started) {
        while (app->Tick()) {
        }
    }
    // Closing the window during the splash pages is the player's choice, not a failure.
    const bool playerQuit = app->IsQuitting();
    // Written here and again by the shutdown: the game has always saved twice on the way out.
    if (GameRMS* store = app->GetRMS(); store && store->IsLoaded())
        store->Save();
    app->Shutdown();
    delete app;
    GameApp::ClearInstance();
    hooks.Shutdown();
    window::SdlHost::StopVideo();
    return (started || playerQuit) ? 0 : 1;
}
