// The tutorial's message and the overlay backdrops as a player meets them: a message opened from the
// console that only the named item closes, one over a shadowed close-up that any click closes, and the
// paint tins' close-up darkening and blurring the platform behind it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/in_game_fixture.h"
#include "cutscene/tutorial.h"
#include "hom/actions/hom_overlay_effects.h"
#include "hom/data/hom_game_rms.h"
#include "hom/minigame/hom_minigame_base.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_tutorial_overlay.h"
#include "scene/vfx_blur.h"

namespace {

// Runs the whole game in the harness and clicks like a player, to check which clicks close a
// tutorial message and what the close-ups do to the scene behind them. StartPlaying has to come
// first, and since a failed assertion leaves only that helper, each test then asks
// HasFatalFailure. Overlays are looked up again through the popup manager after a click, because a
// closed one is gone, whereas the UI panels stay and are merely hidden.
class TutorialInGame : public harness::InGameTest {
protected:
    void StartPlaying() {
        ASSERT_TRUE(harness->Start());
        ASSERT_TRUE(HOMGameRMS::Instance()->AddProfile("wren", "english", ""));
        EnterPlay();
    }
    static hom::HOMTutorialOverlay* Tutorial() {
        // The empty name matches a tutorial overlay of any name; a null result means that none is
        // open, which the tests use as their check for a closed message.
        return dynamic_cast<hom::HOMTutorialOverlay*>(
            hom::HOMPopupManager::Instance().FindOverlay("", hom::HOMOverlay::kTypeTutorial, nullptr));
    }
    static ui::UIWidget* Panel(const std::string& name) { return ui::UIManager::Instance().FindPanel(name); }
    static math::Vec2 Middle(const ui::UIWidget* widget) {
        return widget->GetPos() + widget->GetSize() * 0.5f;
    }
    void ClickItem(const std::string& name) {
        hom::HOMRoom* room = Play()->GetRoom();
        hom::HOMItem* item = room->items.FindByName(name);
        ASSERT_NE(item, nullptr) << name;
        // The platform is wider than the screen: bring the item into view first.
        room->offset.x = std::max(0.0f, item->position.x - 0.3f);
        // Room position minus scroll offset gives the place on the screen: an item at x 1.2 sets
        // the offset to 0.9 and appears at 0.3, while one at 0.1 leaves the offset at 0.
        Click(item->position + item->size * 0.5f - room->offset);
    }
};

TEST_F(TutorialInGame, OnlyTheItemOnItsListClosesTheMessage) {
    StartPlaying();
    ASSERT_FALSE(HasFatalFailure());
    // The second argument names the one item whose click may close the message.
    console::Console::Instance().Execute("OpenTutorial('TUTORIAL_SWITCHBOX_TXT', 'rm001_switchbox')");
    harness->Frames(2);
    hom::HOMTutorialOverlay* overlay = Tutorial();
    ASSERT_NE(overlay, nullptr);
    ui::UIWidget* panel = Panel("tutorial");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->visible);
    ASSERT_FALSE(Play()->panels.empty());
    // Panels with a higher index are drawn in front of those with a lower one.
    EXPECT_GT(ui::UIManager::Instance().IndexOfPanel(panel),
              ui::UIManager::Instance().IndexOfPanel(Play()->panels[0]))
        << "in front of the play screen";
    EXPECT_NE(panel->FindChild("TextBubble")->GetText().find("switch box"), std::string::npos);
    EXPECT_FALSE(hom::HOMPopupManager::Instance().IsPausing()) << "the room stays playable under it";

    // The frame leaves the inventory bar free.
    ui::UIWidget* frame = panel->FindChild("main_panel");
    ui::UIWidget* slot = Play()->panels[0]->FindChild("inv_slot1");
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(slot, nullptr);
    // y grows downwards, so the frame's bottom edge must not pass the top edge of the slot.
    EXPECT_LE(frame->GetPos().y + frame->GetSize().y, slot->GetPos().y);

    // Neither its own frame nor another item closes it.
    Click(Middle(frame));
    EXPECT_EQ(Tutorial(), overlay);
    ClickItem("rm001_note");
    EXPECT_EQ(Tutorial(), overlay);
    EXPECT_TRUE(panel->visible);

    ClickItem("rm001_switchbox");
    EXPECT_EQ(Tutorial(), nullptr);
    // The panel is still there after its overlay has gone, so the pointer can be read again.
    EXPECT_FALSE(panel->visible);
}

TEST_F(TutorialInGame, OverAShadowedCloseUpAnyClickClosesTheMessage) {
    StartPlaying();
    ASSERT_FALSE(HasFatalFailure());
    hom::HOMMinigameOverlay* game = OpenMinigame("lp25");
    ASSERT_NE(game, nullptr);
    auto* shadow = dynamic_cast<hom::HOMShadowEffect*>(game->effect.get());
    ASSERT_NE(shadow, nullptr) << "ShadowFX \"shadow\" of the record";
    EXPECT_TRUE(shadow->picture.HasImage());
    hom::HOMMinigameBase* puzzle = game->GetHolder()->game.get();
    ASSERT_NE(puzzle, nullptr);
    // The close-up is exactly as large as the puzzle's play area.
    EXPECT_FLOAT_EQ(game->size.x, puzzle->playMax.x - puzzle->playMin.x);
    EXPECT_FLOAT_EQ(game->size.y, puzzle->playMax.y - puzzle->playMin.y);

    // A step that places its frame: the pixels become screen fractions.
    tutorial::TutorialInfo step;
    // The step is filled in by hand, without a step table. Its WhiteList stays empty, which is why
    // no particular item is needed to close the message.
    step.Name = "first_steps";
    step.Message = "TUTORIAL_WELCOME_TXT";
    step.MessageX = 256;
    step.MessageY = 96;
    ASSERT_TRUE(MORVGameState::OpenTutorial(step, true));
    harness->Frames(2);
    ASSERT_NE(Tutorial(), nullptr);
    EXPECT_EQ(Tutorial()->GetName(), "first_steps");
    ui::UIWidget* panel = Panel("tutorial_over");
    ASSERT_NE(panel, nullptr);
    ui::UIWidget* frame = panel->FindChild("main_panel");
    ASSERT_NE(frame, nullptr);
    // 256 of 1024 pixels is 0.25 across, and 96 of 768 is 0.125 down.
    EXPECT_FLOAT_EQ(frame->GetPos().x, 0.25f);
    EXPECT_FLOAT_EQ(frame->GetPos().y, 0.125f);
    EXPECT_EQ(hom::HOMPopupManager::Instance().FindOverlay("lp25", -1, nullptr), game)
        << "the close-up goes on under the message";

    // A click on the frame itself, which the message tied to an item ignores, is enough here. It
    // closes only the message; the close-up below does not take the same click as its own.
    Click(Middle(frame));
    EXPECT_EQ(Tutorial(), nullptr);
    EXPECT_FALSE(panel->visible);
    EXPECT_NE(frame->GetPos().x, 0.25f) << "the frame is back in its place";
    EXPECT_EQ(hom::HOMPopupManager::Instance().FindOverlay("lp25", -1, nullptr), game);
}

TEST_F(TutorialInGame, ThePaintTinsDarkenAndBlurThePlatformWhileOpen) {
    StartPlaying();
    ASSERT_FALSE(HasFatalFailure());
    hom::HOMMinigameOverlay* game = OpenMinigame("lp39", 60);
    ASSERT_NE(game, nullptr);
    auto* blur = dynamic_cast<hom::HOMBlurEffect*>(game->effect.get());
    ASSERT_NE(blur, nullptr) << "ShadowFX \"darkblur\" of the record";
    ASSERT_NE(blur->blur, nullptr);
    EXPECT_FLOAT_EQ(blur->alpha, 0.67f);
    EXPECT_FLOAT_EQ(blur->red, 0.5f);
    EXPECT_FALSE(blur->blur->needsCapture) << "the platform was captured";
    // Counted while open and again after closing: the blur has to leave the list together with its
    // overlay.
    EXPECT_EQ(hom::HOMBlurEffect::LiveBlurs().size(), 1u);
    EXPECT_TRUE(hom::HOMPopupManager::Instance().IsSceneVisible())
        << "the room still shows under the close-up";

    hom::HOMRoom* room = game->GetHolder()->room;
    ASSERT_NE(room, nullptr);
    hom::HOMItem* exit = room->items.FindByName("lp39_exit");
    ASSERT_NE(exit, nullptr);
    // The exit belongs to the close-up's own room, not to the platform behind it, and no scroll
    // offset is taken off. After this click the overlay is gone, so game, room and blur must not
    // be used any more.
    Click(exit->position + exit->size * 0.5f, 0, 90);
    EXPECT_EQ(hom::HOMPopupManager::Instance().FindOverlay("lp39", -1, nullptr), nullptr);
    EXPECT_TRUE(hom::HOMBlurEffect::LiveBlurs().empty());
}

} // namespace
