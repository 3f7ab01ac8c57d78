#pragma once
// A plain game on the engine: splash pages, then the default main menu as its first state.
#include <memory>
#include <string>

#include "app/game_application.h"
#include "app/window_handler_win32.h"
#include "ui/ui_screen_border.h"

class PlainWindowHandler : public WindowHandlerWin32 {
public:
    using WindowHandlerWin32::WindowHandlerWin32;
    std::string GetSaveFolderTag() const override { return "brindle_cross_beta_ce"; }
};

class PlainGameApp : public GameApp {
public:
    using GameApp::GameApp;

    bool Tick() override;
    bool AllowFullscreen() override { return false; }
    bool UseDefaultMainMenu() override { return false; }
    void SetUpMainMenu() override;
    void LoadFonts() override;
    void ShowSplash() override;
    void InitScripts() override;
    void LoadContent() override;
    std::string GetSaveFileName() override;
    void MountArchives() override;
    GameRMS* CreateRMS() override;
    bool Shutdown() override;

    // The splash pages played at start-up; empty: none.
    std::string splashPages = "distro/distro.lua";
    // Drawn over the bars beside the game's picture on wide screens.
    std::unique_ptr<ui::UIScreenBorder> screenBorder;
};
