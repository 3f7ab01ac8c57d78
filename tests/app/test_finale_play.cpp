// The end of the main story as a player plays it in the signal box: the lens set and the oiled wick light
// the signal lamp, the form and the token go into the lever frame, the mail's video storyboard plays to its
// end, the closing card shows, and the game ends into the credits (the card standing over the room until
// the game screen has faded out, gone with it) and from there to the main menu, whose new-game button is
// then greyed.
#include <gtest/gtest.h>

#include <string>

#include "cutscene/video.h"
#include "cutscene/video_storyboard.h"
#include "game/morv_chapter_overlay.h"
#include "game/morv_game_ui.h"
#include "game/morv_main_menu_state.h"
#include "hom/actions/hom_story.h"
#include "in_game_fixture.h"

namespace {

class FinalePlay : public harness::InGameTest {
protected:
    template <typename Test> bool Until(Test&& test, int limit) {
        for (int i = 0; i < limit && !test(); ++i)
            harness->Frames(1);
        return test();
    }
    static hom::HOMItem* Item(const std::string& name) {
        return Play() && Play()->GetRoom() ? Play()->GetRoom()->items.FindByName(name) : nullptr;
    }
    static bool Keyword(const std::string& name) { return HOMGameRMS::Instance()->TestKeywords(name); }
    static hom::HOMInventoryEntry* Entry(const std::string& name) {
        hom::HOMInventory* inventory = hom::HOMInventory::Instance();
        return inventory != nullptr ? inventory->FindEntry(name) : nullptr;
    }
    static int Held(const std::string& name) {
        hom::HOMInventoryEntry* entry = Entry(name);
        return entry != nullptr ? entry->count : 0;
    }
    // Takes the thing from its slot and clicks it onto the room item, as a player does.
    void Use(const std::string& thing, const std::string& onItem) {
        ui::UIWidget* slot = SlotOf(thing);
        ASSERT_NE(slot, nullptr) << thing;
        Click(Centre(slot), 0, 1);
        ASSERT_NE(hom::HOMDragItem::Instance()->GetCarried(), nullptr) << thing << " was not taken up";
        Click(OnScreen(onItem), 0, 30);
    }
    static ui::UIWidget* StoryWidget(const std::string& name) {
        ui::UIWidget* panel = ui::UIManager::Instance().FindPanel("story");
        return panel != nullptr ? panel->FindChild(name) : nullptr;
    }
    static std::string StateName() { return gameflow::GameFlowManager::Instance().GetCurrentStateName(); }
};

TEST_F(FinalePlay, LampThenLeversPlayTheMailAndEndTheGameIntoTheCreditsAndTheMenu) {
    ASSERT_NE(EnterRoomAsPlayer("rm003"), nullptr);
    Give("lens", 3);
    Give("oiled_wick");
    Give("form");
    Give("token");
    harness->MoveMouse(0.5f, 0.3f);
    harness->Frames(40);

    // The levers refuse the form while the lamp is dark, and the form goes back to its slot.
    Use("form", "rm003_levers");
    EXPECT_EQ(Tooltip(), "LEVERS_NEED_LAMP");
    EXPECT_EQ(Held("form"), 1);
    EXPECT_FALSE(Keyword("rm003_levers_form"));
    harness->Frames(60);

    // The lamp takes the whole lens set in one go, then the wick, and lights.
    Use("lens", "rm003_lamp");
    EXPECT_EQ(Held("lens"), 0) << "the set goes into the lamp at once";
    EXPECT_FALSE(Keyword("rm003_lamp_lit")) << "not without the wick";
    EXPECT_FALSE(Item("rm003_lamp_glow")->IsVisible());
    Use("oiled_wick", "rm003_lamp");
    EXPECT_EQ(Held("oiled_wick"), 0);
    EXPECT_TRUE(Keyword("rm003_lamp_lit"));
    EXPECT_TRUE(Until([&] { return Item("rm003_lamp_glow")->IsVisible(); }, 60));

    // The token alone starts nothing; the form after it runs the finale.
    hom::HOMStoryPlayer& player = hom::HOMStoryPlayer::Instance();
    Use("token", "rm003_levers");
    EXPECT_EQ(Held("token"), 0);
    harness->Frames(30);
    EXPECT_FALSE(player.IsActive());
    Use("form", "rm003_levers");
    EXPECT_EQ(Held("form"), 0);
    ASSERT_TRUE(Until([&] { return player.IsPlaying(); }, 120)) << "the levers start the storyboard";
    auto* step = dynamic_cast<hom::HOMVideoStep*>(player.GetStep());
    ASSERT_NE(step, nullptr);
    cutscene::VideoStoryboard* board = step->video.get();
    ASSERT_NE(board, nullptr);
    ASSERT_NE(board->GetVideo(), nullptr);
    EXPECT_EQ(board->GetVideo()->GetName(), "cutscenes/vid_mail.lua");
    EXPECT_EQ(StoryWidget("story_title")->GetDisplayText(), "The night mail");

    // Watched to its end, each page moved on by the forward arrow once it waits at its end: the mail, then
    // the signal, then the story closes.
    bool lampShown = false;
    ASSERT_TRUE(Until(
        [&] {
            auto* now = dynamic_cast<hom::HOMVideoStep*>(player.GetStep());
            if (!player.IsActive() || now == nullptr || now->video.get() != board)
                return true;
            if (cutscene::Video* video = board->GetVideo())
                lampShown = lampShown || video->GetName() == "cutscenes/vid_lamp.lua";
            if (board->IsHoldingAtEnd())
                if (ui::UIWidget* forward = StoryWidget("btn_right"))
                    forward->FireEvent(ui::kEventLmbRelease);
            return board->IsFinished();
        },
        2400));
    EXPECT_TRUE(lampShown);

    // The closing card stands over the room; a click past its hold ends the game.
    ASSERT_TRUE(Until([] { return IsOpen(MORVChapterOverlay::kName); }, 600)) << "no closing card";
    EXPECT_TRUE(Keyword("rm003_mail_seen"));
    ui::UIWidget* card = ui::UIManager::Instance().FindPanel(MORVChapterOverlay::kPanel);
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->FindChild("chapter_text"), nullptr);
    EXPECT_EQ(card->FindChild("chapter_text")->GetDisplayText(), "The Last Train");
    EXPECT_EQ(card->FindChild("subtitle_text")->GetDisplayText(), "The mail goes through");
    EXPECT_EQ(StateName(), MORVGameState::kStateName);
    harness->Frames(120);
    Click(0.5f, 0.5f, 0, 0);
    // Every frame of the game screen's fade still shows the card, and no bar comes back over it.
    int cardDown = 0;
    int barsBack = 0;
    ASSERT_TRUE(Until(
        [&] {
            if (StateName() != MORVGameState::kStateName)
                return StateName() == "credits";
            const hom::HOMOverlay* overlay =
                hom::HOMPopupManager::Instance().FindOverlay(MORVChapterOverlay::kName, -1, nullptr);
            cardDown += overlay == nullptr || !overlay->open || overlay->closeRequested || !card->IsShown();
            for (int bar : {MORVGameUI::kBottom, MORVGameUI::kLeftBar, MORVGameUI::kRightBar}) {
                const int state = MORVGameUI::Instance().GetSlide(bar).state;
                barsBack += state == MORVPanelSlide::kSlidingIn || state == MORVPanelSlide::kShown;
            }
            return false;
        },
        300))
        << StateName();
    EXPECT_EQ(cardDown, 0) << "frames of the room without the closing card";
    EXPECT_EQ(barsBack, 0) << "frames of the bars coming back over the closing card";
    ASSERT_TRUE(harness->Settle());
    EXPECT_FALSE(card->IsShown()) << "the closing card went with the game screen, not over the credits";
    EXPECT_EQ(HOMGameRMS::Instance()->GetProfileInt(MORVMainMenuState::kStoryCompleted), 1);

    // The credits' return leads to the menu, where a finished story greys the new-game button.
    ui::UIWidget* credits = ui::UIManager::Instance().FindPanel("credits");
    ASSERT_NE(credits, nullptr);
    ui::UIWidget* back = credits->FindChild("ReturnWidget");
    ASSERT_NE(back, nullptr);
    Click(Centre(back), 0, 2);
    ASSERT_TRUE(Until([] { return StateName() == "MainMenu"; }, 300)) << StateName();
    ASSERT_TRUE(harness->Settle());
    EXPECT_FALSE(card->IsShown());
    ui::UIWidget* start = ui::UIManager::Instance().FindPanel("main_menu")->FindChild("start_bg");
    ASSERT_NE(start, nullptr);
    EXPECT_NE(start->textBox.color, 0xFFFFFFFFu) << "greyed";
    EXPECT_TRUE(start->enabled) << "still answers, to say the story is done";
}

} // namespace
