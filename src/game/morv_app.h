#pragma once
// The game's application: its fonts, splash pages, key bindings, content loading with the game's states
// and registrations, its save store and settings, and the per-frame cursor and music.
#include <memory>
#include <string>
#include <vector>

#include "app/game_application.h"
#include "ui/ui_screen_border.h"

class MORVApp : public GameApp {
public:
    // The window's title and class, and the name the crash reporter gives.
    static constexpr const char* kTitle = "Echoes of Brindle Cross";
    static constexpr const char* kDataArchive = "BrindleCross.arc";
    // The game's default developer-profile name ("CheatProfile" in the configuration overrides it).
    static constexpr const char* kCheatProfile = "bluemonkdrip";
    static constexpr int kBuildMajor = 0;
    static constexpr int kBuildMinor = 98;

    // The script path is kept as the entry point gives it; nothing reads it.
    MORVApp(WindowHandlerWin32* windowHandler, const std::string& scriptPath, const std::string& logPath);
    ~MORVApp() override;

    bool Tick() override;
    void LoadFonts() override;
    void ShowSplash() override;
    void InitScripts() override;
    void LoadContent() override;
    std::string GetSaveFileName() override;
    void MountArchives() override;
    bool AllowHotReload() override { return true; }
    bool UseDefaultMainMenu() override { return false; }
    GameRMS* CreateRMS() override;
    // The item, room and action tables, the main menu and the game screen.
    std::vector<std::string> FindDamagedContent() override;
    GameSettings* CreateGameSettings() override;
    void SetUpMainMenu() override;
    bool Shutdown() override;

    bool IsContentLoaded() const { return contentLoaded; }

    // The sprite sets and skins loaded on the worker while the loading bar shows, in loading order.
    static const std::vector<std::string>& SpriteSetFiles();

    std::string scriptPath;
    // The splash pages played at start-up; empty: none.
    std::string splashPages = "distro/distro.lua";

private:
    bool contentLoaded = false;
    // Drawn over the bars beside the game's picture on wide screens.
    std::unique_ptr<ui::UIScreenBorder> screenBorder;
};
