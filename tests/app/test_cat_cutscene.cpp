// The cat's cut-scene on the platform as the player sees it once the lamps are lit: the cat walks in,
// meows, the lamp's red lens falls to the platform, a leaf drifts down and goes, the cat reaches the bench
// where the room's own cat takes over, and the platform answers clicks again: the lens can be taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/in_game_fixture.h"
#include "cutscene/actor.h"
#include "hom/rooms/room_item_actor.h"
#include "cutscene/cutscene.h"
#include "hom/rooms/hom_inventory.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/kinds/hom_cutscene_item.h"

namespace {

class CatCutscene : public harness::InGameTest {
protected:
    static bool AllTracksDone(const cutscene::Cutscene& scene) {
        return std::all_of(scene.GetTracks().begin(), scene.GetTracks().end(),
                           [](const auto& track) { return track->deleted || !track->HasFramesLeft(); });
    }
    static int InventoryCount(const std::string& item) {
        hom::HOMInventory* inventory = hom::HOMInventory::Instance();
        const hom::HOMInventoryEntry* entry = inventory ? inventory->FindEntry(item) : nullptr;
        return entry ? entry->count : 0;
    }
};

TEST_F(CatCutscene, TheLitLampsPlayItToTheBenchAndLeaveThePlatformUsable) {
    hom::HOMRoom* room = EnterRoomAsPlayer("rm001");
    ASSERT_NE(room, nullptr);
    auto* host = dynamic_cast<hom::HOMCutsceneItem*>(room->items.FindByName("rm001_cs_cat"));
    hom::HOMItem* lens = room->items.FindByName("rm001_lens_red");
    hom::HOMItem* cat = room->items.FindByName("rm001_cat");
    ASSERT_TRUE(host && lens);
    const cutscene::Cutscene& scene = host->cutscene;
    ASSERT_EQ(scene.GetTracks().size(), 3u) << "the cat, the leaf and the lens";
    auto* lensActor = dynamic_cast<cutscene::RoomItemActor*>(scene.FindTrack("lens")->actor.get());
    ASSERT_NE(lensActor, nullptr);
    EXPECT_EQ(lensActor->item, lens) << "the lens is laid out before the cut-scene that names it";
    EXPECT_FALSE(host->IsVisible()) << "nothing plays before the lamps are lit";
    EXPECT_FALSE(lens->IsVisible());
    harness->Frames(30);
    EXPECT_FALSE(scene.FindTrack("cat")->started);

    // What the switch box's mini-game runs when it is solved.
    room->RunActions("mg001a_done", false, std::string());
    const cutscene::ActorTrack* catTrack = scene.FindTrack("cat");
    const cutscene::ActorTrack* leafTrack = scene.FindTrack("leaf");
    float catStartX = -1.0f;
    bool leafSeen = false;
    bool lensShownWhenLanded = false;
    int frames = 0;
    for (; frames < 60 * 20 && !AllTracksDone(scene); ++frames) {
        harness->Frames(1);
        if (catTrack->started && catStartX < 0.0f)
            catStartX = catTrack->actor->position.x;
        leafSeen = leafSeen || (leafTrack->started && !leafTrack->deleted);
        if (scene.HasEvent("lens_fell") && catTrack->currentFrame <= 3)
            lensShownWhenLanded = lens->IsVisible();
    }
    ASSERT_TRUE(AllTracksDone(scene)) << "after " << frames << " frames";
    EXPECT_GT(frames, 60 * 5) << "walks, waits and falls take their time";
    EXPECT_TRUE(scene.HasEvent("cat_meowed"));
    EXPECT_TRUE(lensShownWhenLanded) << "the lens is on show once it has landed";
    EXPECT_NEAR(catStartX, 4.0f / 1024.0f, 0.02f) << "it walks in from the left";
    EXPECT_TRUE(leafSeen);
    EXPECT_TRUE(leafTrack->deleted) << "the leaf is gone";
    EXPECT_TRUE(catTrack->deleted) << "the room's own cat takes over";
    // A movement's last tick does not move: the cat stops one frame's step short of the bench.
    EXPECT_NEAR(catTrack->actor->position.x, 560.0f / 1024.0f, 0.3f / 60.0f) << "at the bench";
    EXPECT_NEAR(catTrack->actor->position.y, 200.0f / 768.0f, 0.3f / 60.0f);

    harness->Frames(30);
    EXPECT_FALSE(host->IsVisible()) << "played once";
    if (cat) {
        EXPECT_TRUE(cat->IsVisible()) << "the room's own cat sits on the bench";
    }
    ASSERT_TRUE(lens->IsVisible());
    EXPECT_NEAR(lens->GetPos(false).x, 746.0f / 1024.0f, 1e-3f) << "landed on the platform";
    EXPECT_NEAR(lens->GetPos(false).y, 540.0f / 768.0f, 1e-3f);

    // The platform takes clicks again: the lens is picked up.
    math::Vec2 low, high;
    room->GetBounds(low, high);
    room->offset.x = std::clamp(lens->position.x - 0.3f, 0.0f, std::max(0.0f, high.x - low.x - 1.0f));
    Click(lens->position + lens->size * 0.5f - room->offset, 0, 120);
    EXPECT_EQ(InventoryCount("lens"), 1);
}

} // namespace
