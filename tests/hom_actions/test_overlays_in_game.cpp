// Overlays as a player meets them in the running sample game: the counter's scene zooming out of the
// counter and back into it, a story paged with its buttons, a story that a key ends, and rewards
// announced one after another while their items fly to the inventory.
#include <string>
#include <vector>

#include "app/in_game_fixture.h"
#include "gameflow/storyboard.h"
#include "hom/actions/hom_action.h"
#include "hom/actions/hom_item_transition.h"
#include "hom/actions/hom_overlay_anims.h"
#include "hom/actions/hom_reward_popup.h"
#include "hom/actions/hom_story.h"
#include "hom/data/hom_game_rms.h"
#include "hom/data/hom_item_data.h"
#include "hom/rooms/hom_inventory.h"
#include "hom/rooms/hom_item.h"

namespace {

using hom::HOMOverlay;
using hom::HOMPopupManager;

// STORY_PROBE[name]: counts the runs of the list it stands in.
class StoryProbe : public hom::HOMAction {
public:
    using HOMAction::HOMAction;
    // Var(1) is the first argument in the brackets, "after" for STORY_PROBE[after]. The action
    // finishes within the same call, so one run of the list leaves one entry.
    void Execute() override {
        Runs().push_back(Var(1));
        finished = true;
    }
    // The list lives as long as the process, so SetUp has to clear it or a test would see the runs
    // of the one before.
    static std::vector<std::string>& Runs() {
        static std::vector<std::string> runs;
        return runs;
    }
    // The factory hands over item, row and room, while the constructor takes room, row and item,
    // so the order is turned round here.
    static hom::HOMAction* Make(hom::HOMItem* item, const ActionInfo* row, hom::HOMRoom* room) {
        return new StoryProbe(room, row, item);
    }
};

class OverlaysInGame : public harness::InGameTest {
protected:
    void SetUp() override {
        InGameTest::SetUp();
        StoryProbe::Runs().clear();
        hom::HOMActionFactory::Instance().Register("STORY_PROBE", &StoryProbe::Make, true);
    }
    static math::Vec2 Middle(const ui::UIWidget* widget) {
        return widget->GetPos() + widget->GetSize() * 0.5f;
    }
    static const HOMPopupManager& Popups() { return HOMPopupManager::Instance(); }
    // Units still on their way are part of count and also of pendingCount, so the difference is
    // what has landed: one unit in flight gives 1 - 1 = 0. A missing inventory or entry counts as
    // 0.
    static int InventoryCount(const std::string& item) {
        hom::HOMInventory* inventory = hom::HOMInventory::Instance();
        const hom::HOMInventoryEntry* entry = inventory ? inventory->FindEntry(item) : nullptr;
        return entry ? entry->count - entry->pendingCount : 0;
    }
    // Frames until the test holds or the limit passes.
    template <typename Test> bool Until(Test&& test, int limit = 300) {
        // The test is asked before each frame, so no frame runs if it already holds.
        for (int i = 0; i < limit && !test(); ++i)
            harness->Frames(1);
        // Asked once more, so that a condition met by the very last frame still counts.
        return test();
    }
};

TEST_F(OverlaysInGame, TheCounterSceneZoomsOutOfTheCounterAndBackIntoIt) {
    hom::HOMRoom* room = EnterRoom("rm002");
    ASSERT_NE(room, nullptr);
    hom::HOMItem* counter = room->items.FindByName("rm002_counter");
    ASSERT_NE(counter, nullptr);
    // Taken before the overlay opens, as the one point both animations are measured against: the
    // start of the opening and the end of the closing.
    const math::Vec2 centre = counter->GetCenter(true);

    hom::HOMMinigameOverlay* overlay = OpenMinigame("ho001a", 2);
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(overlay->animating);
    auto* zoom = dynamic_cast<hom::HOMMinigameOverlayAnim*>(overlay->animation.get());
    ASSERT_NE(zoom, nullptr);
    EXPECT_TRUE(zoom->opening);
    EXPECT_NEAR(zoom->startPos.x, centre.x, 1e-5f) << "out of the counter";
    EXPECT_NEAR(zoom->startPos.y, centre.y, 1e-5f);
    EXPECT_NE(zoom->target, nullptr);
    ASSERT_TRUE(Until([&] { return !overlay->animating; }, 60)) << "half a second";
    EXPECT_TRUE(overlay->open);

    // Closing is only requested here; the frames that follow let the overlay act on it and start
    // its closing animation.
    overlay->closeRequested = true;
    harness->Frames(2);
    ASSERT_TRUE(overlay->animating);
    // The closing has an animation of its own, so the pointer is fetched again and the opening one
    // is not used any more.
    zoom = dynamic_cast<hom::HOMMinigameOverlayAnim*>(overlay->animation.get());
    ASSERT_NE(zoom, nullptr);
    EXPECT_FALSE(zoom->opening);
    EXPECT_NEAR(zoom->endPos.x, centre.x, 1e-5f) << "back into the counter";
    // No entries means that the overlay has left the popup manager, so neither it nor its
    // animation is looked at afterwards.
    EXPECT_TRUE(Until([&] { return Popups().GetEntries().empty(); }, 60));
}

TEST_F(OverlaysInGame, AStoryPlaysPageByPageAndASkipEndsItThenItsListRunsOnce) {
    hom::HOMRoom* room = EnterRoom("rm002");
    ASSERT_NE(room, nullptr);
    auto* story = new hom::HOMStoryOverlay(room);
    // The third argument names both animations, the opening one before the comma and the closing
    // one after it; the space between them is dropped.
    story->Setup("slide_scene_001", "STORY_PROBE[after]", "fadein, fadeout");
    EXPECT_EQ(story->openAnimation, "fadein");
    EXPECT_EQ(story->closeAnimation, "fadeout");
    HOMPopupManager::Instance().QueueOverlay(story, true, "", "");
    harness->Frames(2);

    hom::HOMStoryPlayer& player = hom::HOMStoryPlayer::Instance();
    ASSERT_TRUE(player.IsPlaying());
    EXPECT_EQ(player.GetStoryName(), "slide_scene_001");
    auto* step = dynamic_cast<hom::HOMStoryboardStep*>(player.GetStep());
    ASSERT_NE(step, nullptr) << "no type: storyboard pages";
    ASSERT_NE(player.panel, nullptr);
    ASSERT_NE(player.rightButton, nullptr);
    ASSERT_NE(player.skipButton, nullptr);
    // Two things have to end before clicks make sense: the overlay's opening and the storyboard's
    // own work of bringing in the page.
    ASSERT_TRUE(Until([&] { return !story->animating && !step->IsBusy(); }, 120));
    ASSERT_NE(step->storyboard->GetCurrentPage(), nullptr);
    EXPECT_EQ(step->storyboard->GetCurrentPage()->name, "slide_scene_001");
    EXPECT_TRUE(player.panel->visible);

    hom::HOMStoryPlayer::Instance().Start("slide_scene_001_halt");
    EXPECT_EQ(player.GetStoryName(), "slide_scene_001") << "a second start while a story plays is ignored";

    // Clicks in the first half second do nothing; the guard runs from the end of the opening.
    Click(Middle(player.rightButton));
    EXPECT_EQ(step->storyboard->GetCurrentPage()->name, "slide_scene_001");
    // The guard lasts half a second, so 60 frames leave room to spare. The same click that did
    // nothing before now turns the page.
    ASSERT_TRUE(Until([&] { return !player.ClickGuardRunning(); }, 60));
    Click(Middle(player.rightButton));
    EXPECT_TRUE(Until([&] {
        // The null check makes the wait go on for as long as the storyboard has no current page.
        const gameflow::Storyboard::Page* page = step->storyboard->GetCurrentPage();
        return page && page->name == "slide_scene_001_moor";
    }));
    // Turning pages must not run the story's list; only the end of the story does.
    EXPECT_TRUE(StoryProbe::Runs().empty());
    // The buttons answer once the page has come in.
    ASSERT_TRUE(Until([&] { return !step->storyboard->IsBusy(); }, 120));
    Click(Middle(player.leftButton));
    EXPECT_TRUE(Until([&] {
        const gameflow::Storyboard::Page* page = step->storyboard->GetCurrentPage();
        return page && page->name == "slide_scene_001";
    }));
    ASSERT_TRUE(Until([&] { return !step->storyboard->IsBusy(); }, 120));

    Click(Middle(player.skipButton));
    // From here on only the player is read, which is a singleton and outlives the story's overlay.
    ASSERT_TRUE(Until([&] { return Popups().GetEntries().empty(); }, 120));
    // Comparing the whole list also catches a second run, which would leave "after" in it twice.
    EXPECT_EQ(StoryProbe::Runs(), (std::vector<std::string>{"after"}));
    EXPECT_FALSE(player.IsActive());
    EXPECT_FALSE(player.panel->visible);
}

TEST_F(OverlaysInGame, AKeyEndsTheStoryAndTheOverlayClosesOnItsNextTick) {
    hom::HOMRoom* room = EnterRoom("rm002");
    ASSERT_NE(room, nullptr);
    auto* story = new hom::HOMStoryOverlay(room);
    story->Setup("slide_scene_001", "STORY_PROBE[after]", "");
    HOMPopupManager::Instance().QueueOverlay(story, true, "", "");
    // Lets the story get under way first, so that the key meets a playing story and not one still
    // waiting in the queue.
    harness->Frames(30);
    ASSERT_TRUE(hom::HOMStoryPlayer::Instance().IsPlaying());
    harness->KeyDown('A');
    harness->KeyUp('A');
    // The short limit is part of the check: the overlay has to be gone within ten frames of the
    // key.
    ASSERT_TRUE(Until([&] { return Popups().GetEntries().empty(); }, 10));
    EXPECT_EQ(StoryProbe::Runs(), (std::vector<std::string>{"after"}));
}

TEST_F(OverlaysInGame, RewardsAreAnnouncedOneAfterAnotherAndTheirItemsFlyToTheInventory) {
    hom::HOMRoom* room = EnterRoomAsPlayer("rm002");
    ASSERT_NE(room, nullptr);
    hom::HOMRewardPopup& rewards = hom::HOMRewardPopup::Instance();
    hom::HOMItemTransition* flight = nullptr;
    // The last argument receives the flight that was started; a caller with no use for it passes
    // null, as the next reward does.
    ASSERT_TRUE(rewards.Give("fuse", "", 1, room, &flight));
    ASSERT_NE(flight, nullptr);
    EXPECT_TRUE(rewards.Give("gear", "A gift", 1, room, nullptr));
    // The reward on show is not counted as queued, so two given leave one waiting.
    EXPECT_EQ(rewards.GetQueuedCount(), 1u);
    harness->Frames(30);
    ASSERT_NE(rewards.panel, nullptr);
    EXPECT_TRUE(rewards.panel->visible);
    ASSERT_NE(rewards.okButton, nullptr);
    ASSERT_NE(rewards.title, nullptr);
    // An empty title in Give falls back to the popup's default one.
    EXPECT_EQ(rewards.title->GetText(), rewards.defaultTitle);
    EXPECT_EQ(InventoryCount("fuse"), 0) << "the flight waits behind the popup";

    // One click does two things: it brings up the waiting reward and lets the first item's flight
    // go on.
    Click(Middle(rewards.okButton));
    EXPECT_EQ(rewards.GetRecord(), ItemData::Instance().Find("gear")) << "the second reward follows";
    EXPECT_EQ(rewards.title->GetText(), "A gift");
    EXPECT_TRUE(Until([&] { return InventoryCount("fuse") == 1; }, 120)) << "the first item has landed";

    // With nothing left in the queue, the same button now closes the popup.
    Click(Middle(rewards.okButton));
    EXPECT_TRUE(Until([&] { return !rewards.panel->visible; }, 60));
    EXPECT_FALSE(rewards.IsShowing());
    EXPECT_TRUE(Until([&] { return InventoryCount("gear") == 1; }, 120));
}

TEST_F(OverlaysInGame, ARewardThatCannotFlyAddsOneUnitWhateverTheCount) {
    hom::HOMRoom* room = EnterRoomAsPlayer("rm002");
    ASSERT_NE(room, nullptr);
    // A flight kind that needs the item in the room, which the room does not have.
    auto* record = const_cast<ItemInfo*>(ItemData::Instance().Find("fuse"));
    ASSERT_NE(record, nullptr);
    // Changes the shared record in place, so that Give meets the new kind when it handles the
    // fuse.
    record->FlyInFX = "found_item";
    hom::HOMItemTransition* flight = nullptr;
    ASSERT_TRUE(hom::HOMRewardPopup::Instance().Give("fuse", "", 3, room, &flight));
    EXPECT_EQ(flight, nullptr);
    // Three were asked for, but one is added, and it counts at once because no flight holds it as
    // pending.
    EXPECT_EQ(InventoryCount("fuse"), 1);
}

TEST_F(OverlaysInGame, FlushingHandsTheQueuedRewardsOverWithTheirCounts) {
    hom::HOMRoom* room = EnterRoomAsPlayer("rm002");
    ASSERT_NE(room, nullptr);
    hom::HOMRewardPopup& rewards = hom::HOMRewardPopup::Instance();
    ASSERT_TRUE(rewards.Give("fuse", "", 1, room, nullptr));
    ASSERT_TRUE(rewards.Give("gear", "", 2, room, nullptr));
    ASSERT_TRUE(rewards.Give("wrench", "", 1, room, nullptr));
    // Give accepts a name without an item record as well, so the queue now holds an entry that
    // Flush has to get past.
    ASSERT_TRUE(rewards.Give("nothing_of_that_name", "", 1, room, nullptr));
    harness->Frames(5);
    // What the game state does when it exits.
    rewards.Flush();
    EXPECT_EQ(rewards.GetQueuedCount(), 0u);
    EXPECT_FALSE(rewards.IsShowing());
    // Both gears are there without another frame, and none is pending, since InventoryCount leaves
    // pending units out.
    EXPECT_EQ(InventoryCount("gear"), 2);
    EXPECT_EQ(InventoryCount("wrench"), 1);
}

} // namespace
