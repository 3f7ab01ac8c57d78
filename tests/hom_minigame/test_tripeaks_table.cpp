// The tripeaks table: the rank rule, the face names, the deal's order and stagger, playing, drawing,
// stalling and dealing again, flights without their records, and the grid a layout file leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../ui/ui_test_support.h"
#include "foundation/mouse.h"
#include "hom/data/hom_tripeaks_data.h"
#include "hom/minigame/hom_content_report.h"
#include "hom/minigame/hom_minigame_tabletop.h"
#include "hom/minigame/hom_tripeaks.h"
#include "minigame_test_support.h"
#include "ui/sprite_set.h"

namespace {

using minigame_test::LogCapture;

constexpr const char* kAnims = R"(Anim = {
    { Name = "deal", Duration = 0.2, Delay = 0.05 },
    { Name = "undeal", Duration = 0.1, Delay = 0.01 },
    { Name = "slide", Duration = 0.1 },
    { Name = "deal_stack", Duration = 0.1, Delay = 0.5 },
})";

// Two peaks of one card each over two base cards; the piles and deck below.
constexpr const char* kLayout = R"(TableTop = { Width = 20, Height = 12, Layers = {
    { Tiles = { { X = 2, Y = 4, Name = "card" }, { X = 4, Y = 4, Name = "card" },
                { X = 10, Y = 4, Name = "card" }, { X = 12, Y = 4, Name = "card" } } },
    { Tiles = { { X = 3, Y = 3, Name = "card" }, { X = 11, Y = 3, Name = "card" } } },
} })";

class TripeaksTable : public minigame_test::MinigameFixture {
protected:
    void SetUp() override {
        MinigameFixture::SetUp();
        std::filesystem::create_directories(folder / "tripeaks");
        std::filesystem::create_directories(folder / "levels");
        ui::SpriteSet::ResetForTests();
        ui::SpriteSet::Instance().deferredLoading = true;
        // 64 x 96 pixels: the grid is trunc(2 / (64 / 1024)) - 1 = 31 by trunc(2 / (96 / 768)) - 1 = 15.
        ui_test::AddEntry("back", 64, 96);
        ui::SpriteSet::Instance().deferredLoading = false;
        Write("tripeaks/anim.lua", kAnims);
        // Tables an earlier test read from other folders.
        hom::HOMTripeaksAnimData::ResetForTests();
        Write("levels/t.lua", kLayout);
        WriteInfo("DeckC = 1, PileC = 2");
        record.Name = "tp";
        record.CustomData = "t";
    }
    void TearDown() override {
        game.reset();
        hom::HOMTripeaksInfoData::ResetForTests();
        hom::HOMTripeaksAnimData::ResetForTests();
        ui::SpriteSet::ResetForTests();
        MinigameFixture::TearDown();
    }
    void WriteInfo(const std::string& extra) {
        Write("infos/tripeaks.lua", "Tripeaks = { { Name = 't', File = 'levels/t.lua', CardBack = 'back', "
                                    "PileOffsetX = 1, PileOffsetY = 1, DeckOffsetX = 1, DeckOffsetY = 1, " +
                                        extra + " } }");
        hom::HOMTripeaksInfoData::ResetForTests();
    }
    hom::HOMTripeaksTable* Open() {
        game = std::make_unique<hom::HOMMinigameTripeaks>(home.get());
        game->Load(&record);
        return game->GetTable();
    }
    // Ticks the table until it is idle and counted.
    void Settle(hom::HOMTripeaksTable* table) {
        for (int i = 0; i < 400 && (!table->IsIdle() || table->IsRecountRequested()); ++i) {
            table->Tick(0.05f);
        }
        ASSERT_TRUE(table->IsIdle());
        ASSERT_FALSE(table->IsRecountRequested());
    }
    // The table cards on the grid, each as its own card.
    static std::vector<hom::HOMTripeaksCard*> TableCards(hom::HOMTripeaksTable* table) {
        std::vector<hom::HOMTripeaksCard*> cards;
        table->ForEachObject(
            [&](table::CellSlot& slot, table::TableBoard*, void*) {
                auto* card = dynamic_cast<hom::HOMTripeaksCard*>(slot.get());
                if (card != nullptr && !card->IsDeck() && !table->IsPileCard(card)) {
                    cards.push_back(card);
                }
            },
            nullptr, 0);
        return cards;
    }

    MinigameInfo record;
    std::unique_ptr<hom::HOMMinigameTripeaks> game;
};

struct RankCase {
    int a, b;
    bool match;
};

TEST(TripeaksCard, RanksOneApartMatchAndAceAndKingAreNeighbours) {
    const RankCase cases[] = {{1, 13, true},  {13, 1, true},  {7, 6, true},   {7, 8, true},   {7, 7, false},
                              {7, 9, false},  {7, 19, true},  {7, 20, false}, {40, 52, true}, {14, 26, true},
                              {2, 13, false}, {12, 13, true}, {0, 1, false}};
    for (const RankCase& c : cases) {
        hom::HOMTripeaksCard a(nullptr, "card", c.a);
        hom::HOMTripeaksCard b(nullptr, "card", c.b);
        EXPECT_EQ(a.CanPlayOn(b), c.match) << c.a << " on " << c.b;
    }
}

TEST(TripeaksCard, FaceNamesAreNumberedBySuitAndRankAndBounded) {
    hom::HOMTripeaksInfo info;
    info.CardBack = "back";
    info.CardFace = "f";
    EXPECT_EQ(hom::HOMTripeaksCard(nullptr, "card", 27).GetFaceImage(info), "f003_001");
    EXPECT_EQ(hom::HOMTripeaksCard(nullptr, "card", 0).GetFaceImage(info), "back");
    info.CardFace = "cards/face_";
    EXPECT_EQ(hom::HOMTripeaksCard(nullptr, "card", 26).GetFaceImage(info), "cards/face_002_013");
    info.CardFace = std::string(400, 'x');
    EXPECT_EQ(hom::HOMTripeaksCard(nullptr, "card", 52).GetFaceImage(info).size(), 251u);
}

TEST_F(TripeaksTable, TheDealStaggersThePlacesInWalkingOrderThenThePiles) {
    hom::HOMTripeaksTable* table = Open();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetWidth(), 31) << "the card back's size sets the grid";
    EXPECT_EQ(table->GetHeight(), 15);
    ASSERT_NE(table->GetDeck(), nullptr);
    EXPECT_EQ(table->GetDeck()->col, 29);
    EXPECT_EQ(table->GetDeck()->row, 13);
    ASSERT_EQ(table->GetPiles().size(), 2u);
    EXPECT_EQ(table->GetPiles()[1]->col, 4);
    // Layers from the bottom, rows from the top, columns from the left; the deck counts, though it waits.
    int k = 0;
    table->ForEachObject(
        [&](table::CellSlot& slot, table::TableBoard* b, void*) {
            auto* card = static_cast<hom::HOMTripeaksCard*>(slot.get());
            auto* t = static_cast<hom::HOMTripeaksTable*>(b);
            if (t->IsPileCard(card)) {
                return;
            }
            if (!card->IsDeck()) {
                EXPECT_NEAR(card->GetDelay(), 0.05f * float(k), 1e-5f) << card->col << "," << card->row;
                EXPECT_TRUE(card->IsFlying());
            }
            ++k;
        },
        nullptr, 0);
    EXPECT_EQ(k, 7);
    EXPECT_NEAR(table->GetPiles()[0]->GetDelay(), 0.5f * 7.0f, 1e-4f);
    EXPECT_NEAR(table->GetPiles()[1]->GetDelay(), 0.5f * 8.0f, 1e-4f);
    Settle(table);
    EXPECT_EQ(table->GetTableCards(), 6);
    EXPECT_EQ(table->GetBagRemaining(), 52 - 8);
}

TEST_F(TripeaksTable, AFreeCardOneRankFromAPileSlidesOntoItAndBecomesItsTop) {
    hom::HOMTripeaksTable* table = Open();
    Settle(table);
    // Values are random: give the free peaks and the piles known ranks.
    std::vector<hom::HOMTripeaksCard*> cards = TableCards(table);
    ASSERT_EQ(cards.size(), 6u);
    for (hom::HOMTripeaksCard* card : cards) {
        card->SetValue(card->GetLayerIndex() == 1 ? 7 : 1);
    }
    hom::HOMTripeaksCard* pileA = table->GetPiles()[0];
    hom::HOMTripeaksCard* pileB = table->GetPiles()[1];
    pileA->SetValue(3);
    pileB->SetValue(8 + 13);
    table->Recount();
    ASSERT_EQ(table->GetPlayableCount(), 2) << "only the two peaks are free";
    hom::HOMTripeaksCard* peak = table->GetPlayable()[0];

    // A covered card and a pile card already selected are refused; a matching pile is found for the peak.
    table->OnCardClicked(cards[0]);
    EXPECT_FALSE(table->IsBusy());
    table->OnCardClicked(pileA);
    EXPECT_EQ(table->GetSelectedPile(), pileA);
    table->OnCardClicked(peak);
    EXPECT_EQ(table->GetSelectedPile(), pileB) << "the only matching pile is chosen";
    EXPECT_TRUE(table->IsBusy());
    EXPECT_EQ(table->GetFlying().size(), 1u);
    Settle(table);
    EXPECT_EQ(table->GetPiles()[1], peak);
    EXPECT_EQ(table->GetSelectedPile(), peak);
    EXPECT_EQ(peak->state, table::TableObject::kSelected);
    EXPECT_EQ(table->GetTableCards(), 5);
    table->Tick(0.05f);
    EXPECT_EQ(table->GetDiscardCount(), 0u) << "the old top card is deleted on an idle tick";
}

TEST_F(TripeaksTable, TheDeckGivesEachPileACardUntilTheBagIsEmpty) {
    // 104 values: 95 after the deal, 92 after the first draw, then 3 a draw down to 2.
    WriteInfo("PileC = 3, DeckC = 2");
    hom::HOMTripeaksTable* table = Open();
    Settle(table);
    table->OnCardClicked(table->GetPiles()[0]);
    const int before = table->GetBagRemaining();
    table->OnCardClicked(table->GetDeck());
    EXPECT_EQ(table->GetFlying().size(), 3u);
    EXPECT_EQ(table->GetBagRemaining(), before - 3);
    EXPECT_EQ(table->GetSelectedPile(), nullptr) << "the draw deselects";
    Settle(table);
    // Until two values are left: only the first two piles get one, and the deck is done.
    while (table->GetBagRemaining() > 2) {
        table->DrawFromDeck();
        Settle(table);
    }
    const std::vector<hom::HOMTripeaksCard*> piles = table->GetPiles();
    table->OnCardClicked(table->GetDeck());
    EXPECT_EQ(table->GetFlying().size(), 2u);
    Settle(table);
    EXPECT_NE(table->GetPiles()[0], piles[0]);
    EXPECT_NE(table->GetPiles()[1], piles[1]);
    EXPECT_EQ(table->GetPiles()[2], piles[2]);
    table->OnCardClicked(table->GetDeck());
    EXPECT_TRUE(table->GetFlying().empty());
}

TEST_F(TripeaksTable, AStalledTableIsDealtAgainWithEveryCardOfTheLayout) {
    hom::HOMTripeaksTable* table = Open();
    Settle(table);
    // Play one card, then let nothing match and empty the bag.
    std::vector<hom::HOMTripeaksCard*> cards = TableCards(table);
    for (hom::HOMTripeaksCard* card : cards) {
        card->SetValue(card->GetLayerIndex() == 1 ? 5 : 9);
    }
    table->GetPiles()[0]->SetValue(4);
    table->GetPiles()[1]->SetValue(11);
    table->Recount();
    table->OnCardClicked(table->GetPlayable()[0]);
    Settle(table);
    ASSERT_EQ(table->GetTableCards(), 5);
    while (table->GetBagRemaining() > 0) {
        table->DrawFromDeck();
        Settle(table);
    }
    for (hom::HOMTripeaksCard* pile : table->GetPiles()) {
        pile->SetValue(1);
    }
    for (hom::HOMTripeaksCard* card : TableCards(table)) {
        card->SetValue(7);
    }
    table->Recount();
    ASSERT_EQ(table->GetPlayableCount(), 0);

    LogCapture log;
    EXPECT_FALSE(game->CheckOutcome());
    EXPECT_EQ(log.Count("no more moves"), 1);
    EXPECT_EQ(game->GetRedealCount(), 1);
    EXPECT_TRUE(table->IsBusy()) << "the cards fly back into the deck";
    Settle(table);
    EXPECT_EQ(table->GetTableCards(), 6) << "the whole layout comes back";
    EXPECT_EQ(table->GetBagRemaining(), 52 - 8);
    EXPECT_EQ(table->GetPiles().size(), 2u);
}

TEST_F(TripeaksTable, TheGameTakesClicksOnTheTableAloneAndHintsOnlyPlayableCards) {
    hom::HOMTripeaksTable* table = Open();
    Settle(table);
    hom::HOMTableTopItem* item = game->GetTableItem();
    ASSERT_NE(item, nullptr);
    std::vector<hom::HOMTripeaksCard*> cards = TableCards(table);
    for (hom::HOMTripeaksCard* card : cards) {
        card->SetValue(card->GetLayerIndex() == 1 ? 7 : 1);
    }
    table->GetPiles()[0]->SetValue(4);
    table->GetPiles()[1]->SetValue(10);
    table->Recount();
    ASSERT_EQ(table->GetPlayableCount(), 0);
    EXPECT_EQ(game->Hint(0), 0) << "no playable card: the room's own hint runs";
    EXPECT_TRUE(table->GetFlying().empty());

    table->GetPiles()[0]->SetValue(6);
    table->GetPiles()[1]->SetValue(8);
    table->Recount();
    ASSERT_EQ(table->GetPlayableCount(), 2);
    hom::HOMTripeaksCard* first = table->GetPlayable()[0];
    hom::HOMTripeaksCard* second = table->GetPlayable()[1];
    // The card under the pointer is the one a click on the table item plays.
    const auto pointAt = [&](hom::HOMTripeaksCard* card) {
        input::Mouse::Instance().position = card->GetScreenPos() + table->CellSize(0.25f, 0.25f);
        item->Update(0.0f);
        return item->GetHovered();
    };
    hom::HOMGameItem other(home->items.At(0));
    ASSERT_NE(other.item, nullptr);
    ASSERT_NE(other.item, item);
    hom::HOMGameItem onTable(item);
    ASSERT_EQ(pointAt(first), first);
    EXPECT_EQ(game->ClickItem(other), hom::HOMMinigameBase::kNotUsed);
    EXPECT_TRUE(table->GetFlying().empty());
    EXPECT_EQ(game->ClickItem(onTable), hom::HOMMinigameBase::kUsed);
    ASSERT_EQ(table->GetFlying().size(), 1u);
    // While the card flies the table is busy: a click is taken but moves nothing.
    ASSERT_EQ(pointAt(second), second);
    EXPECT_EQ(game->ClickItem(onTable), hom::HOMMinigameBase::kUsed);
    EXPECT_EQ(table->GetFlying().size(), 1u);
    Settle(table);
    ASSERT_EQ(table->GetTableCards(), 5);

    // The other peak still matches the pile the first did not take: the hint plays it.
    ASSERT_EQ(table->GetPlayableCount(), 1);
    EXPECT_EQ(game->Hint(0), 2);
    EXPECT_EQ(table->GetFlying().size(), 1u);
    Settle(table);
    EXPECT_EQ(table->GetTableCards(), 4);
}

TEST_F(TripeaksTable, ACardWithoutItsFlightRecordLeavesPlayAndIsNotLost) {
    Write("tripeaks/anim.lua", "Anim = { { Name = 'deal', Duration = 0.1 } }");
    hom::HOMTripeaksAnimData::ResetForTests();
    hom::HOMTripeaksTable* table = Open();
    Settle(table);
    ASSERT_EQ(table->GetTableCards(), 6);
    for (hom::HOMTripeaksCard* card : TableCards(table)) {
        card->SetValue(2);
    }
    table->GetPiles()[0]->SetValue(3);
    table->Recount();
    ASSERT_GT(table->GetPlayableCount(), 0);
    table->OnCardClicked(table->GetPlayable()[0]);
    // No "slide": the card leaves the grid and the flying list and waits in the discard list.
    table->Tick(0.05f);
    EXPECT_TRUE(table->GetFlying().empty());
    EXPECT_EQ(table->GetDiscardCount(), 1u);
    Settle(table);
    EXPECT_EQ(table->GetTableCards(), 5);
    // No "deal_stack": the deck's cards never reach the piles.
    const std::vector<hom::HOMTripeaksCard*> piles = table->GetPiles();
    table->DrawFromDeck();
    Settle(table);
    EXPECT_EQ(table->GetPiles(), piles);
}

TEST_F(TripeaksTable, ALayoutFileGrowsTheGridButNeverShrinksIt) {
    Write("levels/wide.lua",
          "TableTop = { Width = 12, Height = 8, Layers = { { Tiles = { { X = 0, Y = 0 } } } } }");
    hom::HOMTripeaksTable table(nullptr);
    EXPECT_EQ(table.GetWidth(), 10);
    table.Load("levels/wide.lua", table::TableBoard::kLoadAll);
    EXPECT_EQ(table.GetWidth(), 12);
    EXPECT_EQ(table.GetHeight(), 10);
    EXPECT_TRUE(table.GetLayer(0)->IsFree(11, 9));
    EXPECT_FALSE(table.GetLayer(0)->IsFree(12, 9));
    EXPECT_EQ(table.GetLayer(0)->CountObjects(), 1);
}

struct CopiesCase {
    int deckC;
    int remainingAfterDeal;
};

TEST_F(TripeaksTable, DeckCopiesBelowOneCountAsOne) {
    const CopiesCase cases[] = {{0, 44}, {-3, 44}, {2, 96}};
    for (const CopiesCase& c : cases) {
        WriteInfo("PileC = 2, DeckC = " + std::to_string(c.deckC));
        hom::HOMTripeaksTable* table = Open();
        Settle(table);
        EXPECT_EQ(table->GetBagRemaining(), c.remainingAfterDeal) << c.deckC;
    }
}

TEST_F(TripeaksTable, WithoutALayoutTheGameIsWonAtOnceAndReported) {
    record.CustomData = "nothing";
    hom::HOMTripeaksTable* table = Open();
    ASSERT_NE(table, nullptr);
    table->Tick(0.05f);
    table->Tick(0.05f);
    EXPECT_TRUE(game->CheckOutcome());
    hom::HOMContentReport::Instance().entries.clear();
    game->ValidateContent();
    ASSERT_EQ(hom::HOMContentReport::Instance().entries.size(), 1u);
    EXPECT_EQ(hom::HOMContentReport::Instance().entries[0].message,
              "tp has no valid tripeaks layout in custom data");
    hom::HOMContentReport::Instance().entries.clear();
}

TEST_F(TripeaksTable, AtTheWinTheRoomShowsItsClickToContinueTextOnlyWhenTheRecordAsks) {
    // An empty layout is won at the first idle frame.
    record.CustomData = "nothing";
    for (const bool clickContinue : {false, true}) {
        record.ClickContinue = clickContinue;
        home->messages.clear();
        hom::HOMTripeaksTable* table = Open();
        ASSERT_NE(table, nullptr);
        table->Tick(0.05f);
        table->Tick(0.05f);
        EXPECT_FALSE(game->CheckDone()) << "the end delay runs first";
        EXPECT_TRUE(game->IsEnding());
        if (clickContinue) {
            // The end delay that waits for the click shows the text too (at its own priority); the
            // game's own comes last.
            ASSERT_EQ(home->messages.size(), 2u);
            EXPECT_EQ(home->messages.back(), home->GetClickToContinueText());
            EXPECT_FLOAT_EQ(home->lastSeconds, 4.0f);
            EXPECT_EQ(home->lastTag, 0);
        } else {
            EXPECT_TRUE(home->messages.empty());
        }
    }
}

} // namespace
