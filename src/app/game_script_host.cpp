/*
 * Passes what GameScript asks for on to the application, the UI manager, the save store, the
 * window handler and the popups. AppScriptHost holds no state but a reference to the GameApp. It
 * fetches the store and the window handler anew on each call, because either may be null; the
 * request then skips that part, or reports false or a zero size. The factory at the end hands the
 * adapter out as a plain GameScript::Host, so its concrete type stays private to this code.
 */
#include "app/game_script_host.h"

#include "app/game_application.h"
#include "app/game_rms.h"
#include "app/window_handler_win32.h"
#include "gameflow/ui_popup.h"
#include "graphics/lang_rules.h"
#include "ui/sprite_set.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

class AppScriptHost : public GameScript::Host {
public:
    explicit AppScriptHost(GameApp& app) : app(app) {}

    std::string GetLocalizationPath(const std::string& language) override {
        return app.GetLocalizationPath(language);
    }
    std::string GetDefaultLanguage() override { return app.GetDefaultLanguage(); }
    std::string GetFontsFile() override { return app.GetFontsFile(); }
    void RefreshLocalizedText() override {
        ui::UIManager::Instance().RefreshLocalizedText();
        app.RefreshBuildVersion();
    }
    // Only the store step depends on a store being there. The line-breaking rule and the
    // application's own language are set either way, so both follow the same name.
    void SetStoreLanguage(const std::string& language) override {
        if (GameRMS* store = app.GetRMS())
            store->SetLanguage(language);
        // The store's language change selects the line-breaking rule.
        lang::Rules::Instance().SetLanguage(language);
        app.language = language;
    }
    void SetUILanguage(const std::string& language) override {
        ui::UIManager& manager = ui::UIManager::Instance();
        manager.language = language;
        // Localized sprites let go of the old language's pictures, so the panels load the new ones.
        ui::SpriteSet& sprites = ui::SpriteSet::Instance();
        for (int i = 0; i < sprites.GetCount(); ++i)
            if (ui::SpriteInstance* sprite = sprites.GetAt(i))
                sprite->DropLocalizedImage();
        manager.ReloadLocalizedImages();
    }
    void SetEastAsianText(bool on) override { ui::UIManager::eastAsianText = on; }
    void RefreshFonts() override { ui::UIManager::Instance().RefreshFonts(); }

    bool IsFullscreen() override { return app.windowHandler && app.windowHandler->fullscreen; }
    // Both sizes are zeroed first, so without a window handler the caller gets 0 by 0 and not
    // leftover values. The depth is fetched because the handler's call needs it, then dropped.
    void GetDesktopMode(int& width, int& height) override {
        int depth = 0;
        width = height = 0;
        if (app.windowHandler)
            app.windowHandler->GetDesktopMode(width, height, depth);
    }
    void GetFrameSize(int& width, int& height) override {
        width = height = 0;
        if (app.windowHandler)
            app.windowHandler->GetFrameSize(width, height);
    }
    void GoWindowed() override {
        if (app.windowHandler)
            app.windowHandler->GoWindowed();
    }
    void GoFullscreen() override {
        if (app.windowHandler)
            app.windowHandler->GoFullscreen();
    }
    void SetStoreFullscreen(bool on) override {
        if (GameRMS* store = app.GetRMS())
            store->SetFullscreen(on);
    }
    void ShowPrompt(const std::string& title, const std::string& message,
                    const std::string& button) override {
        gameflow::UIPopupManager::Instance().ShowPrompt(title, message, button, nullptr, false, true);
    }

private:
    // Held by reference, so the application must outlive the host.
    GameApp& app;
};

} // namespace

std::unique_ptr<GameScript::Host> MakeGameScriptHost(GameApp& application) {
    return std::make_unique<AppScriptHost>(application);
}
