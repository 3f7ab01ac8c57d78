// The main menu on the running game: which buttons a profile's progress greys, where a start or a
// continue leads, the prompts of finished stories, Escape's quit question, the name box's filter and a
// developer profile's keys.
#include <gtest/gtest.h>

#include <string>

#include "app/game_rms.h"
#include "app/in_game_fixture.h"
#include "foundation/input_host.h"
#include "foundation/string_util.h"
#include "game/morv_main_menu_state.h"
#include "gameflow/ui_popup.h"
#include "graphics/strman.h"
#include "graphics/image.h"
#include "graphics/surface.h"
#include "hom/actions/hom_audio_manager.h"
#include "hom/data/hom_profile_data.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

constexpr int kEscape = 27;

gameflow::GameFlowManager& Flow() {
    return gameflow::GameFlowManager::Instance();
}

ui::UIWidget* MenuButton(const char* name) {
    ui::UIWidget* menu = ui::UIManager::Instance().FindPanel("main_menu");
    return menu ? menu->FindChild(name) : nullptr;
}

bool IsWhite(const ui::UIWidget* widget) {
    return widget && widget->textBox.color == 0xFFFFFFFFu;
}

std::string Text(const char* key) {
    return util::ToNarrow(lang::StrMan::Instance().GetText(key));
}

class MainMenu : public harness::InGameTest {
protected:
    // A started game with one profile of that progress, its menu refreshed.
    void StartWithPlayer(int story, int bonus, int bonusStarted, const std::string& storedRoom) {
        ASSERT_TRUE(harness->Start());
        GameRMS* store = harness->app->GetRMS();
        ASSERT_TRUE(store->AddProfile("wren", "english", ""));
        store->SetProfileInt(MORVMainMenuState::kStoryCompleted, story);
        store->SetProfileInt(MORVMainMenuState::kBonusCompleted, bonus);
        store->SetProfileInt(MORVMainMenuState::kBonusStarted, bonusStarted);
        if (!storedRoom.empty())
            HOMProfileData::Instance().GetCurrent()->currentSubGame->currentRoom = storedRoom;
        // The menu asked for a first profile on the empty save; with one now, Cancel closes the box.
        const gameflow::UIPopup* create = gameflow::UIPopupManager::Instance().FindPopup("CreateProfile");
        ASSERT_NE(create, nullptr);
        for (int i = 0; i < 120 && create->GetPanel()->HasMovers(); ++i)
            ASSERT_TRUE(harness->Frames(1));
        ui::UIWidget* cancel = create->FindWidget("CancelButton");
        ASSERT_NE(cancel, nullptr);
        cancel->FireEvent(ui::kEventLmbRelease);
        for (int i = 0; i < 120 && create->IsVisible(); ++i)
            ASSERT_TRUE(harness->Frames(1));
        ASSERT_FALSE(create->IsVisible());
        Menu()->RefreshProfileWidgets();
        ASSERT_TRUE(harness->Frames(30));
    }
    static MORVMainMenuState* Menu() { return dynamic_cast<MORVMainMenuState*>(Flow().Find("MainMenu")); }

    void ClickButton(const char* name) {
        ui::UIWidget* button = MenuButton(name);
        ASSERT_NE(button, nullptr) << name;
        Click(button->GetPos() + button->GetSize() * 0.5f);
    }
    // Frames until the game screen stands in a room, or the time runs out; the room's name or empty.
    std::string RoomReached() {
        const bool reached = harness->FramesUntil(
            [&] { return Play() && Play()->GetRoom() && !Flow().transitions.IsRunning(); }, 300);
        if (!reached)
            return std::string();
        PassOpening();
        return Play() && Play()->GetRoom() ? Play()->GetRoom()->name : std::string();
    }
    // The prompt's message once it has opened and settled; empty when it did not.
    std::string PromptShown() {
        for (int i = 0; i < 120; ++i) {
            const gameflow::UIPopup* box = gameflow::UIPopupManager::Instance().FindPopup("Prompt");
            if (box && box->IsVisible() && !box->GetPanel()->HasMovers()) {
                const ui::UIWidget* message = box->FindWidget("messagebox");
                return message ? message->GetDisplayText() : "?";
            }
            if (!harness->Frames(1))
                break;
        }
        return std::string();
    }
    // The prompt's OK, then frames until the box has gone.
    void ClosePrompt() {
        const gameflow::UIPopup* box = gameflow::UIPopupManager::Instance().FindPopup("Prompt");
        ASSERT_NE(box, nullptr);
        ui::UIWidget* ok = box->FindWidget("btn_ok");
        ASSERT_NE(ok, nullptr);
        ok->FireEvent(ui::kEventLmbRelease);
        for (int i = 0; i < 120 && box->IsVisible(); ++i)
            ASSERT_TRUE(harness->Frames(1));
        ASSERT_FALSE(box->IsVisible());
    }
};

struct ProgressCase {
    const char* name;
    int story, bonus, bonusStarted;
    const char* storedRoom;
    bool startWhite, bonusWhite, bonusActive;
    const char* startLabel; // the start button's text id
    const char* startGoesTo; // a room, or empty when a prompt answers
    const char* startPrompt; // the prompt's text id, or empty
    const char* bonusGoesTo; // a room, or empty
    const char* bonusPrompt; // the prompt's text id, or empty
    int bonusStartedAfter;   // integer 26 once the game stands where the buttons led
};

void PrintTo(const ProgressCase& c, std::ostream* out) {
    *out << c.name;
}

class MenuProgress : public MainMenu, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(MenuProgress, ButtonsAndWhereTheyLead) {
    const ProgressCase& c = GetParam();
    StartWithPlayer(c.story, c.bonus, c.bonusStarted, c.storedRoom);
    if (HasFatalFailure())
        return;
    ui::UIWidget* start = MenuButton("start_bg");
    ui::UIWidget* bonus = MenuButton("ce_button");
    ASSERT_NE(start, nullptr);
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(IsWhite(start), c.startWhite);
    EXPECT_EQ(start->GetDisplayText(), Text(c.startLabel)) << "the button says whether the story is done";
    EXPECT_TRUE(start->enabled) << "a finished story's button still answers";
    EXPECT_EQ(IsWhite(bonus), c.bonusWhite);
    EXPECT_EQ(bonus->enabled, c.bonusActive);
    EXPECT_EQ(MenuButton("CHANGE_USER")->GetDisplayText(), "wren");

    if (*c.startGoesTo) {
        ClickButton("start_bg");
        EXPECT_EQ(RoomReached(), c.startGoesTo);
        EXPECT_EQ(harness->app->GetRMS()->GetProfileInt(MORVMainMenuState::kGamesStarted), 1);
        EXPECT_EQ(harness->app->GetRMS()->GetProfileInt(MORVMainMenuState::kBonusStarted),
                  c.bonusStartedAfter);
        return;
    }
    ClickButton("start_bg");
    EXPECT_EQ(PromptShown(), Text(c.startPrompt));
    // The player answers the prompt before the next click.
    ClosePrompt();
    ClickButton("ce_button");
    if (*c.bonusGoesTo) {
        EXPECT_EQ(RoomReached(), c.bonusGoesTo);
    } else if (*c.bonusPrompt) {
        EXPECT_EQ(PromptShown(), Text(c.bonusPrompt));
    }
    EXPECT_EQ(Flow().GetCurrentStateName(), *c.bonusGoesTo ? "game_screen" : "MainMenu");
    // Entering the office marks the chapter started at the game's own save level; no other room does.
    EXPECT_EQ(harness->app->GetRMS()->GetProfileInt(MORVMainMenuState::kBonusStarted), c.bonusStartedAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, MenuProgress,
    ::testing::Values(ProgressCase{"fresh", 0, 0, 0, "", true, false, false, "START_GAME", "rm001", "", "", "", 0},
                      ProgressCase{"mid_story", 0, 0, 0, "rm002", true, false, false, "START_GAME", "rm002", "",
                                   "", "", 0},
                      ProgressCase{"story_done", 1, 0, 0, "rm004", false, true, true, "STORY_DONE_TXT", "",
                                   "GAME_COMPLETED_ALREADY_TXT", "rm048", "", 1},
                      ProgressCase{"bonus_started", 1, 0, 1, "rm002", false, true, true, "STORY_DONE_TXT", "",
                                   "GAME_COMPLETED_ALREADY_TXT", "rm002", "", 1},
                      ProgressCase{"both_done", 1, 1, 1, "rm004", false, false, true, "STORY_DONE_TXT", "",
                                   "GAME_COMPLETED_ALREADY_TXT", "", "CE_COMPLETED_ALREADY_TXT", 1}),
    [](const ::testing::TestParamInfo<ProgressCase>& info) { return std::string(info.param.name); });

// The menu's sound events play on into the screen that follows: leaving it used to stop them all with a
// fade. It is a menu state as well.
TEST_F(MainMenu, LeavingTheMenuKeepsItsSoundEventsPlaying) {
    // A game under way: the first room's opening story stops the sounds itself.
    StartWithPlayer(0, 0, 0, "rm002");
    if (HasFatalFailure())
        return;
    ASSERT_NE(Menu(), nullptr);
    EXPECT_TRUE(Menu()->menuFlag);
    hom::HOMAudioManager& sounds = hom::HOMAudioManager::Instance();
    sounds.ClearCalls();
    ClickButton("start_bg");
    ASSERT_TRUE(harness->FramesUntil([] { return Flow().GetCurrentStateName() == "game_screen"; }, 300));
    int fadedStops = 0;
    for (const auto& call : sounds.GetCalls())
        fadedStops += call.what == "stopall" && call.event == 1;
    EXPECT_EQ(fadedStops, 0);
    EXPECT_EQ(Menu()->exitMode, 0) << "set back by the exit";
}

TEST_F(MainMenu, ASaveNamingAMissingRoomStartsInTheFirstRoom) {
    StartWithPlayer(0, 0, 0, "rm999");
    if (HasFatalFailure())
        return;
    ClickButton("start_bg");
    EXPECT_EQ(RoomReached(), "rm001");
    EXPECT_NE(harness->LogText().find("Unable to find room rm999, starting in rm001"), std::string::npos);
}

// Escape stays bound to the quit script: the question on the menu, nothing on the game screen, where
// Escape belongs to the game state.
TEST_F(MainMenu, EscapeAsksOnTheMenuAndNotOnTheGameScreen) {
    StartWithPlayer(0, 0, 0, "");
    if (HasFatalFailure())
        return;
    harness->KeyDown(kEscape);
    harness->KeyUp(kEscape);
    ASSERT_TRUE(harness->AnswerYesNo(false));
    ASSERT_TRUE(harness->Frames(30));
    EXPECT_FALSE(harness->app->IsQuitting());

    ClickButton("start_bg");
    ASSERT_EQ(RoomReached(), "rm001");
    harness->KeyDown(kEscape);
    harness->KeyUp(kEscape);
    ASSERT_TRUE(harness->Frames(60));
    const gameflow::UIPopup* question = gameflow::UIPopupManager::Instance().FindPopup("YesNo");
    EXPECT_FALSE(question && question->IsVisible());
    EXPECT_FALSE(harness->app->IsQuitting());
}

// The language badge in the menu's corner, which shows the language in use, opens the language list.
TEST_F(MainMenu, TheLanguageBadgeOpensTheLanguageList) {
    StartWithPlayer(0, 0, 0, "");
    if (HasFatalFailure())
        return;
    const gameflow::UIPopup* languages = gameflow::UIPopupManager::Instance().FindPopup("language");
    ASSERT_NE(languages, nullptr);
    ASSERT_FALSE(languages->IsVisible());
    ClickButton("LanguageBadge");
    ASSERT_TRUE(harness->Frames(30));
    EXPECT_TRUE(languages->IsVisible());
}

// The menu's button for the name box says that it makes a new player, and the box it opens offers a
// name as every other way to it does, not the last player's or nothing.
TEST_F(MainMenu, TheNewPlayerButtonSaysSoAndItsBoxOffersAName) {
    ASSERT_TRUE(harness->Start());
    gameflow::UIPopup* create = gameflow::UIPopupManager::Instance().FindPopup("CreateProfile");
    ASSERT_NE(create, nullptr);
    ui::UIWidget* name = create->FindWidget("NAME");
    ASSERT_NE(name, nullptr);
    for (int i = 0; i < 120 && create->GetPanel()->HasMovers(); ++i)
        ASSERT_TRUE(harness->Frames(1));
    // The first player, named over the offered name.
    harness->Type(u"Wren");
    ASSERT_TRUE(harness->Frames(2));
    create->FindWidget("OKWidget")->FireEvent(ui::kEventLmbRelease);
    for (int i = 0; i < 120 && create->IsVisible(); ++i)
        ASSERT_TRUE(harness->Frames(1));
    ASSERT_FALSE(create->IsVisible());
    ASSERT_EQ(harness->app->GetRMS()->GetProfileName(), "Wren");

    ASSERT_NE(Text("NEW_PLAYER_TXT"), "NEW_PLAYER_TXT") << "the label has a text";
    EXPECT_EQ(MenuButton("HIGHSCORE")->GetDisplayText(), Text("NEW_PLAYER_TXT"));
    ClickButton("HIGHSCORE");
    for (int i = 0; i < 120 && (!create->IsVisible() || create->GetPanel()->HasMovers()); ++i)
        ASSERT_TRUE(harness->Frames(1));
    ASSERT_TRUE(create->IsVisible());
    EXPECT_EQ(name->GetDisplayText(), "Player");
    EXPECT_EQ(ui::UIManager::Instance().textFocus, &name->textBox) << "typing goes to the name";
}

TEST_F(MainMenu, TheNewProfileNameBoxTakesLettersAndDigitsOnly) {
    ASSERT_TRUE(harness->Start());
    ui::UIWidget* name = ui::UIManager::Instance().FindPanel("createprofile")->FindChild("NAME");
    ASSERT_NE(name, nullptr);
    // A first start offers a name; the player's own takes its place as it is typed.
    ASSERT_EQ(name->GetDisplayText(), "Player");
    harness->Type(u"Wren");
    ASSERT_TRUE(harness->Frames(2));
    EXPECT_EQ(name->GetDisplayText(), "Wren");
    ASSERT_NE(name->textBox.charFilter, nullptr);
    struct Typed {
        char16_t character;
        bool shift;
        bool taken;
    };
    for (const Typed& t : {Typed{u'a', false, true}, Typed{u'Z', true, true}, Typed{u'7', false, true},
                           Typed{u'7', true, false}, Typed{u' ', false, false}, Typed{u'!', false, false},
                           Typed{u'.', false, false}}) {
        harness->host->pressedKeys.clear();
        if (t.shift)
            harness->host->pressedKeys.push_back(input::kVkLeftShift);
        EXPECT_EQ(name->textBox.charFilter(t.character), t.taken)
            << char(t.character) << " shift " << t.shift;
    }
    harness->host->pressedKeys.clear();
}

} // namespace

namespace {

// The texture bytes of the menu's backdrop (the menu panel's own picture); 0 when it is not resident.
uint32_t BackdropBytes() {
    ui::UIWidget* menu = ui::UIManager::Instance().FindPanel("main_menu");
    if (!menu)
        return 0;
    for (const ui::UISprite& sprite : menu->sprites) {
        Image* picture = sprite.GetName() == "ui_img/menu_bg.png" ? sprite.GetImage() : nullptr;
        if (Surface* surface = picture ? picture->GetSurface() : nullptr) {
            uint32_t total = 0, compressed = 0, uncompressed = 0, other = 0;
            surface->GetMemoryUsage(total, compressed, uncompressed, other);
            return total;
        }
    }
    return 0;
}

// The menu's backdrop is the largest picture of a closed screen: it goes when a room shows and comes back
// with the menu.
TEST_F(MainMenu, TheBackdropLeavesWithTheMenuAndComesBackWithIt) {
    StartWithPlayer(0, 0, 0, "rm002");
    if (HasFatalFailure())
        return;
    const uint32_t shown = BackdropBytes();
    ASSERT_GT(shown, 0u) << "the menu shows its backdrop";
    ClickButton("start_bg");
    ASSERT_EQ(RoomReached(), "rm002");
    EXPECT_EQ(BackdropBytes(), 0u) << "nothing on the game screen shows the menu's backdrop";
    Flow().ChangeStateWithTransition("fade", "MainMenu", std::string(), nullptr, nullptr);
    ASSERT_TRUE(harness->FramesUntil(
        [] { return Flow().GetCurrentStateName() == "MainMenu" && !Flow().transitions.IsRunning(); }, 300));
    ASSERT_TRUE(harness->Frames(2));
    EXPECT_EQ(BackdropBytes(), shown) << "the reopened menu shows the same picture again";
}

} // namespace
