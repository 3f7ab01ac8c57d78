// The story in the running sample game, as a player meets it: the platform's note opens the journal on
// its pages; in the tea room the counter asks whether to hear the halt's story and tells it as a
// slideshow, and the dresser's lantern viewer shows the mail on video, after which a reward arrives.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "cutscene/avi_video.h"
#include "cutscene/video_storyboard.h"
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
    static int InventoryCount(const std::string& item) {
        hom::HOMInventory* inventory = hom::HOMInventory::Instance();
        const hom::HOMInventoryEntry* entry = inventory ? inventory->FindEntry(item) : nullptr;
        return entry ? entry->count - entry->pendingCount : 0;
    }
};

TEST_F(StoryPlay, TheNoteOpensTheJournalOnItsPages) {
    hom::HOMRoom* room = EnterRoomAsPlayer("rm001");
    ASSERT_NE(room, nullptr);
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
    EXPECT_EQ(player.GetStoryName(), "slide_scene_001");
    EXPECT_NE(dynamic_cast<hom::HOMStoryboardStep*>(player.GetStep()), nullptr);
    EXPECT_FALSE(Keyword("rm004_story_heard"));

    // Any key ends the story; its list runs and the overlay goes.
    harness->Frames(30);
    harness->KeyDown('A');
    harness->KeyUp('A');
    ASSERT_TRUE(Until([] { return Story() == nullptr; }, 30));
    EXPECT_TRUE(Keyword("rm004_story_heard"));
    EXPECT_FALSE(player.IsActive());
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
