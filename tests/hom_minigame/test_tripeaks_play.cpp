// The card table as a player meets it in the running sample game: opened from its parcel in the van and
// played by mouse alone from what the table shows. A covered card is refused; with the deck drawn empty
// the table stalls, the message box says so and the layout is dealt again; then the table is cleared
// (letting stalled tables be dealt again a bounded number of times) and the game closes with its keyword.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/string_util.h"
#include "game/morv_minigame_hints.h"
#include "gameflow/ui_popup.h"
#include "hom/data/hom_game_rms.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/minigame/hom_minigame_tabletop.h"
#include "hom/minigame/hom_tripeaks.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"
#include "parcel_play.h"
#include "ui/ui_widget.h"

namespace {

class TripeaksPlay : public gallery_play::ParcelPlay {
protected:
    // Frames until the table is idle and counted, answering a message box on the way.
    void WaitIdle(hom::HOMTripeaksTable* table) {
        for (int i = 0; i < 900 && IsOpen("lp33"); ++i) {
            if (AnswerPrompt()) {
                continue;
            }
            if (table->IsIdle() && !table->IsRecountRequested()) {
                harness->Frames(2);
                if (table->IsIdle() && !table->IsRecountRequested()) {
                    return;
                }
            }
            harness->Frames(1);
        }
    }
    // A point inside the card's upper-left half-cell: no card of a higher layer lies over it when the card
    // is free.
    static math::Vec2 On(const table::TableObject* card) {
        return card->GetScreenPos() + card->GetBoard()->CellSize(0.25f, 0.25f);
    }
    static std::vector<hom::HOMTripeaksCard*> Covered(hom::HOMTripeaksTable* table) {
        std::vector<hom::HOMTripeaksCard*> cards;
        table->ForEachObject(
            [&](table::CellSlot& slot, table::TableBoard*, void*) {
                auto* card = dynamic_cast<hom::HOMTripeaksCard*>(slot.get());
                if (card != nullptr && !card->IsDeck() && !table->IsPileCard(card) &&
                    table->GetFreeLayer(card) == nullptr) {
                    cards.push_back(card);
                }
            },
            nullptr, 0);
        return cards;
    }
};

TEST_F(TripeaksPlay, TheTableIsClearedByMouseAfterAStalledTableIsDealtAgain) {
    hom::HOMMinigameTripeaks* game = OpenParcel<hom::HOMMinigameTripeaks>("rm049", "lp33");
    ASSERT_NE(game, nullptr);
    hom::HOMTripeaksTable* table = game->GetTable();
    ASSERT_NE(table, nullptr);
    WaitIdle(table);
    ASSERT_EQ(table->GetTableCards(), 13);
    ASSERT_EQ(table->GetPiles().size(), 2u);

    // A covered card does not move.
    const std::vector<hom::HOMTripeaksCard*> covered = Covered(table);
    ASSERT_FALSE(covered.empty());
    hom::HOMTripeaksCard* low = covered.front();
    const int col = low->col;
    Click(low->GetScreenPos() + low->GetBoard()->CellSize(0.5f, 0.9f));
    ASSERT_TRUE(IsOpen("lp33")) << "the click on the card closed the game";
    ASSERT_NE(table->GetLayer(0), nullptr);
    EXPECT_TRUE(table->GetFlying().empty());
    EXPECT_EQ(table->GetLayer(0)->Get(col, low->row), low);

    // The deck drawn empty, then what is playable played: the table stalls and is dealt again.
    for (int draws = 0; draws < 40 && table->GetBagRemaining() > 0; ++draws) {
        Click(On(table->GetDeck()));
        WaitIdle(table);
    }
    EXPECT_EQ(table->GetBagRemaining(), 0);
    const int redealsBefore = game->GetRedealCount();
    for (int plays = 0; plays < 20 && game->GetRedealCount() == redealsBefore && table->GetTableCards() > 0;
         ++plays) {
        if (table->GetPlayableCount() == 0) {
            // The game sees the stall on its own.
            WaitIdle(table);
            harness->Frames(5);
            continue;
        }
        Click(On(table->GetPlayable().front()));
        WaitIdle(table);
    }
    if (table->GetTableCards() > 0) {
        WaitIdle(table);
        EXPECT_EQ(game->GetRedealCount(), redealsBefore + 1);
        ASSERT_FALSE(prompts.empty());
        EXPECT_TRUE(prompts.back() == "TRIPEAKS_NO_MORE_MOVES" ||
                    prompts.back() == "No more moves: the cards are dealt again.")
            << prompts.back();
        EXPECT_EQ(table->GetTableCards(), 13) << "the whole layout is dealt again";
        EXPECT_GT(table->GetBagRemaining(), 0);
    }

    // Play what the table shows until it is clear; stalled tables are dealt again, a bounded number of times.
    for (int moves = 0;
         moves < 2000 && IsOpen("lp33") && table->GetTableCards() > 0 && game->GetRedealCount() < 40;
         ++moves) {
        WaitIdle(table);
        if (!IsOpen("lp33") || table->GetTableCards() == 0) {
            break;
        }
        if (table->GetPlayableCount() > 0) {
            Click(On(table->GetPlayable().front()));
        } else {
            harness->Frames(5);
        }
    }
    ExpectClosedAndReturned("lp33");
}

TEST_F(TripeaksPlay, TheDeckShowsWhatIsLeftAndTheTableSaysWhenItTurnsTheDeck) {
    auto* game = OpenParcel<MORVMinigameTripeaks>("rm049", "lp33");
    ASSERT_NE(game, nullptr);
    hom::HOMTripeaksTable* table = game->GetTable();
    ASSERT_NE(table, nullptr);
    WaitIdle(table);
    const auto shown = [&] {
        return util::LocalizeParams(MORVMinigameTripeaks::kDeckLeftText,
                                    {std::to_string(table->GetBagRemaining())});
    };
    ASSERT_GT(table->GetBagRemaining(), 0);
    EXPECT_EQ(game->GetDeckCount().GetDisplayText(), shown());
    // Under the deck.
    EXPECT_GT(game->GetDeckCount().boxPos.y, table->GetDeck()->GetScreenPos().y);
    // Cards played until none fits: the deck turns by itself, a line says so and the count follows.
    bool turned = false;
    for (int moves = 0; moves < 40 && !turned && table->GetPlayableCount() > 0; ++moves) {
        const int left = table->GetBagRemaining();
        Click(On(table->GetPlayable().front()));
        WaitIdle(table);
        turned = table->GetBagRemaining() < left;
    }
    ASSERT_TRUE(turned);
    EXPECT_EQ(Tooltip(), MORVMinigameTripeaks::kDeckTurnsText);
    harness->Frames(2);
    EXPECT_EQ(game->GetDeckCount().GetDisplayText(), shown());
}

} // namespace
