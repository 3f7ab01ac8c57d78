/*
 * Entering the menu finds its widgets, wires their callbacks and starts the music; after that,
 * clicks read the profile's integers to decide what may be started. A click on the start button
 * only raises a flag, which UpdateHUD turns into StartGame, while the bonus button goes on
 * directly. Both ways meet in EnterGame, which checks the room, begins the change to the game
 * screen and passes it the room. The buttons' look comes from the same integers, so it has to be
 * refreshed when the profile or its progress changes.
 */
#include "game/morv_main_menu_state.h"

#include "app/game_application.h"
#include "app/game_rms.h"
#include "audio/audio_manager.h"
#include "foundation/console.h"
#include "foundation/log.h"
#include "game/morv_credit_state.h"
#include "game/morv_game_settings.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/ui_popup.h"
#include "hom/data/hom_item_data.h"
#include "hom/data/hom_profile_data.h"
#include "hom/rooms/hom_popup_manager.h"
#include "ui/ui_manager.h"
#include "ui/ui_textbox.h"
#include "ui/ui_widget.h"

namespace {
constexpr const char* kGameScreen = "game_screen";

// Colour only: whether the widget can be clicked is left alone, so a grey button may still answer.
// The widget must not be null.
void SetWhite(ui::UIWidget* widget, bool white) {
    const float c = white ? 1.0f : 0.5f;
    widget->SetColor(c, c, c, 1.0f);
    widget->SetTextColor(c, c, c, 1.0f);
}

void PlayButtonSound(void*, int, ui::UIWidget*) {
    audio::AudioManager::Instance().PlaySound("button_press", false);
}

void CloseSettings(void*, int, ui::UIWidget*) {
    hom::HOMPopupManager::Instance().ClosePopup("settings");
}

// The corner's language badge shows the language in use; a click on it opens the language list.
void OpenLanguages(void*, int, ui::UIWidget*) {
    if (GameApp* app = GameApp::Instance(); app && app->GetGameSettings())
        app->GetGameSettings()->ShowLanguageMenu();
}

void ShowPrompt(const std::string& message) {
    gameflow::UIPopupManager::Instance().ShowPrompt("", message, "OK", nullptr, false, false);
}

// The room the profile's current sub-game stands in, or empty.
std::string StoredRoom() {
    const hom::HOMProfile* profile = HOMProfileData::Instance().GetCurrent();
    const hom::HOMSubGame* subGame = profile ? profile->currentSubGame : nullptr;
    return subGame ? subGame->currentRoom : std::string();
}
} // namespace

MORVMainMenuState::MORVMainMenuState(camera::AbstractCamera* stateCamera)
    : HOMGameState(stateCamera, kPanelFile, "", "") {
    menuFlag = true;
    // The state itself goes along as the callback's object; OnNewGame casts it back without a
    // check.
    SetWidgetCallback("start_bg", this, &MORVMainMenuState::OnNewGame, ui::kEventLmbRelease);
}

bool MORVMainMenuState::Exit() {
    // The menu's music and sounds play on into the screen that follows.
    exitMode = kKeepSounds;
    return HOMGameState::Exit();
}

bool MORVMainMenuState::Enter() {
    const bool entered = HOMGameState::Enter();
    // A start still pending from an earlier visit is dropped, or the next UpdateHUD would leave
    // the menu at once.
    startPending = false;
    gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
    if (auto* credits = dynamic_cast<MORVCreditState*>(flow.Find("credits")))
        credits->returnToMenu = true;
    GameApp* app = GameApp::Instance();
    auto* settings = app ? dynamic_cast<MORVGameSettings*>(app->GetGameSettings()) : nullptr;
    if (settings)
        settings->FindWidgets();
    audio::AudioManager::Instance().PlayMusic("theme_main", true);
    // Looked up once and kept for later visits; it has to be known before RefreshProfileWidgets
    // below writes the name into it.
    if (!profileButton && !panels.empty())
        profileButton = panels.front()->FindChild("CHANGE_USER");
    if (GameRMS* store = app ? app->GetRMS() : nullptr) {
        if (GameSettings::ProfileCount(*store) >= 1)
            RefreshProfileWidgets();
        else if (app->GetGameSettings())
            app->GetGameSettings()->ShowCreateProfile();
    }
    ui::UIManager& manager = ui::UIManager::Instance();
    ui::UIWidget* menu = manager.FindPanel("main_menu");
    if (ui::UIWidget* settingsPanel = manager.FindPanel("settings")) {
        for (const char* slider : {"Sound_volume2", "Music_volume2"})
            if (ui::UIWidget* widget = settingsPanel->FindChild(slider))
                widget->callbacks[ui::kEventLmbRelease] = {nullptr, &PlayButtonSound};
        if (ui::UIWidget* resume = settingsPanel->FindChild("resume"))
            resume->callbacks[ui::kEventLmbRelease] = {nullptr, &CloseSettings};
    }
    if (ui::UIWidget* createProfile = manager.FindPanel("createprofile"))
        if (ui::UIWidget* name = createProfile->FindChild("NAME"))
            name->textBox.charFilter = &ui::UITextBox::LettersDigitsFilter;
    if (menu) {
        if (ui::UIWidget* badge = menu->FindChild("LanguageBadge"))
            badge->callbacks[ui::kEventLmbRelease] = {nullptr, &OpenLanguages};
        bonusButton = menu->FindChild("ce_button");
        if (bonusButton) {
            bonusButton->callbacks[ui::kEventLmbRelease] = {this, &MORVMainMenuState::OnBonusChapter};
            bonusButton->SetActive(true);
        }
        startButton = menu->FindChild("start_bg");
        // Taken only once and before RefreshButtons: with the story done the button's text is
        // replaced, and reading it again on a later visit would keep that replacement as the
        // label.
        if (startButton && startLabel.empty())
            startLabel = startButton->GetText();
        // Needed even after RefreshProfileWidgets above: on the first visit that call ran before
        // the two buttons were found.
        RefreshButtons();
    }
    return entered;
}

void MORVMainMenuState::RefreshProfileWidgets() {
    GameApp* app = GameApp::Instance();
    GameRMS* store = app ? app->GetRMS() : nullptr;
    if (profileButton && store) {
        profileButton->SetText(store->GetProfileName());
        console::Console::Instance().SetLocked(true);
    }
    RefreshButtons();
}

void MORVMainMenuState::RefreshButtons() {
    const bool storyDone = MORVGetProfileInt(kStoryCompleted) >= 1;
    if (bonusButton) {
        bonusButton->SetActive(true);
        // By story and bonus progress: 0 and 0 gives grey and inactive, 1 and 0 white and active,
        // 1 and 1 grey but active, so that a click can still bring the prompt of OnBonusChapter.
        SetWhite(bonusButton, storyDone && MORVGetProfileInt(kBonusCompleted) == 0);
        if (!storyDone)
            bonusButton->SetActive(false);
    }
    if (startButton) {
        // A finished story leaves the button clickable: it says so when clicked.
        startButton->SetActive(true);
        SetWhite(startButton, !storyDone);
        // The kept label returns when a profile with an unfinished story follows a finished one.
        startButton->SetText(storyDone ? std::string(kStoryDoneText) : startLabel);
    }
}

void MORVMainMenuState::OnNewGame(void* object, int, ui::UIWidget*) {
    auto* menu = static_cast<MORVMainMenuState*>(object);
    if (MORVGetProfileInt(kStoryCompleted) < 1) {
        hom::HOMPopupManager::Instance().CloseAll(true);
        // The start itself is left to the next UpdateHUD.
        menu->startPending = true;
    } else {
        ShowPrompt("GAME_COMPLETED_ALREADY_TXT");
    }
}

void MORVMainMenuState::OnBonusChapter(void* object, int, ui::UIWidget*) {
    auto* menu = static_cast<MORVMainMenuState*>(object);
    // Tested here as well, whatever state the button is in.
    if (MORVGetProfileInt(kStoryCompleted) <= 0)
        return;
    if (MORVGetProfileInt(kBonusCompleted) >= 1) {
        ShowPrompt("CE_COMPLETED_ALREADY_TXT");
        return;
    }
    std::string room = kBonusRoom;
    // Both stories read the same stored room. Until kBonusStarted is set, that room can still be
    // the one where the main story stopped: with "rm030" stored and kBonusStarted at 0 the chapter
    // opens in kBonusRoom, with 1 it opens in "rm030".
    if (const std::string stored = StoredRoom(); !stored.empty() && MORVGetProfileInt(kBonusStarted) > 0)
        room = stored;
    menu->EnterGame(room);
}

void MORVMainMenuState::UpdateHUD(float, bool) {
    if (startPending) {
        // Cleared before the call, so one click starts the game once.
        startPending = false;
        StartGame();
    }
}

void MORVMainMenuState::StartGame() {
    hom::HOMPopupManager::Instance().CloseAll(false);
    std::string room = kStartRoom;
    if (const std::string stored = StoredRoom(); !stored.empty())
        room = stored;
    EnterGame(room);
}

bool MORVMainMenuState::EnterGame(const std::string& roomName) {
    gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
    auto* game = dynamic_cast<HOMGameState*>(flow.Find(kGameScreen));
    // Without a game screen nothing has changed yet: no transition runs and no game is counted.
    if (!game)
        return false;
    std::string room = roomName;
    // A save naming a room the content lacks would leave the player on an empty screen.
    if (!RoomData::Instance().records.Find(room)) {
        ELOG(MSG_WARNING) << "Unable to find room " << room << ", starting in " << kStartRoom;
        // The main story's first room is the fallback for the bonus chapter too.
        room = kStartRoom;
    }
    flow.ChangeStateWithTransition("fade", kGameScreen, "", nullptr, nullptr);
    game->EndTutorial();
    game->RequestRoomChange(room, -1.0f, false);
    // Counts every entry that gets this far, continued games and the bonus chapter included.
    MORVSetProfileInt(kGamesStarted, MORVGetProfileInt(kGamesStarted) + 1);
    return true;
}
