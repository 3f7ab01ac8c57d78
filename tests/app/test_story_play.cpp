// The story in the running sample game, as a player meets it: the platform's note opens the journal on
// its pages and starts the story's goals; the signal box opens with its key; the lever frame shows what
// it took; in the tea room the counter asks whether to hear the halt's story and tells it as a
// slideshow, and the dresser's lantern viewer shows the mail on video, after which a reward arrives; the
// bonus chapter starts with its goal.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "cutscene/avi_video.h"
#include "cutscene/video_storyboard.h"
#include "foundation/resman.h"
#include "game/morv_journal_ui.h"
#include "graphics/surface.h"
#include "hom/actions/hom_journal.h"
#include "hom/actions/hom_journal_screen.h"
#include "hom/actions/hom_overlay.h"
#include "hom/actions/hom_reward_popup.h"
#include "hom/actions/hom_story.h"
#include "hom/data/hom_game_rms.h"
#include "hom/data/hom_item_data.h"
#include "hom/rooms/hom_inventory.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/kinds/hom_character_item.h"
#include "in_game_fixture.h"

namespace {

class StoryPlay : public harness::InGameTest {
protected:
    static ui::UIWidget* Widget(const std::string& panel, const std::string& name) {
        ui::UIWidget* root = ui::UIManager::Instance().FindPanel(panel);
        return root != nullptr ? root->FindChild(name) : nullptr;
    }
    void ClickWidget(ui::UIWidget* widget) {
        ASSERT_NE(widget, nullptr);
        Click(widget->GetPos() + widget->GetSize() * 0.5f, 0, 20);
    }
    // A click on the middle of the room's item, as the player sees it.
    void ClickItem(hom::HOMRoom* room, const std::string& name) {
        hom::HOMItem* item = room->items.FindByName(name);
        ASSERT_NE(item, nullptr) << name;
        Click(item->position + item->size * 0.5f - room->offset, 0, 20);
    }
    template <typename Test> bool Until(Test&& test, int limit) {
        for (int i = 0; i < limit && !test(); ++i)
            harness->Frames(1);
        return test();
    }
    // A clip plays by the clock, not by the frames.
    template <typename Test> bool UntilSeconds(Test&& test, double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!test() && std::chrono::steady_clock::now() < end)
            harness->Frames(1);
        return test();
    }
    static hom::HOMStoryOverlay* Story() {
        return dynamic_cast<hom::HOMStoryOverlay*>(
            hom::HOMPopupManager::Instance().FindOverlay("story", hom::HOMOverlay::kTypeStory, nullptr));
    }
    static bool Keyword(const std::string& name) { return HOMGameRMS::Instance()->TestKeywords(name); }
    // Texture bytes of the slideshows' pictures and of the story panel's frame.
    static uint32_t StoryPictureBytes() {
        uint32_t bytes = 0;
        num::NamedSet<res::ResourceFile>& resources = res::ResMan::Instance().Resources();
        for (int i = 0; i < resources.Count(); ++i) {
            auto* surface = dynamic_cast<Surface*>(resources.GetAt(i));
            const std::string name = surface ? surface->GetName() : std::string();
            if (name.rfind("story/", 0) != 0 && name != "ui_img/story_frame.png")
                continue;
            uint32_t total = 0, compressed = 0, uncompressed = 0, other = 0;
            surface->GetMemoryUsage(total, compressed, uncompressed, other);
            bytes += total;
        }
        return bytes;
    }
    static int InventoryCount(const std::string& item) {
        hom::HOMInventory* inventory = hom::HOMInventory::Instance();
        const hom::HOMInventoryEntry* entry = inventory ? inventory->FindEntry(item) : nullptr;
        return entry ? entry->count - entry->pendingCount : 0;
    }
    // The goals the game screen's drawer lists, by text id.
    static std::vector<std::string> DrawerGoals() {
        std::vector<std::string> goals;
        ui::UIListWidget* drawer = MORVJournalGoalsTabUI::FindDrawerList();
        for (int i = 0; drawer && i < drawer->GetRowCount(); ++i)
            if (ui::UIListWidget::Cell* cell = drawer->CellAt(i, 0))
                goals.push_back(util::ToNarrow(cell->text));
        return goals;
    }
    static bool DrawerOut() {
        return MORVGameUI::Instance().GetSlide(MORVGameUI::kGoals).state == MORVPanelSlide::kShown;
    }
    static std::string RoomName() {
        return Play() && Play()->GetRoom() ? Play()->GetRoom()->GetName() : std::string();
    }
    // Until the room change asked for is over.
    bool UntilRoom(const std::string& name) {
        return Until([&] { return RoomName() == name && Play()->GetWaitMode() == HOMGameState::kWaitNone; },
                     400);
    }
    // Picks the item up from its slot in the bar, as a player does.
    void TakeFromBar(const std::string& item) {
        ui::UIWidget* slot = SlotOf(item);
        ASSERT_NE(slot, nullptr) << item;
        Click(Centre(slot), 0, 10);
        hom::HOMDragItem* drag = hom::HOMDragItem::Instance();
        ASSERT_TRUE(drag && drag->GetCarried() && drag->GetCarried()->Name == item) << item;
    }
};

// Every goal of the story done, as when the bonus chapter opens.
constexpr const char* kStoryDone = "rm001_note_taken;mg001a_done;rm003_unlocked;mg002a_done;mg006a_done;"
                                   "mg008a_done;rm003_lamp_lit;mg003a_done;rm003_mail_seen";

// Read without the tutorial as with it: the note goes into the journal and starts the story's first goal,
// and the drawer slides out to show it.
TEST_F(StoryPlay, TheNoteOpensTheJournalOnItsPagesAndStartsTheFirstGoal) {
    hom::HOMRoom* room = EnterRoomAsPlayer("rm001");
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(DrawerGoals(), std::vector<std::string>{});
    ClickItem(room, "rm001_note");
    harness->Frames(60);
    hom::HOMJournalUI* screen = hom::HOMJournalUI::Instance();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->IsOpen());
    hom::HOMJournal* journal = hom::HOMJournal::Current();
    ASSERT_NE(journal, nullptr);
    ASSERT_EQ(journal->entries.size(), 1u);
    EXPECT_EQ(journal->entries[0]->GetID(), "jn001");
    EXPECT_EQ(Widget("journal", "page_number")->GetText(), "1");
    EXPECT_EQ(Widget("journal", "journal_note_title")->GetText(), "JN001_TITLE");
    ClickWidget(Widget("journal", "right_arrow"));
    EXPECT_EQ(Widget("journal", "page_number")->GetText(), "2");
    ClickWidget(Widget("journal", "close_btn"));
    harness->Frames(60);
    EXPECT_FALSE(screen->IsOpen());
    EXPECT_EQ(journal->entries[0]->pageStates, (std::vector<int32_t>{2, 2})) << "read";
    EXPECT_TRUE(Keyword("rm001_note_taken"));
    EXPECT_EQ(DrawerGoals(), std::vector<std::string>{"GOAL_LIGHT_PLATFORM"});
    EXPECT_TRUE(DrawerOut());
    // The note itself is in the journal now, not on the platform.
    EXPECT_FALSE(room->items.FindByName("rm001_note")->IsVisible());
}

// The bonus chapter's first entry, from the main menu once the story is done, opens with its goal in the
// drawer.
TEST_F(StoryPlay, TheBonusChapterStartsWithItsGoal) {
    hom::HOMRoom* room = EnterRoomAsPlayer("rm003");
    ASSERT_NE(room, nullptr);
    HOMGameRMS::Instance()->SetKeywords(kStoryDone, false, nullptr, true);
    room->RunActions("rm003_the_end", false, std::string());
    ASSERT_TRUE(
        Until([] { return gameflow::GameFlowManager::Instance().GetCurrentStateName() == "credits"; }, 600));
    harness->Frames(30);
    ASSERT_NE(Widget("credits", "ReturnWidget"), nullptr);
    Widget("credits", "ReturnWidget")->FireEvent(ui::kEventLmbRelease);
    ASSERT_TRUE(Until(
        [] {
            return gameflow::GameFlowManager::Instance().GetCurrentStateName() == "MainMenu" &&
                   !gameflow::GameFlowManager::Instance().transitions.IsRunning();
        },
        600));
    ui::UIWidget* bonus = Widget("main_menu", "ce_button");
    ASSERT_NE(bonus, nullptr);
    bonus->FireEvent(ui::kEventLmbRelease);
    ASSERT_TRUE(UntilRoom("rm048"));
    PassOpening();
    harness->Frames(10);
    ASSERT_TRUE(Keyword("rm048_card_seen")) << "the chapter's card was shown";
    EXPECT_EQ(DrawerGoals(), std::vector<std::string>{"GOAL_RETURN_PARCELS"});
}

// The stairs to the signal box say it is locked until its key is found; the key opens it, clicked with the
// key in the bar or used on the stairs, and is spent; the box stays open.
class SignalBoxKey : public StoryPlay, public ::testing::WithParamInterface<bool> {};

TEST_P(SignalBoxKey, OpensTheBoxForGood) {
    const bool keyCarried = GetParam();
    ASSERT_NE(EnterRoomAsPlayer("rm001"), nullptr);
    Click(OnScreen("rm001_exit_up"), 0, 30);
    EXPECT_EQ(RoomName(), "rm001");
    EXPECT_EQ(Tooltip(), "LOCKED_SIGNALBOX");
    EXPECT_FALSE(Keyword("rm003_unlocked"));

    Give("rm003_key");
    if (keyCarried)
        TakeFromBar("rm003_key");
    Click(OnScreen("rm001_exit_up"));
    ASSERT_TRUE(UntilRoom("rm003"));
    EXPECT_TRUE(Keyword("rm003_unlocked"));
    EXPECT_EQ(InventoryCount("rm003_key"), 0);
    EXPECT_EQ(hom::HOMDragItem::Instance()->GetCarried(), nullptr);

    console::Console::Instance().Execute("RequestRoomChange('rm001')");
    ASSERT_TRUE(UntilRoom("rm001"));
    Click(OnScreen("rm001_exit_up"));
    EXPECT_TRUE(UntilRoom("rm003")) << "open without the key";
}

INSTANTIATE_TEST_SUITE_P(Ways, SignalBoxKey, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "KeyUsedOnTheStairs" : "KeyInTheBar");
                         });

// The first of the form and the token put into the lever frame stays in sight on it, and the frame says
// what it still wants.
TEST_F(StoryPlay, TheLeverFrameShowsWhatItTookAndSaysWhatItStillWants) {
    ASSERT_NE(EnterRoomAsPlayer("rm003"), nullptr);
    HOMGameRMS::Instance()->SetKeywords("rm003_lamp_lit", false, nullptr, true);
    Give("token");
    Give("form");
    hom::HOMItem* shown = Play()->GetRoom()->items.FindByName("rm003_levers_token_in");
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->IsVisible());

    TakeFromBar("token");
    Click(OnScreen("rm003_levers"), 0, 10);
    EXPECT_TRUE(Keyword("rm003_levers_token"));
    EXPECT_EQ(InventoryCount("token"), 0);
    EXPECT_TRUE(shown->IsVisible());
    EXPECT_EQ(Tooltip(), "LEVERS_TOKEN_IN");
    EXPECT_FALSE(hom::HOMStoryPlayer::Instance().IsActive()) << "the form is still wanted";
}

// What the mirror and the lamps bring onto the platform lies above the inventory bar, where clicks reach it.
TEST_F(StoryPlay, TheCodeCardAndTheCatAppearWithTheirKeywordsAboveTheInventoryBar) {
    hom::HOMRoom* room = EnterRoomAsPlayer("rm001");
    ASSERT_NE(room, nullptr);
    constexpr float kBarTop = 0.8f; // panel_bottom in game_screen.ui
    struct Case {
        const char* item;
        const char* keyword;
        const char* kind;
    };
    for (const Case& c : {Case{"rm001_codecard", "rm001_mirror_broken", "sprite"},
                          Case{"rm001_cat", "rm001_cat_settled", "character"}}) {
        SCOPED_TRACE(c.item);
        hom::HOMItem* item = room->items.FindByName(c.item);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetKindName(), c.kind);
        EXPECT_FALSE(item->IsVisible());
        room->RunActions(std::string("set_keyword[") + c.keyword + "]", false, std::string());
        harness->Frames(3);
        EXPECT_TRUE(item->IsVisible());
        EXPECT_TRUE(item->IsActive());
        EXPECT_GT(item->size.y, 0.0f);
        EXPECT_LE(item->position.y + item->size.y, kBarTop);
    }
}

// The cat's stretch moves on to its idle by itself; the action that asked for it ends there and puts the
// item's own animation back, instead of waiting out its full duration.
TEST_F(StoryPlay, TheCatStretchesThenSettlesBackToItsIdle) {
    hom::HOMRoom* room = EnterRoomAsPlayer("rm001");
    ASSERT_NE(room, nullptr);
    room->RunActions("set_keyword[rm001_cat_settled]", false, std::string());
    harness->Frames(3);
    auto* cat = dynamic_cast<hom::HOMCharacterItem*>(room->items.FindByName("rm001_cat"));
    ASSERT_NE(cat, nullptr);
    const auto playing = [&] {
        const cutscene::CharacterAnim* anim = cat->GetCharacter().GetAnimation();
        return anim ? anim->name : std::string();
    };
    EXPECT_EQ(playing(), "idle");
    cat->RunActions("SET_ANIMATION[stretch]");
    EXPECT_EQ(playing(), "stretch");
    // Well inside the action's 4 s at 60 frames a second.
    EXPECT_TRUE(Until([&] { return cat->GetActions().empty(); }, 200));
    EXPECT_EQ(playing(), "idle");
    EXPECT_EQ(cat->GetImage(), "idle");
}

TEST_F(StoryPlay, TheTeaCounterAsksAndTellsTheHaltsStoryAsASlideshow) {
    hom::HOMRoom* room = EnterRoom("rm004");
    ASSERT_NE(room, nullptr);

    ClickItem(room, "rm004_counter");
    harness->Frames(60);
    ASSERT_TRUE(ui::UIManager::Instance().FindPanel("YesNo")->IsShown());
    EXPECT_EQ(Widget("YesNo", "YesNoText")->GetText(), "ASK_TEA_STORY");
    ClickWidget(Widget("YesNo", "NoWidget"));
    harness->Frames(60);
    EXPECT_EQ(Story(), nullptr) << "not now";
    EXPECT_EQ(Tooltip(), "TEA_STORY_LATER");

    ClickItem(room, "rm004_counter");
    harness->Frames(60);
    ClickWidget(Widget("YesNo", "YesWidget"));
    ASSERT_TRUE(Until([] { return Story() != nullptr; }, 30));
    hom::HOMStoryPlayer& player = hom::HOMStoryPlayer::Instance();
    ASSERT_TRUE(Until([&] { return player.IsPlaying(); }, 30));
    EXPECT_EQ(player.GetStoryName(), "slide_scene_halt") << "the halt's own story, not the opening letter";
    EXPECT_NE(dynamic_cast<hom::HOMStoryboardStep*>(player.GetStep()), nullptr);
    EXPECT_FALSE(Keyword("rm004_story_heard"));

    // Any key ends the story; its list runs and the overlay goes.
    harness->Frames(30);
    EXPECT_GT(StoryPictureBytes(), 0u);
    harness->KeyDown('A');
    harness->KeyUp('A');
    ASSERT_TRUE(Until([] { return Story() == nullptr; }, 30));
    EXPECT_TRUE(Keyword("rm004_story_heard"));
    EXPECT_FALSE(player.IsActive());
    // Nothing in the room shows the story's page or frame any more: their textures went with it.
    harness->Frames(2);
    EXPECT_EQ(StoryPictureBytes(), 0u);
}

TEST_F(StoryPlay, TheDresserShowsTheMailOnVideoThenPipsTinGivesAFuse) {
    hom::HOMRoom* room = EnterRoomAsPlayer("rm004");
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(InventoryCount("fuse"), 0);
    // Its lantern viewer shows once its tea things are back on the shelves.
    HOMGameRMS::Instance()->SetKeywords("ho003a_done", false, nullptr, true);

    ClickItem(room, "rm004_dresser");
    ASSERT_TRUE(Until([] { return Story() != nullptr; }, 30));
    EXPECT_EQ(Story()->openAnimation, "fadein");
    EXPECT_EQ(Story()->closeAnimation, "fadeout");
    hom::HOMStoryPlayer& player = hom::HOMStoryPlayer::Instance();
    ASSERT_TRUE(Until([&] { return player.IsPlaying(); }, 30));
    auto* step = dynamic_cast<hom::HOMVideoStep*>(player.GetStep());
    ASSERT_NE(step, nullptr) << "the [video] story";
    ASSERT_NE(step->video, nullptr);
    EXPECT_EQ(step->video->GetPageCount(), 1);
    EXPECT_NE(dynamic_cast<cutscene::AviVideo*>(step->video->GetVideo()), nullptr) << "the clip plays";
    EXPECT_EQ(step->GetText(), "VS_MAIL_01");

    // The clip plays to its end, the story ends by itself and the reward is announced over it.
    hom::HOMRewardPopup& rewards = hom::HOMRewardPopup::Instance();
    ASSERT_TRUE(UntilSeconds([&] { return rewards.IsShowing(); }, 20.0));
    EXPECT_FALSE(player.IsActive());
    EXPECT_EQ(rewards.GetRecord(), ItemData::Instance().Find("fuse"));
    ASSERT_NE(rewards.title, nullptr);
    EXPECT_EQ(rewards.title->GetText(), "REWARD_FUSE");
    harness->Frames(30);
    ASSERT_NE(rewards.okButton, nullptr);
    ClickWidget(rewards.okButton);
    EXPECT_TRUE(Until([&] { return InventoryCount("fuse") == 1; }, 180)) << "the fuse flies to the inventory";
    EXPECT_FALSE(rewards.IsShowing());
    EXPECT_TRUE(Until([] { return Story() == nullptr; }, 120)) << "and the story fades out";

    // Watched again: the tin is empty.
    ClickItem(room, "rm004_dresser");
    ASSERT_TRUE(Until([] { return Story() != nullptr; }, 30));
    ASSERT_TRUE(UntilSeconds([] { return Story() == nullptr; }, 20.0));
    harness->Frames(30);
    EXPECT_FALSE(rewards.IsShowing());
    EXPECT_EQ(InventoryCount("fuse"), 1);
}

} // namespace
