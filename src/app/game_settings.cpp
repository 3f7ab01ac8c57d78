/*
 * Drives the standard menus through popups and widgets that it looks up by name. LoadMenus loads
 * the panels and runs each SetUp method with bind set, which wires the widget callbacks; later
 * openings, clicks and scrolls run the same methods without bind, only to refill the widgets.
 * Small free functions turn the plain callbacks into method calls. Filling, scrolling and clicking
 * share the list offsets, the row counts and the lists that tie a widget to its entry, so a click
 * is resolved against the last list built. Choices are written to the save store, which may be
 * null.
 */
#include "app/game_settings.h"

#include <algorithm>
#include <vector>

#include "app/game_application.h"
#include "app/game_rms.h"
#include "app/window_cursor.h"
#include "app/window_handler_win32.h"
#include "audio/audio_manager.h"
#include "audio/bass_audio.h"
#include "foundation/directory_list.h"
#include "foundation/input_host.h"
#include "foundation/log.h"
#include "foundation/string_util.h"
#include "gameflow/ui_popup.h"
#include "graphics/game_script.h"
#include "graphics/strman.h"
#include "ui/ui_checkbox.h"
#include "ui/ui_manager.h"
#include "ui/ui_slider.h"
#include "ui/ui_widget.h"

namespace {

constexpr const char* kSettingsPopup = "Settings";
constexpr const char* kProfilePopup = "Profile";
constexpr const char* kCreateProfilePopup = "CreateProfile";
constexpr const char* kLanguagePopup = "language";

gameflow::UIPopupManager& Popups() {
    return gameflow::UIPopupManager::Instance();
}

// Compares without regard to case, so a language named differently in the store and on disk still
// matches.
bool SameName(const std::string& a, const std::string& b) {
    return util::ToLower(a) == util::ToLower(b);
}

// Widget callbacks {object, function(object, event, widget)} onto the controller's operations.
template <void (GameSettings::*Method)()> void Call(void* object, int, ui::UIWidget*) {
    (static_cast<GameSettings*>(object)->*Method)();
}
// The method is a template argument, so each instance is an ordinary function that fits the
// callback slot. A virtual method called this way still reaches the override of a derived
// controller, as with OnMusicSliderReleased.
template <void (GameSettings::*Method)(ui::UIWidget*)>
void CallWith(void* object, int, ui::UIWidget* widget) {
    (static_cast<GameSettings*>(object)->*Method)(widget);
}
template <void (GameSettings::*Method)(int, ui::UIWidget*)>
void CallEvent(void* object, int event, ui::UIWidget* widget) {
    (static_cast<GameSettings*>(object)->*Method)(event, widget);
}

void ScreenModeClicked(void* object, int, ui::UIWidget* widget) {
    static_cast<GameSettings*>(object)->ApplyScreenMode(widget, true);
}
void ProfileUp(void* object, int, ui::UIWidget*) {
    static_cast<GameSettings*>(object)->ScrollProfiles(-1);
}
void ProfileDown(void* object, int, ui::UIWidget*) {
    static_cast<GameSettings*>(object)->ScrollProfiles(1);
}
void LanguageUp(void* object, int, ui::UIWidget*) {
    static_cast<GameSettings*>(object)->ScrollLanguages(-1);
}
void LanguageDown(void* object, int, ui::UIWidget*) {
    static_cast<GameSettings*>(object)->ScrollLanguages(1);
}

// Each event has one slot, so binding the same event again replaces the earlier function. The
// settings pointer is converted to GameSettings* before it becomes void*, which is what makes the
// cast back in the callbacks valid, even for a derived controller. The widget keeps a bare
// pointer, so the controller must live as long as the widget can raise events. A null widget is
// skipped, which lets a panel leave a control out.
void BindWidget(ui::UIWidget* widget, GameSettings* settings, ui::UIEventCallback::Function function,
                int event = ui::kEventLmbRelease) {
    if (!widget)
        return;
    widget->callbacks[event].object = settings;
    widget->callbacks[event].function = function;
}

void Tick(ui::UIWidget* widget, bool on) {
    // The type is tested first because static_cast does no check of its own. This also lets
    // ApplyScreenMode be handed an ordinary button.
    if (widget && widget->GetType() == ui::kTypeCheckBox)
        static_cast<ui::UICheckBox*>(widget)->SetChecked(on);
}

// The widget as a slider of either kind; null for any other widget.
ui::UISliderBase* AsSlider(ui::UIWidget* widget) {
    if (!widget || (widget->GetType() != ui::kTypeSlider && widget->GetType() != ui::kTypeVerSlider))
        return nullptr;
    return static_cast<ui::UISliderBase*>(widget);
}

void SetSlider(ui::UIWidget* widget, float value) {
    if (ui::UISliderBase* slider = AsSlider(widget))
        slider->SetValue(value);
}

// The slider's value; false for any other widget.
bool SliderValue(ui::UIWidget* widget, float& value) {
    ui::UISliderBase* slider = AsSlider(widget);
    // On false the caller's value is left as it was.
    if (!slider)
        return false;
    value = slider->GetValue();
    return true;
}

// An editable box that shows the key's text: set while it is not editable, so that the profanity
// filter leaves the text id alone and the box shows its translation.
void SetEditableText(ui::UIWidget* box, const std::string& key) {
    box->textBox.SetEditable(false);
    box->SetText(key);
    box->textBox.SetEditable(true);
}

// An offset at or past the end of the list moves onto its last entry.
void ClampOffset(int& offset, int count) {
    // With 5 entries an offset of 5 becomes 4. With none left, 3 becomes 0, because max keeps the
    // result from going to -1.
    if (offset > 0 && offset >= count)
        offset = std::max(count - 1, 0);
}

// The offset that brings the entry at index into rows rows; the offset itself when it shows already.
int ScrolledTo(int index, int offset, int rows) {
    // The rows show offset to offset + rows - 1. With offset 2 and 5 rows, entries 2 to 6 are
    // visible: entry 1 gives offset 1, entry 9 gives 5 so that it lands on the last row, and entry
    // 4 leaves 2. Rows must be above zero, which the callers test first.
    if (index < offset)
        return index;
    if (index >= offset + rows)
        return index - rows + 1;
    return offset;
}

// A popup answer carries a bare object pointer and a plain function, so these thunks cast the
// pointer back and call the method.
void ConfirmDeleteThunk(void* object, void*) {
    static_cast<GameSettings*>(object)->ConfirmDeleteProfile();
}
void QuitThunk(void* object, void*) {
    static_cast<GameSettings*>(object)->QuitGame();
}

// The language names of the string tables on disk, in name order (the listing's own order differs
// between file systems). Names that cannot be a language are left out: the set-up refuses them.
std::vector<std::string> ListLanguages() {
    util::DirectoryList list;
    list.Scan(GameSettings::kLanguageFiles);
    std::vector<std::string> names;
    for (int i = 0; i < list.GetCount(); ++i) {
        const util::DirectoryList::Entry* entry = list.GetEntry(i);
        if (!entry || (entry->attributes & util::DirectoryList::kFolder))
            continue;
        const std::string name = list.GetBaseName(i);
        if (!GameApp::IsPlainName(name)) {
            ELOG(MSG_WARNING) << "Language file " << entry->path << " skipped: not a language name";
            continue;
        }
        names.push_back(name);
    }
    // Names that differ only in case compare equal in lower case, so the exact spelling breaks the
    // tie and the order stays the same from one listing to the next.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string la = util::ToLower(a), lb = util::ToLower(b);
        return la != lb ? la < lb : a < b;
    });
    return names;
}

} // namespace

GameSettings::GameSettings() = default;

GameSettings::~GameSettings() = default;

GameRMS* GameSettings::Store() {
    return GameRMS::Instance();
}

int GameSettings::ProfileCount(const GameRMS& store) {
    // The stored count comes from the save data, so it is forced into range before it serves as a
    // loop limit or an index bound.
    return std::clamp(int(store.header.profileCount), 0, GameRMS::kMaxProfiles);
}

bool GameSettings::IsEastAsianLanguage(const std::string& name) {
    return eastAsianLanguages.Find(name) != nullptr;
}

void GameSettings::LoadMenus() {
    // The set is filled before the menus are set up, since the language list asks
    // IsEastAsianLanguage while it chooses fonts.
    for (const char* name : {"chinese", "taiwanese", "japanese", "korean"}) {
        auto* language = new EastAsianLang{name};
        // An entry the set did not accept still belongs to this code and is freed here.
        if (!eastAsianLanguages.Add(name, language))
            delete language;
    }
    gameflow::UIPopupManager& popups = Popups();
    for (const char* file : {"ui/settings.ui", "ui/language.ui", "ui/profile.ui", "ui/createprofile.ui"})
        popups.AddPopup(file, "Resume");
    for (const char* file : {"ui/prompt.ui", "ui/yesno.ui"})
        popups.AddPopup(file, "btn_ok");
    if (ui::UIWidget* gameUi = ui::UIManager::Instance().LoadPanel("ui/gameui.ui"))
        gameUi->visible = false;
    // The popups are looked up only after their panels are loaded. A popup that is not found comes
    // back null, and the SetUp method then returns at once.
    SetUpSettingsMenu(popups.FindPopup(kSettingsPopup), true);
    SetUpProfileMenu(popups.FindPopup(kProfilePopup), true);
    SetUpCreateProfileMenu(popups.FindPopup(kCreateProfilePopup), true);
    SetUpLanguageMenu(popups.FindPopup(kLanguagePopup), true, false);
}

// ---------------------------------------------------------------------------------------------------
// Settings

void GameSettings::ShowSettings() {
    if (gameflow::UIPopup* popup = Popups().ShowPopup(kSettingsPopup))
        SetUpSettingsMenu(popup, false);
}

// With bind false only the displayed values are refreshed, and the callbacks wired at loading stay
// in place. The widgets are filled before anything is bound, so the first fill runs without this
// controller's slider handlers attached.
void GameSettings::SetUpSettingsMenu(gameflow::UIPopup* popup, bool bind) {
    if (!popup)
        return;
    GameRMS* store = Store();
    GameApp* app = GameApp::Instance();
    if (store) {
        const GameRMS::Header& header = store->header;
        Tick(popup->FindWidget("HintsOn"), header.hints != 0);
        Tick(popup->FindWidget("SYSTEMCURSOR_ON"), header.systemCursor != 0);
        // The custom cursor is the opposite of the system cursor option. Setting it here applies
        // the stored choice as soon as the menus are loaded, not only after a click.
        WindowCursor::Instance().enabled = header.systemCursor == 0;
        // Volumes are stored from 0 to 100 while the slider runs from 0 to 1, so a stored 70 puts
        // it at 0.7. The box beside it is ticked only above 5: a volume of 5 shows as off, 6 as
        // on.
        Tick(popup->FindWidget("Music_volume1"), header.musicVolume > 5.0f);
        SetSlider(popup->FindWidget("Music_volume2"), header.musicVolume * 0.01f);
        Tick(popup->FindWidget("Sound_volume1"), header.soundVolume > 5.0f);
        SetSlider(popup->FindWidget("Sound_volume2"), header.soundVolume * 0.01f);
    }
    // Read from the application and not from the store, so the box shows the mode in use even if
    // the profile has another one saved.
    Tick(popup->FindWidget("FULLSCREEN_ON"), app && app->fullscreen);
    if (ui::UIWidget* credits = popup->FindWidget("Credits"))
        credits->visible = ShowCreditsButton();
    if (!bind)
        return;
    ui::UIWidget* music = popup->FindWidget("Music_volume2");
    // A slider has two bindings: the change event applies the volume while it moves, and the
    // default release event calls a hook that does nothing unless a derived controller overrides
    // it.
    BindWidget(music, this, &CallEvent<&GameSettings::OnMusicSlider>, ui::kEventSliderChange);
    BindWidget(music, this, &CallEvent<&GameSettings::OnMusicSliderReleased>);
    ui::UIWidget* sound = popup->FindWidget("Sound_volume2");
    BindWidget(sound, this, &CallEvent<&GameSettings::OnSoundSlider>, ui::kEventSliderChange);
    BindWidget(sound, this, &CallEvent<&GameSettings::OnSoundSliderReleased>);
    BindWidget(popup->FindWidget("FULLSCREEN_ON"), this, &ScreenModeClicked);
    BindWidget(popup->FindWidget("SYSTEMCURSOR_ON"), this, &Call<&GameSettings::ToggleSystemCursor>);
    BindWidget(popup->FindWidget("HintsOn"), this, &Call<&GameSettings::ToggleHints>);
    BindWidget(popup->FindWidget("Language"), this, &Call<&GameSettings::ShowLanguageMenu>);
    if (popup->FindWidget("Credits"))
        popup->BindTransitionButton("Credits", "credits", "", nullptr);
}

void GameSettings::ToggleHints() {
    if (GameRMS* store = Store())
        store->header.hints = store->header.hints ? 0 : 1;
}

void GameSettings::ToggleSystemCursor() {
    GameRMS* store = Store();
    if (!store)
        return;
    store->header.systemCursor = store->header.systemCursor ? 0 : 1;
    const bool systemCursor = store->header.systemCursor != 0;
    // The two cursors exclude each other, so the window cursor gets the negated option. The hook
    // runs last, when the store and the cursor already agree.
    WindowCursor::Instance().enabled = !systemCursor;
    OnSystemCursorChanged(systemCursor);
}

void GameSettings::OnSoundSlider(int, ui::UIWidget* widget) {
    float value = 0.0f;
    if (!SliderValue(widget, value))
        return;
    // The audio side takes whole percents and the store keeps the fraction: a slider at 0.256
    // gives 25.6, so the volume is set to 25 and 25.6 is saved. The slider therefore returns to
    // its exact place when the menu is next filled.
    const float percent = value * 100.0f;
    audio::BassAudio::Instance().SetSoundVolume(int(percent));
    audio::AudioManager::Instance().RefreshLoopVolumes();
    if (GameRMS* store = Store())
        store->header.soundVolume = std::clamp(percent, 0.0f, 100.0f);
}

void GameSettings::OnMusicSlider(int, ui::UIWidget* widget) {
    float value = 0.0f;
    if (!SliderValue(widget, value))
        return;
    const float percent = value * 100.0f;
    audio::BassAudio::Instance().SetMusicVolume(int(percent));
    if (GameRMS* store = Store())
        store->header.musicVolume = std::clamp(percent, 0.0f, 100.0f);
}

// This is a toggle: it takes no target mode but flips app->fullscreen, so a caller that wants a
// certain mode must first check that the current one differs. Either refusal below leaves the
// current mode alone and writes that mode to the store. With showMessages the player also gets a
// prompt, and the check box is put back to match.
void GameSettings::ApplyScreenMode(ui::UIWidget* checkBox, bool showMessages) {
    GameApp* app = GameApp::Instance();
    if (!app || !app->windowHandler)
        return;
    WindowHandlerWin32& handler = *app->windowHandler;
    GameRMS* store = Store();
    int desktopWidth = 0, desktopHeight = 0, depth = 0;
    handler.GetDesktopMode(desktopWidth, desktopHeight, depth);
    // Leaving fullscreen is tested against the desktop size. Holding Ctrl in cheat mode skips the
    // test, and so does an application that does not allow fullscreen.
    if (app->AllowFullscreen() && app->fullscreen && !(app->IsCheatMode() && input::IsCtrlDown())) {
        const int designWidth = handler.GetDesignWidth();
        const int designHeight = handler.GetDesignHeight();
        int frameWidth = 0, frameHeight = 0;
        handler.GetFrameSize(frameWidth, frameHeight);
        // The window needs room for its frame as well as the design size. A 1024 by 768 design
        // with a 16 by 39 frame needs 1040 by 807, so a 1280 by 800 desktop refuses it on height
        // alone.
        if (designWidth + frameWidth > desktopWidth || designHeight + frameHeight > desktopHeight) {
            ELOG(MSG_WARNING) << " Width = " << designWidth << " X =  " << frameWidth
                              << " Height = " << designHeight << " Y = " << frameHeight;
            ELOG(MSG_WARNING) << " ScreenWidth = " << desktopWidth << " ScreenHeight = " << desktopHeight;
            ELOG(MSG_WARNING)
                << "Computer unable to support windowed mode, resolution too low! Changing to fullscreen";
            if (showMessages) {
                Popups().ShowPrompt("", "RESOLUTION_TOO_SMALL_TXT", "OK", {}, false, true);
                Tick(checkBox, true);
            }
            if (store)
                store->SetFullscreen(true);
            return;
        }
    }
    // Entering fullscreen is refused on a desktop that is taller than it is wide, such as 1080 by
    // 1920. A square desktop passes.
    if (!app->fullscreen && desktopHeight > desktopWidth) {
        if (showMessages) {
            Popups().ShowPrompt("", "PORTRAIT_MODE_IS_NOT_SUPPORTED_TXT", "OK", {}, false, true);
            Tick(checkBox, false);
        }
        if (store)
            store->SetFullscreen(false);
        return;
    }
    app->fullscreen = !app->fullscreen;
    if (app->fullscreen) {
        handler.fullscreen = true;
        handler.GoFullscreen();
    } else {
        handler.GoWindowed();
    }
    // The mode is saved after the switch, from the flipped flag, so the store records the result
    // and not the request.
    if (store)
        store->SetFullscreen(app->fullscreen);
    // Panels are snapped again only once the new window mode has been requested.
    ui::UIManager::Instance().SnapAllPanels();
}

void GameSettings::QuitGame() {
    if (GameApp* app = GameApp::Instance(); app && app->windowHandler)
        app->windowHandler->Quit();
}

void GameSettings::AskQuit() {
    // The Yes answer goes through QuitThunk to QuitGame, which is virtual, so a derived controller
    // can change how the game ends. The No answer has no callback.
    Popups().ShowYesNo("QUIT_YES_NO", "YES", {this, &QuitThunk}, "NO", {}, false, true);
}

// ---------------------------------------------------------------------------------------------------
// Profiles

void GameSettings::ShowProfileMenu() {
    GameRMS* store = Store();
    if (!store)
        return;
    // Without a profile there is nothing to list, so the player goes straight to the create popup.
    if (ProfileCount(*store) >= 1) {
        gameflow::UIPopup* popup = Popups().ShowPopup(kProfilePopup);
        if (!popup)
            return;
        // The row count is -1 until the list has been built once, and scrolling to the current
        // profile makes sense only when it is known.
        if (profileRows > 0)
            profileOffset = ScrolledTo(store->header.currentProfile, profileOffset, profileRows);
        SetUpProfileMenu(popup, false);
    } else if (gameflow::UIPopup* popup = Popups().ShowPopup(kCreateProfilePopup)) {
        SetUpCreateProfileMenu(popup, false);
    }
}

void GameSettings::SetUpProfileMenu(gameflow::UIPopup* popup, bool bind) {
    GameRMS* store = Store();
    if (!popup || !store)
        return;
    const int count = ProfileCount(*store);
    // A deletion may have left the offset past the end of the list, so it is corrected before the
    // rows are numbered from it.
    ClampOffset(profileOffset, count);
    profileRowList.clear();
    int rows = 0;
    for (int i = 1;; ++i) {
        // The panel decides how many rows there are: names are tried from 1 upward until one is
        // missing. A gap in the numbering would hide all later rows.
        ui::UIWidget* row = popup->FindWidget(util::Format("ProfileEntry%i", i));
        if (!row)
            break;
        ++rows;
        // Rows count from 1 and profiles from 0. With offset 2, row 1 shows profile 2; if there
        // are 4 profiles, row 2 shows profile 3 and row 3 is empty.
        const int index = profileOffset + i - 1;
        // Profile names are shown as typed, never as a text id's translation.
        row->textBox.translate = false;
        if (index < count) {
            row->SetText(store->GetProfileNameAt(index));
            const float shade = index == store->header.currentProfile ? 1.0f : 0.5f;
            row->SetTextColor(shade, shade, shade, 1.0f);
            profileRowList.push_back({row, index});
        } else {
            row->SetText("");
            // Empty rows are recorded with -1, so that a click on one leads to creating a profile.
            profileRowList.push_back({row, -1});
        }
        if (bind)
            BindWidget(row, this, &CallWith<&GameSettings::OnProfileEntry>);
    }
    profileRows = rows;
    if (!bind)
        return;
    BindWidget(popup->FindWidget("OkBtn"), this, &CallWith<&GameSettings::OnProfileOk>);
    BindWidget(popup->FindWidget("NewProfile"), this, &Call<&GameSettings::ShowCreateProfile>);
    BindWidget(popup->FindWidget("DeleteProfile"), this, &Call<&GameSettings::AskDeleteProfile>);
    BindWidget(popup->FindWidget("arrowup"), this, &ProfileUp);
    BindWidget(popup->FindWidget("arrowdown"), this, &ProfileDown);
}

void GameSettings::ScrollProfiles(int step) {
    GameRMS* store = Store();
    if (!store)
        return;
    // Only the sign of step counts, and the list moves one row at a time. offset + rows - 1 is the
    // last visible entry: with 7 profiles and 5 rows, offset 2 already shows entry 6, so scrolling
    // down stops there.
    if (step < 0 && profileOffset > 0)
        --profileOffset;
    else if (step > 0 && profileOffset + profileRows - 1 < ProfileCount(*store) - 1)
        ++profileOffset;
    SetUpProfileMenu(Popups().FindPopup(kProfilePopup), false);
}

void GameSettings::OnProfileEntry(ui::UIWidget* row) {
    GameRMS* store = Store();
    if (!store || !row)
        return;
    // The clicked widget is matched to the profile it was filled with, so the result does not
    // depend on the offset. Anything that is not a named profile in range counts as a request for
    // a new one.
    int profile = -1;
    for (const ProfileRow& entry : profileRowList)
        if (entry.widget == row)
            profile = entry.profile;
    if (profile < 0 || profile >= ProfileCount(*store) || row->GetDisplayText().empty()) {
        ShowCreateProfile();
        return;
    }
    store->SelectProfile(profile);
    // Refilled so that the bright colour moves to the newly selected row.
    SetUpProfileMenu(Popups().FindPopup(kProfilePopup), false);
}

void GameSettings::OnProfileOk(ui::UIWidget* button) {
    GameRMS* store = Store();
    if (!store || ProfileCount(*store) < 1)
        return;
    Popups().ClosePopup(kProfilePopup);
    GameApp* app = GameApp::Instance();
    // ApplyScreenMode toggles, so it is called only when the profile's saved mode differs from the
    // one in use. Calling it without this test would switch a player away from the right mode.
    if (app && app->AllowFullscreen() && store->UsePerProfileScreenMode() &&
        app->fullscreen != store->IsFullscreen())
        ApplyScreenMode(button, false);
}

void GameSettings::AskDeleteProfile() {
    GameRMS* store = Store();
    if (!store)
        return;
    const int current = store->header.currentProfile;
    if (current < 0 || current >= ProfileCount(*store))
        return;
    Popups().ShowYesNo("CONFIRM_DELETE_PROFILE", "YES", {this, &ConfirmDeleteThunk}, "NO", {}, false, true);
}

void GameSettings::ConfirmDeleteProfile() {
    GameRMS* store = Store();
    if (!store)
        return;
    // The index is read and checked again here, because the question was asked earlier and the
    // selection is not carried along with the answer.
    const int index = store->header.currentProfile;
    if (index < 0 || index >= ProfileCount(*store))
        return;
    store->DeleteProfile(index);
    // Counted again after the deletion. Of three profiles, deleting index 1 leaves two and selects
    // index 1, the former third; deleting index 2 also leaves two, and index 1 is selected because
    // 2 is now out of range.
    const int count = ProfileCount(*store);
    if (index < count || count > 0) {
        // The next profile moved into the place, or the last one remains.
        store->SelectProfile(index < count ? index : count - 1);
        SetUpProfileMenu(Popups().FindPopup(kProfilePopup), false);
        return;
    }
    // No profile remains, so the create popup takes the place of the list. CancelNewProfile will
    // not close it while the count is zero.
    SetUpCreateProfileMenu(Popups().ShowPopup(kCreateProfilePopup), false);
    Popups().ClosePopup(kProfilePopup);
}

void GameSettings::ShowCreateProfile() {
    GameRMS* store = Store();
    if (store && ProfileCount(*store) < kMaxProfiles) {
        SetUpCreateProfileMenu(Popups().ShowPopup(kCreateProfilePopup), false);
        Popups().ClosePopup(kProfilePopup);
        return;
    }
    Popups().ShowPrompt("TOO_MANY_PROFILES", "TOO_MANY_PROFILES_TXT", "OK_TXT", {}, false, true);
}

void GameSettings::SetUpCreateProfileMenu(gameflow::UIPopup* popup, bool bind) {
    if (!popup)
        return;
    ui::UIManager& manager = ui::UIManager::Instance();
    ui::UIWidget* name = popup->FindWidget("NAME");
    if (name) {
        // The default name is set as a text id, so the box shows its translation and can follow a
        // later change of language. Otherwise the box starts blank and ready for typing.
        if (UseDefaultProfileName()) {
            SetEditableText(name, "DEFAULT_NAME");
        } else {
            name->textBox.SetEditable(true);
            name->SetText("");
        }
        // Both the keyboard and the text focus go to the name box, so that typing can start
        // without a click.
        manager.keyboardFocus = name;
        manager.SetTextFocus(name);
    }
    if (ui::UIWidget* location = popup->FindWidget("LOC"))
        SetEditableText(location, "DEFAULT_LOC");
    if (!bind)
        return;
    BindWidget(popup->FindWidget("OKWidget"), this, &CallWith<&GameSettings::ConfirmNewProfile>);
    BindWidget(popup->FindWidget("CancelButton"), this, &Call<&GameSettings::CancelNewProfile>);
    // The first box comes before any other menu: the language can be chosen from it.
    BindWidget(popup->FindWidget("LanguageBtn"), this, &Call<&GameSettings::ShowLanguageMenu>);
    // The text-enter event in the name box runs the same confirmation as the OK widget.
    BindWidget(name, this, &CallWith<&GameSettings::ConfirmNewProfile>, ui::kEventTextEnter);
}

void GameSettings::ConfirmNewProfile(ui::UIWidget* widget) {
    gameflow::UIPopup* popup = Popups().FindPopup(kCreateProfilePopup);
    GameRMS* store = Store();
    if (!popup || !store || ProfileCount(*store) >= kMaxProfiles)
        return;
    const ui::UIWidget* nameBox = popup->FindWidget("NAME");
    const ui::UIWidget* locationBox = popup->FindWidget("LOC");
    // The displayed text is taken, not the underlying text id, so a default left untouched is
    // saved as the words the player saw.
    const std::string name = nameBox ? nameBox->GetDisplayText() : std::string();
    const std::string location = locationBox ? locationBox->GetDisplayText() : std::string();
    // A refused name or a failed add returns before the popup is closed, so the player can correct
    // the entry and try again.
    if (!store->CheckProfileName(name))
        return;
    if (!store->AddProfile(name, store->GetLanguage(), location))
        return;
    Popups().ClosePopup(kCreateProfilePopup);
    GameApp* app = GameApp::Instance();
    if (app && app->AllowFullscreen() && store->UsePerProfileScreenMode()) {
        // A new profile starts out as fullscreen, and the toggle is called only from windowed
        // mode. If ApplyScreenMode refuses because of a portrait desktop, it writes false back to
        // the store.
        store->SetFullscreen(true);
        if (!app->fullscreen)
            ApplyScreenMode(widget, false);
    }
}

void GameSettings::CancelNewProfile() {
    // The first profile cannot be skipped.
    GameRMS* store = Store();
    if (store && ProfileCount(*store) >= 1)
        Popups().ClosePopup(kCreateProfilePopup);
}

// ---------------------------------------------------------------------------------------------------
// Languages

void GameSettings::ShowLanguageMenu() {
    // Kept in front: the settings it is opened from may be the top popup (the game screen's are), which
    // would otherwise stay over the list and take its clicks.
    if (gameflow::UIPopup* popup = Popups().ShowPopup(kLanguagePopup, {}, false, true))
        SetUpLanguageMenu(popup, false, true);
}

void GameSettings::SetUpLanguageMenu(gameflow::UIPopup* popup, bool bind, bool scrollToCurrent) {
    GameRMS* store = Store();
    if (!popup || !store)
        return;
    const std::string current = store->GetLanguage();
    const std::string eastFont = GetEastAsianFontName();
    const bool currentIsEast = IsEastAsianLanguage(current);
    const bool images = ShowLanguageImages();

    // The folder is listed again on every fill, so the count and the positions always belong to
    // this list. The old entries are dropped and the offset is corrected before any row uses them.
    const std::vector<std::string> names = ListLanguages();
    languageEntries.clear();
    languageCount = int(names.size());
    ClampOffset(languageOffset, languageCount);
    // Where the current language stands in the whole list, so that scrolling can bring it into view.
    int currentIndex = -1;
    for (int i = 0; i < languageCount && currentIndex < 0; ++i)
        if (SameName(names[size_t(i)], current))
            currentIndex = i;

    int rows = 0;
    for (int i = 1;; ++i) {
        ui::UIWidget* label = popup->FindWidget(util::Format("language_%i", i));
        ui::UIWidget* flag = popup->FindWidget(util::Format("flag_%i", i));
        // A row may have a label, a flag or both, so the list ends only at the first number that
        // has neither.
        if (!label && !flag)
            break;
        ++rows;
        const int index = languageOffset + i - 1;
        const std::string name = index < languageCount ? names[size_t(index)] : std::string();
        const bool isCurrent = !name.empty() && SameName(name, current);
        if (label) {
            // The font is remembered once, before any label is given another one. Without that, a
            // label already switched to the East Asian font could be taken for the default.
            if (defaultFont.empty())
                defaultFont = label->textBox.GetFontName();
            if (!name.empty()) {
                if (images) {
                    label->SetText("");
                } else {
                    // The special font is used just for East Asian names while the current
                    // language is not East Asian itself. In other cases the default is set again,
                    // because scrolling may bring a different name into a row that had the special
                    // font.
                    if (!eastFont.empty())
                        label->SetFont(IsEastAsianLanguage(name) && !currentIsEast ? eastFont : defaultFont);
                    label->SetText(name);
                }
                const float shade = isCurrent ? 1.0f : 0.5f;
                label->SetTextColor(shade, shade, shade, 1.0f);
                // The label and the flag of a row are both entered under the same name, so a click
                // on either chooses that language. Empty rows get no entry, and a click on them
                // finds no name and does nothing.
                languageEntries.push_back({name, label});
            } else {
                label->SetText("");
            }
            if (bind)
                BindWidget(label, this, &CallWith<&GameSettings::OnLanguageClicked>);
        }
        if (flag) {
            if (!name.empty()) {
                flag->SetStateImage(0, "flag_" + name);
                languageEntries.push_back({name, flag});
            } else {
                flag->SetStateImage(0, "");
            }
            if (bind)
                BindWidget(flag, this, &CallWith<&GameSettings::OnLanguageClicked>);
        }
        if (images) {
            if (ui::UIWidget* picture = popup->FindWidget(util::Format("loctext_%i", i))) {
                // In picture mode the label text is blank and the name appears as an image
                // instead; an entry called german would use language_german. Past the end of the
                // list the image is cleared.
                picture->SetStateImage(0, name.empty() ? std::string() : "language_" + name);
                const float shade = isCurrent ? 1.0f : 0.5f;
                picture->SetColor(shade, shade, shade, 1.0f);
            }
        }
    }
    languageRows = rows;

    // The row count is known only after the loop, so scrolling to the current language takes a
    // second fill. With 5 rows, offset 0 and the current language at 9, the offset becomes 5 and
    // entries 5 to 9 are shown. The repeat passes scrollToCurrent as false, so it cannot recurse
    // again, and it hands bind on because this call returns before the remaining buttons are
    // bound.
    if (scrollToCurrent && currentIndex >= 0 && rows > 0) {
        const int scrolled = ScrolledTo(currentIndex, languageOffset, rows);
        if (scrolled != languageOffset) {
            languageOffset = scrolled;
            SetUpLanguageMenu(popup, bind, false);
            return;
        }
    }
    if (!bind)
        return;
    // A lambda without captures converts to the plain function pointer that the callback slot
    // takes, and it needs no use of the object.
    BindWidget(popup->FindWidget("OkBtn"), this, [](void*, int, ui::UIWidget*) {
        gameflow::UIPopupManager::Instance().ClosePopup(kLanguagePopup);
    });
    BindWidget(popup->FindWidget("arrowup"), this, &LanguageUp);
    BindWidget(popup->FindWidget("arrowdown"), this, &LanguageDown);
}

void GameSettings::ScrollLanguages(int step) {
    // Works like ScrollProfiles, but uses the count kept from the last fill and does not scan the
    // folder first. The refill must not scroll to the current language, or it would undo the step
    // just made.
    if (step < 0 && languageOffset > 0)
        --languageOffset;
    else if (step > 0 && languageOffset + languageRows - 1 < languageCount - 1)
        ++languageOffset;
    SetUpLanguageMenu(Popups().FindPopup(kLanguagePopup), false, false);
}

void GameSettings::OnLanguageClicked(ui::UIWidget* widget) {
    GameRMS* store = Store();
    if (!store || !widget)
        return;
    std::string name;
    for (const LanguageEntry& entry : languageEntries)
        if (entry.widget == widget)
            name = entry.name;
    // Choosing the language already in use does nothing, which spares a full reload of the texts.
    if (name.empty() || SameName(name, store->GetLanguage()))
        return;
    // The name and place a new profile is offered follow the language while they are untouched.
    struct Offered {
        ui::UIWidget* box;
        const char* key;
    };
    // Collected before SetupLanguage runs, because a box counts as untouched only if it still
    // shows the default in the old language, and afterwards that translation can no longer be
    // looked up for the comparison. A name the player typed does not match and is kept. An empty
    // translation is ruled out, or a blank box would be taken for an untouched default.
    std::vector<Offered> offered;
    if (gameflow::UIPopup* create = Popups().FindPopup(kCreateProfilePopup))
        for (const Offered candidate : {Offered{create->FindWidget("NAME"), "DEFAULT_NAME"},
                                        Offered{create->FindWidget("LOC"), "DEFAULT_LOC"}}) {
            const std::string offer = util::ToNarrow(lang::StrMan::Instance().GetText(candidate.key));
            if (candidate.box && !offer.empty() && candidate.box->GetDisplayText() == offer)
                offered.push_back(candidate);
        }
    if (GameScript* script = GameScript::Instance())
        script->SetupLanguage(name);
    for (const Offered& box : offered) {
        // The text id is set again so that the box shows the default in the new language. Its text
        // is then selected, as a fresh suggestion.
        SetEditableText(box.box, box.key);
        box.box->textBox.SelectAll();
    }
    // The refill comes after the change, so the highlight and the font choice follow the store's
    // new language.
    SetUpLanguageMenu(Popups().FindPopup(kLanguagePopup), false, false);
}
