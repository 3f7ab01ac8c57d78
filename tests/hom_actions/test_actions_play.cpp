// The booking hall as a player meets it: clicks on the counter's things run their action lists, and the
// items shrink, grow, fade in, glow, slide, fade out and are gone; the scale opens its close-up.
#include <gtest/gtest.h>

#include <string>

#include "app/in_game_fixture.h"
#include "foundation/console.h"
#include "game/morv_game_state.h"
#include "game/morv_sys_opt.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_room_pool.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

class BookingHall : public harness::InGameTest {
protected:
    // The tests run the frames after a click themselves.
    void Click(float x, float y) { InGameTest::Click(x, y, 0, 0); }
    void ClickItem(hom::HOMRoom* room, hom::HOMItem* item) {
        ASSERT_NE(item, nullptr);
        Click(item->position.x + item->size.x * 0.5f - room->offset.x,
              item->position.y + item->size.y * 0.5f - room->offset.y);
    }
    // Frames of 1/60 s for the seconds.
    void Run(float seconds) { harness->Frames(int(seconds * 60.0f + 0.5f)); }
};

TEST_F(BookingHall, ClicksOnTheCounterMakeItsThingsReact) {
    hom::HOMRoom* room = EnterRoom("rm002");
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(room->name, "rm002");
    hom::HOMItem* bell = room->items.FindByName("rm002_bell");
    hom::HOMItem* sign = room->items.FindByName("rm002_sign");
    hom::HOMItem* ticket = room->items.FindByName("rm002_ticket");
    hom::HOMItem* scale = room->items.FindByName("rm002_scale");
    ASSERT_TRUE(bell && sign && ticket && scale);
    EXPECT_FALSE(sign->IsVisible());
    Run(1.5f);
    EXPECT_TRUE(bell->GetActions().empty()) << "the entry's demo glow is over";
    EXPECT_TRUE(bell->glow) << "and the bell glows under the pointer from now on";

    // The bell dips, springs back, and the window's sign fades in after it.
    ClickItem(room, bell);
    harness->Frames(3);
    EXPECT_LT(bell->scale, 1.0f) << "shrinking";
    EXPECT_TRUE(bell->HasActiveEffect());
    Run(0.3f);
    EXPECT_TRUE(bell->IsVisible());
    EXPECT_LT(bell->scale, 1.0f) << "growing back";
    Run(0.4f);
    EXPECT_FLOAT_EQ(bell->scale, 1.0f);
    EXPECT_TRUE(sign->IsVisible());
    EXPECT_GT(sign->alpha, 0.0f);
    EXPECT_LT(sign->alpha, 1.0f) << "fading in";
    Run(1.0f);
    EXPECT_FLOAT_EQ(sign->alpha, 1.0f);
    EXPECT_TRUE(sign->IsActive());
    EXPECT_TRUE(sign->selected) << "the sign glows a while";
    Run(2.0f);
    EXPECT_FALSE(sign->selected);

    // A click on the sign fades it away again.
    ClickItem(room, sign);
    Run(0.7f);
    EXPECT_FALSE(sign->IsVisible());
    EXPECT_FALSE(sign->IsActive());

    // The ticket slides along the counter, fades and is gone.
    const math::Vec2 ticketStart = ticket->position;
    ClickItem(room, ticket);
    Run(0.4f);
    EXPECT_LT(ticket->position.x, ticketStart.x) << "sliding left";
    Run(0.6f);
    EXPECT_NEAR(ticket->position.x, 520.0f / 1024.0f, 1e-4f);
    Run(0.4f);
    EXPECT_LT(ticket->alpha, 1.0f) << "fading out";
    Run(0.5f);
    EXPECT_EQ(room->items.FindByName("rm002_ticket"), nullptr) << "deleted from the room";

    // The scale opens its close-up (it tips aside only once balanced there).
    const math::Vec2 scaleStart = scale->position;
    ClickItem(room, scale);
    Run(1.5f);
    EXPECT_TRUE(IsOpen("mg005a"));
    EXPECT_EQ(scale->position, scaleStart);

    const std::string log = harness->LogText();
    EXPECT_EQ(harness->Count(log, "Unable to find an action"), 0u);
    EXPECT_EQ(harness->Count(log, "action need"), 0u);
    EXPECT_EQ(harness->Count(log, "valid item"), 0u);
}

} // namespace
