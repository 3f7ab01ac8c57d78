// The lost-property gallery as a player meets it: the office and the van joined by their exits, a parcel
// opened by a click and its puzzle won, and the ledger's count going up with it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/in_game_fixture.h"
#include "app/keywords.h"
#include "foundation/string_util.h"
#include "game/gallery_ledger.h"
#include "game/morv_game_ui.h"
#include "graphics/strman.h"
#include "hom/data/hom_game_rms.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/minigame/hom_minigame_scaleswap.h"
#include "hom/rooms/hom_inventory.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/kinds/hom_text_item.h"

namespace {

struct KeywordCase {
    const char* name;
    bool returned;
};

class ParcelKeywordTest : public ::testing::TestWithParam<KeywordCase> {};

TEST_P(ParcelKeywordTest, OnlyAParcelsDoneMarkCounts) {
    EXPECT_EQ(gallery::IsReturnedParcelKeyword(GetParam().name), GetParam().returned) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Names, ParcelKeywordTest,
    ::testing::Values(KeywordCase{"lp_lp05_done", true}, KeywordCase{"lp_lp39_done", true},
                      KeywordCase{"lp_lp5_done", true}, KeywordCase{"lp_lp05b_done", false},
                      KeywordCase{"lp_lp_done", false}, KeywordCase{"lp_lp05_don", false},
                      KeywordCase{"lp_lp05_done_x", false}, KeywordCase{"ho001a_done", false},
                      KeywordCase{"xlp_lp05_done", false}, KeywordCase{"", false}));

class GalleryPlay : public harness::InGameTest {
protected:
    static math::Vec2 Middle(hom::HOMItem* item) { return item->position + item->size * 0.5f; }
    // Clicks the exit and waits until the room it leads to is the play screen's.
    hom::HOMRoom* Walk(const std::string& exit, const std::string& to) {
        hom::HOMRoom* room = Play()->GetRoom();
        hom::HOMItem* item = room ? room->items.FindByName(exit) : nullptr;
        if (item == nullptr) {
            ADD_FAILURE() << "no exit " << exit;
            return nullptr;
        }
        Click(Middle(item));
        for (int i = 0; i < 400 && (Play()->GetWaitMode() != HOMGameState::kWaitNone || !Play()->GetRoom() ||
                                    Play()->GetRoom()->name != to);
             ++i)
            harness->Frames(1);
        return Play()->GetRoom();
    }
    static std::wstring LedgerLine(hom::HOMRoom* room) {
        auto* count = dynamic_cast<hom::HOMTextItem*>(room->items.FindByName(gallery::kLedgerCountItem));
        return count ? count->textBox.GetSourceText() : L"(no count item)";
    }
};

TEST_F(GalleryPlay, ThePlayerWalksToTheVanWinsTheBalanceAndTheLedgerCountsIt) {
    hom::HOMRoom* office = EnterRoomAsPlayer("rm048");
    ASSERT_NE(office, nullptr);
    ASSERT_EQ(office->name, "rm048");
    harness->Frames(2);
    EXPECT_EQ(LedgerLine(office), L"Parcels returned: 0");
    // The earlier puzzles' parcels are on the office's shelves.
    for (const char* parcel : {"rm048_lp05", "rm048_lp08", "rm048_lp09", "rm048_lp17", "rm048_lp18"})
        EXPECT_NE(office->items.FindByName(parcel), nullptr) << parcel;

    hom::HOMRoom* van = Walk("rm048_exit_right", "rm049");
    ASSERT_NE(van, nullptr);
    ASSERT_EQ(van->name, "rm049");
    hom::HOMItem* parcel = van->items.FindByName("rm049_lp25");
    ASSERT_NE(parcel, nullptr);
    Click(Middle(parcel), 0, 90);
    auto* overlay = dynamic_cast<hom::HOMMinigameOverlay*>(
        hom::HOMPopupManager::Instance().FindOverlay("lp25", -1, nullptr));
    ASSERT_NE(overlay, nullptr);
    auto* game = overlay->GetHolder()
                     ? dynamic_cast<hom::HOMMinigameScaleSwap*>(overlay->GetHolder()->game.get())
                     : nullptr;
    ASSERT_NE(game, nullptr);
    // The two parcels dealt across the pans change back.
    std::vector<hom::HOMSwapPiece*> away;
    for (size_t i = 0; i < game->pieces.size(); ++i)
        if (game->pieces[i]->slot != int(i))
            away.push_back(game->pieces[i].get());
    ASSERT_EQ(away.size(), 2u);
    Click(Middle(away[0]->item));
    Click(Middle(away[1]->item));
    EXPECT_TRUE(WaitClosed("lp25"));
    EXPECT_TRUE(HOMGameRMS::Instance()->TestKeywords("lp_lp25_done"));

    // Returned, the parcel leaves the van's rack; its claim slip says so and opens it again.
    EXPECT_FALSE(parcel->IsVisible());
    hom::HOMItem* slip = van->items.FindByName("rm049_lp25_returned");
    ASSERT_NE(slip, nullptr);
    EXPECT_TRUE(slip->IsVisible());
    EXPECT_TRUE(slip->IsActive());

    office = Walk("rm049_exit_left", "rm048");
    ASSERT_NE(office, nullptr);
    ASSERT_EQ(office->name, "rm048");
    harness->Frames(2);
    EXPECT_EQ(LedgerLine(office), L"Parcels returned: 1");

    // Another day: the save keeps the parcel returned; its slip opens the puzzle again, to be played again,
    // and the puzzle left unsolved leaves the parcel returned.
    Restart();
    ASSERT_FALSE(HasFatalFailure());
    van = EnterPlayAndRoom("rm049");
    ASSERT_NE(van, nullptr);
    ASSERT_EQ(van->name, "rm049");
    EXPECT_TRUE(HOMGameRMS::Instance()->TestKeywords("lp_lp25_done"));
    parcel = van->items.FindByName("rm049_lp25");
    ASSERT_NE(parcel, nullptr);
    EXPECT_FALSE(parcel->IsVisible());
    Click(Middle(parcel), 0, 90);
    ASSERT_TRUE(IsOpen("lp25"));
    van->RunActions("CLOSE_MINIGAME[lp25|1]", false, std::string());
    EXPECT_TRUE(WaitClosed("lp25"));
    EXPECT_TRUE(HOMGameRMS::Instance()->TestKeywords("lp_lp25_done"));
    office = Walk("rm049_exit_left", "rm048");
    ASSERT_NE(office, nullptr);
    harness->Frames(2);
    EXPECT_EQ(LedgerLine(office), L"Parcels returned: 1");
}

// The next morning: the night's things left in the bar are put away as the office opens its chapter, a
// short gear set and a wrench with a use left among them, and Mr Penhale stands at his counter.
TEST_F(GalleryPlay, TheOfficeOpensWithTheNightsThingsPutAwayAndMrPenhaleAtHisCounter) {
    ASSERT_NE(EnterRoomAsPlayer("rm002"), nullptr);
    hom::HOMInventory* inventory = hom::HOMInventory::Instance();
    ASSERT_NE(inventory, nullptr);
    for (const char* item : {"umbrella", "rm003_key", "brasskey", "fuse", "wrench", "gear", "gear"})
        ASSERT_TRUE(inventory->AddItem(item, true, 1)) << item;
    HOMGameRMS::Instance()->SetKeywords("gear_taken", false, nullptr, true);
    console::Console::Instance().Execute("RequestRoomChange('rm048')");
    harness->Frames(2);
    harness->FramesUntil([] { return Play() && Play()->GetWaitMode() == HOMGameState::kWaitNone; }, 400);
    harness->Frames(30);
    hom::HOMRoom* office = Play()->GetRoom();
    ASSERT_NE(office, nullptr);
    ASSERT_EQ(office->name, "rm048");
    EXPECT_TRUE(HOMGameRMS::Instance()->TestKeywords("rm048_card_seen"));
    for (const char* item : {"umbrella", "rm003_key", "brasskey", "fuse", "wrench", "gear"}) {
        const hom::HOMInventoryEntry* entry = inventory->FindEntry(item);
        EXPECT_TRUE(!entry || entry->count == 0) << item << " is still in the bar";
    }
    EXPECT_EQ(harness->Count(harness->LogText(), "Inv remove cannot find item"), 0u);
    hom::HOMItem* penhale = office->items.FindByName("rm048_penhale");
    ASSERT_NE(penhale, nullptr);
    EXPECT_EQ(penhale->GetKindName(), "character");
    EXPECT_TRUE(penhale->IsVisible());
}

// Read while parcels are still out, the ledger says what it waits for instead of doing nothing.
TEST_F(GalleryPlay, TheLedgerReadTooSoonSaysWhatItWaitsFor) {
    hom::HOMRoom* office = EnterRoomAsPlayer("rm048");
    ASSERT_NE(office, nullptr);
    hom::HOMItem* ledger = office->items.FindByName("rm048_ledger");
    ASSERT_NE(ledger, nullptr);
    Click(Middle(ledger), 0, 10);
    EXPECT_EQ(util::ToNarrow(MORVGameUI::Instance().GetTooltip().text), "LEDGER_OPEN_TXT");
    EXPECT_EQ(Play()->GetRoom(), office);
    EXPECT_FALSE(HOMGameRMS::Instance()->TestKeywords("bonus_done"));
}

TEST_F(GalleryPlay, TheLedgerCountsEachReturnedParcelOnceAndNothingElse) {
    hom::HOMRoom* office = EnterRoomAsPlayer("rm048");
    ASSERT_NE(office, nullptr);
    HOMGameRMS* store = HOMGameRMS::Instance();
    // A switch lock's second record and a story keyword are no returned parcels.
    store->SetKeywords("lp_lp05_done, lp_lp19_done, lp_lp05b_done, ho001a_done", false, nullptr, true);
    harness->Frames(2);
    EXPECT_EQ(gallery::CountReturnedParcels(store->GetKeywords()), 2);
    EXPECT_EQ(LedgerLine(office), L"Parcels returned: 2");
    // Setting one again changes nothing.
    store->SetKeywords("lp_lp19_done", false, nullptr, true);
    harness->Frames(2);
    EXPECT_EQ(LedgerLine(office), L"Parcels returned: 2");
}

// The key and the bead lying in the van's aisle say what they are for when the pointer rests on them.
TEST_F(GalleryPlay, TheVanFloorsKeyAndBeadSayWhatTheyAreFor) {
    hom::HOMRoom* van = EnterRoomAsPlayer("rm049");
    ASSERT_NE(van, nullptr);
    ASSERT_EQ(van->name, "rm049");
    // The key lies at the puzzle's first place, a fifth of the way across the aisle.
    harness->MoveMouse(0.20f, 0.58f);
    harness->Frames(60);
    const std::wstring shown = MORVGameUI::Instance().GetTooltip().text;
    EXPECT_EQ(util::ToNarrow(shown), "TT_VAN_FLOOR");
    EXPECT_EQ(util::ToNarrow(lang::StrMan::Instance().GetText(util::ToNarrow(shown))),
              "A key and a bead dropped in the aisle: turn the key upright and drop the bead into its hole.");
}

} // namespace
