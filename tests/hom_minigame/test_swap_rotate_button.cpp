// The rotate button: pointer entry, click and exit reach the callback as the button's state says, and
// the swap game shows it on the selected piece, turns that piece on a click and removes it at Stop.
#include <gtest/gtest.h>

#include "hom/rooms/hom_room.h"
#include "hom/rooms/kinds/hom_item_manipulator.h"
#include "test_swap_fixture.h"

namespace {

using swap_test::ProbeSwap;
using swap_test::SwapFixture;

// The callback is a plain function pointer, so the recorder travels in the user argument and must
// outlive the attachment. In the cases below 1 is the pointer entering, 0 a click and 2 the
// pointer leaving.
struct Recorder {
    static void OnEvent(hom::HOMItemManipulator*, int event, void* user) {
        static_cast<Recorder*>(user)->events.push_back(event);
    }
    std::vector<int> events;
};

// The arguments of one Track call: whether the pointer is on the button and whether the mouse
// button is held.
struct Frame {
    bool over;
    bool down;
};

struct TrackCase {
    const char* name;
    std::vector<Frame> frames;
    std::vector<int> events;
    bool pressedAfter;
};

class RotateButtonTrack : public SwapFixture, public ::testing::WithParamInterface<TrackCase> {};

// The events come from the change between successive frames, so the order of the frames matters
// and each case needs a fresh button.
TEST_P(RotateButtonTrack, EventsFollowTheButtonState) {
    rooms_test::LogCapture log;
    hom::HOMItem target(room.get());
    target.size = math::Vec2(0.1f, 0.1f);
    target.depth = 7;
    hom::HOMItemManipulator button(room.get());
    Recorder recorder;
    button.Attach(&target, &Recorder::OnEvent, &recorder);
    // Attaching places the button one depth step from its target: 7 becomes 6.
    EXPECT_EQ(button.depth, 6);
    int downFrames = 0;
    for (const Frame& frame : GetParam().frames) {
        button.Track(frame.over, frame.down);
        // Every frame held over the button logs a "mousedown", not just the first, so
        // EnterHeldThenRelease counts two of them for one click.
        downFrames += frame.over && frame.down ? 1 : 0;
    }
    EXPECT_EQ(recorder.events, GetParam().events);
    EXPECT_EQ(button.IsPressed(), GetParam().pressedAfter);
    // Icons without a picture leave the off icon shown.
    EXPECT_EQ(button.GetCurrentIcon(), &button.offIcon);
    EXPECT_EQ(log.Count("mousedown"), downFrames);
    // Event 0 is the click, so its number in the expected list is also the number of "mouseclick"
    // lines.
    EXPECT_EQ(log.Count("mouseclick"),
              int(std::count(GetParam().events.begin(), GetParam().events.end(), 0)));
}

// A click needs press and release over the button. Leaving while pressed gives 1 and 2 but no 0,
// and holding outside gives nothing. The names become part of the test names, so they must be
// unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Sequences, RotateButtonTrack,
    ::testing::Values(
        TrackCase{
            "ClickThenLeave", {{true, false}, {true, true}, {true, false}, {false, false}}, {1, 0, 2}, false},
        TrackCase{"EnterHeldThenRelease", {{true, true}, {true, true}, {true, false}}, {1, 0}, false},
        TrackCase{
            "LeaveWhilePressed", {{true, false}, {true, true}, {false, true}, {false, false}}, {1, 2}, false},
        TrackCase{"HeldOutsideNeverPresses", {{false, true}, {false, false}}, {}, false},
        TrackCase{"StillHeld", {{true, false}, {true, true}}, {1}, true}),
    [](const ::testing::TestParamInfo<TrackCase>& info) { return std::string(info.param.name); });

// Detaching drops target, press and callback at once and sends no leave event: the recorder still
// holds only the entry.
TEST_F(SwapFixture, DetachAndInvisibilityDropTheTarget) {
    hom::HOMItem target(room.get());
    hom::HOMItemManipulator button(room.get());
    Recorder recorder;
    button.Attach(&target, &Recorder::OnEvent, &recorder);
    button.Track(true, true);
    button.Detach();
    EXPECT_EQ(button.GetTarget(), nullptr);
    EXPECT_FALSE(button.IsPressed());
    button.Track(true, false);
    EXPECT_EQ(recorder.events, std::vector<int>{1}); // no callback once detached
    button.Attach(&target, &Recorder::OnEvent, &recorder);
    button.visible = false;
    // Hiding alone does not release the target; the next Update does.
    button.Update(0.0f);
    EXPECT_EQ(button.GetTarget(), nullptr);
    EXPECT_FALSE(button.HitTest(math::Vec2(0.0f, 0.0f)));
    EXPECT_EQ(button.GetKindName(), "manipulator");
}

TEST_F(SwapFixture, TheSwapGameShowsTheButtonOnItsSelectionAndTurnsIt) {
    // The option has to be set before the game is built, or no rotator item is created.
    swapOpts->rotator = true;
    ProbeSwap* game = Game("Parameters = 'EnableRotate[1]'", 3);
    ASSERT_NE(game->rotator, nullptr);
    EXPECT_EQ(room->items.FindByName("__MINIGAME_ROTATOR_ITEM_"), game->rotator);
    game->Tick(0.01f);
    EXPECT_TRUE(game->rotator->removed);
    hom::HOMSwapPiece* piece = game->Piece("p2");
    // p2 and p3 trade slots by hand, so both are out of place and the slots stay a permutation.
    piece->slot = 2;
    game->Piece("p3")->slot = 1;
    ASSERT_EQ(Click(*game, piece->item), 1);
    // The button follows the selection in Tick, so a frame must pass after each click before its
    // state is checked.
    game->Tick(0.01f);
    EXPECT_FALSE(game->rotator->removed);
    EXPECT_EQ(game->rotator->GetTarget(), piece->item);
    EXPECT_EQ(game->rotator->depth, piece->item->depth - 1);
    EXPECT_EQ(Click(*game, game->rotator), 3);
    // A click on the button turns the selected piece a step.
    game->rotator->Track(true, true);
    game->rotator->Track(true, false);
    // One step of rotation is a quarter turn, so rotation 1 shows as 90 degrees on the item.
    EXPECT_EQ(piece->rotation, 1);
    EXPECT_FLOAT_EQ(piece->item->rotation, 90.0f);
    // A click on the selected piece itself deselects it: the button goes.
    EXPECT_EQ(Click(*game, piece->item), 1);
    game->Tick(0.01f);
    EXPECT_TRUE(game->rotator->removed);
    // Stop takes the item out of the room and clears the game's pointer, so no later code can
    // reach the removed button.
    game->Stop();
    EXPECT_EQ(game->rotator, nullptr);
    EXPECT_EQ(room->items.FindByName("__MINIGAME_ROTATOR_ITEM_"), nullptr);
}

} // namespace
