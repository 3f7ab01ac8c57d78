// The settings menus of the sample game on the headless harness: the menus are driven through their
// widgets' events as the toolkit fires them on a click, and the save store, the audio device, the
// window and the log are read afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/app_harness.h"
#include "app/game_rms.h"
#include "app/game_settings.h"
#include "app/window_cursor.h"
#include "audio/audio_manager.h"
#include "audio/bass_audio.h"
#include "foundation/input_host.h"
#include "foundation/string_util.h"
#include "game/morv_credit_state.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/ui_popup.h"
#include "graphics/font.h"
#include "graphics/game_script.h"
#include "graphics/lang_rules.h"
#include "graphics/strman.h"
#include "ui/ui_checkbox.h"
#include "ui/ui_manager.h"
#include "ui/ui_slider.h"
#include "ui/ui_widget.h"

namespace {

namespace fs = std::filesystem;
using harness::AppHarness;

gameflow::UIPopupManager& Popups() {
    return gameflow::UIPopupManager::Instance();
}

// The game as shipped: full screen allowed, and a fresh save asks for it.
class FullscreenGameApp : public MORVApp {
public:
    using MORVApp::MORVApp;
    bool AllowFullscreen() override { return true; }
};

class SettingsMenus : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(h.Start(options)); }

    GameRMS& Store() { return *h.app->GetRMS(); }
    GameSettings& Settings() { return *h.app->GetGameSettings(); }

    static ui::UIWidget* W(const char* popup, const std::string& name) {
        const gameflow::UIPopup* box = Popups().FindPopup(popup);
        return box ? box->FindWidget(name) : nullptr;
    }
    static ui::UIWidget* MenuButton(const char* name) {
        ui::UIWidget* menu = ui::UIManager::Instance().FindPanel("main_menu");
        return menu ? menu->FindChild(name) : nullptr;
    }
    static ui::UIWidget* Row(int i) { return W("Profile", "ProfileEntry" + std::to_string(i)); }
    static std::string Shown(const ui::UIWidget* widget) { return widget ? widget->GetDisplayText() : "?"; }
    static bool IsWhite(const ui::UIWidget* widget) { return widget && widget->textBox.color == 0xFFFFFFFFu; }
    static bool IsGrey(const ui::UIWidget* widget) {
        return widget && (widget->textBox.color & 0xFFFFFFu) != 0xFFFFFFu &&
               ((widget->textBox.color >> 16) & 0xFF) >= 0x7F &&
               ((widget->textBox.color >> 16) & 0xFF) <= 0x80;
    }
    static bool Ticked(const ui::UIWidget* widget) {
        return widget && widget->GetType() == ui::kTypeCheckBox &&
               static_cast<const ui::UICheckBox*>(widget)->IsChecked();
    }

    // A click as the toolkit reports it: a check box flips first, then the release event fires.
    void Click(ui::UIWidget* widget) {
        ASSERT_NE(widget, nullptr);
        if (widget->GetType() == ui::kTypeCheckBox) {
            auto* box = static_cast<ui::UICheckBox*>(widget);
            box->SetChecked(!box->IsChecked());
        }
        widget->FireEvent(ui::kEventLmbRelease);
        ASSERT_TRUE(h.Frames(1));
    }
    void Slide(ui::UIWidget* widget, float value) {
        ASSERT_NE(widget, nullptr);
        ASSERT_EQ(widget->GetType(), ui::kTypeSlider);
        static_cast<ui::UISlider*>(widget)->SetValue(value);
        widget->FireEvent(ui::kEventSliderChange);
    }
    // Frames until the popup is shown with its animation over (true), or two seconds pass.
    bool Open(const char* popup) {
        for (int i = 0; i < 120; ++i) {
            const gameflow::UIPopup* box = Popups().FindPopup(popup);
            if (box && box->IsVisible() && !box->GetPanel()->HasMovers())
                return true;
            if (!h.Frames(1))
                return false;
        }
        return false;
    }
    bool Closed(const char* popup) {
        for (int i = 0; i < 120; ++i) {
            const gameflow::UIPopup* box = Popups().FindPopup(popup);
            if (box && !box->IsVisible())
                return true;
            if (!h.Frames(1))
                return false;
        }
        return false;
    }
    // The box offers "Player"; a player rubs it out with Backspace before typing.
    void RubOutName() {
        const std::string offered = Shown(W("CreateProfile", "NAME"));
        for (size_t i = 0; i < offered.size(); ++i) {
            h.KeyDown(8);
            h.KeyUp(8);
        }
        ASSERT_TRUE(h.Frames(1));
        ASSERT_EQ(Shown(W("CreateProfile", "NAME")), "");
    }
    // A new profile through the create-profile popup, typed and confirmed with its OK button.
    void CreateProfile(const std::u16string& name) {
        ASSERT_TRUE(Open("CreateProfile"));
        RubOutName();
        h.Type(name);
        ASSERT_TRUE(h.Frames(1));
        Click(W("CreateProfile", "OKWidget"));
    }
    void Answer(const char* button) {
        ASSERT_TRUE(Open("YesNo"));
        Click(W("YesNo", button));
        ASSERT_TRUE(Closed("YesNo"));
    }
    // The prompt box's message, then its OK; empty when it did not open.
    std::string TakePrompt() {
        if (!Open("Prompt"))
            return std::string();
        const std::string shown = Shown(W("Prompt", "namebox")) + "|" + Shown(W("Prompt", "messagebox"));
        Click(W("Prompt", "btn_ok"));
        EXPECT_TRUE(Closed("Prompt"));
        return shown;
    }
    static std::string Text(const char* key) { return util::ToNarrow(lang::StrMan::Instance().GetText(key)); }
    // Saved, shut down and started again on the same save folder.
    void Restart() {
        h.Stop();
        // What a new process would start without.
        gameflow::GameFlowManager::Instance().Reset();
        audio::AudioManager::ResetForTests();
        audio::BassAudio::ResetForTests();
        ASSERT_TRUE(h.Start(options));
    }

    AppHarness::Options options;
    AppHarness h;
};

// ---------------------------------------------------------------------------------------------------
// Profiles

TEST_F(SettingsMenus, FirstProfileIsMadeRefusedNamesPromptAndTheChoiceSurvivesARestart) {
    ASSERT_EQ(GameSettings::ProfileCount(Store()), 0);
    // Without a profile, "Change Player" asks for one, and Cancel cannot skip it.
    Click(MenuButton("CHANGE_USER"));
    ASSERT_TRUE(Open("CreateProfile"));
    EXPECT_FALSE(Popups().FindPopup("Profile")->IsVisible());
    Click(W("CreateProfile", "CancelButton"));
    ASSERT_TRUE(h.Frames(30));
    EXPECT_TRUE(Popups().FindPopup("CreateProfile")->IsVisible());
    // An empty name is refused with its prompt; the box stays open.
    RubOutName();
    Click(W("CreateProfile", "OKWidget"));
    EXPECT_EQ(TakePrompt(), "|" + Text("BLANK_NAME_TXT"));
    EXPECT_TRUE(Popups().FindPopup("CreateProfile")->IsVisible());
    EXPECT_EQ(GameSettings::ProfileCount(Store()), 0);
    CreateProfile(u"Ada");
    ASSERT_TRUE(Closed("CreateProfile"));
    ASSERT_EQ(GameSettings::ProfileCount(Store()), 1);
    EXPECT_EQ(Store().GetProfileName(), "Ada");
    EXPECT_EQ(std::string(Store().GetCurrentProfile()->location), Text("DEFAULT_LOC"));

    // The list shows the player; "New" closes it and opens the name box, where a name that differs
    // only in case is refused with the duplicate prompt.
    Click(MenuButton("CHANGE_USER"));
    ASSERT_TRUE(Open("Profile"));
    EXPECT_EQ(Shown(Row(1)), "Ada");
    EXPECT_TRUE(IsWhite(Row(1)));
    EXPECT_EQ(Shown(Row(2)), "");
    Click(W("Profile", "NewProfile"));
    ASSERT_TRUE(Closed("Profile"));
    CreateProfile(u"aDA");
    EXPECT_EQ(TakePrompt(), "|" + Text("DUPLICATE_NAME_TXT"));
    EXPECT_TRUE(Popups().FindPopup("CreateProfile")->IsVisible());
    EXPECT_EQ(GameSettings::ProfileCount(Store()), 1);
    // Enter in the name box confirms as well.
    ui::UIWidget* name = W("CreateProfile", "NAME");
    name->SetText("");
    ui::UIManager::Instance().SetTextFocus(name);
    h.Type(u"Bob");
    ASSERT_TRUE(h.Frames(1));
    name->FireEvent(ui::kEventTextEnter);
    ASSERT_TRUE(Closed("CreateProfile"));
    ASSERT_EQ(GameSettings::ProfileCount(Store()), 2);
    EXPECT_EQ(Store().header.currentProfile, 1);

    // A click on a name makes that player current.
    Click(MenuButton("CHANGE_USER"));
    ASSERT_TRUE(Open("Profile"));
    EXPECT_TRUE(IsGrey(Row(1)));
    EXPECT_TRUE(IsWhite(Row(2)));
    Click(Row(1));
    EXPECT_EQ(Store().header.currentProfile, 0);
    EXPECT_TRUE(IsWhite(Row(1)));
    EXPECT_TRUE(IsGrey(Row(2)));
    Click(W("Profile", "OkBtn"));
    ASSERT_TRUE(Closed("Profile"));

    const std::string log = h.LogText();
    AppHarness::ExpectInOrder(log, {"Adding profile Ada [ english] to index 0",
                                    "Adding profile Bob [ english] to index 1", "Setting profile 0"});
    EXPECT_EQ(AppHarness::Count(log, "Adding profile"), 2u);

    Restart();
    ASSERT_EQ(GameSettings::ProfileCount(Store()), 2);
    EXPECT_EQ(Store().GetProfileName(), "Ada");
    Click(MenuButton("CHANGE_USER"));
    ASSERT_TRUE(Open("Profile"));
    EXPECT_EQ(Shown(Row(1)), "Ada");
    EXPECT_EQ(Shown(Row(2)), "Bob");
    EXPECT_TRUE(IsWhite(Row(1)));
}

struct DeleteCase {
    const char* name;
    int profiles;
    int current;
    int selectedAfter;
    const char* currentNameAfter;
};

class ProfileDeletion : public SettingsMenus, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(ProfileDeletion, AsksFirstAndSelectsTheProfileThatTakesThePlace) {
    const DeleteCase& c = GetParam();
    const char* names[] = {"Ada", "Bob", "Cy"};
    for (int i = 0; i < c.profiles; ++i)
        ASSERT_TRUE(Store().AddProfile(names[i], "english", ""));
    Store().SelectProfile(c.current);
    Click(MenuButton("CHANGE_USER"));
    ASSERT_TRUE(Open("Profile"));
    // "No" keeps the profile.
    Click(W("Profile", "DeleteProfile"));
    EXPECT_EQ(Shown(W("YesNo", "YesNoText")), Text("CONFIRM_DELETE_PROFILE"));
    Answer("NoWidget");
    EXPECT_EQ(GameSettings::ProfileCount(Store()), c.profiles);
    Click(W("Profile", "DeleteProfile"));
    Answer("YesWidget");
    EXPECT_EQ(GameSettings::ProfileCount(Store()), c.profiles - 1);
    EXPECT_EQ(Store().header.currentProfile, c.selectedAfter);
    EXPECT_EQ(Store().GetProfileName(), c.currentNameAfter);
    EXPECT_NE(h.LogText().find("Deleting profile " + std::to_string(c.current)), std::string::npos);
    if (c.profiles > 1) {
        // The list stays open and shows the new current player in white.
        EXPECT_TRUE(Popups().FindPopup("Profile")->IsVisible());
        EXPECT_TRUE(IsWhite(Row(c.selectedAfter + 1)));
        EXPECT_EQ(Shown(Row(c.selectedAfter + 1)), c.currentNameAfter);
        EXPECT_EQ(Shown(Row(c.profiles)), "");
        return;
    }
    // The only profile gone: the list closes and a new one must be made; Cancel does nothing.
    ASSERT_TRUE(Open("CreateProfile"));
    ASSERT_TRUE(Closed("Profile"));
    Click(W("CreateProfile", "CancelButton"));
    ASSERT_TRUE(h.Frames(30));
    EXPECT_TRUE(Popups().FindPopup("CreateProfile")->IsVisible());
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileDeletion,
                         ::testing::Values(DeleteCase{"last_of_three", 3, 2, 1, "Bob"},
                                           DeleteCase{"first_of_three", 3, 0, 0, "Bob"},
                                           DeleteCase{"middle_of_three", 3, 1, 1, "Cy"},
                                           DeleteCase{"only_one", 1, 0, -1, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsMenus, SevenProfilesScrollInFiveRowsAndAnEighthIsRefused) {
    const char* names[] = {"Ada", "Bob", "Cy", "Dee", "QUIT_GAME", "Fay", "Gus"};
    for (const char* name : names)
        ASSERT_TRUE(Store().AddProfile(name, "english", ""));
    // The menu asked for a first profile when it opened on the empty save; with profiles now, Cancel
    // closes that box.
    Click(W("CreateProfile", "CancelButton"));
    ASSERT_TRUE(Closed("CreateProfile"));
    ASSERT_EQ(Settings().profileRows, 5) << "the rows are counted when the menus load";
    // The list scrolls to the current player, the seventh.
    Click(MenuButton("CHANGE_USER"));
    ASSERT_TRUE(Open("Profile"));
    EXPECT_EQ(Settings().profileOffset, 2);
    EXPECT_EQ(Shown(Row(1)), "Cy");
    EXPECT_EQ(Shown(Row(5)), "Gus");
    EXPECT_TRUE(IsWhite(Row(5)));
    // A name that is also a text id shows as typed, and a click selects that player.
    EXPECT_EQ(Shown(Row(3)), "QUIT_GAME");
    Click(Row(3));
    EXPECT_EQ(Store().GetProfileName(), "QUIT_GAME");
    // The arrows stop at both ends.
    Click(W("Profile", "arrowdown"));
    EXPECT_EQ(Settings().profileOffset, 2);
    for (int i = 0; i < 3; ++i)
        Click(W("Profile", "arrowup"));
    EXPECT_EQ(Settings().profileOffset, 0);
    EXPECT_EQ(Shown(Row(1)), "Ada");
    EXPECT_TRUE(IsWhite(Row(5)));
    Click(W("Profile", "arrowdown"));
    EXPECT_EQ(Settings().profileOffset, 1);
    EXPECT_EQ(Shown(Row(1)), "Bob");
    // An eighth profile is refused with its prompt; the name box does not open.
    Click(W("Profile", "NewProfile"));
    EXPECT_EQ(TakePrompt(), Text("TOO_MANY_PROFILES") + "|" + Text("TOO_MANY_PROFILES_TXT"));
    EXPECT_FALSE(Popups().FindPopup("CreateProfile")->IsVisible());
    EXPECT_TRUE(Popups().FindPopup("Profile")->IsVisible());
    EXPECT_EQ(GameSettings::ProfileCount(Store()), 7);
}

TEST_F(SettingsMenus, AnEmptyRowOpensTheNameBox) {
    ASSERT_TRUE(Store().AddProfile("Ada", "english", ""));
    Click(MenuButton("CHANGE_USER"));
    ASSERT_TRUE(Open("Profile"));
    Click(Row(4));
    ASSERT_TRUE(Open("CreateProfile"));
    ASSERT_TRUE(Closed("Profile"));
    EXPECT_EQ(Shown(W("CreateProfile", "NAME")), "Player") << "the name offered";
    EXPECT_EQ(ui::UIManager::Instance().textFocus, &W("CreateProfile", "NAME")->textBox);
    // What the player types takes the offered name's place.
    h.Type(u"Wren");
    ASSERT_TRUE(h.Frames(1));
    EXPECT_EQ(Shown(W("CreateProfile", "NAME")), "Wren");
    // With a profile, Cancel closes the box.
    Click(W("CreateProfile", "CancelButton"));
    EXPECT_TRUE(Closed("CreateProfile"));
}

// The chosen player's play time is told for what it is, in each language, on one line before the time.
TEST_F(SettingsMenus, TheProfileListSaysThatItsTimeIsTheTimePlayed) {
    ASSERT_TRUE(Store().AddProfile("Ada", "english", ""));
    Store().SetProfileInt(21, 3725);
    for (const char* flag : {"flag_1", "flag_2"}) {
        Settings().ShowLanguageMenu();
        ASSERT_TRUE(Open("language"));
        Click(W("language", flag));
        Click(W("language", "OkBtn"));
        ASSERT_TRUE(Closed("language"));
        Click(MenuButton("CHANGE_USER"));
        ASSERT_TRUE(Open("Profile"));
        const ui::UIWidget* caption = W("Profile", "game_time_caption");
        const ui::UIWidget* time = W("Profile", "game_time_label");
        ASSERT_TRUE(caption && time) << flag;
        EXPECT_EQ(Shown(time), "1:02:05");
        ASSERT_NE(Text("PLAY_TIME_TXT"), "PLAY_TIME_TXT");
        EXPECT_EQ(Shown(caption), Text("PLAY_TIME_TXT")) << flag;
        // The caption's words fit in its box, which ends where the time begins, on the same line.
        Font* font = caption->textBox.GetFont();
        ASSERT_NE(font, nullptr);
        math::Vec2 origin(0.0f, 0.0f), measured;
        font->MeasureTextW(util::ToWide(Shown(caption)), math::Vec2(1.0f, 1.0f), origin, measured, 0);
        EXPECT_LE(measured.x, caption->GetSize().x) << Shown(caption);
        EXPECT_LE(caption->GetPos().x + caption->GetSize().x, time->GetPos().x + 0.0001f);
        EXPECT_NEAR(caption->GetPos().y, time->GetPos().y, 0.0001f);
        Click(W("Profile", "OkBtn"));
        ASSERT_TRUE(Closed("Profile"));
    }
}

// ---------------------------------------------------------------------------------------------------
// Settings

TEST_F(SettingsMenus, VolumesApplyAtOnceAndAreSaved) {
    Click(MenuButton("SETTINGS"));
    ASSERT_TRUE(Open("Settings"));
    // The sample game's defaults: music 70, sound 100.
    ui::UIWidget* music = W("Settings", "Music_volume2");
    ui::UIWidget* sound = W("Settings", "Sound_volume2");
    ASSERT_NE(music, nullptr);
    ASSERT_NE(sound, nullptr);
    EXPECT_FLOAT_EQ(static_cast<ui::UISlider*>(music)->GetValue(), 0.7f);
    EXPECT_FLOAT_EQ(static_cast<ui::UISlider*>(sound)->GetValue(), 1.0f);
    EXPECT_TRUE(Ticked(W("Settings", "Music_volume1")));

    Slide(sound, 0.5f);
    EXPECT_EQ(audio::BassAudio::Instance().GetSoundVolume(), 50);
    EXPECT_FLOAT_EQ(Store().header.soundVolume, 50.0f);
    Slide(music, 0.05f);
    EXPECT_EQ(audio::BassAudio::Instance().GetMusicVolume(), 5);
    EXPECT_FLOAT_EQ(Store().header.musicVolume, 5.0f);
    // The event of any other widget is ignored.
    Settings().OnSoundSlider(ui::kEventSliderChange, W("Settings", "HintsOn"));
    EXPECT_FLOAT_EQ(Store().header.soundVolume, 50.0f);

    // A volume of exactly 5 is not "on"; the boxes only follow when the popup opens again.
    Click(W("Settings", "Resume"));
    ASSERT_TRUE(Closed("Settings"));
    Click(MenuButton("SETTINGS"));
    ASSERT_TRUE(Open("Settings"));
    EXPECT_FALSE(Ticked(W("Settings", "Music_volume1")));
    EXPECT_TRUE(Ticked(W("Settings", "Sound_volume1")));

    Restart();
    EXPECT_FLOAT_EQ(Store().header.soundVolume, 50.0f);
    EXPECT_FLOAT_EQ(Store().header.musicVolume, 5.0f);
    EXPECT_EQ(audio::BassAudio::Instance().GetSoundVolume(), 50) << "the audio takes the saved volumes";
    Click(MenuButton("SETTINGS"));
    ASSERT_TRUE(Open("Settings"));
    EXPECT_FLOAT_EQ(static_cast<ui::UISlider*>(W("Settings", "Sound_volume2"))->GetValue(), 0.5f);
}

// The thumb's centre runs from one end of a volume slider to the other: the groove drawn under it reaches
// half a thumb past each end, so the thumb at 0 or at 100 still sits on it.
TEST_F(SettingsMenus, AVolumeThumbStaysOnItsGrooveAtEitherEnd) {
    Click(MenuButton("SETTINGS"));
    ASSERT_TRUE(Open("Settings"));
    for (const std::string name : {"Music", "Sound"}) {
        auto* slider = dynamic_cast<ui::UISlider*>(W("Settings", name + "_volume2"));
        ui::UIWidget* groove = W("Settings", name + "_groove");
        ASSERT_NE(slider, nullptr) << name;
        ASSERT_NE(groove, nullptr) << name;
        const float half = slider->iconSize.x * 0.5f;
        ASSERT_GT(half, 0.0f) << name;
        EXPECT_LE(groove->GetPos().x, slider->GetPos().x - half + 1e-4f) << name;
        EXPECT_GE(groove->GetPos().x + groove->GetSize().x,
                  slider->GetPos().x + slider->GetSize().x + half - 1e-4f)
            << name;
    }
}

// The audio manager starts during the splash; its query for the saved volumes was set only after that, so
// a new process started at the device's defaults and never logged the manager's start.
TEST_F(SettingsMenus, TheAudioStartsWithTheSavedVolumes) {
    Store().header.musicVolume = 30.0f;
    Store().header.soundVolume = 40.0f;
    ASSERT_TRUE(Store().Save());
    h.Stop();
    audio::AudioManager::SetSavedVolumesQuery(nullptr); // a new process has none
    gameflow::GameFlowManager::Instance().Reset();
    audio::AudioManager::ResetForTests();
    audio::BassAudio::ResetForTests();
    ASSERT_TRUE(h.Start(options));
    const std::string log = h.LogText();
    const size_t init = log.find("Audio Manager Init");
    ASSERT_NE(init, std::string::npos);
    EXPECT_LT(init, log.find("Audio Manager Cache Complete"));
    EXPECT_EQ(audio::BassAudio::Instance().GetMusicVolume(), 30);
    EXPECT_EQ(audio::BassAudio::Instance().GetSoundVolume(), 40);
}

TEST_F(SettingsMenus, HintsAndSystemCursorToggle) {
    Click(MenuButton("SETTINGS"));
    ASSERT_TRUE(Open("Settings"));
    const uint8_t hints = Store().header.hints;
    EXPECT_EQ(Ticked(W("Settings", "HintsOn")), hints != 0);
    Click(W("Settings", "HintsOn"));
    EXPECT_EQ(Store().header.hints, hints ? 0 : 1);
    EXPECT_EQ(Ticked(W("Settings", "HintsOn")), Store().header.hints != 0);

    const uint8_t cursor = Store().header.systemCursor;
    EXPECT_EQ(WindowCursor::Instance().enabled, cursor == 0);
    Click(W("Settings", "SYSTEMCURSOR_ON"));
    EXPECT_EQ(Store().header.systemCursor, cursor ? 0 : 1);
    EXPECT_EQ(WindowCursor::Instance().enabled, Store().header.systemCursor == 0);
    Click(W("Settings", "SYSTEMCURSOR_ON"));
    EXPECT_EQ(Store().header.systemCursor, cursor);
    EXPECT_EQ(WindowCursor::Instance().enabled, cursor == 0);
}

TEST_F(SettingsMenus, ScreenModeSwitchesThroughTheDeviceReset) {
    ASSERT_FALSE(h.app->fullscreen);
    Click(MenuButton("SETTINGS"));
    ASSERT_TRUE(Open("Settings"));
    ui::UIWidget* box = W("Settings", "FULLSCREEN_ON");
    EXPECT_FALSE(Ticked(box));
    Click(box);
    EXPECT_TRUE(h.app->fullscreen);
    EXPECT_TRUE(h.handler->fullscreen);
    EXPECT_TRUE(Store().IsFullscreen());
    EXPECT_EQ(h.handler->width * 1080, h.handler->height * 1920) << "the whole desktop's shape";
    EXPECT_TRUE(h.host->shown) << "the window shows again after the reset";
    Click(box);
    EXPECT_FALSE(h.app->fullscreen);
    EXPECT_FALSE(h.handler->fullscreen);
    EXPECT_FALSE(Store().IsFullscreen());
    EXPECT_EQ(h.handler->width, 1024);
    EXPECT_EQ(h.handler->height, 768);
    EXPECT_EQ(h.LogText().find("resolution too low"), std::string::npos);
}

TEST_F(SettingsMenus, QuitAsksFirst) {
    Click(MenuButton("QUIT_GAME"));
    ASSERT_TRUE(Open("YesNo"));
    EXPECT_EQ(Shown(W("YesNo", "YesNoText")), Text("QUIT_YES_NO"));
    Answer("NoWidget");
    ASSERT_TRUE(h.Frames(2));
    EXPECT_FALSE(h.app->IsQuitting());
    Click(MenuButton("QUIT_GAME"));
    ASSERT_TRUE(Open("YesNo"));
    W("YesNo", "YesWidget")->FireEvent(ui::kEventLmbRelease);
    EXPECT_FALSE(h.Frames(1));
    EXPECT_TRUE(h.app->IsQuitting());
}

// A portrait desktop cannot go full screen: the box unticks and the store stays windowed.
class PortraitDesktop : public SettingsMenus {
protected:
    PortraitDesktop() {
        options.desktopWidth = 768;
        options.desktopHeight = 1024;
    }
};

TEST_F(PortraitDesktop, FullScreenIsRefused) {
    // The start-up's own portrait prompt comes first.
    EXPECT_EQ(TakePrompt(), "|" + Text("PORTRAIT_MODE_IS_NOT_SUPPORTED_TXT"));
    Click(MenuButton("SETTINGS"));
    ASSERT_TRUE(Open("Settings"));
    Click(W("Settings", "FULLSCREEN_ON"));
    EXPECT_FALSE(Ticked(W("Settings", "FULLSCREEN_ON")));
    EXPECT_FALSE(h.app->fullscreen);
    EXPECT_FALSE(Store().IsFullscreen());
    EXPECT_EQ(TakePrompt(), "|" + Text("PORTRAIT_MODE_IS_NOT_SUPPORTED_TXT"));
}

// A game that allows full screen, on a desktop no larger than the game: the window does not fit.
class SmallDesktop : public SettingsMenus {
protected:
    SmallDesktop() {
        options.desktopWidth = 1024;
        options.desktopHeight = 768;
        options.makeApp = [](WindowHandlerWin32* handler, const std::string& log) {
            return new FullscreenGameApp(handler, "", log);
        };
    }
};

TEST_F(SmallDesktop, WindowedModeIsRefusedUnlessACheaterHoldsCtrl) {
    ASSERT_TRUE(h.app->fullscreen) << "a new store starts full screen";
    Click(MenuButton("SETTINGS"));
    ASSERT_TRUE(Open("Settings"));
    ui::UIWidget* box = W("Settings", "FULLSCREEN_ON");
    ASSERT_TRUE(Ticked(box));
    Click(box);
    EXPECT_TRUE(Ticked(box)) << "ticked again";
    EXPECT_TRUE(h.app->fullscreen);
    EXPECT_TRUE(Store().IsFullscreen());
    EXPECT_EQ(TakePrompt(), "|" + Text("RESOLUTION_TOO_SMALL_TXT"));
    AppHarness::ExpectInOrder(
        h.LogText(),
        {" Width = 1024 X =  6 Height = 768 Y = 28", " ScreenWidth = 1024 ScreenHeight = 768",
         "Computer unable to support windowed mode, resolution too low! Changing to fullscreen"});

    // Ctrl alone is not enough; Ctrl with the cheat profile switches anyway.
    h.host->pressedKeys.push_back(input::kVkLeftControl);
    Click(box);
    EXPECT_TRUE(h.app->fullscreen);
    EXPECT_EQ(TakePrompt(), "|" + Text("RESOLUTION_TOO_SMALL_TXT"));
    ASSERT_TRUE(Store().AddProfile(h.app->GetCheatProfileName(), "english", ""));
    ASSERT_TRUE(h.app->IsCheatMode());
    Click(box);
    EXPECT_FALSE(h.app->fullscreen);
    EXPECT_FALSE(h.handler->fullscreen);
    EXPECT_FALSE(Store().IsFullscreen());
    h.host->pressedKeys.clear();
}

TEST_F(SettingsMenus, CreditsRunUntilThePlayerLeavesBackToTheMenu) {
    gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
    Click(MenuButton("SETTINGS"));
    ASSERT_TRUE(Open("Settings"));
    ASSERT_TRUE(W("Settings", "Credits")->visible);
    Click(W("Settings", "Credits"));
    ASSERT_TRUE(h.Settle());
    ASSERT_EQ(flow.GetCurrentStateName(), "credits");
    EXPECT_FALSE(Popups().FindPopup("Settings")->IsVisible()) << "closed on the way";
    auto* credits = dynamic_cast<MORVCreditState*>(flow.current);
    ASSERT_NE(credits, nullptr);
    // The sample file's lines go round for as long as the player stays.
    ASSERT_FALSE(credits->lines.empty());
    ASSERT_TRUE(h.Frames(60 * 20));
    EXPECT_EQ(flow.GetCurrentStateName(), "credits");
    int shown = 0;
    for (const MORVCreditState::Slot& slot : credits->slots) {
        ASSERT_NE(slot.widget, nullptr);
        shown += slot.widget->GetDisplayText().empty() ? 0 : 1;
    }
    EXPECT_GT(shown, 8);

    Click(ui::UIManager::Instance().FindPanel("credits")->FindChild("ReturnWidget"));
    ASSERT_TRUE(h.Settle());
    EXPECT_EQ(flow.GetCurrentStateName(), "MainMenu");
    AppHarness::ExpectInOrder(h.LogText(),
                              {"LUA Script loaded from scripts/credits.lua", "Entering game state credits",
                               "Exiting game state credits", "Entering game state MainMenu"});
    EXPECT_EQ(h.LogText().find("Unable to load Credits"), std::string::npos);
    // And once more: the way there and back holds.
    Click(MenuButton("SETTINGS"));
    ASSERT_TRUE(Open("Settings"));
    Click(W("Settings", "Credits"));
    ASSERT_TRUE(h.Settle());
    EXPECT_EQ(flow.GetCurrentStateName(), "credits");
}

// ---------------------------------------------------------------------------------------------------
// Languages

TEST_F(SettingsMenus, LanguageListSwitchesAtOnceAndTheChoiceIsSaved) {
    Click(MenuButton("SETTINGS"));
    ASSERT_TRUE(Open("Settings"));
    Click(W("Settings", "Language"));
    ASSERT_TRUE(Open("language"));
    // Every string table on disk, in name order, each with its flag; english is current.
    EXPECT_EQ(Settings().languageCount, 2);
    EXPECT_EQ(Shown(W("language", "language_1")), "English");
    EXPECT_EQ(Shown(W("language", "language_2")), "Français");
    EXPECT_EQ(Shown(W("language", "language_3")), "");
    EXPECT_EQ(W("language", "flag_1")->sprites[0].GetName(), "flag_english");
    EXPECT_EQ(W("language", "flag_2")->sprites[0].GetName(), "flag_french");
    EXPECT_TRUE(W("language", "flag_2")->sprites[0].HasImage());
    EXPECT_TRUE(IsWhite(W("language", "language_1")));
    EXPECT_TRUE(IsGrey(W("language", "language_2")));

    // A click on French: the string table, the store, the texts on screen, the fonts, the line-breaking
    // rule and the list change at once.
    const std::string englishSettings = Shown(MenuButton("SETTINGS"));
    const auto fontSetUps = [&] {
        return AppHarness::Count(h.LogText(), "LUA Script loaded from fonts/fonts.lua");
    };
    const size_t fontsBefore = fontSetUps();
    Click(W("language", "flag_2"));
    EXPECT_EQ(Store().GetLanguage(), "french");
    EXPECT_EQ(GameScript::GetCurrentLanguage(), "french");
    EXPECT_EQ(lang::Rules::Instance().GetLanguage(), "french");
    EXPECT_EQ(fontSetUps(), fontsBefore + 1);
    EXPECT_EQ(Shown(MenuButton("SETTINGS")), "Options");
    EXPECT_NE(Shown(MenuButton("SETTINGS")), englishSettings);
    EXPECT_EQ(Shown(W("Settings", "Resume")), "Retour");
    EXPECT_TRUE(IsGrey(W("language", "language_1")));
    EXPECT_TRUE(IsWhite(W("language", "language_2")));
    // The current language again does not run the set-up once more.
    Click(W("language", "language_2"));
    EXPECT_EQ(fontSetUps(), fontsBefore + 1);
    Click(W("language", "OkBtn"));
    ASSERT_TRUE(Closed("language"));

    Restart();
    EXPECT_EQ(Store().GetLanguage(), "french");
    EXPECT_EQ(Shown(MenuButton("SETTINGS")), "Options");
}

// The first name box comes before any menu: its language button chooses the language, and what it offers
// and the main menu's version line speak the language chosen, not a line of the English table.
TEST_F(SettingsMenus, TheFirstNameBoxChoosesTheLanguageAndEveryLineFollows) {
    ASSERT_EQ(GameSettings::ProfileCount(Store()), 0);
    if (!Popups().FindPopup("CreateProfile")->IsVisible())
        Click(MenuButton("CHANGE_USER"));
    ASSERT_TRUE(Open("CreateProfile"));
    const auto text = [](const char* key) { return util::ToNarrow(lang::StrMan::Instance().GetText(key)); };
    const std::vector<std::string> english = {text("DEFAULT_NAME"), text("DEFAULT_LOC"),
                                              Shown(MenuButton("Version"))};
    EXPECT_EQ(english, (std::vector<std::string>{"Player", "Home", "Build version 0.98"}));
    EXPECT_EQ(Shown(W("CreateProfile", "NAME")), "Player");

    Click(W("CreateProfile", "LanguageBtn"));
    ASSERT_TRUE(Open("language"));
    Click(W("language", "flag_2"));
    Click(W("language", "OkBtn"));
    ASSERT_TRUE(Closed("language"));
    ASSERT_EQ(Store().GetLanguage(), "french");
    EXPECT_TRUE(Popups().FindPopup("CreateProfile")->IsVisible());
    const std::vector<std::string> french = {Shown(W("CreateProfile", "NAME")),
                                             Shown(W("CreateProfile", "LOC")), Shown(MenuButton("Version"))};
    EXPECT_EQ(french, (std::vector<std::string>{"Joueur", "Maison", "Version 0.98"}));
    for (const std::string& line : french)
        for (const std::string& word : english)
            EXPECT_EQ(line.find(word), std::string::npos) << line << " holds the English " << word;
    // The name offered is still taken whole by the first letter typed.
    h.Type(u"A");
    ASSERT_TRUE(h.Frames(1));
    EXPECT_EQ(Shown(W("CreateProfile", "NAME")), "A");
}

// A game folder of the sample content with twelve string tables (ten copies of the english one).
class ManyLanguages : public SettingsMenus {
protected:
    ManyLanguages() {
        folder = fs::path(testing::TempDir()) / ("many_languages_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::copy(options.contentDir, folder, fs::copy_options::recursive);
        for (const char* name :
             {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel", "india", "zulu"})
            fs::copy_file(folder / "localization/english.bin",
                          folder / "localization" / (std::string(name) + ".bin"));
        // Not a language name: left out of the list.
        fs::copy_file(folder / "localization/english.bin", folder / "localization/two words.bin");
        options.contentDir = folder.string();
    }
    ~ManyLanguages() override {
        h.Stop();
        fs::remove_all(folder);
    }
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (int i = 1; i <= 4; ++i)
            rows.push_back(Shown(W("language", "language_" + std::to_string(i))));
        return rows;
    }
    fs::path folder;
};

TEST_F(ManyLanguages, ListScrollsBetweenItsEndsAndOpensAtTheCurrentLanguage) {
    Store().SetLanguage("india");
    Click(MenuButton("SETTINGS"));
    ASSERT_TRUE(Open("Settings"));
    Click(W("Settings", "Language"));
    ASSERT_TRUE(Open("language"));
    EXPECT_EQ(Settings().languageCount, 12);
    EXPECT_EQ(Settings().languageRows, 4);
    // india is the eleventh in name order; the list opens with it on the last row.
    EXPECT_EQ(Settings().languageOffset, 7);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Français", "golf", "hotel", "india"}));
    EXPECT_TRUE(IsWhite(W("language", "language_4")));
    EXPECT_TRUE(IsGrey(W("language", "language_3")));
    EXPECT_NE(h.LogText().find("two words.bin skipped"), std::string::npos);
    for (int i = 0; i < 3; ++i)
        Click(W("language", "arrowdown"));
    EXPECT_EQ(Settings().languageOffset, 8) << "the last four at most";
    EXPECT_EQ(Rows(), (std::vector<std::string>{"golf", "hotel", "india", "zulu"}));
    for (int i = 0; i < 10; ++i)
        Click(W("language", "arrowup"));
    EXPECT_EQ(Settings().languageOffset, 0);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"alpha", "bravo", "charlie", "delta"}));
    // Languages without a flag picture show none.
    EXPECT_FALSE(W("language", "flag_1")->sprites[0].HasImage());
    Click(W("language", "arrowdown"));
    Click(W("language", "arrowdown"));
    Click(W("language", "arrowdown"));
    EXPECT_TRUE(W("language", "flag_3")->sprites[0].HasImage()) << "english";
    EXPECT_FALSE(W("language", "flag_4")->sprites[0].HasImage()) << "foxtrot";
}

} // namespace

// The Language box closes with an animation: the first click after its OK, made while it is still on
// its way out, reaches the box below (a check box ticks, the Language button opens the list again)
// instead of being swallowed by the box that is leaving.
struct AfterLanguageCase {
    const char* name;
    const char* box;
    const char* opener;
    const char* target;
};

class AfterTheLanguageBox : public SettingsMenus, public ::testing::WithParamInterface<AfterLanguageCase> {
protected:
    // Press and release at the widget's middle, a frame apart, as a quick player's click.
    void PressOn(ui::UIWidget* widget) {
        ASSERT_NE(widget, nullptr);
        const math::Vec2 at = widget->GetPos() + widget->GetSize() * 0.5f;
        h.MoveMouse(at.x, at.y);
        ASSERT_TRUE(h.Frames(1));
        h.Button(0, true);
        ASSERT_TRUE(h.Frames(1));
        h.Button(0, false);
    }
};

TEST_P(AfterTheLanguageBox, TheFirstClickAfterItsOkIsNotLost) {
    const AfterLanguageCase& c = GetParam();
    if (std::string(c.box) == "Settings") {
        CreateProfile(u"Wren");
        ASSERT_TRUE(Closed("CreateProfile"));
        Settings().ShowSettings();
    } else if (!Popups().FindPopup("CreateProfile")->IsVisible()) {
        Click(MenuButton("CHANGE_USER"));
    }
    ASSERT_TRUE(Open(c.box));
    const bool reopens = std::string(c.target) == c.opener;
    // At each moment of the closing animation, and after it.
    for (int wait = 0; wait < 20; wait += 2) {
        SCOPED_TRACE("clicked " + std::to_string(wait) + " frames after the OK");
        PressOn(W(c.box, c.opener));
        ASSERT_TRUE(Open("language"));
        PressOn(W("language", "OkBtn"));
        ASSERT_TRUE(h.Frames(wait));
        ui::UIWidget* target = W(c.box, c.target);
        const bool ticked = Ticked(target);
        PressOn(target);
        ASSERT_TRUE(h.Frames(40));
        if (reopens) {
            EXPECT_TRUE(Open("language")) << "the list did not open again";
            PressOn(W("language", "OkBtn"));
            ASSERT_TRUE(Closed("language"));
            ASSERT_TRUE(h.Frames(20));
        } else {
            EXPECT_NE(Ticked(target), ticked) << c.target << " did not take the click";
            EXPECT_TRUE(Popups().FindPopup(c.box)->IsVisible());
            ASSERT_FALSE(Popups().FindPopup("language")->IsVisible());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, AfterTheLanguageBox,
    ::testing::Values(AfterLanguageCase{"SettingsCheckBox", "Settings", "Language", "HintsOn"},
                      AfterLanguageCase{"SettingsLanguageAgain", "Settings", "Language", "Language"},
                      AfterLanguageCase{"NameBoxLanguageAgain", "CreateProfile", "LanguageBtn",
                                        "LanguageBtn"}),
    [](const ::testing::TestParamInfo<AfterLanguageCase>& info) { return std::string(info.param.name); });
