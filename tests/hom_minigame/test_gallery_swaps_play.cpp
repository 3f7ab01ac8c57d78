// The van's five exchange puzzles as a player meets them: each parcel clicked in the van, its puzzle
// played to the end by clicks on the pieces where they lie (the scrambles use rand, so every test reads
// the arrangement it was dealt), wrong moves refused, and the parcel's keyword set when it closes.
#include <gtest/gtest.h>

#include <map>
#include <queue>
#include <string>
#include <vector>

#include "game/morv_minigame_swaps.h"
#include "hom/data/hom_game_rms.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/minigame/hom_minigame_initswap.h"
#include "hom/minigame/hom_minigame_partswap.h"
#include "hom/minigame/hom_minigame_scaleswap.h"
#include "hom/minigame/hom_minigame_spriteswap.h"
#include "hom/minigame/hom_minigame_triggerswap.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"
#include "parcel_play.h"

namespace {

using hom::HOMSwapPiece;

class GallerySwapsPlay : public gallery_play::ParcelPlay {
protected:
    // Into the van as a player, then a click on the parcel; its puzzle once it has opened.
    template <typename T> T* OpenParcel(const std::string& puzzle) {
        game = ParcelPlay::OpenParcel<hom::HOMMinigameSwapBase>("rm049", puzzle);
        return dynamic_cast<T*>(game);
    }
    // A click on the piece where it lies now, then frames until nothing moves.
    void ClickPiece(const HOMSwapPiece* piece) {
        Click(Middle(piece->item));
        for (int i = 0; i < 120 && Moving(); ++i) {
            harness->Frames(1);
        }
    }
    bool Moving() const {
        if (game->IsBusy()) {
            return true;
        }
        for (const auto& piece : game->pieces) {
            if (game->IsItemAnimating(piece->item, 0)) {
                return true;
            }
        }
        return false;
    }
    HOMSwapPiece* PieceOn(int slot) const {
        for (const auto& piece : game->pieces) {
            if (piece->slot == slot) {
                return piece.get();
            }
        }
        return nullptr;
    }
    // Every piece away from home is sent there by two clicks: on it, then on the piece on its home.
    void BringEachHome() {
        for (size_t i = 0; i < game->pieces.size(); ++i) {
            HOMSwapPiece* piece = game->pieces[i].get();
            if (piece->slot == int(i)) {
                continue;
            }
            HOMSwapPiece* onHome = PieceOn(int(i));
            ASSERT_NE(onHome, nullptr);
            ClickPiece(piece);
            ClickPiece(onHome);
            EXPECT_EQ(piece->slot, int(i)) << piece->item->name;
        }
    }
    static bool AllCorrect(hom::HOMMinigameSwapBase& swap) {
        for (const auto& piece : swap.pieces) {
            if (!swap.IsCorrect(piece.get(), -1)) {
                return false;
            }
        }
        return true;
    }

    hom::HOMMinigameSwapBase* game = nullptr;
};

TEST_F(GallerySwapsPlay, ThePostersTilesGoHomeWithinTheirRows) {
    auto* poster = OpenParcel<hom::HOMMinigamePartSwap>("lp20");
    ASSERT_NE(poster, nullptr);
    ASSERT_EQ(poster->pieces.size(), 6u);
    ASSERT_NE(poster->itemAnim, nullptr);
    // Each tile lies in a place of its own row.
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(hom::PlaceCustomData(poster->pieces[i].get()), i < 3 ? "top" : "bottom");
    }
    // A top tile and then a bottom one: no exchange, the bottom one is picked instead.
    HOMSwapPiece* top = poster->pieces[0].get();
    HOMSwapPiece* bottom = poster->pieces[3].get();
    const int topSlot = top->slot;
    ClickPiece(top);
    ASSERT_EQ(poster->selection, top);
    ClickPiece(bottom);
    EXPECT_EQ(top->slot, topSlot);
    EXPECT_EQ(poster->selection, bottom);
    ClickPiece(bottom);
    EXPECT_EQ(poster->selection, nullptr);
    BringEachHome();
    EXPECT_TRUE(AllCorrect(*poster));
    ExpectClosedAndReturned("lp20");
}

TEST_F(GallerySwapsPlay, TheButtonsAreSortedIntoTheirTrays) {
    auto* box = OpenParcel<hom::HOMMinigameGroupSwap>("lp21");
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->pieces.size(), 6u);
    ASSERT_FALSE(AllCorrect(*box));
    // Two buttons lying in the same tray do not change places.
    HOMSwapPiece* first = box->pieces[0].get();
    HOMSwapPiece* sameTray = nullptr;
    for (const auto& piece : box->pieces) {
        if (piece.get() != first && hom::PlaceCustomData(piece.get()) == hom::PlaceCustomData(first)) {
            sameTray = piece.get();
        }
    }
    ASSERT_NE(sameTray, nullptr);
    const int firstSlot = first->slot;
    ClickPiece(first);
    ClickPiece(sameTray);
    EXPECT_EQ(first->slot, firstSlot);
    ClickPiece(sameTray);
    ASSERT_EQ(box->selection, nullptr);
    // A button in the wrong tray changes places with one of the other colour lying in its own tray.
    for (int round = 0; round < 6 && !AllCorrect(*box); ++round) {
        for (const auto& owned : box->pieces) {
            HOMSwapPiece* piece = owned.get();
            if (box->IsCorrect(piece, -1)) {
                continue;
            }
            const std::string own = hom::PlaceCustomData(PieceOn(box->IndexOfItem(piece)));
            for (const auto& other : box->pieces) {
                if (!box->IsCorrect(other.get(), -1) && hom::PlaceCustomData(other.get()) == own) {
                    ClickPiece(piece);
                    ClickPiece(other.get());
                    break;
                }
            }
            break;
        }
    }
    EXPECT_TRUE(AllCorrect(*box));
    ExpectClosedAndReturned("lp21");
}

// The hint rings a button out of its tray and lights one lying there that belongs in the tray of the first:
// a click on each puts both right, so the box is sorted in a click per button out of its tray.
TEST_F(GallerySwapsPlay, EachButtonTheHintShowsIsSwappedIntoItsTray) {
    auto* box = dynamic_cast<MORVMinigameTraySwap*>(OpenParcel<hom::HOMMinigameGroupSwap>("lp21"));
    ASSERT_NE(box, nullptr);
    int astray = 0;
    for (const auto& piece : box->pieces) {
        astray += box->IsCorrect(piece.get(), -1) ? 0 : 1;
    }
    ASSERT_GT(astray, 0);
    int clicks = 0;
    for (; clicks <= astray && !AllCorrect(*box); ++clicks) {
        HOMSwapPiece* piece = nullptr;
        HOMSwapPiece* partner = nullptr;
        ASSERT_TRUE(box->NextExchange(piece, partner));
        const std::string button = Hinted(box);
        if (box->selection == nullptr) {
            ASSERT_EQ(button, piece->item->name);
            EXPECT_TRUE(partner->item->selected) << partner->item->name;
        } else {
            ASSERT_EQ(button, partner->item->name);
        }
        ClickPiece(box->FindPiece(box->FindRoomItem(button)));
    }
    EXPECT_TRUE(AllCorrect(*box));
    EXPECT_EQ(clicks, astray);
    ExpectClosedAndReturned("lp21");
}

TEST_F(GallerySwapsPlay, TheStampsPicturesTradePlacesAndTheStampsStay) {
    auto* album = OpenParcel<hom::HOMMinigameSpriteSwap>("lp22");
    ASSERT_NE(album, nullptr);
    ASSERT_EQ(album->pieces.size(), 4u);
    std::vector<math::Vec2> places;
    for (const auto& piece : album->pieces) {
        places.push_back(piece->item->position);
        // Each stamp shows the picture of the place it holds.
        const auto* own = album->FindSprite(piece.get());
        const auto* holder = album->FindSprite(album->pieces[size_t(piece->slot)].get());
        ASSERT_NE(own, nullptr);
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(piece->item->GetImage(), "lp22_stamp" + holder->suffix);
    }
    BringEachHome();
    for (size_t i = 0; i < album->pieces.size(); ++i) {
        HOMSwapPiece* piece = album->pieces[i].get();
        EXPECT_EQ(piece->item->position.x, places[i].x);
        EXPECT_EQ(piece->item->position.y, places[i].y);
        EXPECT_EQ(piece->item->GetImage(), album->FindSprite(piece)->key);
    }
    ExpectClosedAndReturned("lp22");
}

TEST_F(GallerySwapsPlay, TheLabelsAreSetRightByTheirLevers) {
    auto* rack = OpenParcel<hom::HOMMinigameTriggerSwap>("lp23");
    ASSERT_NE(rack, nullptr);
    ASSERT_EQ(rack->pieces.size(), 7u);
    ASSERT_EQ(rack->triggers.size(), 3u);
    // Twenty-five trades of two labels each can never give back the order they started in.
    ASSERT_FALSE(AllCorrect(*rack));
    // A click on a label moves nothing.
    std::vector<int> before;
    for (const auto& piece : rack->pieces) {
        before.push_back(piece->slot);
    }
    ClickPiece(rack->pieces[0].get());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(rack->pieces[i]->slot, before[i]);
    }
    // The shortest run of levers from the dealt order to the right one.
    std::map<std::vector<int>, std::pair<std::vector<int>, int>> from;
    std::queue<std::vector<int>> open;
    std::vector<int> solved;
    for (size_t i = 0; i < rack->pieces.size(); ++i) {
        solved.push_back(int(i));
    }
    from[before] = {before, -1};
    open.push(before);
    while (!open.empty() && !from.count(solved)) {
        const std::vector<int> state = open.front();
        open.pop();
        for (size_t t = 0; t < rack->triggers.size(); ++t) {
            std::vector<int> next = state;
            for (int& slot : next) {
                slot = slot == rack->triggers[t].slotA   ? rack->triggers[t].slotB
                       : slot == rack->triggers[t].slotB ? rack->triggers[t].slotA
                                                         : slot;
            }
            if (!from.count(next)) {
                from[next] = {state, int(t)};
                open.push(next);
            }
        }
    }
    ASSERT_TRUE(from.count(solved));
    std::vector<int> levers;
    for (std::vector<int> state = solved; from[state].second >= 0; state = from[state].first) {
        levers.insert(levers.begin(), from[state].second);
    }
    for (int t : levers) {
        ClickPiece(rack->triggers[size_t(t)].piece);
    }
    EXPECT_TRUE(AllCorrect(*rack));
    ExpectClosedAndReturned("lp23");
}

// The levers trade neighbouring labels, so the fewest pulls home is the number of label pairs out of order:
// each lever the hint rings takes away exactly one such pair, and the rack is won when none is left.
TEST_F(GallerySwapsPlay, EachLeverTheHintRingsTakesTheLabelsOnePullNearerHome) {
    auto* rack = dynamic_cast<MORVMinigameLeverSwap*>(OpenParcel<hom::HOMMinigameTriggerSwap>("lp23"));
    ASSERT_NE(rack, nullptr);
    auto outOfOrder = [&] {
        int pairs = 0;
        for (const auto& a : rack->pieces) {
            for (const auto& b : rack->pieces) {
                const bool labels = !rack->FindTrigger(a.get()) && !rack->FindTrigger(b.get());
                pairs +=
                    labels && rack->IndexOfItem(a.get()) < rack->IndexOfItem(b.get()) && a->slot > b->slot;
            }
        }
        return pairs;
    };
    const int pulls = outOfOrder();
    ASSERT_GT(pulls, 0);
    for (int pulled = 0; pulled < pulls; ++pulled) {
        const std::string lever = Hinted(rack);
        ASSERT_NE(rack->FindTrigger(rack->FindPiece(rack->FindRoomItem(lever))), nullptr) << lever;
        ClickPiece(rack->FindPiece(rack->FindRoomItem(lever)));
        EXPECT_EQ(outOfOrder(), pulls - pulled - 1) << "after " << lever;
    }
    EXPECT_TRUE(AllCorrect(*rack));
    EXPECT_EQ(Hinted(rack), "");
    ExpectClosedAndReturned("lp23");
}

// The balance is dealt one exchange off: the hint rings a parcel of it and, that one picked up, the parcel
// on the other pan it goes back with; two clicks on what it rings balance the pans.
TEST_F(GallerySwapsPlay, TheTwoParcelsTheHintRingsBalanceTheScales) {
    auto* scale = dynamic_cast<MORVMinigameScaleSwap*>(OpenParcel<hom::HOMMinigameScaleSwap>("lp25"));
    ASSERT_NE(scale, nullptr);
    ASSERT_FALSE(scale->balanced);
    int clicks = 0;
    for (; clicks < 6 && !scale->balanced; ++clicks) {
        const std::string parcel = Hinted(scale);
        HOMSwapPiece* piece = scale->FindPiece(scale->FindRoomItem(parcel));
        ASSERT_NE(piece, nullptr) << parcel;
        ClickPiece(piece);
    }
    EXPECT_TRUE(scale->balanced);
    EXPECT_EQ(clicks, 2);
    ExpectClosedAndReturned("lp25");
}

TEST_F(GallerySwapsPlay, TheJarsStartWhereTheShelfHasThemAndArePutInOrder) {
    auto* shelf = OpenParcel<hom::HOMMinigameInitSwap>("lp24");
    ASSERT_NE(shelf, nullptr);
    ASSERT_EQ(shelf->pieces.size(), 5u);
    // The shelf's own arrangement: jar 1 on 3's place, 3 on 4's, 4 on 1's, 2 and 5 on each other's.
    const int expected[] = {2, 4, 3, 0, 1};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(shelf->pieces[i]->slot, expected[i]) << shelf->pieces[i]->item->name;
    }
    BringEachHome();
    EXPECT_TRUE(AllCorrect(*shelf));
    ExpectClosedAndReturned("lp24");
}

} // namespace
