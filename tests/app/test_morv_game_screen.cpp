// The game screen as a player meets it: its bars slide in and out (and turn back mid-way), its tooltip
// keeps the more important message, exits name the room behind them, the first rooms lead into each other,
// items taken and carried say what they are, refused items answer with one of ten texts, and Escape opens
// the pause menu.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <unistd.h>

#include "app/game_application.h"
#include "app/game_rms.h"
#include "app/in_game_fixture.h"
#include "foundation/abstract_camera.h"
#include "foundation/console.h"
#include "foundation/frame_timer.h"
#include "foundation/string_util.h"
#include "game/morv_cheat_panels.h"
#include "game/morv_drag_item.h"
#include "game/morv_game_state.h"
#include "game/morv_game_ui.h"
#include "game/morv_help_ui.h"
#include "game/morv_pause_panel.h"
#include "game/morv_room.h"
#include "game/morv_strategy_ui.h"
#include "game/morv_sys_opt.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/ui_popup.h"
#include "graphics/strman.h"
#include "hom/data/hom_game_rms.h"
#include "hom/data/hom_item_data.h"
#include "hom/data/hom_profile_data.h"
#include "hom/minigame/hom_minigame_base.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/rooms/hom_drag_item.h"
#include "hom/rooms/hom_help_ui.h"
#include "hom/rooms/hom_inventory.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"
#include "support/file_bytes.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

constexpr float kStep = 0.05f;

class GameScreenTest : public harness::InGameTest {
protected:
    // Starts the game (with a player unless told), adds the game screen and enters it in the room.
    MORVGameState* EnterScreen(const std::string& roomName, bool player = true) {
        if (!harness->Start(startOptions))
            return nullptr;
        if (player && (!HOMGameRMS::Instance() || !HOMGameRMS::Instance()->AddProfile("wren", "english", "")))
            return nullptr;
        gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
        auto* state = dynamic_cast<MORVGameState*>(flow.Find(MORVGameState::kStateName));
        if (!state)
            return nullptr;
        state->RequestRoomChange(roomName, -1.0f, false);
        flow.ChangeStateWithTransition("fade", MORVGameState::kStateName, "", nullptr, nullptr);
        harness->Settle();
        harness->Frames(2);
        PassOpening();
        WaitForRoom(state);
        // Rest the pointer on the bottom bar between the slots, where nothing is hovered.
        harness->MoveMouse(0.5f, 0.975f);
        harness->Frames(40);
        return flow.current == state ? state : nullptr;
    }

    // The game's start; a test may run it on its own content folder.
    harness::AppHarness::Options startOptions;

    void WaitForRoom(MORVGameState* state) {
        harness->Frames(2);
        for (int i = 0; i < 400 && (state->GetWaitMode() != HOMGameState::kWaitNone ||
                                    gameflow::GameFlowManager::Instance().transitions.IsRunning());
             ++i)
            harness->Frames(1);
    }

    static MORVGameState* Screen() {
        return dynamic_cast<MORVGameState*>(gameflow::GameFlowManager::Instance().current);
    }
    static MORVGameUI& GameUI() { return MORVGameUI::Instance(); }
    static std::string Tooltip() { return util::ToNarrow(GameUI().GetTooltip().text); }
    static ui::UIWidget* Widget(const std::string& name) {
        ui::UIWidget* panel = ui::UIManager::Instance().FindPanel("game_screen");
        return panel ? panel->FindChild(name) : nullptr;
    }
    void Hover(const math::Vec2& at, int frames = 20) {
        harness->MoveMouse(at.x, at.y);
        harness->Frames(frames, kStep);
    }
    // Clicks the exit and waits until the next room is there.
    std::string Leave(const std::string& exitName) {
        Click(OnScreen(exitName), 0, 2);
        WaitForRoom(Screen());
        hom::HOMRoom* room = Screen() ? Screen()->GetRoom() : nullptr;
        return room ? room->GetName() : std::string();
    }
};

// Where a bar stands part-way (h from 0 hidden to 1 shown) for its direction, as fractions of the screen.
math::Vec2 BarAt(const MORVPanelSlide& slide, float shown) {
    const math::Vec2 p = slide.shownPos;
    const float out = 1.0f - shown;
    switch (slide.direction) {
    case MORVPanelSlide::kDown:
        return math::Vec2(p.x, p.y + out * (1.0f - p.y));
    case MORVPanelSlide::kLeft:
        return math::Vec2(p.x - out * slide.size.x, p.y);
    default:
        return math::Vec2(p.x + out * (1.0f - p.x), p.y);
    }
}

void ExpectAt(const MORVPanelSlide& slide, float shown, const std::string& moment) {
    const math::Vec2 expected = BarAt(slide, shown);
    EXPECT_NEAR(slide.widget->GetPos().x, expected.x, 1e-4f) << moment;
    EXPECT_NEAR(slide.widget->GetPos().y, expected.y, 1e-4f) << moment;
}

TEST_F(GameScreenTest, BarsSlideFrameByFrameAndTurnBackFromThePointReached) {
    ASSERT_NE(EnterScreen("rm004"), nullptr);
    MORVGameUI& gameUI = GameUI();
    for (int index : {MORVGameUI::kBottom, MORVGameUI::kLeftBar, MORVGameUI::kRightBar}) {
        SCOPED_TRACE(MORVGameUI::GetPanelName(index));
        const MORVPanelSlide& slide = gameUI.GetSlide(index);
        ASSERT_NE(slide.widget, nullptr);
        // Entering the screen slid the bar in.
        EXPECT_EQ(slide.state, MORVPanelSlide::kShown);
        ExpectAt(slide, 1.0f, "at rest");

        // A table of moments: what happens, the frames of 0.05 s that follow, where the bar is then.
        struct Moment {
            const char* what;
            int frames;
            int state;
            float shown;
        };
        const Moment moments[] = {
            {"hide", 1, MORVPanelSlide::kSlidingOut, 0.9f},
            {"", 3, MORVPanelSlide::kSlidingOut, 0.6f},
            // Turned back after 0.2 s out: 0.3 s are left of the way in, from where it stood.
            {"show", 1, MORVPanelSlide::kSlidingIn, 0.7f},
            {"show", 1, MORVPanelSlide::kSlidingIn, 0.8f},
            {"", 5, MORVPanelSlide::kShown, 1.0f},
            {"hide", 4, MORVPanelSlide::kSlidingOut, 0.6f},
            {"", 7, MORVPanelSlide::kHidden, 0.0f},
            {"hide", 2, MORVPanelSlide::kHidden, 0.0f},
            // 0.1 s into the way in, turned out again: 0.1 s of the way out are left.
            {"show", 2, MORVPanelSlide::kSlidingIn, 0.2f},
            {"hide", 1, MORVPanelSlide::kSlidingOut, 0.1f},
            {"", 20, MORVPanelSlide::kHidden, 0.0f},
            {"show", 20, MORVPanelSlide::kShown, 1.0f},
        };
        int row = 0;
        for (const Moment& moment : moments) {
            const std::string trace = "row " + std::to_string(row++) + " " + moment.what;
            if (std::string(moment.what) == "hide")
                gameUI.HidePanel(index);
            else if (std::string(moment.what) == "show")
                gameUI.ShowPanel(index);
            harness->Frames(moment.frames, kStep);
            EXPECT_EQ(slide.state, moment.state) << trace;
            ExpectAt(slide, moment.shown, trace);
        }
    }
}

TEST_F(GameScreenTest, ShowOnlyPanelLeavesOneOfTheBottomBarsAndTheSideBarsAlone) {
    ASSERT_NE(EnterScreen("rm004"), nullptr);
    MORVGameUI& gameUI = GameUI();
    gameUI.ShowOnlyPanel(MORVGameUI::kMinigame);
    harness->Frames(20, kStep);
    EXPECT_EQ(gameUI.GetSlide(MORVGameUI::kMinigame).state, MORVPanelSlide::kShown);
    for (int index : {MORVGameUI::kBottom, MORVGameUI::kMinigameHO, MORVGameUI::kGoals})
        EXPECT_EQ(gameUI.GetSlide(index).state, MORVPanelSlide::kHidden) << index;
    for (int index : {MORVGameUI::kLeftBar, MORVGameUI::kRightBar})
        EXPECT_EQ(gameUI.GetSlide(index).state, MORVPanelSlide::kShown) << index;
    gameUI.ShowOnlyPanel(MORVGameUI::kBottom);
    harness->Frames(20, kStep);
    EXPECT_EQ(gameUI.GetSlide(MORVGameUI::kBottom).state, MORVPanelSlide::kShown);
    EXPECT_EQ(gameUI.GetSlide(MORVGameUI::kMinigame).state, MORVPanelSlide::kHidden);
}

struct TooltipCase {
    const char* name;
    float firstDuration;
    int firstPriority;
    float wait;
    int secondPriority;
    bool secondTakes;
    bool firstStillShown;
};

class TooltipTiming : public GameScreenTest, public ::testing::WithParamInterface<TooltipCase> {};

TEST_P(TooltipTiming, AMessageBlocksLowerOnesUntilItExpires) {
    const TooltipCase& c = GetParam();
    ASSERT_NE(EnterScreen("rm004"), nullptr);
    GameUI().ShowTooltip("FIRST", c.firstDuration, c.firstPriority);
    harness->Frames(int(std::lround(c.wait / kStep)), kStep);
    EXPECT_EQ(Tooltip() == "FIRST", c.firstStillShown);
    GameUI().ShowTooltip("SECOND", 2.0f, c.secondPriority);
    EXPECT_EQ(Tooltip() == "SECOND", c.secondTakes);
    EXPECT_EQ(util::ToNarrow(Widget("tooltip_text")->textBox.GetSourceText()) == "SECOND", c.secondTakes);
}

INSTANTIATE_TEST_SUITE_P(
    GameScreen, TooltipTiming,
    ::testing::Values(TooltipCase{"LowerWaits", 2.0f, 5, 1.0f, 4, false, true},
                      TooltipCase{"EqualReplaces", 2.0f, 5, 1.0f, 5, true, true},
                      TooltipCase{"HigherReplaces", 2.0f, 5, 1.0f, 6, true, true},
                      TooltipCase{"ExpiredGivesWay", 2.0f, 5, 2.5f, 4, true, false},
                      TooltipCase{"ForeverNeverBlocks", -1.0f, 5, 6.0f, 0, true, true},
                      TooltipCase{"ZeroNeverExpiresAndBlocksLower", 0.0f, 5, 6.0f, 4, false, true},
                      TooltipCase{"ZeroGivesWayToItsOwnPriority", 0.0f, 5, 6.0f, 5, true, true}),
    [](const ::testing::TestParamInfo<TooltipCase>& info) { return std::string(info.param.name); });

TEST_F(GameScreenTest, AnExpiredTooltipHidesItsPanelOnTheNextFrame) {
    ASSERT_NE(EnterScreen("rm004"), nullptr);
    GameUI().ShowTooltip("FIRST", 0.5f, 0);
    harness->Frames(1, kStep);
    ASSERT_TRUE(Widget("panel_tooltip")->visible);
    harness->Frames(12, kStep);
    EXPECT_FALSE(GameUI().IsTooltipShowing());
    EXPECT_FALSE(Widget("panel_tooltip")->visible);
}

// A close-up's hint stands in the banner while it is open, and goes with it when it closes.
TEST_F(GameScreenTest, CloseUpsTakeTheirHintBannerWithThem) {
    ASSERT_NE(EnterScreen("rm001"), nullptr);
    for (const char* game : {"mg001a", "mg002a", "mg003a", "mg007a", "mg008a"}) {
        SCOPED_TRACE(game);
        hom::HOMMinigameOverlay* overlay = OpenMinigame(game);
        ASSERT_NE(overlay, nullptr);
        ASSERT_NE(overlay->GetHolder(), nullptr);
        ASSERT_NE(overlay->GetHolder()->game, nullptr);
        harness->Frames(30);
        EXPECT_TRUE(GameUI().IsTooltipShowing());
        EXPECT_FALSE(Tooltip().empty());
        overlay->GetHolder()->game->exitRequested = true;
        ASSERT_TRUE(WaitClosed(game));
        harness->Frames(1);
        EXPECT_FALSE(GameUI().IsTooltipShowing()) << Tooltip();
    }
}

TEST_F(GameScreenTest, TheGoalsDrawerClosesThreeSecondsAfterThePointerLeftIt) {
    ASSERT_NE(EnterScreen("rm004"), nullptr);
    ui::UIWidget* arrow = Widget("goal_arrow");
    ASSERT_NE(arrow, nullptr);
    ASSERT_TRUE(arrow->visible) << "the arrow shows while the left bar is in";
    Click(Centre(arrow), 0, 2);
    ASSERT_TRUE(GameUI().IsGoalsDrawerOpen());
    // While the pointer rests on the arrow the drawer stays.
    harness->Frames(100, kStep);
    EXPECT_EQ(GameUI().GetSlide(MORVGameUI::kGoals).state, MORVPanelSlide::kShown);
    Hover(math::Vec2(0.6f, 0.5f), 50);
    EXPECT_TRUE(GameUI().IsGoalsDrawerOpen()) << "2.5 s after leaving";
    harness->Frames(12, kStep);
    EXPECT_FALSE(GameUI().IsGoalsDrawerOpen());
    EXPECT_EQ(GameUI().GetSlide(MORVGameUI::kGoals).state, MORVPanelSlide::kSlidingOut);
    // The arrow goes with the left bar.
    GameUI().HidePanel(MORVGameUI::kLeftBar);
    harness->Frames(1, kStep);
    EXPECT_FALSE(arrow->visible);
    EXPECT_FALSE(Widget("goal_bg")->visible);
}

TEST_F(GameScreenTest, ExitsNameTheRoomBehindThemBesideThePointer) {
    ASSERT_NE(EnterScreen("rm001"), nullptr);
    ui::UIWidget* label = Widget("room_name");
    ASSERT_NE(label, nullptr);
    const std::wstring booking = lang::StrMan::Instance().GetText("rm002");
    ASSERT_FALSE(booking.empty());

    // The left exit: the name sits to the right of the pointer, left-aligned, inside the screen.
    const math::Vec2 left = OnScreen("rm001_exit_left");
    Hover(left);
    EXPECT_EQ(label->textBox.GetDisplayText(), booking);
    EXPECT_NEAR(label->GetPos().x, left.x + 0.04f, 1e-4f);
    EXPECT_LE(label->GetPos().x + label->GetSize().x, 1.0f + 1e-4f);

    // The way up names the signal box, centred under the pointer.
    const math::Vec2 up = OnScreen("rm001_exit_up");
    Hover(up);
    EXPECT_EQ(label->textBox.GetDisplayText(), lang::StrMan::Instance().GetText("rm003"));
    EXPECT_NEAR(label->GetPos().y, std::min(up.y + 0.04f, 1.0f - label->GetSize().y), 1e-4f);

    // Nothing that leads anywhere: no name.
    Hover(math::Vec2(0.5f, 0.3f));
    EXPECT_TRUE(label->textBox.GetDisplayText().empty());
}

TEST_F(GameScreenTest, AWalkThroughTheFourRoomsAndBack) {
    ASSERT_NE(EnterScreen("rm001"), nullptr);
    EXPECT_EQ(Leave("rm001_exit_left"), "rm002");
    EXPECT_EQ(Leave("rm002_exit_down"), "rm004");
    EXPECT_EQ(Leave("rm004_exit_up"), "rm002");
    EXPECT_EQ(Leave("rm002_exit_right"), "rm001");
    // The signal box, as the story's key would open it.
    console::Console::Instance().Execute("RequestRoomChange('rm003')");
    WaitForRoom(Screen());
    ASSERT_EQ(Screen()->GetRoom()->GetName(), "rm003");
    EXPECT_EQ(Leave("rm003_exit_down"), "rm001");
    // Each room entered became the profile's current room.
    const hom::HOMProfile* profile = HOMProfileData::Instance().GetCurrent();
    ASSERT_NE(profile, nullptr);
    ASSERT_NE(profile->currentSubGame, nullptr);
    EXPECT_EQ(profile->currentSubGame->currentRoom, "rm001");
    EXPECT_EQ(profile->currentSubGame->previousRoom, "rm003");
}

// The booking hall's arrow to the platform lies in the platform's right margin: the pointer left on it by
// the click does not scroll the platform away from the way back; once it moves, it does.
TEST_F(GameScreenTest, ThePointerLeftOnTheArrowInScrollsThePlatformOnlyOnceItMoves) {
    ASSERT_NE(EnterScreen("rm002"), nullptr);
    HOMGameRMS::Instance()->SetKeywords("rm001_opening_seen", false, nullptr, true);
    const math::Vec2 arrow = OnScreen("rm002_exit_right");
    ASSERT_GT(arrow.x, 0.92f) << "in the platform's margin";
    ASSERT_EQ(Leave("rm002_exit_right"), "rm001");
    hom::HOMRoom* platform = Screen()->GetRoom();
    harness->Frames(60, kStep);
    EXPECT_EQ(platform->offset, math::Vec2(0.0f, 0.0f));
    harness->MoveMouse(arrow.x + 0.01f, arrow.y);
    harness->Frames(20, kStep);
    EXPECT_GT(platform->offset.x, 0.0f);
}

TEST_F(GameScreenTest, TakenThingsNameThemselvesAndTheSevenSlotBarScrolls) {
    ASSERT_NE(EnterScreen("rm001"), nullptr);
    Click(OnScreen("rm001_umbrella"), 0, 60);
    hom::HOMInventory* inventory = hom::HOMInventory::Instance();
    ASSERT_NE(inventory, nullptr);
    ASSERT_NE(inventory->FindEntry("umbrella"), nullptr);
    ui::UIWidget* slot = SlotOf("umbrella");
    ASSERT_NE(slot, nullptr);

    // Resting on the slot names the thing over it, on a plate fitted round the name; leaving the bar
    // clears the name, and its plate goes.
    ui::UIWidget* itemName = Widget("item_name");
    ASSERT_NE(itemName, nullptr);
    EXPECT_FALSE(itemName->visible);
    Hover(Centre(slot), 20);
    EXPECT_EQ(itemName->textBox.GetSourceText(), L"UMBRELLA_DESC");
    EXPECT_TRUE(itemName->visible);
    EXPECT_NEAR(Centre(itemName).x, Centre(slot).x, 1e-3f);
    EXPECT_NEAR(itemName->GetPos().y, slot->GetPos().y + MORVRoom::kItemNameOffsetY, 1e-4f);
    EXPECT_GT(itemName->GetSize().x, itemName->textBox.measuredSize.x);
    EXPECT_LT(itemName->GetSize().x, itemName->textBox.measuredSize.x + 0.05f);
    Hover(math::Vec2(0.5f, 0.3f), 2);
    EXPECT_TRUE(itemName->textBox.GetSourceText().empty());
    EXPECT_FALSE(itemName->visible);

    // Taken on the cursor, it says what it is for a second.
    Click(Centre(slot), 0, 1);
    ASSERT_NE(hom::HOMDragItem::Instance()->GetCarried(), nullptr);
    EXPECT_EQ(Tooltip(), "UMBRELLA_DESC");

    // Eight things: the bar shows seven, and its arrow scrolls.
    Click(math::Vec2(0.5f, 0.3f), 1, 30);
    for (const char* item : {"codecard", "oilcan", "wick", "lens", "wrench", "oiled_wick", "gear"})
        Give(item);
    EXPECT_EQ(inventory->GetSlotCount(), MORVGameUI::kInventorySlots);
    ASSERT_EQ(inventory->GetVisibleCount(), 8);
    ASSERT_NE(inventory->GetLeftArrow(), nullptr);
    ASSERT_NE(inventory->GetRightArrow(), nullptr);
    // The bar shows the last thing given, so the way back is open and the way on is not.
    ASSERT_EQ(inventory->GetFirstVisible(), 1);
    EXPECT_TRUE(inventory->GetLeftArrow()->visible);
    EXPECT_FALSE(inventory->GetRightArrow()->visible);
    Click(Centre(inventory->GetLeftArrow()), 0, 5);
    EXPECT_EQ(inventory->GetFirstVisible(), 0);
    EXPECT_FALSE(inventory->GetLeftArrow()->visible);
    EXPECT_TRUE(inventory->GetRightArrow()->visible);
}

// A set's count ("2/3") stands in its slot's lower right corner, inside the slot's frame and clear of its
// rounded corner: the frame is drawn 3 of the picture's 80 pixels wide, 2 pixels in, rounded over 10.
TEST_F(GameScreenTest, ASetsCountStandsInsideItsSlotsFrame) {
    ASSERT_NE(EnterScreen("rm001"), nullptr);
    Give("lens");
    Give("lens");
    ui::UIWidget* lensSlot = SlotOf("lens");
    ASSERT_NE(lensSlot, nullptr);
    ASSERT_NE(Widget(lensSlot->name + "_quantity"), nullptr);
    EXPECT_EQ(Widget(lensSlot->name + "_quantity")->GetDisplayText(), "2/3");
    // Every slot's count, at its widest.
    for (int n = 1; n <= MORVGameUI::kInventorySlots; ++n) {
        ASSERT_NE(Widget("inv_slot" + std::to_string(n) + "_quantity"), nullptr) << n;
        Widget("inv_slot" + std::to_string(n) + "_quantity")->SetText("3/3");
    }
    harness->Frames(1);
    for (int n = 1; n <= MORVGameUI::kInventorySlots; ++n) {
        SCOPED_TRACE(n);
        const ui::UIWidget* slot = Widget("inv_slot" + std::to_string(n));
        const ui::UIWidget* count = Widget("inv_slot" + std::to_string(n) + "_quantity");
        ASSERT_NE(slot, nullptr);
        const math::Vec2 frame = slot->GetSize() * (5.0f / 80.0f);
        const math::Vec2 corner = slot->GetSize() * (7.0f / 80.0f);
        const math::Vec2 low = slot->GetPos() + frame;
        const math::Vec2 high = slot->GetPos() + slot->GetSize() - corner;
        const math::Vec2 textLow = count->textBox.textPos;
        const math::Vec2 textHigh = textLow + count->textBox.measuredSize;
        EXPECT_GT(count->textBox.measuredSize.y, 0.0f);
        EXPECT_GE(textLow.x, low.x);
        EXPECT_GE(textLow.y, low.y);
        EXPECT_LE(textHigh.x, high.x) << high.x - textHigh.x;
        EXPECT_LE(textHigh.y, high.y) << high.y - textHigh.y;
    }
}

// Every thing the bar can hold, in its slot and in hand over it, stays within the slot's frame.
TEST_F(GameScreenTest, EveryThingsPictureStaysWithinItsSlot) {
    ASSERT_NE(EnterScreen("rm004"), nullptr);
    ui::UIWidget* slot = Widget("inv_slot1");
    ui::UIWidget* icon = Widget("inv_slot1_icon");
    ASSERT_NE(slot, nullptr);
    ASSERT_NE(icon, nullptr);
    const math::Vec2 frame = slot->GetSize();
    for (int i = 1; i <= 7; ++i) {
        ui::UIWidget* each = Widget("inv_slot" + std::to_string(i));
        ui::UIWidget* picture = Widget("inv_slot" + std::to_string(i) + "_icon");
        ASSERT_TRUE(each && picture) << i;
        const math::Vec2 a = each->GetPos(), b = picture->GetPos();
        EXPECT_TRUE(b.x >= a.x && b.y >= a.y && b.x + picture->GetSize().x <= a.x + frame.x &&
                    b.y + picture->GetSize().y <= a.y + frame.y)
            << "the icon of slot " << i << " leaves its frame";
    }
    hom::HOMDragItem* drag = hom::HOMDragItem::Instance();
    ASSERT_NE(drag, nullptr);
    std::vector<const ItemInfo*> things;
    ItemData::Instance().records.ForEach([&](const ItemInfo* item) {
        // A room's thing that gives another to the bar never sits there itself.
        if (item && item->IsInventory && item->AddInventory.empty() && !item->IconIsBiped)
            things.push_back(item);
    });
    int held = 0;
    for (const ItemInfo* item : things) {
        Give(item->Name, std::max(1, item->MaxQuantity));
        if (!drag->Pick(item))
            continue;
        ++held;
        const math::Vec2 size = drag->GetPictureSize();
        EXPECT_GT(size.x, 0.0f) << item->Name;
        EXPECT_LE(size.x, frame.x + 1e-5f) << item->Name << " in hand is wider than a slot";
        EXPECT_LE(size.y, frame.y + 1e-5f) << item->Name << " in hand is taller than a slot";
        drag->Release(false, true);
        hom::HOMInventory::Instance()->RemoveItem(item->Name, true);
    }
    EXPECT_GT(held, 10);
}

TEST_F(GameScreenTest, RefusedThingsAndIncompleteSetsAnswerWithOneOfTenTexts) {
    ASSERT_NE(EnterScreen("rm004"), nullptr);
    const std::regex combine("DEFAULT_COMBINE_FAILED_(0[1-9]|10)");
    const std::regex set("NEED_COMPLETE_SET_(0[1-9]|10)");
    auto* room = dynamic_cast<MORVRoom*>(Screen()->GetRoom());
    ASSERT_NE(room, nullptr);
    for (int i = 0; i < 40; ++i) {
        EXPECT_TRUE(std::regex_match(room->GetCombineFailedText(), combine));
        EXPECT_TRUE(std::regex_match(room->GetNeedCompleteSetText(), set));
    }
    // The ten texts exist in the string table.
    for (int i = 1; i <= 10; ++i) {
        char id[40];
        std::snprintf(id, sizeof(id), "NEED_COMPLETE_SET_%.2d", i);
        EXPECT_FALSE(lang::StrMan::Instance().GetText(id).empty()) << id;
        std::snprintf(id, sizeof(id), "DEFAULT_COMBINE_FAILED_%.2d", i);
        EXPECT_FALSE(lang::StrMan::Instance().GetText(id).empty()) << id;
    }

    // One gear of three: a click on its slot asks for the rest.
    Give("gear");
    ui::UIWidget* slot = SlotOf("gear");
    ASSERT_NE(slot, nullptr);
    Click(Centre(slot), 0, 1);
    EXPECT_TRUE(std::regex_match(Tooltip(), set)) << Tooltip();
    EXPECT_EQ(hom::HOMDragItem::Instance()->GetCarried(), nullptr);

    // The wick used on the dresser is refused and flies home.
    Give("wick");
    harness->Frames(40, kStep);
    Click(Centre(SlotOf("wick")), 0, 1);
    ASSERT_NE(hom::HOMDragItem::Instance()->GetCarried(), nullptr);
    Click(OnScreen("rm004_dresser"), 0, 1);
    EXPECT_EQ(hom::HOMDragItem::Instance()->GetCarried(), nullptr);
    EXPECT_TRUE(std::regex_match(Tooltip(), combine)) << Tooltip();
}

// The console's own Escape binding is the application's; here only the game screen answers the key.
void UnbindConsoleEscape() {
    console::Console::Instance().BindKey(27, std::string());
}

TEST_F(GameScreenTest, EscapeOpensThePauseMenuAndClosesItAgain) {
    ASSERT_NE(EnterScreen("rm004"), nullptr);
    UnbindConsoleEscape();
    gameflow::UIPopup* pause = MORVPausePanel::Instance().GetPause();
    ASSERT_NE(pause, nullptr);
    harness->KeyDown(27);
    harness->KeyUp(27);
    harness->Frames(30, kStep);
    EXPECT_TRUE(pause->IsVisible());
    EXPECT_FALSE(hom::HOMPopupManager::Instance().HasNoModalPopup());
    harness->KeyDown(27);
    harness->KeyUp(27);
    harness->Frames(30, kStep);
    EXPECT_FALSE(pause->IsVisible());
    EXPECT_EQ(gameflow::GameFlowManager::Instance().current, Screen());
}

TEST_F(GameScreenTest, PlayTimeCountsWholeSecondsAndHoldsWhileAMenuIsOpen) {
    ASSERT_NE(EnterScreen("rm004"), nullptr);
    GameRMS* store = GameRMS::Instance();
    ASSERT_NE(store, nullptr);
    const int before = store->GetProfileInt(MORVGameState::kPlaySeconds);
    harness->Frames(60, kStep);
    EXPECT_NEAR(store->GetProfileInt(MORVGameState::kPlaySeconds) - before, 3, 1);
    MORVPausePanel::Instance().Open();
    harness->Frames(2, kStep);
    const int paused = store->GetProfileInt(MORVGameState::kPlaySeconds);
    harness->Frames(60, kStep);
    EXPECT_EQ(store->GetProfileInt(MORVGameState::kPlaySeconds), paused);
}

// A game screen whose layout lacks most of its widgets still plays, and says what it lacks.
TEST_F(GameScreenTest, ALayoutWithoutItsWidgetsIsLoggedAndStillPlays) {
    // The sample content, linked, with a bare "ui/game_screen.ui" in place of the game's.
    namespace fs = std::filesystem;
    const fs::path content = startOptions.contentDir;
    const fs::path folder = fs::path(testing::TempDir()) / ("bare_layout_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "ui");
    for (const auto& entry : fs::directory_iterator(content))
        if (entry.path().filename() != "ui")
            fs::create_symlink(entry.path(), folder / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(content / "ui"))
        if (entry.path().filename() != "game_screen.ui")
            fs::create_symlink(entry.path(), folder / "ui" / entry.path().filename());
    {
        std::ofstream out(folder / "ui" / "game_screen.ui");
        out << "Panel = { Name = \"game_screen\", Pos = { 0, 0 }, Size = { 1, 1 }, Children = {\n"
               "  { Name = \"panel_bottom\", Pos = { 0.1, 0.8 }, Size = { 0.8, 0.2 } } } }\n";
    }
    startOptions.contentDir = folder.string();
    MORVGameState* state = EnterScreen("rm001", true);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->GetRoomNameLabel(), nullptr);
    Hover(OnScreen("rm001_exit_left"));
    GameUI().ShowTooltip("FIRST", 1.0f, 0);
    harness->Frames(30, kStep);
    EXPECT_EQ(Leave("rm001_exit_left"), "rm002");
    const std::string text = testsupport::FileBytes(harness->folder + "morv.log");
    EXPECT_NE(text.find("Can't find widget inv_left_arrowin panel game_screen"), std::string::npos);
    EXPECT_NE(text.find("Can't find widget room_namein panel game_screen"), std::string::npos);
    harness->Stop();
    fs::current_path(content);
    fs::remove_all(folder);
}

TEST_F(GameScreenTest, ARoomThatDoesNotLoadLeavesAScreenThePlayerCanLeave) {
    ASSERT_NE(EnterScreen("rm004"), nullptr);
    EXPECT_FALSE(Screen()->LoadRoomNamed("no_such_room"));
    UnbindConsoleEscape();
    harness->Frames(10, kStep);
    harness->KeyDown(27);
    harness->KeyUp(27);
    harness->Frames(30, kStep);
    ASSERT_TRUE(MORVPausePanel::Instance().GetPause()->IsVisible());
    ui::UIWidget* quit = MORVPausePanel::Instance().GetPause()->GetPanel()->FindChild("main_menu");
    ASSERT_NE(quit, nullptr);
    Click(Centre(quit), 0, 2);
    // A second after the button, then the screen change.
    harness->FramesUntil(
        [] { return gameflow::GameFlowManager::Instance().GetCurrentStateName() == "MainMenu"; }, 300);
    EXPECT_EQ(gameflow::GameFlowManager::Instance().GetCurrentStateName(), "MainMenu");
}

// One swing step of 10 degrees at a time: up to +30, down to -30, up to +30, back to 0; 18 steps in all,
// 0.36 s at 500 degrees a second.
TEST(MORVDragItemSwing, ARefusedItemSwingsThroughItsFourEndsAndStops) {
    const float expected[] = {10, 20, 30, 20, 10, 0, -10, -20, -30, -20, -10, 0, 10, 20, 30, 20, 10, 0};
    const int swingsAfter[] = {4, 4, 3, 3, 3, 3, 3, 3, 2, 2, 2, 2, 2, 2, 1, 1, 1, 0};
    float angle = 0.0f;
    int swings = MORVDragItem::kRefusedSwings;
    for (size_t i = 0; i < std::size(expected); ++i) {
        MORVDragItem::Swing(angle, swings, 10.0f);
        EXPECT_FLOAT_EQ(angle, expected[i]) << "step " << i;
        EXPECT_EQ(swings, swingsAfter[i]) << "step " << i;
    }
    MORVDragItem::Swing(angle, swings, 10.0f);
    EXPECT_EQ(angle, 0.0f);
    // A step that overshoots an end stops on it.
    angle = 25.0f;
    swings = 4;
    MORVDragItem::Swing(angle, swings, 40.0f);
    EXPECT_EQ(angle, 30.0f);
    EXPECT_EQ(swings, 3);
    // The last swing comes back from below as well as from above.
    angle = -5.0f;
    swings = 1;
    MORVDragItem::Swing(angle, swings, 10.0f);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(swings, 0);
}

TEST_F(GameScreenTest, ARefusedItemShakesInPlaceThenFliesBackInHalfASecond) {
    ASSERT_NE(EnterScreen("rm004"), nullptr);
    Give("wrench");
    harness->Frames(40, kStep);
    ui::UIWidget* slot = SlotOf("wrench");
    ASSERT_NE(slot, nullptr);
    Click(Centre(slot), 0, 1);
    auto* drag = dynamic_cast<MORVDragItem*>(hom::HOMDragItem::Instance());
    ASSERT_NE(drag, nullptr);
    ASSERT_NE(drag->GetCarried(), nullptr);
    const math::Vec2 dresser = OnScreen("rm004_dresser");
    harness->MoveMouse(dresser.x, dresser.y);
    harness->Frames(2, kStep);
    harness->Button(0, true);
    harness->Frames(1, kStep);
    harness->Button(0, false);
    // 0.02 s frames: 10 degrees each.
    harness->Frames(1, 0.02f);
    ASSERT_EQ(drag->GetReturns().size(), 1u);
    const hom::HOMDragItem::RETURN_ITEM& flight = *drag->GetReturns().front();
    const math::Vec2 start = flight.from;
    EXPECT_EQ(drag->GetCarried(), nullptr);
    EXPECT_TRUE(hom::HOMInventory::Instance()->FindEntry("wrench")->carried)
        << "the slot waits for the flight";
    // Swinging: it stays where it was dropped and the flight's clock does not run.
    harness->Frames(12, 0.02f);
    ASSERT_EQ(drag->GetReturns().size(), 1u);
    EXPECT_GT(flight.turns, 0);
    EXPECT_FLOAT_EQ(flight.timer.remaining, flight.timer.duration);
    EXPECT_EQ(flight.from.x, start.x);
    // The swing is over after 18 frames; half a second later the wrench is home.
    harness->Frames(6, 0.02f);
    EXPECT_EQ(flight.turns, 0);
    harness->Frames(20, 0.02f);
    ASSERT_EQ(drag->GetReturns().size(), 1u) << "still flying after 0.4 s of its 0.5 s";
    harness->Frames(8, 0.02f);
    EXPECT_TRUE(drag->GetReturns().empty());
    EXPECT_FALSE(hom::HOMInventory::Instance()->FindEntry("wrench")->carried);
}

TEST_F(GameScreenTest, ThePauseMenuLeadsToSettingsHelpTheStrategyGuideAndTheMainMenuAndBack) {
    ASSERT_NE(EnterScreen("rm004"), nullptr);
    {
        // Every button the game binds is in the sample's panel.
        const std::string text = testsupport::FileBytes(harness->folder + "morv.log");
        EXPECT_EQ(text.find("in panel pause"), std::string::npos);
    }
    gameflow::UIPopup* pause = MORVPausePanel::Instance().GetPause();
    ASSERT_NE(pause, nullptr);
    auto open = [](const char* name) {
        gameflow::UIPopup* popup = gameflow::UIPopupManager::Instance().FindPopup(name);
        return popup && popup->IsVisible();
    };
    auto press = [&](gameflow::UIPopup* popup, const char* widget) {
        ASSERT_TRUE(popup && popup->IsVisible()) << widget;
        ui::UIWidget* button = popup->GetPanel()->FindChild(widget);
        ASSERT_NE(button, nullptr) << widget;
        Click(Centre(button), 0, 30);
    };
    // The menu button opens it; resume closes it.
    Click(Centre(Widget("MenuBtn")), 0, 30);
    press(pause, "resume");
    EXPECT_FALSE(pause->IsVisible());

    // The strategy guide.
    MORVPausePanel::Instance().Open();
    harness->Frames(30, kStep);
    press(pause, "strategy_guide");
    EXPECT_FALSE(pause->IsVisible());
    EXPECT_TRUE(open("strategy_guide_menu"));
    // Its OK comes back to the menu, as the help screen's Close does.
    press(gameflow::UIPopupManager::Instance().FindPopup("strategy_guide_menu"), "back_btn");
    EXPECT_FALSE(open("strategy_guide_menu"));
    EXPECT_TRUE(pause->IsVisible());

    // Settings, and back.
    press(pause, "settings");
    EXPECT_FALSE(pause->IsVisible());
    ASSERT_TRUE(open("settings"));
    // Its language button opens the language list over it, as the main menu's does; the list's OK,
    // clicked where it is drawn, closes it again.
    press(gameflow::UIPopupManager::Instance().FindPopup("settings"), "Language");
    ASSERT_TRUE(open("language"));
    press(gameflow::UIPopupManager::Instance().FindPopup("language"), "OkBtn");
    EXPECT_FALSE(open("language"));
    ASSERT_TRUE(open("settings"));
    press(gameflow::UIPopupManager::Instance().FindPopup("settings"), "resume");
    EXPECT_FALSE(open("settings"));
    EXPECT_TRUE(pause->IsVisible());

    // Help: its pages go round, each saying which of how many it is; closing it comes back to the menu.
    press(pause, "help");
    hom::HOMHelpUI* help = hom::HOMHelpUI::Instance();
    ASSERT_NE(dynamic_cast<MORVHelpUI*>(help), nullptr);
    ASSERT_EQ(help->pages.size(), 3u);
    EXPECT_EQ(help->currentPage, 0);
    ui::UIWidget* pageCount = help->panel ? help->panel->FindChild("page_count") : nullptr;
    ASSERT_NE(pageCount, nullptr);
    EXPECT_EQ(pageCount->GetDisplayText(), "1 / 3");
    for (int expected : {1, 2, 0}) {
        ASSERT_TRUE(help->nextButton->visible);
        Click(Centre(help->nextButton), 0, 5);
        EXPECT_EQ(help->currentPage, expected);
        EXPECT_EQ(pageCount->GetDisplayText(), std::to_string(expected + 1) + " / 3");
    }
    Click(Centre(help->closeButton), 0, 30);
    EXPECT_FALSE(open("help"));
    EXPECT_TRUE(pause->IsVisible());

    // The main menu, a second after the button.
    press(pause, "main_menu");
    harness->FramesUntil(
        [] { return gameflow::GameFlowManager::Instance().GetCurrentStateName() == "MainMenu"; }, 300);
    EXPECT_EQ(gameflow::GameFlowManager::Instance().GetCurrentStateName(), "MainMenu");
    EXPECT_TRUE(hom::HOMPopupManager::Instance().HasNoModalPopup());
}

// A click on a button that is drawn is taken: an exit right after a combination, with its result taken in
// hand from the bar, and the main menu's Quit as soon as the menu shows again.
TEST_F(GameScreenTest, TheFirstClickOnADrawnButtonIsTaken) {
    ASSERT_NE(EnterScreen("rm004"), nullptr);
    Give("wick");
    Give("oilcan");
    harness->Frames(40, kStep);
    ASSERT_NE(SlotOf("wick"), nullptr);
    Click(Centre(SlotOf("wick")), 0, 2);
    ASSERT_NE(SlotOf("oilcan"), nullptr);
    Click(Centre(SlotOf("oilcan")), 0, 2);
    hom::HOMDragItem* drag = hom::HOMDragItem::Instance();
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->GetCarried(), nullptr) << "the oiled wick stayed on the pointer";
    harness->Frames(40, kStep);
    ASSERT_NE(SlotOf("oiled_wick"), nullptr);
    Click(Centre(SlotOf("oiled_wick")), 0, 2);
    ASSERT_NE(drag->GetCarried(), nullptr);
    EXPECT_EQ(drag->GetCarried()->Name, "oiled_wick");
    EXPECT_EQ(Leave("rm004_exit_up"), "rm002") << "the exit did not take the first click";
    EXPECT_EQ(drag->GetCarried(), nullptr);
    harness->Frames(40, kStep);
    EXPECT_NE(hom::HOMInventory::Instance()->FindEntry("oiled_wick"), nullptr) << "the oiled wick went back";

    // Back in the main menu, Quit asks at the first click, while the menu still fades in.
    MORVPausePanel::Instance().Open();
    harness->Frames(30, kStep);
    ui::UIWidget* toMenu = MORVPausePanel::Instance().GetPause()->GetPanel()->FindChild("main_menu");
    ASSERT_NE(toMenu, nullptr);
    Click(Centre(toMenu), 0, 1);
    gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
    ASSERT_TRUE(harness->FramesUntil([&] { return flow.GetCurrentStateName() == "MainMenu"; }, 300));
    ui::UIWidget* menu = ui::UIManager::Instance().FindPanel("main_menu");
    ui::UIWidget* quit = menu ? menu->FindChild("QUIT_GAME") : nullptr;
    ASSERT_NE(quit, nullptr);
    ASSERT_TRUE(quit->IsShown());
    Click(Centre(quit), 0, 2);
    gameflow::UIPopup* yesNo = gameflow::UIPopupManager::Instance().FindPopup("YesNo");
    EXPECT_TRUE(yesNo && yesNo->IsVisible()) << "Quit did not take the first click";
}

TEST_F(GameScreenTest, LosingFocusCoversTheGameUntilTheNextClick) {
    ASSERT_NE(EnterScreen("rm004"), nullptr);
    gameflow::UIPopup* cover = MORVPausePanel::Instance().GetLoseFocus();
    ASSERT_NE(cover, nullptr);
    Screen()->OnFocusLost();
    harness->Frames(30, kStep);
    ASSERT_TRUE(cover->IsVisible());
    Click(0.1f, 0.1f, 0, 30);
    EXPECT_FALSE(cover->IsVisible());
    // With a menu open the cover does not come.
    MORVPausePanel::Instance().Open();
    harness->Frames(30, kStep);
    Screen()->OnFocusLost();
    harness->Frames(30, kStep);
    EXPECT_FALSE(cover->IsVisible());
}

TEST_F(GameScreenTest, AnIdlePlayerWhoAskedForHintsSeesAnItemGlintAndEveryClickPutsItOff) {
    ASSERT_NE(EnterScreen("rm001"), nullptr);
    auto* room = dynamic_cast<MORVRoom*>(Screen()->GetRoom());
    ASSERT_NE(room, nullptr);
    const float wait = room->GetGlintTimer().duration;
    ASSERT_GT(wait, 1.0f);
    auto glinting = [&] {
        int count = 0;
        for (hom::HOMItem* item : room->items)
            count += item->GetName() == "vfx_glint" ? 1 : 0;
        return count;
    };
    // Unticked, as a new save has it, "Show hints" keeps the idle player's glint away.
    GameRMS* store = GameApp::Instance()->GetRMS();
    ASSERT_EQ(store->header.hints, 0);
    harness->Frames(int(wait / kStep) * 2 + 2, kStep);
    EXPECT_EQ(glinting(), 0);
    store->header.hints = 1;
    // Ticked: clicking every few seconds keeps the glint away.
    for (int i = 0; i < 4; ++i) {
        harness->Frames(int(wait * 0.5f / kStep), kStep);
        Click(0.5f, 0.975f, 0, 1);
    }
    EXPECT_EQ(glinting(), 0);
    EXPECT_GT(room->GetGlintTimer().remaining, wait * 0.5f - 0.5f);
    // Left alone for the whole wait, something glints.
    harness->Frames(int(wait / kStep) + 2, kStep);
    EXPECT_GT(glinting(), 0);
}

TEST_F(GameScreenTest, DeveloperKeysDoNothingForAnOrdinaryPlayer) {
    ASSERT_NE(EnterScreen("rm004"), nullptr);
    for (int key : {'C', 'I', 'M', 'P', 'R', 'S', 'H'}) {
        harness->KeyDown(key);
        harness->KeyUp(key);
    }
    harness->Frames(10, kStep);
    EXPECT_EQ(MORVChapterCheat::Instance().GetOpenCount(), 0);
    EXPECT_EQ(MORVItemCheat::Instance().GetOpenCount(), 0);
    EXPECT_EQ(MORVMinigameCheat::Instance().GetOpenCount(), 0);
    EXPECT_EQ(MORVLevelCheat::Instance().GetOpenCount(), 0);
    EXPECT_TRUE(hom::HOMPopupManager::Instance().GetEntries().empty());
    EXPECT_EQ(hom::HOMPopupManager::Instance().GetQueuedCount(), 0u);
}

} // namespace
