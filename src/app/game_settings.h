#pragma once
// The controller behind the standard menus: the settings popup (volumes, screen mode, system cursor,
// hints, language, credits), the language list, the profile list with its create and delete flow, and
// the quit question. The popups belong to the popup manager; this fills their widgets from the save
// store and binds the widgets' events to its operations. A game derives its own controller and
// overrides the hooks.
#include <string>
#include <vector>

#include "foundation/named_set.h"

namespace ui {
class UIWidget;
}
namespace gameflow {
class UIPopup;
}
class GameRMS;

class GameSettings {
public:
    struct EastAsianLang {
        std::string name;
    };
    // One language row widget or flag widget and the language it shows.
    struct LanguageEntry {
        std::string name;
        ui::UIWidget* widget = nullptr;
    };
    // One profile row widget and the profile it shows (-1: an empty row).
    struct ProfileRow {
        ui::UIWidget* widget = nullptr;
        int profile = -1;
    };

    static constexpr int kMaxProfiles = 7;
    static constexpr const char* kLanguageFiles = "localization/*.bin";

    GameSettings();
    virtual ~GameSettings();
    GameSettings(const GameSettings&) = delete;
    GameSettings& operator=(const GameSettings&) = delete;

    virtual void LoadMenus();
    virtual bool ShowCreditsButton() { return true; }
    virtual bool UseDefaultProfileName() { return false; }
    virtual bool ShowLanguageImages() { return false; }
    virtual std::string GetEastAsianFontName() { return std::string(); }
    virtual void OnSystemCursorChanged(bool systemCursor) { (void)systemCursor; }
    virtual void ApplyScreenMode(ui::UIWidget* checkBox, bool showMessages);
    virtual void SetUpSettingsMenu(gameflow::UIPopup* popup, bool bind);
    virtual void OnSoundSliderReleased(int eventId, ui::UIWidget* widget) { (void)eventId, (void)widget; }
    virtual void OnMusicSliderReleased(int eventId, ui::UIWidget* widget) { (void)eventId, (void)widget; }
    virtual void QuitGame();
    virtual void SetUpProfileMenu(gameflow::UIPopup* popup, bool bind);
    virtual void SetUpCreateProfileMenu(gameflow::UIPopup* popup, bool bind);
    virtual void ShowCreateProfile();
    virtual void SetUpLanguageMenu(gameflow::UIPopup* popup, bool bind, bool scrollToCurrent);
    virtual bool IsEastAsianLanguage(const std::string& name);

    // Bound to the main menu and to the popups' widgets.
    void ShowSettings();
    void ShowProfileMenu();
    void AskQuit();
    void ToggleHints();
    void ToggleSystemCursor();
    void OnSoundSlider(int eventId, ui::UIWidget* widget);
    void OnMusicSlider(int eventId, ui::UIWidget* widget);
    void ShowLanguageMenu();
    void OnProfileEntry(ui::UIWidget* row);
    void OnProfileOk(ui::UIWidget* button);
    void AskDeleteProfile();
    void ConfirmDeleteProfile();
    void ConfirmNewProfile(ui::UIWidget* widget);
    void CancelNewProfile();
    void OnLanguageClicked(ui::UIWidget* widget);
    void ScrollProfiles(int step);
    void ScrollLanguages(int step);

    // The running application's store, or null.
    static GameRMS* Store();
    // The store's profiles in use (0 .. 7 whatever the count field holds).
    static int ProfileCount(const GameRMS& store);

    std::vector<LanguageEntry> languageEntries;
    std::string defaultFont;
    num::NamedSet<EastAsianLang> eastAsianLanguages{true, true};
    int profileRows = -1;
    int profileOffset = 0;
    int languageRows = -1;
    int languageCount = 0;
    int languageOffset = 0;
    // The rows of the last profile list built, so that a click selects the profile the row shows.
    std::vector<ProfileRow> profileRowList;
};
