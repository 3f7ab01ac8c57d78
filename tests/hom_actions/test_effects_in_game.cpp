// Effects made by actions as a player meets them in the booking hall: the poster pieced together in its
// close-up traces its edge with sparks and then rings the safe (both CREATE_EFFECT); both end on their own.
#include <string>
#include <vector>

#include "app/in_game_fixture.h"
#include "game/morv_minigame_swaps.h"
#include "hom/actions/hom_effect_item.h"
#include "hom/actions/hom_effect_kinds.h"
#include "hom/data/hom_scene_data.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_popup_manager.h"

namespace {

class EffectsInHall : public harness::InGameTest {
protected:
    void Run(float seconds) { harness->Frames(int(seconds * 60.0f + 0.5f)); }

    // The room's effect items whose effect runs the record of that name.
    static std::vector<hom::HOMEffectItem*> EffectItems(hom::HOMRoom* room, const std::string& record) {
        std::vector<hom::HOMEffectItem*> found;
        for (hom::HOMItem* item : room->items) {
            auto* host = dynamic_cast<hom::HOMEffectItem*>(item);
            if (host && host->GetEffect() && host->GetEffect()->record &&
                host->GetEffect()->record->Name == record)
                found.push_back(host);
        }
        return found;
    }
};

TEST_F(EffectsInHall, ThePosterPiecedTogetherTracesItsEdgeAndRingsTheSafe) {
    hom::HOMRoom* room = EnterRoom("rm002");
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(room->name, "rm002");
    hom::HOMItem* poster = room->items.FindByName("rm002_poster");
    hom::HOMItem* safe = room->items.FindByName("rm002_safe");
    ASSERT_TRUE(poster && safe);
    EXPECT_TRUE(EffectItems(room, "vfx_rim").empty());

    // A click on the poster opens its close-up and makes no effect yet.
    Click(poster->position.x + poster->size.x * 0.5f - room->offset.x,
          poster->position.y + poster->size.y * 0.5f - room->offset.y, 0, 120);
    auto* game = Game<MORVMinigamePictureSwap>(
        dynamic_cast<hom::HOMMinigameOverlay*>(hom::HOMPopupManager::Instance().FindOverlay("mg004a", -1, nullptr)));
    ASSERT_NE(game, nullptr) << "the poster opens its close-up";
    EXPECT_TRUE(EffectItems(room, "vfx_rim").empty());
    // Every piece home but the first two, which have traded places; exchanging those wins.
    for (size_t home = 0; home < game->pieces.size(); ++home)
        for (auto& piece : game->pieces)
            if (piece->slot == int(home) && piece.get() != game->pieces[home].get()) {
                game->SwapEntries(piece.get(), game->pieces[home].get());
                game->ApplyRotation(piece.get());
                game->ApplyRotation(game->pieces[home].get());
                break;
            }
    ASSERT_GE(game->pieces.size(), 2u);
    game->SwapEntries(game->pieces[0].get(), game->pieces[1].get());
    game->ApplyRotation(game->pieces[0].get());
    game->ApplyRotation(game->pieces[1].get());
    harness->Frames(2);
    for (size_t i = 0; i < 2; ++i) {
        const hom::HOMItem* piece = game->pieces[i]->item;
        Click(piece->position.x + piece->size.x * 0.5f, piece->position.y + piece->size.y * 0.5f, 0, 4);
    }
    // The effects come with the poster's completion, when its close-up goes.
    for (int i = 0; i < 900 && EffectItems(room, "vfx_rim").empty(); ++i)
        harness->Frames(1);
    const std::vector<hom::HOMEffectItem*> rims = EffectItems(room, "vfx_rim");
    ASSERT_EQ(rims.size(), 1u);
    auto* rim = dynamic_cast<hom::HOMEffectEdge*>(rims[0]->GetEffect());
    ASSERT_NE(rim, nullptr);
    EXPECT_FALSE(rim->finished);
    EXPECT_NE(rim->GetSystem(), nullptr) << "its particle file loaded";
    EXPECT_EQ(rims[0]->position.x, poster->position.x);
    EXPECT_EQ(rims[0]->size.y, poster->size.y);
    EXPECT_LT(rims[0]->depth, poster->depth) << "in front of the poster";
    EXPECT_TRUE(EffectItems(room, "vfx_hint").empty()) << "the hint waits for its delay";

    Run(0.7f);
    const std::vector<hom::HOMEffectItem*> rings = EffectItems(room, "vfx_hint");
    ASSERT_EQ(rings.size(), 1u);
    auto* ring = dynamic_cast<hom::HOMEffectHint*>(rings[0]->GetEffect());
    ASSERT_NE(ring, nullptr);
    EXPECT_NE(ring->GetSystem(), nullptr);
    EXPECT_EQ(rings[0]->position.x, safe->position.x);
    EXPECT_LT(ring->radius, 1.0f) << "the ring closes in";

    // The rim lasts 2 s, the ring 3 s; their items go with them.
    Run(3.5f);
    EXPECT_TRUE(EffectItems(room, "vfx_rim").empty());
    EXPECT_TRUE(EffectItems(room, "vfx_hint").empty());
    const std::string log = harness->LogText();
    EXPECT_EQ(harness->Count(log, "Unable to load part2d effect"), 0u);
    EXPECT_EQ(harness->Count(log, "Create effect failed"), 0u);
}

} // namespace
