// The test collection kind run by a holder over a room: two rounds dealt, matched and flown, the round
// between them passing without an end delay, the game finishing, and the cursor lock let go on closing.
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/random.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "minigame_test_support.h"
#include "test_collection_kind.h"
#include "ui/sprite_set.h"

namespace {

// The holder is built over the base fixture's home room and owns the game, so the tests reach the
// game through the holder and never keep it themselves.
class CollectionHolderTest : public minigame_test::MinigameFixture {
protected:
    void SetUp() override {
        MinigameFixture::SetUp();
        hom::HOMMinigameFactory::Instance().Register("test_collection", &Create, true);
        ui::SpriteSet& sprites = ui::SpriteSet::Instance();
        // Deferred loading is on only while the entries are added, as none.png is not a real
        // picture.
        sprites.deferredLoading = true;
        for (const char* name : {"shell", "stamp"}) {
            sprites.AddSprite(name, "none.png", 1, 1, false, false, 0, 0, false, 0, false);
        }
        sprites.deferredLoading = false;
        Write("layouts/col.lua",
              "Waypoints = {\n"
              "  { UID = 1, Pos = { 0.2, 0.4 }, Type = 0 }, { UID = 2, Pos = { 0.4, 0.4 }, Type = 0 },\n"
              "  { UID = 3, Pos = { 0.6, 0.4 }, Type = 0 }, { UID = 4, Pos = { 0.8, 0.4 }, Type = 0 },\n"
              "  { UID = 5, Pos = { 0.2, 0.7 }, Type = 1 }, { UID = 6, Pos = { 0.4, 0.7 }, Type = 1 },\n"
              "  { UID = 7, Pos = { 0.6, 0.7 }, Type = 1 }, { UID = 8, Pos = { 0.8, 0.7 }, Type = 1 },\n"
              "}\n");
        Write("infos/itemlist.lua", "ItemList = { { Name = 'col_list', Item = 'shell' },"
                                    " { Name = 'col_list', Item = 'stamp' } }\n");
        // Dropped after the write, so that the list is read from this file and not kept from an
        // earlier test.
        ItemListData::ResetForTests();
        util::SeedRand(11);
    }
    void TearDown() override {
        // The holder goes first, while the room it was built over and the sprites still exist.
        holder.reset();
        ui::SpriteSet::ResetForTests();
        ItemListData::ResetForTests();
        MinigameFixture::TearDown();
    }
    // The new game passes to the caller; the holder keeps it in a smart pointer.
    static hom::HOMMinigameBase* Create(hom::HOMRoom* room) {
        return new collection_test::TestCollection(room);
    }
    // Needs a holder; gives null when its game is of another kind, which the test checks once
    // after Activate.
    collection_test::TestCollection* Game() const {
        return dynamic_cast<collection_test::TestCollection*>(holder->game.get());
    }
    // Matches every pair of the board.
    void MatchAll() {
        collection_test::TestCollection* game = Game();
        for (int tag = 0; tag < 2; ++tag) {
            // Tagged returns its own list, so clicking does not disturb the walk. The first click
            // of a tag selects and the second matches; both answer 1.
            for (hom::HOMCollectionSlot* slot : game->Tagged(tag)) {
                hom::HOMGameItem handle(slot->item);
                EXPECT_EQ(game->ClickItem(handle), 1);
            }
        }
    }
    static int Lock7() { return hom::HOMCursorManager::Instance().GetLock(7); }
    std::unique_ptr<hom::HOMMinigameHolder> holder;
};

TEST_F(CollectionHolderTest, TwoRoundsAreDealtPlayedAndClosedWithTheLockLetGo) {
    // Two entries and ItemC 2 make two pairs, which fill the four type 0 waypoints.
    WriteGames({"Name = 'col', Type = 'test_collection', Layout = 'col', ItemList = 'col_list', ItemC = 2, "
                "Rounds = 2, WinDelay = 0.5, Parameters = 'EnableAnimation[1]'"});
    holder = std::make_unique<hom::HOMMinigameHolder>(home.get());
    ASSERT_TRUE(holder->Open("col"));
    holder->Activate();
    ASSERT_NE(Game(), nullptr);
    EXPECT_EQ(Lock7(), 1);
    ASSERT_EQ(Game()->slots.size(), 4u);

    MatchAll();
    EXPECT_EQ(Game()->matchedCount, 2);
    // The flights take 1.4 s; until they land the round is not over.
    for (int i = 0; i < 13; ++i) {
        holder->Tick(0.1f);
    }
    // 13 ticks make 1.3 s, just short of the landing.
    EXPECT_EQ(holder->round, 0);
    for (int i = 0; i < 3; ++i) {
        holder->Tick(0.1f);
    }
    // 1.6 s have passed. With the 0.5 s end delay the round could not have changed before 1.9 s,
    // so this shows that none ran.
    EXPECT_EQ(holder->round, 1);
    EXPECT_FALSE(holder->closeRequested);
    EXPECT_EQ(Lock7(), 1);
    EXPECT_EQ(std::count(Game()->calls.begin(), Game()->calls.end(), "Deal"), 2);
    EXPECT_EQ(Game()->matchedCount, 0);
    // A plain "Deal" and not "Deal redeal": the new round goes through the branch that sets
    // matchedCount back to 0.
    EXPECT_EQ(Game()->calls.back(), "Deal");

    MatchAll();
    for (int i = 0; i < 16; ++i) {
        holder->Tick(0.1f);
    }
    EXPECT_FALSE(holder->closeRequested) << "the last round's end delay runs";
    for (int i = 0; i < 6; ++i) {
        holder->Tick(0.1f);
    }
    // 2.2 s after the last match, past the 1.4 s of flight and the 0.5 s of delay.
    EXPECT_TRUE(holder->closeRequested);
    holder->Deactivate();
    // Checked while the holder still exists, so the lock is let go by Deactivate and not by a
    // destructor.
    EXPECT_EQ(Lock7(), 0);
}

} // namespace
