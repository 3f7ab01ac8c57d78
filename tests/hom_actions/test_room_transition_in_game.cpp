// The sample game changes rooms by the transitions its table names: the platform pans into the booking
// hall past the iron pillar, the hall is swept away on the way back, and the counter's close-up fades in;
// a click speeds the running transition up.
#include <gtest/gtest.h>

#include <string>

#include "app/app_harness.h"
#include "audio/audio_manager.h"
#include "audio/bass_audio.h"
#include "game/plain_game_state.h"
#include "game/plain_sys_opt.h"
#include "gameflow/game_flow_manager.h"
#include "hom/actions/hom_audio_manager.h"
#include "hom/actions/hom_item_transition.h"
#include "hom/actions/hom_room_services.h"
#include "hom/actions/hom_room_transition.h"
#include "hom/data/hom_data_tables.h"
#include "hom/data/hom_game_rms.h"
#include "hom/data/hom_profile_data.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "hom/rooms/hom_drag_item.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_room_pool.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

void ResetFramework() {
    hom::ResetDataTablesForTests();
    HOMProfileData::ResetForTests();
    hom::HOMRoomPool::ResetForTests();
    hom::HOMPopupManager::ResetForTests();
    hom::HOMCursorManager::ResetForTests();
    hom::HOMDragItem::ResetForTests();
    hom::HOMItemTransitionManager::ResetForTests();
    hom::HOMAudioManager::ResetForTests();
    hom::HOMRoomAssets::ResetForTests();
}

class RoomTransitionsInGame : public ::testing::Test {
protected:
    void SetUp() override {
        ResetFramework();
        hooks = std::make_unique<PlainSysOpt>();
        hooks->Init();
        harness = std::make_unique<harness::AppHarness>();
        ASSERT_TRUE(harness->Start());
        ASSERT_TRUE(HOMGameRMS::Instance()->AddProfile("wren", "english", ""));
        ui::UIWidget* start = ui::UIManager::Instance().FindPanel("main_menu")->FindChild("start_bg");
        ASSERT_NE(start, nullptr);
        const math::Vec2 at = start->GetPos() + start->GetSize() * 0.5f;
        harness->MoveMouse(at.x, at.y);
        harness->Frames(2);
        harness->Button(0, true);
        harness->Frames(1);
        harness->Button(0, false);
        for (int i = 0; i < 300 && (!Play() || gameflow::GameFlowManager::Instance().transitions.IsRunning());
             ++i)
            harness->Frames(1);
        harness->Frames(2);
        ASSERT_NE(Play(), nullptr);
        ASSERT_NE(Play()->GetRoom(), nullptr);
        ASSERT_EQ(Play()->GetRoom()->GetName(), "rm001");
    }
    void TearDown() override {
        harness.reset();
        if (hooks) {
            hooks->Shutdown();
            hooks.reset();
        }
        ResetFramework();
    }
    PlainGameState* Play() const {
        return dynamic_cast<PlainGameState*>(gameflow::GameFlowManager::Instance().current);
    }
    bool Changing() const { return Play()->GetRoomTransition() || Play()->GetScreenTransition(); }

    // Asks for the room and runs frames until the change is over; the kind of the in-half that played
    // and the frames the whole change took.
    struct Change {
        std::string kind;
        int frames = 0;
    };
    Change GoTo(const std::string& roomName, bool clickHalfway) {
        Change change;
        Play()->RequestRoomChange(roomName, -1.0f, false);
        harness->Frames(1);
        for (; change.frames < 1000 && Changing(); ++change.frames) {
            if (auto* in = dynamic_cast<hom::GameTransitionRoom*>(Play()->GetScreenTransition()))
                if (!Play()->GetRoomTransition())
                    change.kind = in->name;
            if (clickHalfway && change.frames == 20) {
                harness->Button(0, true);
                harness->Frames(1);
                harness->Button(0, false);
            }
            harness->Frames(1);
        }
        return change;
    }

    std::unique_ptr<PlainSysOpt> hooks;
    std::unique_ptr<harness::AppHarness> harness;
};

TEST_F(RoomTransitionsInGame, RoomsChangeByPanSweepAndCrossfadeAndAClickSpeedsThemUp) {
    // Away from the items, so that the clicks only speed the transitions up.
    harness->MoveMouse(0.5f, 0.02f);
    const Change pan = GoTo("rm002", false);
    EXPECT_EQ(pan.kind, "pan_right");
    EXPECT_EQ(Play()->GetRoom()->GetName(), "rm002");
    EXPECT_GE(pan.frames, 50) << "0.8 s and the hold at 60 frames a second";

    const Change sweep = GoTo("rm001", false);
    EXPECT_EQ(sweep.kind, "sweep_left");
    EXPECT_EQ(Play()->GetRoom()->GetName(), "rm001");

    const Change faster = GoTo("rm002", true);
    EXPECT_EQ(faster.kind, "pan_right");
    EXPECT_LT(faster.frames, pan.frames) << "the click applied the record's SpeedUp";

    const Change fade = GoTo("ho001a", false);
    EXPECT_EQ(fade.kind, "crossfade");
    EXPECT_GE(fade.frames, 180) << "3 s of crossfade";
    EXPECT_EQ(Play()->GetRoom()->GetName(), "ho001a");
    EXPECT_NE(hom::HOMRoomAssets::Instance().Find("rm002"), nullptr);
    EXPECT_EQ(hom::HOMRoomAssets::Instance().Find("ho001a"), nullptr) << "its record keeps its images itself";
}

} // namespace
