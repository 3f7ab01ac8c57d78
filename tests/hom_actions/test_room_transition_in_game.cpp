// The sample game changes rooms by the transitions its table names: the platform pans into the booking
// hall past the iron pillar, the hall is swept away on the way back, and the counter's close-up fades in;
// a click speeds the running transition up.
#include <gtest/gtest.h>

#include <string>

#include "app/in_game_fixture.h"
#include "audio/audio_manager.h"
#include "audio/bass_audio.h"
#include "game/morv_game_state.h"
#include "game/morv_sys_opt.h"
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

class RoomTransitionsInGame : public harness::InGameTest {
protected:
    void SetUp() override {
        InGameTest::SetUp();
        ASSERT_TRUE(harness->Start());
        ASSERT_TRUE(HOMGameRMS::Instance()->AddProfile("wren", "english", ""));
        EnterPlay();
        ASSERT_EQ(Play()->GetRoom()->GetName(), "rm001");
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
