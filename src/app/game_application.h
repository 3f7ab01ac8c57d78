#pragma once
// The process's application object: start-up (configuration, language, device, console, content), the
// per-frame tick that drives the game flow, the loading-progress display and the ordered shutdown.
// The concrete game derives its own application and supplies the abstract steps.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/state_holder.h"

class WindowHandlerWin32;
class GameRMS;
class GameSettings;

namespace camera {
class FbCamera;
class SceneDevice;
} // namespace camera
namespace ui {
class UIWidget;
class UIProgress;
} // namespace ui
namespace gameflow {
class FlowApplication;
class UIState;
} // namespace gameflow
namespace console {
class Console;
}

// Letterbox offsets in pixels from the screen's corner to the design area; 0 in a window.
extern int g_letterboxX;
extern int g_letterboxY;

class GameApp {
public:
    static constexpr const char* kDefaultCheatProfile = "my_tulip_gnome";

    // The running application, or null.
    static GameApp* Instance();
    static void ClearInstance();

    GameApp(WindowHandlerWin32* windowHandler, const std::string& logPath);
    virtual ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    virtual bool Init();
    virtual bool Shutdown();
    virtual bool Tick();
    virtual void StepLoadingProgress();
    virtual bool Quit();
    virtual bool ResetDevice();
    virtual bool SaveOnShutdown() { return true; }
    // "Build version %i.%i" in the main menu, its words from the string table ("BUILD_VERSION_TXT") when it
    // has them, written again whenever another string table is loaded.
    virtual void ShowBuildVersion(int major, int minor);
    void RefreshBuildVersion();
    virtual void LoadFonts() = 0;
    virtual void ShowSplash() = 0;
    virtual void InitScripts() = 0;
    virtual void LoadContent() = 0;
    virtual std::string GetSaveFileName() = 0;
    virtual void MountArchives() = 0;
    virtual bool AllowFullscreen() { return true; }
    virtual bool ForceFullscreen() { return false; }
    virtual bool SleepWhenInactive() { return true; }
    virtual std::string GetCheatProfileName() { return cheatProfileName; }
    virtual bool IsCheatMode();
    virtual bool AllowHotReload() { return false; }
    virtual std::string GetLocalizationPath(const std::string& language);
    virtual std::string GetDefaultLanguage() { return "english"; }
    virtual bool UseDefaultMainMenu() { return true; }
    virtual std::string GetFontsFile() { return "fonts/fonts.lua"; }
    virtual bool IsQuitting();
    virtual bool OnStartUp();
    virtual void CreateGameScript();
    virtual GameRMS* CreateRMS();
    virtual GameSettings* CreateGameSettings();
    virtual void LoadConfig(const std::string& file);
    virtual void SetUpMainMenu();
    // The files the game cannot run without that are missing or do not load. Start-up stops before the
    // save store is read when there are any: played on, the saves would be written without what those
    // files name. The base needs none.
    virtual std::vector<std::string> FindDamagedContent() { return {}; }

    // A panel file runs and defines its panel, as the UI's loading needs, with every widget the game binds
    // in it (app/bound_widgets.h).
    static bool PanelFileLoads(const std::string& path);

    bool SetUpDisplay();
    // wait: presents wait for the display's retrace; otherwise the device's own interval holds. True when
    // presenting now waits.
    bool WaitForRetrace(bool wait);
    // Draws the developer console over the frame with the default font (the console's painter).
    static void DrawConsole(console::Console& console);
    static void UpdateLoadingProgress(void* application);
    bool BeginLoadingFrame();
    bool RenderLoadingFrame();
    void ResetLoadingProgress(int total);
    // The main menu's buttons: HIGHSCORE opens the create-profile popup offering a name; SETTINGS,
    // CHANGE_USER and QUIT_GAME go to the game settings (nothing while there are none).
    void BindMainMenu(gameflow::UIState* menu);
    // The credits state, registered as "credits"; its ReturnWidget reopens the settings on the way back
    // to the main menu.
    void AddCreditsState();

    // A plain name of letters, digits, '_' and '-' (language and file names that reach paths and
    // script code); anything else is refused.
    static bool IsPlainName(const std::string& name);
    // The text as a Lua string literal, quotes included.
    static std::string LuaQuote(const std::string& text);

    WindowHandlerWin32* GetWindowHandler() const { return windowHandler; }
    camera::FbCamera* GetCamera() const { return camera.get(); }
    GameRMS* GetRMS() const { return rms.get(); }
    GameSettings* GetGameSettings() const { return gameSettings.get(); }
    const std::string& GetLanguage() const { return language; }

    WindowHandlerWin32* windowHandler;
    std::unique_ptr<camera::FbCamera> camera;
    script::StateHolder config;
    ui::UIWidget* loadingPanel = nullptr;
    ui::UIProgress* progressWidget = nullptr;
    int loadingDone = 0;
    int loadingTotal = 1000;
    std::unique_ptr<GameRMS> rms;
    std::unique_ptr<GameSettings> gameSettings;
    std::string saveFileName = "cvp";
    bool fullscreen = false;
    bool resolutionPromptPending = false;
    bool portraitPromptPending = false;
    // The main loop draws at most one frame a display refresh: it waits for the retrace where the driver
    // can, else it sleeps. A setting ("FrameCap" in the configuration) lifts it, for benchmarks; a game
    // may give its own default before Init.
    bool frameCap = true;
    // The cheat profile's name, a setting ("CheatProfile" in the configuration).
    std::string cheatProfileName = kDefaultCheatProfile;
    std::string language;
    // The version shown in the main menu; negative until it is shown.
    int buildMajor = -1;
    int buildMinor = -1;
    // The string table's file chosen at construction and by the configuration.
    std::string stringTablePath;
    // Screenshots taken by this application; each run numbers them from 1.
    int screenshotCount = 0;
    // The random generators' seed, set before Init; without one Init seeds from the clock. Lets a run be
    // repeated exactly.
    std::optional<uint32_t> randomSeed;

protected:
    std::unique_ptr<camera::SceneDevice> sceneDevice;
    std::unique_ptr<gameflow::FlowApplication> flowLink;

private:
    void ChooseStringTable(const std::string& languageName, bool useOwnPath);
};
