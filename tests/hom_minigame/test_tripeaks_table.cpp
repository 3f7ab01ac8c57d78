// The tripeaks table: the rank rule, the face names, the deal's order and stagger, playing, drawing,
// stalling and dealing again, flights without their records, and the grid a layout file leaves; and the
// editor that puts the table in edit mode, saves and loads its board and deals it once closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../ui/ui_test_support.h"
#include "editor/hom_tripeaks_editor.h"
#include "foundation/mouse.h"
#include "graphics/game_script.h"
#include "hom/data/hom_tripeaks_data.h"
#include "hom/minigame/hom_content_report.h"
#include "hom/minigame/hom_minigame_tabletop.h"
#include "hom/minigame/hom_tripeaks.h"
#include "minigame_test_support.h"
#include "platform/window/file_dialog.h"
#include "support/full_disk.h"
#include "ui/sprite_set.h"

namespace {

using minigame_test::LogCapture;

// Delay is multiplied by a card's place in the deal, so the stagger test depends on these numbers:
// the third table place waits 0.05 * 2 = 0.1 s, and the first pile, eighth in line, waits 0.5 * 7
// = 3.5 s. Changing a Delay here means changing the factors there.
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

// Fixture that writes a small set of table files into the test folder and opens a real game on
// them. A test changes the files or the record first and calls Open afterwards, because the game
// reads them while loading; Settle then carries the table past its deal.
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
        // One pack and two piles: after six layout cards and two pile cards the bag holds 52 - 8 =
        // 44 values, the count several tests rely on.
        WriteInfo("DeckC = 1, PileC = 2");
        record.Name = "tp";
        // CustomData picks the layout by its Name in infos/tripeaks.lua. A test that puts another
        // word here, such as "nothing", gets a table without cards.
        record.CustomData = "t";
    }
    // The game goes first, while the home it was built on, the data tables and the sprite set
    // still exist; those are reset after it so that the next test reads its own files.
    void TearDown() override {
        game.reset();
        hom::HOMTripeaksInfoData::ResetForTests();
        hom::HOMTripeaksAnimData::ResetForTests();
        ui::SpriteSet::ResetForTests();
        MinigameFixture::TearDown();
    }
    // Rewrites the whole info file with the given fields added and drops the table already read,
    // so that the next Open sees the new text. A game that is already open keeps the deal it has.
    void WriteInfo(const std::string& extra) {
        Write("infos/tripeaks.lua", "Tripeaks = { { Name = 't', File = 'levels/t.lua', CardBack = 'back', "
                                    "PileOffsetX = 1, PileOffsetY = 1, DeckOffsetX = 1, DeckOffsetY = 1, " +
                                        extra + " } }");
        hom::HOMTripeaksInfoData::ResetForTests();
    }
    // A second call replaces the game, so table and card pointers from an earlier Open must not be
    // used after it. The record has to be filled in before the call.
    hom::HOMTripeaksTable* Open() {
        game = std::make_unique<hom::HOMMinigameTripeaks>(home.get());
        game->Load(&record);
        return game->GetTable();
    }
    // Ticks the table until it is idle and counted.
    void Settle(hom::HOMTripeaksTable* table) {
        // Being idle is not enough: a finished move can leave a recount pending, and the counts
        // are stale until it has run. The limit is 400 * 0.05 = 20 s of table time, well beyond
        // the longest deal here, so a table that hangs fails the asserts below instead of looping.
        // Those asserts leave this helper but not the test that called it.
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

// Values run through four suits of thirteen, and the suit does not matter. 19 is 13 + 6, a six, so
// it goes with 7; 20 is 13 + 7, another seven, so it does not. 40 is 39 + 1 and 52 is 39 + 13, an
// ace and a king, which are neighbours. 0 is a card without a value and does not match even an
// ace.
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
    // 27 - 1 = 26 gives suit 26 / 13 + 1 = 3 and rank 26 % 13 + 1 = 1. In the same way 26 gives
    // suit 2 and rank 13, the last card of its suit and not the first of the next.
    EXPECT_EQ(hom::HOMTripeaksCard(nullptr, "card", 27).GetFaceImage(info), "f003_001");
    // A card that has no value yet shows the card back instead of a face.
    EXPECT_EQ(hom::HOMTripeaksCard(nullptr, "card", 0).GetFaceImage(info), "back");
    info.CardFace = "cards/face_";
    EXPECT_EQ(hom::HOMTripeaksCard(nullptr, "card", 26).GetFaceImage(info), "cards/face_002_013");
    info.CardFace = std::string(400, 'x');
    // The full name would have 400 + 8 = 408 characters; it is cut to 251.
    EXPECT_EQ(hom::HOMTripeaksCard(nullptr, "card", 52).GetFaceImage(info).size(), 251u);
}

TEST_F(TripeaksTable, TheDealStaggersThePlacesInWalkingOrderThenThePiles) {
    hom::HOMTripeaksTable* table = Open();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetWidth(), 31) << "the card back's size sets the grid";
    EXPECT_EQ(table->GetHeight(), 15);
    ASSERT_NE(table->GetDeck(), nullptr);
    // The last column is 30 and the last row is 14, so deck offsets of 1 put the deck at 29 and
    // 13.
    EXPECT_EQ(table->GetDeck()->col, 29);
    EXPECT_EQ(table->GetDeck()->row, 13);
    ASSERT_EQ(table->GetPiles().size(), 2u);
    EXPECT_EQ(table->GetPiles()[1]->col, 4);
    // Layers from the bottom, rows from the top, columns from the left; the deck counts, though it waits.
    int k = 0;
    table->ForEachObject(
        [&](table::CellSlot& slot, table::TableBoard* b, void*) {
            // The plain cast holds because this layout, the deck and the piles put nothing but
            // cards on the grid.
            auto* card = static_cast<hom::HOMTripeaksCard*>(slot.get());
            auto* t = static_cast<hom::HOMTripeaksTable*>(b);
            // Pile cards are met on the same walk but do not use up a place here: they are dealt
            // after the rest, and their delays are checked separately below.
            if (t->IsPileCard(card)) {
                return;
            }
            if (!card->IsDeck()) {
                // The four base cards come first on the walk, with delays 0, 0.05, 0.10 and 0.15
                // s. The peaks on layer 1 follow later, however far to the left they stand.
                EXPECT_NEAR(card->GetDelay(), 0.05f * float(k), 1e-5f) << card->col << "," << card->row;
                EXPECT_TRUE(card->IsFlying());
            }
            ++k;
        },
        nullptr, 0);
    EXPECT_EQ(k, 7);
    // The piles go on counting where the table stopped: six cards and the deck used places 0 to 6,
    // so the piles take 7 and 8 and wait 3.5 s and 4 s with the "deal_stack" delay.
    EXPECT_NEAR(table->GetPiles()[0]->GetDelay(), 0.5f * 7.0f, 1e-4f);
    EXPECT_NEAR(table->GetPiles()[1]->GetDelay(), 0.5f * 8.0f, 1e-4f);
    Settle(table);
    EXPECT_EQ(table->GetTableCards(), 6);
    // One pack less the six layout cards and the two pile cards; the deck card itself takes no
    // value from the bag.
    EXPECT_EQ(table->GetBagRemaining(), 52 - 8);
}

TEST_F(TripeaksTable, AFreeCardOneRankFromAPileSlidesOntoItAndBecomesItsTop) {
    hom::HOMTripeaksTable* table = Open();
    Settle(table);
    // Values are random: give the free peaks and the piles known ranks.
    std::vector<hom::HOMTripeaksCard*> cards = TableCards(table);
    ASSERT_EQ(cards.size(), 6u);
    for (hom::HOMTripeaksCard* card : cards) {
        // The peaks become sevens and the base cards aces. With a 3 and an 8 on the piles, a peak
        // fits the second pile alone, so the pile the table picks is certain.
        card->SetValue(card->GetLayerIndex() == 1 ? 7 : 1);
    }
    hom::HOMTripeaksCard* pileA = table->GetPiles()[0];
    hom::HOMTripeaksCard* pileB = table->GetPiles()[1];
    pileA->SetValue(3);
    // 21 is the eight of the second suit, so the move also shows that suits are ignored in play.
    pileB->SetValue(8 + 13);
    // The playable list was built from the random values; it has to be counted again after
    // SetValue before the test may read it.
    table->Recount();
    ASSERT_EQ(table->GetPlayableCount(), 2) << "only the two peaks are free";
    hom::HOMTripeaksCard* peak = table->GetPlayable()[0];

    // A covered card and a pile card already selected are refused; a matching pile is found for the peak.
    table->OnCardClicked(cards[0]);
    EXPECT_FALSE(table->IsBusy());
    table->OnCardClicked(pileA);
    EXPECT_EQ(table->GetSelectedPile(), pileA);
    // Pile A is selected but its 3 does not go with a 7, so the table has to move the selection to
    // pile B by itself.
    table->OnCardClicked(peak);
    EXPECT_EQ(table->GetSelectedPile(), pileB) << "the only matching pile is chosen";
    EXPECT_TRUE(table->IsBusy());
    EXPECT_EQ(table->GetFlying().size(), 1u);
    Settle(table);
    // The played card takes over the pile's slot, so from here pileB is no longer in the piles and
    // may be deleted; the test does not use it again.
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
    // A pile is selected first so that the check after the draw can tell that drawing cleared the
    // selection.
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
    // A copy, taken before the draw replaces the top cards. Afterwards the old pointers are
    // compared but not followed, since the cards behind them may be gone.
    const std::vector<hom::HOMTripeaksCard*> piles = table->GetPiles();
    table->OnCardClicked(table->GetDeck());
    EXPECT_EQ(table->GetFlying().size(), 2u);
    Settle(table);
    EXPECT_NE(table->GetPiles()[0], piles[0]);
    EXPECT_NE(table->GetPiles()[1], piles[1]);
    // The bag ran out before the third pile's turn, so it keeps its old top card.
    EXPECT_EQ(table->GetPiles()[2], piles[2]);
    table->OnCardClicked(table->GetDeck());
    EXPECT_TRUE(table->GetFlying().empty());
}

TEST_F(TripeaksTable, AStalledTableIsDealtAgainWithEveryCardOfTheLayout) {
    hom::HOMTripeaksTable* table = Open();
    Settle(table);
    // Play one card, then let nothing match and empty the bag.
    std::vector<hom::HOMTripeaksCard*> cards = TableCards(table);
    // A peak of 5 goes on the pile's 4. This first move takes one card out of the layout, so the
    // later count of six proves that the new deal starts from the whole layout and not from the
    // five cards left.
    for (hom::HOMTripeaksCard* card : cards) {
        card->SetValue(card->GetLayerIndex() == 1 ? 5 : 9);
    }
    table->GetPiles()[0]->SetValue(4);
    table->GetPiles()[1]->SetValue(11);
    table->Recount();
    table->OnCardClicked(table->GetPlayable()[0]);
    Settle(table);
    ASSERT_EQ(table->GetTableCards(), 5);
    // 44 values over two piles take 22 draws. With values still in the bag the table would not be
    // stalled.
    while (table->GetBagRemaining() > 0) {
        table->DrawFromDeck();
        Settle(table);
    }
    // Aces go with 2 and 13, and the table cards below become sevens, so no card fits whatever was
    // drawn before.
    for (hom::HOMTripeaksCard* pile : table->GetPiles()) {
        pile->SetValue(1);
    }
    for (hom::HOMTripeaksCard* card : TableCards(table)) {
        card->SetValue(7);
    }
    table->Recount();
    ASSERT_EQ(table->GetPlayableCount(), 0);

    LogCapture log;
    // A stall is not an outcome: the game stays open and starts a new deal from inside this call.
    EXPECT_FALSE(game->CheckOutcome());
    EXPECT_EQ(log.Count("no more moves"), 1);
    EXPECT_EQ(game->GetRedealCount(), 1);
    EXPECT_TRUE(table->IsBusy()) << "the cards fly back into the deck";
    Settle(table);
    EXPECT_EQ(table->GetTableCards(), 6) << "the whole layout comes back";
    // The bag is filled again from a whole pack before the deal: 52 less eight, as after the first
    // one.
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
    // 4 and 10 are both three ranks away from the peaks' 7, so neither peak can be played and the
    // hint has nothing to show.
    table->GetPiles()[0]->SetValue(4);
    table->GetPiles()[1]->SetValue(10);
    table->Recount();
    ASSERT_EQ(table->GetPlayableCount(), 0);
    EXPECT_EQ(game->Hint(0), 0) << "no playable card: the room's own hint runs";
    EXPECT_TRUE(table->GetFlying().empty());

    // 6 and 8 both go with 7, so the two peaks can be played one after the other, on different
    // piles.
    table->GetPiles()[0]->SetValue(6);
    table->GetPiles()[1]->SetValue(8);
    table->Recount();
    ASSERT_EQ(table->GetPlayableCount(), 2);
    hom::HOMTripeaksCard* first = table->GetPlayable()[0];
    hom::HOMTripeaksCard* second = table->GetPlayable()[1];
    // The card under the pointer is the one a click on the table item plays.
    const auto pointAt = [&](hom::HOMTripeaksCard* card) {
        // The table item works out the hovered card from the mouse position when it is updated,
        // and a click plays that hovered card. The update passes no time, so pointing does not
        // move a flight on.
        input::Mouse::Instance().position = card->GetScreenPos() + table->CellSize(0.25f, 0.25f);
        item->Update(0.0f);
        return item->GetHovered();
    };
    hom::HOMGameItem other(home->items.At(0));
    ASSERT_NE(other.item, nullptr);
    ASSERT_NE(other.item, item);
    hom::HOMGameItem onTable(item);
    ASSERT_EQ(pointAt(first), first);
    // The click is handed back for the room to handle although a playable card is hovered: what
    // counts is the item clicked.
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

// Cards whose flight has no record must still leave the grid and the flying list, or the table
// would stay busy for good.
TEST_F(TripeaksTable, ACardWithoutItsFlightRecordLeavesPlayAndIsNotLost) {
    Write("tripeaks/anim.lua", "Anim = { { Name = 'deal', Duration = 0.1 } }");
    hom::HOMTripeaksAnimData::ResetForTests();
    hom::HOMTripeaksTable* table = Open();
    Settle(table);
    ASSERT_EQ(table->GetTableCards(), 6);
    // With twos everywhere and a 3 on the first pile, it does not matter which free card heads the
    // playable list.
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
    // A table built without a game starts at 10 by 10. The file asks for 12 by 8, so the width
    // grows to 12 while the height stays at 10.
    EXPECT_EQ(table.GetWidth(), 10);
    table.Load("levels/wide.lua", table::TableBoard::kLoadAll);
    EXPECT_EQ(table.GetWidth(), 12);
    EXPECT_EQ(table.GetHeight(), 10);
    EXPECT_TRUE(table.GetLayer(0)->IsFree(11, 9));
    // Column 12 is just outside the grid, and a place outside counts as not free, where (11, 9) is
    // the last one inside.
    EXPECT_FALSE(table.GetLayer(0)->IsFree(12, 9));
    EXPECT_EQ(table.GetLayer(0)->CountObjects(), 1);
}

struct CopiesCase {
    int deckC;
    int remainingAfterDeal;
};

// One pack leaves 52 - 8 = 44 and two leave 104 - 8 = 96; 0 and -3 give the same 44 as one pack.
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
    // The report is shared by the whole process. It is emptied before the check so that exactly
    // one entry can be expected, and again at the end so that nothing is left for the next test.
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
        // Both rounds use the same home, so texts from the round before must not be counted.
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

// The editor over the table -------------------------------------------------------------------------

// The file dialog's stand-in: the answer given, or a cancel when it is empty.
struct BoardDialog {
    // These are static because the runner is handed over as a plain function with no object to
    // hold them. They outlive a test, which is why SetUp empties both.
    static inline std::vector<window::FileDialogRequest> requests;
    static inline std::string answer;
    static window::FileDialogStatus Run(const window::FileDialogRequest& request, std::string& path) {
        requests.push_back(request);
        path = answer;
        return answer.empty() ? window::FileDialogStatus::Cancelled : window::FileDialogStatus::Chosen;
    }
};

class TripeaksEditing : public TripeaksTable {
protected:
    void SetUp() override {
        TripeaksTable::SetUp();
        GameScript::SetInstance(std::make_unique<GameScript>());
        GameScript::Instance()->dialogRunner = &BoardDialog::Run;
        BoardDialog::requests.clear();
        BoardDialog::answer.clear();
    }
    // The game and its editor go before the script that holds the dialog runner. The base class
    // then finds its game pointer already empty.
    void TearDown() override {
        game.reset();
        GameScript::SetInstance(nullptr);
        TripeaksTable::TearDown();
    }
    // Opens the editor on a settled table and lets its first update pass.
    hom::HOMTripeaksEditor* OpenEditor() {
        // The game holds the editor through a more general type, hence the cast. The result is
        // null if no tripeaks editor was opened, so callers assert it first.
        game->OpenEditor(true);
        auto* editor = dynamic_cast<hom::HOMTripeaksEditor*>(game->editor.get());
        if (editor != nullptr) {
            editor->Update(0.02f);
        }
        return editor;
    }
    // A point in the half-cell's upper-left quarter.
    math::Vec2 At(hom::HOMTripeaksTable* table, int col, int row) const {
        return table->CellToPosition(col, row) - table->boardOffset + table->CellSize(0.1f, 0.1f);
    }
    // Every table card's place as "layer:col,row", sorted, with the extra places given.
    static std::string Places(hom::HOMTripeaksTable* table, std::vector<std::string> places = {}) {
        // A null table builds the expected text from the given places alone. Both sides of a
        // comparison pass through the same sort, which goes by characters ("0:10,4" comes before
        // "0:2,4"), so a test may list places in any order.
        if (table != nullptr) {
            for (hom::HOMTripeaksCard* card : TableCards(table)) {
                places.push_back(std::to_string(card->GetLayerIndex()) + ":" + std::to_string(card->col) +
                                 "," + std::to_string(card->row));
            }
        }
        std::sort(places.begin(), places.end());
        std::string out;
        for (const std::string& place : places) {
            out += place + " ";
        }
        return out;
    }
};

TEST_F(TripeaksEditing, TheEditorEditsTheLayoutAndClosingDealsTheEditedLayout) {
    hom::HOMTripeaksTable* table = Open();
    Settle(table);
    hom::HOMTripeaksEditor* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    hom::HOMTripeaksBoardEditor* board = editor->GetBoardEditor();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(table->GetEditor(), board);
    EXPECT_EQ(board->helpText, hom::HOMTripeaksBoardEditor::kHelp);
    EXPECT_EQ(table->GetDeck(), nullptr) << "edit mode takes the deck and the piles away";
    EXPECT_TRUE(table->GetPiles().empty());
    const std::string shipped = Places(nullptr, {"0:2,4", "0:4,4", "0:10,4", "0:12,4", "1:3,3", "1:11,3"});
    EXPECT_EQ(Places(table), shipped);

    // C, then a left click on a free cell: a card of the layout on layer 0.
    input::Mouse::Instance().position = At(table, 20, 8);
    editor->OnKeyDown(hom::HOMTripeaksBoardEditor::kKeyC);
    ASSERT_NE(board->GetTool(), nullptr);
    EXPECT_EQ(board->GetTool()->position, At(table, 20, 8)) << "the tool starts at the pointer";
    editor->OnMouseDown(0, At(table, 20, 8));
    // Up on the wheel and a click beside a peak: layer 1 (the table has two).
    editor->OnWheel(1, At(table, 5, 3));
    editor->OnMouseDown(0, At(table, 5, 3));
    // A right click takes a base card that no other card lies over.
    editor->OnMouseDown(1, At(table, 2, 4));
    const std::string edited =
        Places(nullptr, {"0:4,4", "0:10,4", "0:12,4", "0:20,8", "1:3,3", "1:5,3", "1:11,3"});
    EXPECT_EQ(Places(table), edited);

    editor->OnKeyDown(editor::MinigameEditor::EditorKey());
    EXPECT_TRUE(editor->IsClosed());
    // The key just marks the editor closed. The game's next tick removes it, takes the table out
    // of edit mode and starts the deal.
    game->Tick(0.02f);
    EXPECT_EQ(game->editor, nullptr);
    EXPECT_EQ(table->GetEditor(), nullptr);
    Settle(table);
    EXPECT_NE(table->GetDeck(), nullptr) << "a new deal";
    EXPECT_EQ(table->GetPiles().size(), 2u);
    EXPECT_EQ(Places(table), edited) << "of the edited layout";
    // Six cards, plus two placed, less one taken.
    EXPECT_EQ(table->GetTableCards(), 7);
}

TEST_F(TripeaksEditing, ABusyTableClosesTheEditorAtOnceAndABusyCloseKeepsTheBoardEditorForTheNext) {
    hom::HOMTripeaksTable* table = Open();
    ASSERT_FALSE(table->IsIdle()) << "the first deal runs";
    game->OpenEditor(true);
    ASSERT_NE(game->editor, nullptr);
    EXPECT_TRUE(static_cast<editor::MinigameEditor*>(game->editor.get())->IsClosed());
    game->Tick(0.02f);
    EXPECT_EQ(game->editor, nullptr);
    EXPECT_EQ(table->GetEditor(), nullptr);
    Settle(table);
    EXPECT_EQ(table->GetTableCards(), 6) << "the deal went on";

    hom::HOMTripeaksEditor* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    hom::HOMTripeaksBoardEditor* board = editor->GetBoardEditor();
    ASSERT_NE(board, nullptr);
    table->SetBusy();
    editor->SetClosed();
    // A tick without time lets the game remove the closed editor while the table is still busy.
    game->Tick(0.0f);
    EXPECT_EQ(game->editor, nullptr);
    EXPECT_EQ(table->GetEditor(), board) << "closed during a deal: the board stays in edit mode";
    editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->IsClosed());
    EXPECT_EQ(editor->GetBoardEditor(), board) << "the next editor takes the board editor that is there";
}

TEST_F(TripeaksEditing, SaveAndLoadGoThroughTheLevelsFolderAndKeepTheEditorWorking) {
    hom::HOMTripeaksTable* table = Open();
    Settle(table);
    hom::HOMTripeaksEditor* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    editor->OnKeyDown(hom::HOMTripeaksBoardEditor::kKeyC);
    editor->OnMouseDown(0, At(table, 20, 8));

    // A cancelled dialog and a path of three characters do nothing.
    for (const char* answer : {"", "a.l"}) {
        // The empty answer is a cancel, while "a.l" comes back as chosen and is refused for its
        // length. Both still open the dialog, so two requests are expected.
        BoardDialog::answer = answer;
        editor->OnKeyDown(hom::HOMTripeaksBoardEditor::kKeyF9);
    }
    ASSERT_EQ(BoardDialog::requests.size(), 2u);
    EXPECT_TRUE(BoardDialog::requests[0].save);
    EXPECT_EQ(BoardDialog::requests[0].folder, "levels");
    EXPECT_FALSE(std::filesystem::exists("a.l"));

    BoardDialog::answer = "levels/edited.lua";
    editor->OnKeyDown(hom::HOMTripeaksBoardEditor::kKeyF9);
    ASSERT_TRUE(std::filesystem::exists("levels/edited.lua"));
    // No temporary file may be left beside the board once the save has succeeded.
    EXPECT_FALSE(std::filesystem::exists("levels/edited.lua.tmp"));
    EXPECT_EQ(editor->GetBoardEditor()->GetTool(), nullptr) << "saving drops the tool";

    // Another layout, then F10 of the saved file: the board and a working editor come back.
    const std::string saved = Places(table);
    // Saving dropped the tool, so it has to be picked up again before the right click can take the
    // card at 20,8 away.
    editor->OnKeyDown(hom::HOMTripeaksBoardEditor::kKeyC);
    editor->OnMouseDown(1, At(table, 20, 8));
    ASSERT_NE(Places(table), saved);
    editor->OnKeyDown(hom::HOMTripeaksBoardEditor::kKeyF10);
    EXPECT_FALSE(BoardDialog::requests.back().save);
    EXPECT_EQ(BoardDialog::requests.back().folder, "levels");
    EXPECT_EQ(Places(table), saved);
    // The load replaces the board editor, so a pointer taken before it must not be used; it is
    // fetched again here.
    hom::HOMTripeaksBoardEditor* after = editor->GetBoardEditor();
    ASSERT_NE(after, nullptr) << "the editor follows the board editor the load made";
    EXPECT_EQ(table->GetEditor(), after);
    // Worked out before the click, from the loaded board plus the one new card. A match shows that
    // keys and clicks reach the new board editor.
    const std::string withAnother = Places(table, {"0:24,8"});
    editor->OnKeyDown(hom::HOMTripeaksBoardEditor::kKeyC);
    editor->OnMouseDown(0, At(table, 24, 8));
    EXPECT_EQ(Places(table), withAnother);
}

struct BadBoardCase {
    const char* name;
    const char* text; // null: no file
};

// The last case holds a script that does not end: the load has to break it off by itself, or this
// test would hang.
TEST_F(TripeaksEditing, ADamagedOrMissingBoardIsLoggedAndChangesNothing) {
    const BadBoardCase cases[] = {
        {"missing", nullptr},
        {"not Lua", "TableTop = { Layers = "},
        {"no board table", "Board = {}"},
        {"runs forever", "while true do end"},
    };
    hom::HOMTripeaksTable* table = Open();
    Settle(table);
    hom::HOMTripeaksEditor* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    const std::string layout = Places(table);
    for (const BadBoardCase& c : cases) {
        // The loop variable is a reference into the array, so the subtraction gives the case's
        // index and each case gets its own file name, bad_0 to bad_3.
        const std::string path = std::string("levels/bad_") + std::to_string(&c - cases) + ".lua";
        if (c.text != nullptr) {
            Write(path, c.text);
        }
        // Fetched again for each case, then compared after the failed load: a load that fails must
        // leave the same board editor in place, not an equal new one.
        hom::HOMTripeaksBoardEditor* board = editor->GetBoardEditor();
        LogCapture log;
        BoardDialog::answer = path;
        editor->OnKeyDown(hom::HOMTripeaksBoardEditor::kKeyF10);
        EXPECT_EQ(log.Count("Unable to load board from " + path + "!"), 1) << c.name;
        EXPECT_EQ(Places(table), layout) << c.name;
        EXPECT_FALSE(editor->IsClosed()) << c.name;
        EXPECT_EQ(editor->GetBoardEditor(), board) << c.name;
    }
}

TEST_F(TripeaksEditing, AFailedSaveKeepsTheOldFile) {
    hom::HOMTripeaksTable* table = Open();
    Settle(table);
    hom::HOMTripeaksEditor* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    // Written before the disk is limited, so the old file itself is complete.
    Write("levels/kept.lua", "-- the old board\n");
    LogCapture log;
    BoardDialog::answer = "levels/kept.lua";
    {
        // The disk fills up while the file is written.
        testsupport::FullDisk full(16);
        // If the limit were not in force the save would succeed, and the checks below would say
        // nothing about a failed one.
        ASSERT_TRUE(full.IsActive());
        editor->OnKeyDown(hom::HOMTripeaksBoardEditor::kKeyF9);
    }
    EXPECT_EQ(log.Count("Unable to save levels/kept.lua! The old file is kept."), 1);
    std::ifstream in("levels/kept.lua");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "-- the old board\n");
    EXPECT_FALSE(editor->IsClosed());
}

TEST_F(TripeaksEditing, ASaveOntoAFullDiskKeepsTheOldFile) {
    hom::HOMTripeaksTable* table = Open();
    Settle(table);
    hom::HOMTripeaksEditor* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    BoardDialog::answer = "levels/whole.lua";
    editor->OnKeyDown(hom::HOMTripeaksBoardEditor::kKeyF9);
    // A first save with room to spare tells how large this board's file is. The board does not
    // change in between, so half that size stops the second save in the middle of the text.
    const auto size = std::filesystem::file_size("levels/whole.lua");
    // Makes sure that half the size is still a good part of a file, at least 100 bytes, so this
    // case differs from the one that fails almost at once.
    ASSERT_GT(size, 200u);
    Write("levels/kept.lua", "-- the old board\n");
    LogCapture log;
    {
        testsupport::FullDisk disk(size / 2);
        ASSERT_TRUE(disk.IsActive());
        BoardDialog::answer = "levels/kept.lua";
        editor->OnKeyDown(hom::HOMTripeaksBoardEditor::kKeyF9);
    }
    EXPECT_EQ(log.Count("Unable to save levels/kept.lua! The old file is kept."), 1);
    std::ifstream in("levels/kept.lua");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "-- the old board\n");
    // The part that was written before the disk filled up must be removed too.
    EXPECT_FALSE(std::filesystem::exists("levels/kept.lua.tmp"));
}

} // namespace
