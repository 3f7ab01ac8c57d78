/*
 * Fills the game's own parts of the profile popups, the offered player name and the play time, and
 * gives other code access to the profile's numbers. FindWidgets looks the two widgets up, and the
 * set-up methods write to them after the base class has done its part. Until a widget is found,
 * its step is skipped.
 */
#include "game/morv_game_settings.h"

#include "app/game_application.h"
#include "app/game_rms.h"
#include "foundation/log.h"
#include "foundation/string_util.h"
#include "graphics/strman.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {
constexpr int kPlayTimeInt = 21;

// Null without an application, so each caller tests the result: reads then give 0 or an empty
// text, and writes do nothing.
GameRMS* AppStore() {
    GameApp* app = GameApp::Instance();
    return app ? app->GetRMS() : nullptr;
}

// The "no blank before in" is the game's own wording of this warning.
ui::UIWidget* FindLogged(ui::UIWidget* panel, const std::string& widgetName, const std::string& panelName) {
    // A missing panel gives null without a warning; only a widget missing from an existing panel
    // is logged.
    if (!panel)
        return nullptr;
    ui::UIWidget* widget = panel->FindChild(widgetName);
    if (!widget)
        ELOG(MSG_WARNING) << "Can't find widget " << widgetName << "in panel " << panelName;
    return widget;
}
} // namespace

int MORVGetProfileInt(int index) {
    GameRMS* store = AppStore();
    return store ? store->GetProfileInt(index) : 0;
}

void MORVSetProfileInt(int index, int value) {
    if (GameRMS* store = AppStore())
        store->SetProfileInt(index, value);
}

std::string MORVFormatPlayTime() {
    GameRMS* store = AppStore();
    if (!store || !store->IsLoaded())
        return std::string();
    const int current = store->header.currentProfile;
    // The index must lie within the profiles: with 3 of them, 0 to 2 pass, while -1 and 3 give an
    // empty text.
    if (current < 0 || current >= GameSettings::ProfileCount(*store))
        return std::string();
    return util::FormatTime(store->GetProfileInt(kPlayTimeInt));
}

void MORVGameSettings::FindWidgets() {
    ui::UIManager& manager = ui::UIManager::Instance();
    nameWidget = FindLogged(manager.FindPanel("createprofile"), "NAME", "createprofile");
    playTimeWidget = FindLogged(manager.FindPanel("profile"), "game_time_label", "profile");
}

void MORVGameSettings::OnSystemCursorChanged(bool) {
    // The cursor is applied again whichever way the setting went, so the argument is not used.
    hom::HOMCursorManager::Instance().Apply(true);
}

// The name offered for a new profile, in the player's language.
std::string MORVGameSettings::DefaultPlayerName() {
    const std::wstring name = lang::StrMan::Instance().GetText("DEFAULT_NAME");
    // Falls back to the built-in name when the language's text is empty.
    return name.empty() ? std::string(kDefaultPlayerName) : util::ToNarrow(name);
}

void MORVGameSettings::SetUpProfileMenu(gameflow::UIPopup* popup, bool bind) {
    // The base class runs first, so the texts written below are the ones that stay.
    GameSettings::SetUpProfileMenu(popup, bind);
    if (nameWidget)
        nameWidget->SetText(DefaultPlayerName());
    if (playTimeWidget)
        playTimeWidget->SetText(MORVFormatPlayTime());
}

void MORVGameSettings::SetUpCreateProfileMenu(gameflow::UIPopup* popup, bool bind) {
    GameSettings::SetUpCreateProfileMenu(popup, bind);
    if (!nameWidget)
        return;
    // The text must be set before the selection, which has to cover the new name.
    nameWidget->SetText(DefaultPlayerName());
    // The name offered is selected, as the box's text was: the first letter typed replaces it.
    nameWidget->textBox.SelectAll();
}
