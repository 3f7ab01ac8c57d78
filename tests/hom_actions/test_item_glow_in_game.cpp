// The booking hall's glowing things as a player meets them: the counter lights up under the pointer and
// hands over to its outline when selected, the scale floats and lets its outline in only once it has
// sunk, and the kettle's steam and the star of sparks on the wall are drawn by their items.
#include <gtest/gtest.h>

#include <string>

#include "app/in_game_fixture.h"
#include "foundation/console.h"
#include "game/morv_game_state.h"
#include "game/morv_sys_opt.h"
#include "hom/actions/hom_fx_items.h"
#include "hom/actions/hom_item_glow_kinds.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_room_pool.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

class GlowingHall : public harness::InGameTest {
protected:
    // The tests run the frames after a click themselves.
    void Click(float x, float y) { InGameTest::Click(x, y, 0, 0); }
    void Hover(hom::HOMRoom* room, const hom::HOMItem* item) {
        harness->MoveMouse(item->position.x + item->size.x * 0.5f - room->offset.x,
                           item->position.y + item->size.y * 0.5f - room->offset.y);
    }
    void Run(float seconds) { harness->Frames(int(seconds * 60.0f + 0.5f)); }
};

TEST_F(GlowingHall, HoveredAndSelectedThingsGlowByTheirKinds) {
    hom::HOMRoom* room = EnterRoom("rm002");
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(room->name, "rm002");
    hom::HOMItem* counter = room->items.FindByName("rm002_counter");
    hom::HOMItem* scale = room->items.FindByName("rm002_scale");
    ASSERT_TRUE(counter && scale);

    Hover(room, counter);
    Run(0.5f);
    ASSERT_EQ(room->hoverItem, counter);
    hom::HOMItemGlow* glow = counter->GetCurrentGlow();
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->kindName, "highlight");
    EXPECT_TRUE(glow->IsOn());
    EXPECT_FLOAT_EQ(static_cast<hom::HOMItemGlowHighlight*>(glow)->level, 1.0f);

    counter->SetRegistrySelected(true);
    harness->Frames(2);
    EXPECT_EQ(counter->GetCurrentGlow()->kindName, "outline") << "the highlight gives way at once";
    counter->SetRegistrySelected(false);
    harness->Frames(2);
    EXPECT_EQ(counter->GetCurrentGlow()->kindName, "highlight");
    Run(0.5f);

    // Away from the counter its highlight fades out; the scale floats up under the pointer.
    Hover(room, scale);
    Run(0.1f);
    EXPECT_TRUE(glow->IsOn()) << "still fading";
    Run(0.5f);
    EXPECT_FALSE(glow->IsOn());
    ASSERT_EQ(room->hoverItem, scale);
    auto* lift = dynamic_cast<hom::HOMItemGlowFloat*>(scale->GetCurrentGlow());
    ASSERT_NE(lift, nullptr);
    EXPECT_FLOAT_EQ(lift->level, 1.0f);
    math::Vec2 displaced;
    EXPECT_TRUE(lift->GetOffset(displaced));
    EXPECT_LT(displaced.y, 0.0f) << "lifted up";

    scale->SetRegistrySelected(true);
    harness->Frames(3);
    EXPECT_EQ(scale->GetCurrentGlow(), lift) << "the float sinks first";
    Run(0.3f);
    EXPECT_EQ(scale->GetCurrentGlow()->kindName, "outline");
    scale->SetRegistrySelected(false);

    const std::string log = harness->LogText();
    EXPECT_EQ(harness->Count(log, "Smoke file"), 0u);
    EXPECT_EQ(harness->Count(log, "Error loading Grid"), 0u);
}

TEST_F(GlowingHall, TheSteamAndTheSparksAreDrawnByTheirItemsAndTheBellChangesTheSteam) {
    hom::HOMRoom* room = EnterRoom("rm002");
    ASSERT_NE(room, nullptr);
    auto* steam = dynamic_cast<hom::HOMSmokeItem*>(room->items.FindByName("rm002_steam"));
    auto* sparks = dynamic_cast<hom::HOMGraphFXItem*>(room->items.FindByName("rm002_sparks"));
    ASSERT_NE(steam, nullptr);
    ASSERT_NE(sparks, nullptr);
    EXPECT_EQ(sparks->grids.GetGridCount(), 1);
    ASSERT_NE(steam->smoke, nullptr);
    EXPECT_EQ(steam->smoke->stateCount, 2);
    Run(2.0f);
    EXPECT_TRUE(steam->IsVisible());
    ASSERT_NE(steam->smoke->current, nullptr);
    EXPECT_EQ(steam->smoke->current->state->Name, "rising");
    EXPECT_FALSE(steam->smoke->current->puffs.empty());

    // The bell's ring turns the steam into a gust, cross-fading from the drift.
    Run(1.0f);
    hom::HOMItem* bell = room->items.FindByName("rm002_bell");
    ASSERT_NE(bell, nullptr);
    Click(bell->position.x + bell->size.x * 0.5f - room->offset.x,
          bell->position.y + bell->size.y * 0.5f - room->offset.y);
    Run(0.5f);
    const hom::HOMSmokeDef& smoke = *steam->smoke;
    const bool gusting = (smoke.next && smoke.next->state->Name == "gusty") ||
                         (smoke.current && smoke.current->state->Name == "gusty");
    EXPECT_TRUE(gusting);
    // The drift's puffs live out at most two more cycles of up to 2.5 s each.
    for (int i = 0; i < 12 && smoke.current && smoke.current->state->Name != "gusty"; ++i)
        Run(0.5f);
    ASSERT_NE(smoke.current, nullptr);
    EXPECT_EQ(smoke.current->state->Name, "gusty");
    EXPECT_TRUE(steam->IsVisible());
}

} // namespace
