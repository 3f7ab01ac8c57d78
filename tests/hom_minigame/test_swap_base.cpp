// Swap puzzles: the shuffle, exchanges by click and by drag (depth, base rotation and the drag's start
// moving with the position), rotation, the correct-item event once per frame with one sound, the
// automatic solution a step per frame, the hint and the end of the game.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "hom/minigame/hom_minigame_autosolve.h"
#include "test_swap_fixture.h"

namespace {

using swap_test::BusyAnim;
using swap_test::ProbeSwap;
using swap_test::SwapFixture;

// Plays swap puzzles through simulated clicks, pointer moves and frames, then checks the pieces,
// their items and the recorded events. Game builds a puzzle with pieces p1, p2 and so on, each
// starting in its home slot, and Start shuffles them. Many tests skip Start and exchange two
// chosen pieces instead, so the starting position is known. Click and AltClick act at once, while
// hover, drags, correct-item events and solving advance only with Tick, so the number and order of
// frames matter.
class SwapTest : public SwapFixture {};

// Compares each axis with a small tolerance, because positions are reached through float sums and
// differences.
bool Near(const math::Vec2& a, const math::Vec2& b) {
    return std::fabs(a.x - b.x) < 1e-5f && std::fabs(a.y - b.y) < 1e-5f;
}

// Every piece's item stands where its position is, with that position's depth.
void ExpectItemsOnTheirSlots(ProbeSwap& game) {
    // Slots count from 0 and slot n has depth 10 + n, so an item in slot 2 must have depth 12.
    for (const auto& piece : game.pieces) {
        EXPECT_TRUE(Near(piece->item->position, SwapFixture::Cell(piece->slot))) << piece->item->name;
        EXPECT_EQ(piece->item->depth, 10 + piece->slot) << piece->item->name;
    }
}

struct ShuffleCase {
    int pieces;
    uint32_t seed;
};

class SwapShuffle : public SwapTest, public ::testing::WithParamInterface<ShuffleCase> {};

TEST_P(SwapShuffle, LeavesNoPieceHomeAndItemsFollowTheirSlots) {
    // Seeding comes before the game is built and shuffled, so each case repeats the same
    // arrangement on every run.
    util::SeedRand(GetParam().seed);
    ProbeSwap* game = Game("", GetParam().pieces);
    ASSERT_EQ(int(game->pieces.size()), GetParam().pieces);
    EXPECT_EQ(game->HomeCount(), GetParam().pieces);
    game->Start();
    EXPECT_EQ(game->HomeCount(), 0);
    ExpectItemsOnTheirSlots(*game);
    // Every position is held by exactly one piece.
    std::set<int> slots;
    for (const auto& piece : game->pieces) {
        slots.insert(piece->slot);
    }
    EXPECT_EQ(int(slots.size()), GetParam().pieces);
    // A second Start (back from a child game) keeps the arrangement.
    std::vector<int> before;
    for (const auto& piece : game->pieces) {
        before.push_back(piece->slot);
    }
    game->Start();
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(game->pieces[i]->slot, before[i]);
    }
}

// Two pieces have just one arrangement with nobody home, the exchange, and three pieces have two.
// These small counts are where a shuffle has the least room to avoid home slots.
INSTANTIATE_TEST_SUITE_P(Seeds, SwapShuffle,
                         ::testing::Values(ShuffleCase{2, 1}, ShuffleCase{3, 1}, ShuffleCase{3, 2},
                                           ShuffleCase{9, 1}, ShuffleCase{9, 7}, ShuffleCase{9, 42},
                                           ShuffleCase{9, 1234}));

TEST_F(SwapTest, RotationStepsAndRandomTurnsAtShuffle) {
    struct Case {
        const char* params;
        int steps;
    };
    // Without the parameter the step count stays at -1, and 6.7 is cut down to 6. Only counts
    // above 1 allow turns, so -1 and 0 must leave every piece at rotation 0.
    for (const Case& c : {Case{"", -1}, Case{"EnableRotate[1]", 4}, Case{"EnableRotate[2]", 2},
                          Case{"EnableRotate[6.7]", 6}, Case{"EnableRotate[0]", 0}}) {
        SCOPED_TRACE(c.params);
        // Each case gets a fresh room. The old games go first because their pieces point at the
        // old room's items.
        games.clear();
        room = std::make_unique<hom::HOMRoom>();
        util::SeedRand(3);
        ProbeSwap* game = Game(std::string("Parameters = '") + c.params + "'", 9);
        EXPECT_EQ(game->rotateSteps, c.steps);
        game->Start();
        bool turned = false;
        for (const auto& piece : game->pieces) {
            EXPECT_GE(piece->rotation, 0);
            if (c.steps > 1) {
                EXPECT_LT(piece->rotation, c.steps);
                // Rotation counts steps, not degrees: with four steps, rotation 3 is 3 * 360 / 4 =
                // 270 degrees.
                EXPECT_FLOAT_EQ(piece->item->rotation, float(piece->rotation) * 360.0f / float(c.steps));
            } else {
                EXPECT_EQ(piece->rotation, 0);
            }
            turned = turned || piece->rotation != 0;
        }
        // A single piece may draw rotation 0, so the test asks only that at least one of the nine
        // has turned.
        EXPECT_EQ(turned, c.steps > 1);
    }
}

TEST_F(SwapTest, ClickExchangeMovesDepthBaseRotationAndBottomAlignment) {
    ProbeSwap* game = Game("Parameters = 'Alignment[1]'", 3);
    hom::HOMSwapPiece* a = game->Piece("p1");
    hom::HOMSwapPiece* b = game->Piece("p3");
    a->baseRotation = 15.0f;
    b->baseRotation = -30.0f;
    // Position plus size is the bottom right corner. With its own size, p3 cannot simply trade top
    // left corners with p1 and still keep the bottoms in place.
    b->item->size = math::Vec2(0.1f, 0.06f);
    const math::Vec2 bottomA = a->item->position + a->item->size;
    const math::Vec2 bottomB = b->item->position + b->item->size;

    EXPECT_EQ(Click(*game, a->item), 1);
    EXPECT_EQ(game->selection, a);
    EXPECT_TRUE(a->item->selected);
    EXPECT_EQ(Click(*game, b->item), 1);
    EXPECT_EQ(game->selection, nullptr);
    EXPECT_FALSE(a->item->selected);
    EXPECT_EQ(a->slot, 2);
    EXPECT_EQ(b->slot, 0);
    EXPECT_EQ(a->item->depth, 12);
    EXPECT_EQ(b->item->depth, 10);
    // The base rotation belongs to the place rather than the piece, so the exchange hands each
    // piece the other's angle.
    EXPECT_FLOAT_EQ(a->baseRotation, -30.0f);
    EXPECT_FLOAT_EQ(b->baseRotation, 15.0f);
    // Each lands with its bottom edge where the other's was.
    EXPECT_TRUE(Near(a->item->position + a->item->size, bottomB));
    EXPECT_TRUE(Near(b->item->position + b->item->size, bottomA));
    // Exchanging back makes both correct: two marks for the next frame.
    EXPECT_EQ(Click(*game, b->item), 1);
    EXPECT_EQ(Click(*game, a->item), 1);
    EXPECT_TRUE(a->pendingCorrect);
    EXPECT_TRUE(b->pendingCorrect);
    EXPECT_TRUE(Near(a->item->position, Cell(0)));
}

TEST_F(SwapTest, ClickRulesOnTheSelectedAndOnCorrectPieces) {
    struct Case {
        const char* params;
        bool rotatorHooks;
        int clickOnSelected; // result of clicking the selected piece again
        bool stillSelected;
        int rotation;
    };
    // Clicking the selected piece again normally drops the selection. With rotation on it turns
    // the piece and keeps it selected, even when DisableToggle is set. DisableToggle alone refuses
    // the click with 3, and with the rotator option the piece is deselected without turning.
    for (const Case& c : {Case{"", false, 1, false, 0}, Case{"EnableRotate[4]", false, 1, true, 1},
                          Case{"DisableToggle[1]", false, 3, true, 0},
                          Case{"EnableRotate[4],DisableToggle[1]", false, 1, true, 1},
                          Case{"EnableRotate[4]", true, 1, false, 0}}) {
        SCOPED_TRACE(c.params + std::string(c.rotatorHooks ? " with rotator" : ""));
        games.clear();
        room = std::make_unique<hom::HOMRoom>();
        swapOpts->rotator = c.rotatorHooks;
        ProbeSwap* game = Game(std::string("Parameters = '") + c.params + "'", 3);
        hom::HOMSwapPiece* a = game->Piece("p2");
        // p2 and p3 trade slots directly so that neither is home. Both lines are needed, or two
        // pieces would claim one slot.
        a->slot = 2;
        game->Piece("p3")->slot = 1;
        ASSERT_EQ(Click(*game, a->item), 1);
        EXPECT_EQ(Click(*game, a->item), c.clickOnSelected);
        EXPECT_EQ(game->selection == a, c.stillSelected);
        EXPECT_EQ(a->rotation, c.rotation);
        game->Stop();
    }
    // The options outlive a single game, so the rotator setting is put back before the next games
    // are built.
    swapOpts->rotator = false;
    games.clear();
    room = std::make_unique<hom::HOMRoom>();
    // LockCorrect: a correct piece is refused; drag mode takes no clicks.
    ProbeSwap* locked = Game("Parameters = 'LockCorrect[1]'", 3);
    // p1 was never shuffled and so is already correct, which is why the lock refuses it with 3. In
    // drag mode below, the click is not handled at all and gives 0.
    EXPECT_EQ(Click(*locked, locked->Piece("p1")->item), 3);
    EXPECT_EQ(locked->selection, nullptr);
    games.clear();
    room = std::make_unique<hom::HOMRoom>();
    ProbeSwap* drag = Game("Parameters = 'DragItems[1]'", 3);
    EXPECT_EQ(Click(*drag, drag->Piece("p1")->item), 0);
}

TEST_F(SwapTest, RightClickTurnsPiecesWhenClicksDoNot) {
    swapOpts->clickRotates = false;
    ProbeSwap* game = Game("Parameters = 'EnableRotate[4]'", 3);
    hom::HOMSwapPiece* a = game->Piece("p1");
    // With four steps, one more turn wraps 3 round to 0. The piece already sits in its home slot,
    // so that single turn makes it correct.
    a->rotation = 3;
    EXPECT_EQ(AltClick(*game, a->item), 1);
    EXPECT_EQ(a->rotation, 0);
    EXPECT_TRUE(a->pendingCorrect);
    EXPECT_FLOAT_EQ(a->item->rotation, 0.0f);
    // A left click on the selected piece deselects it instead of turning it.
    hom::HOMSwapPiece* b = game->Piece("p2");
    b->rotation = 1;
    ASSERT_EQ(Click(*game, b->item), 1);
    EXPECT_EQ(Click(*game, b->item), 1);
    EXPECT_EQ(game->selection, nullptr);
    EXPECT_EQ(b->rotation, 1);
}

TEST_F(SwapTest, CorrectPiecesFireOncePerFrameWithOneSoundAfterTheirAnimation) {
    ProbeSwap* game = Game("ItemAnim = 'test_busy'", 3);
    ASSERT_NE(game->itemAnim, nullptr);
    hom::HOMSwapPiece* a = game->Piece("p1");
    hom::HOMSwapPiece* b = game->Piece("p2");
    // The flag is raised around a direct SwapEntries call so that the exchange counts as set-up,
    // not as a move by the player. It must be lowered again before the clicks that are tested.
    game->shuffling = true;
    game->SwapEntries(a, b);
    game->shuffling = false;
    ASSERT_EQ(Click(*game, a->item), 1);
    ASSERT_EQ(Click(*game, b->item), 1);
    EXPECT_TRUE(a->pendingCorrect && b->pendingCorrect);
    // Busy for two frames: no event while the items move.
    game->Tick(0.01f);
    EXPECT_TRUE(game->correct.empty());
    game->Tick(0.01f);
    game->Tick(0.01f);
    ASSERT_EQ(game->correct.size(), 2u);
    // Both pieces become correct in the same frame, but only the first event carries true, so the
    // sound plays once for the pair.
    EXPECT_TRUE(game->correct[0].second);
    EXPECT_FALSE(game->correct[1].second);
    EXPECT_FALSE(a->pendingCorrect || b->pendingCorrect);
    // One more frame shows that the marks were used up and the events do not repeat.
    game->Tick(0.01f);
    EXPECT_EQ(game->correct.size(), 2u);
}

TEST_F(SwapTest, LockCorrectPiecesLeaveTheHoverAndTurnInactive) {
    ProbeSwap* game = Game("Parameters = 'LockCorrect[1]'", 3);
    hom::HOMSwapPiece* a = game->Piece("p1");
    hom::HOMSwapPiece* b = game->Piece("p2");
    game->shuffling = true;
    game->SwapEntries(a, b);
    game->shuffling = false;
    // The hover is checked first while p1 is still wrong, so losing it later can only come from
    // the piece becoming correct.
    PointAt(Centre(a->item));
    game->Tick(0.01f);
    EXPECT_EQ(game->hover, a);
    EXPECT_TRUE(a->item->selected);
    ASSERT_EQ(Click(*game, a->item), 1);
    ASSERT_EQ(Click(*game, b->item), 1);
    game->Tick(0.01f);
    // One exchange brings both pieces home, so both are locked on the next frame, not only the one
    // clicked last.
    EXPECT_FALSE(a->item->active);
    EXPECT_FALSE(b->item->active);
    // The correct piece under the pointer is no hover any more.
    PointAt(Centre(a->item));
    game->Tick(0.01f);
    EXPECT_EQ(game->hover, nullptr);
    EXPECT_EQ(Click(*game, a->item), 3);
}

TEST_F(SwapTest, DragExchangesThroughWhereTheDragStarted) {
    ProbeSwap* game = Game("Parameters = 'DragItems[1]'", 3);
    hom::HOMSwapPiece* a = game->Piece("p1");
    hom::HOMSwapPiece* c = game->Piece("p3");
    const math::Vec2 startA = a->item->position;
    const math::Vec2 startC = c->item->position;
    // The piece is grabbed 0.01 to the right of its centre. The pointer later stops at the same
    // offset from p3's centre, so the carried item lies exactly on p3's place.
    PointAt(Centre(a->item) + math::Vec2(0.01f, 0.0f));
    game->Tick(0.01f); // hover
    Press(true);
    game->Tick(0.01f); // pick up
    ASSERT_EQ(game->selection, a);
    // While carried, the item has depth 0, in front of the slots, whose depths start at 10. The
    // drop gives it the depth of its new slot, here 10 + 2 = 12.
    EXPECT_EQ(a->item->depth, 0);
    EXPECT_TRUE(Near(game->dragStart, startA));
    // Carried over p3: the item follows the pointer with its grab offset.
    PointAt(Centre(c->item) + math::Vec2(0.01f, 0.0f));
    game->Tick(0.01f);
    EXPECT_TRUE(game->dragMoved);
    EXPECT_TRUE(Near(a->item->position, startC));
    Press(false);
    game->Tick(0.01f); // drop
    EXPECT_EQ(game->selection, nullptr);
    EXPECT_FALSE(game->dragMoved);
    EXPECT_EQ(a->slot, 2);
    EXPECT_EQ(c->slot, 0);
    // p3 goes to where the drag started, not to where the dragged item hung.
    EXPECT_TRUE(Near(c->item->position, startA));
    EXPECT_TRUE(Near(a->item->position, startC));
    EXPECT_EQ(a->item->depth, 12);
    EXPECT_EQ(c->item->depth, 10);
}

TEST_F(SwapTest, DragDroppedOnNothingReturnsAndAStillPressTurnsThePiece) {
    ProbeSwap* game = Game("Parameters = 'DragItems[1],EnableRotate[4]'", 3);
    hom::HOMSwapPiece* a = game->Piece("p1");
    const math::Vec2 startA = a->item->position;
    PointAt(Centre(a->item));
    game->Tick(0.01f);
    Press(true);
    game->Tick(0.01f);
    ASSERT_EQ(game->selection, a);
    // No piece lies at this point, so the drop has no partner. Slot, depth and position are
    // restored, and since the pointer did move, the release does not count as a turn.
    PointAt(math::Vec2(0.8f, 0.8f));
    game->Tick(0.01f);
    Press(false);
    game->Tick(0.01f);
    EXPECT_TRUE(Near(a->item->position, startA));
    EXPECT_EQ(a->item->depth, 10);
    EXPECT_EQ(a->rotation, 0);
    EXPECT_EQ(a->slot, 0);
    // Under the threshold: a press and release turns the piece and puts it back.
    PointAt(Centre(a->item));
    game->Tick(0.01f);
    Press(true);
    game->Tick(0.01f);
    ASSERT_EQ(game->selection, a);
    // A shift of 0.002 stays below the drag threshold, so the release is taken as a click and
    // turns the piece one step.
    PointAt(Centre(a->item) + math::Vec2(0.002f, 0.0f));
    game->Tick(0.01f);
    EXPECT_FALSE(game->dragMoved);
    Press(false);
    game->Tick(0.01f);
    EXPECT_EQ(a->rotation, 1);
    EXPECT_TRUE(Near(a->item->position, startA));
    EXPECT_EQ(game->selection, nullptr);
}

TEST_F(SwapTest, SolveRunsAStepPerFrameWhileItemsMove) {
    util::SeedRand(11);
    ProbeSwap* game = Game("ItemAnim = 'test_busy', Parameters = 'EnableRotate[4]'", 9);
    game->Start();
    ASSERT_FALSE(game->AllCorrect());
    game->Solve();
    EXPECT_TRUE(game->IsBusy());
    EXPECT_FALSE(game->CanLeave());
    int frames = 0;
    size_t seen = 0;
    // The limit of 200 frames ends the loop if the solver gets stuck, and the check after it then
    // fails instead of the test hanging.
    while (!game->AllCorrect() && frames < 200) {
        game->Tick(0.01f);
        ++frames;
        // No item is exchanged or turned twice within one step.
        std::set<std::string> moved;
        // seen is kept across frames, so each recorded line is checked once, while moved starts
        // empty each frame and catches repeats within a single step.
        for (; seen < animCalls.size(); ++seen) {
            const std::string& line = animCalls[seen];
            if (line.rfind("swap ", 0) == 0) {
                // In "swap p1 p3" the first name starts at index 5 and the search finds the space
                // at 7, which gives "p1" and "p3".
                const size_t space = line.find(' ', 5);
                EXPECT_TRUE(moved.insert(line.substr(5, space - 5)).second) << line;
                EXPECT_TRUE(moved.insert(line.substr(space + 1)).second) << line;
            }
        }
    }
    EXPECT_TRUE(game->AllCorrect());
    EXPECT_GT(frames, 1);
    EXPECT_LT(frames, 200);
    // The last items may still be moving when all pieces are correct. These frames let the
    // animation run out, the events fire and the solving flag drop.
    for (int i = 0; i < 4; ++i) {
        game->Tick(0.01f);
    }
    EXPECT_FALSE(game->solving);
    EXPECT_EQ(game->correct.size(), 9u);
    EXPECT_TRUE(game->correct[0].second);
    // CheckDone returns false even though the puzzle is solved, because the call only begins the
    // ending. done and IsEnding show that it has begun.
    EXPECT_FALSE(game->CheckDone());
    EXPECT_TRUE(game->done);
    EXPECT_TRUE(game->IsEnding());
    for (const auto& piece : game->pieces) {
        EXPECT_FALSE(piece->item->active);
    }
}

TEST_F(SwapTest, HintClicksThePairOrTurnsThePieceForThePlayer) {
    // Click mode: the hint queues clicks that exchange a piece with the one whose home it holds.
    ProbeSwap* game = Game("", 3);
    hom::HOMSwapPiece* a = game->Piece("p1");
    hom::HOMSwapPiece* b = game->Piece("p2");
    game->shuffling = true;
    game->SwapEntries(a, b);
    game->shuffling = false;
    // A result of 2 means the hint found something to do. Once everything is correct, the same
    // call gives 0.
    EXPECT_EQ(game->Hint(0), 2);
    ASSERT_EQ(game->steps.size(), 1u);
    for (int i = 0; i < 5 && !game->steps.empty(); ++i) {
        // A queued step does nothing until it is started, and its clicks are then played by Tick.
        // The loop limit guards against a step that never finishes.
        game->steps.front()->Start();
        game->Tick(0.01f);
    }
    EXPECT_TRUE(game->AllCorrect());
    EXPECT_EQ(game->Hint(0), 0);

    // A piece home but turned: one click selects, each further one turns it a step.
    games.clear();
    room = std::make_unique<hom::HOMRoom>();
    ProbeSwap* turned = Game("Parameters = 'EnableRotate[4]'", 2);
    hom::HOMSwapPiece* t = turned->Piece("p1");
    t->rotation = 1;
    EXPECT_EQ(turned->Hint(0), 2);
    ASSERT_EQ(turned->steps.size(), 1u);
    auto* clicks = dynamic_cast<hom::HOMAutoClickStep*>(turned->steps.front().get());
    ASSERT_NE(clicks, nullptr);
    // With four steps, a piece at rotation 1 needs three turns, 1 to 2 to 3 to 0. The click that
    // selects it makes four.
    EXPECT_EQ(clicks->items.size(), 4u);
    // Asking for the hint only queues clicks. The piece is marked once they have been played.
    EXPECT_FALSE(t->pendingCorrect);
    turned->steps.front()->Start();
    for (int i = 0; i < 10 && !turned->steps.empty(); ++i) {
        turned->Tick(0.01f);
    }
    // The last turn only marks the piece, so a further frame makes sure that its event has fired.
    turned->Tick(0.01f);
    EXPECT_EQ(t->rotation, 0);
    EXPECT_EQ(turned->correct.size(), 1u);

    // Drag mode: the exchange is made at once.
    games.clear();
    room = std::make_unique<hom::HOMRoom>();
    ProbeSwap* drag = Game("Parameters = 'DragItems[1],EnableRotate[4]'", 2);
    hom::HOMSwapPiece* d1 = drag->Piece("p1");
    hom::HOMSwapPiece* d2 = drag->Piece("p2");
    drag->shuffling = true;
    drag->SwapEntries(d1, d2);
    drag->shuffling = false;
    // Both pieces are turned as well as exchanged, so the single hint has to correct slots and
    // rotations together. No clicks are queued for it.
    d1->rotation = 2;
    d2->rotation = 3;
    EXPECT_EQ(drag->Hint(0), 2);
    EXPECT_TRUE(drag->steps.empty());
    EXPECT_TRUE(drag->AllCorrect());
}

TEST_F(SwapTest, MissingItemsAndListAreReported) {
    rooms_test::LogCapture log;
    WriteTables(
        "{ Name = 'p1' }", "{ Name = 'sw', Item = 'p1' }, { Name = 'sw', Item = 'ghost' }",
        "{ Name = 'sw', Type = 'pictureswap', ItemList = 'sw' }, { Name = 'nolist', Type = 'pictureswap', "
        "ItemList = 'none' }");
    AddItem("p1");
    ProbeSwap* game = MakeGame<ProbeSwap>("sw");
    // The row whose item is not in the room is skipped with a warning, and the remaining row still
    // becomes a piece.
    EXPECT_EQ(game->pieces.size(), 1u);
    EXPECT_EQ(log.Count("Warning: Item ghost does not exist in room!"), 1);
    ProbeSwap* empty = MakeGame<ProbeSwap>("nolist");
    EXPECT_EQ(log.Count("Warning! Could not find itemlist none for minigame nolist !!!"), 1);
    EXPECT_TRUE(empty->pieces.empty());
    empty->Start();
    // A game without pieces can still be started, and it counts as solved at the first check, so a
    // missing list does not leave it stuck.
    EXPECT_FALSE(empty->CheckDone());
    EXPECT_TRUE(empty->done);
}

TEST_F(SwapTest, VariationsAndTheCorrectImage) {
    WriteTables("{ Name = 'tile_001' }, { Name = 'tile_002' }",
                "{ Name = 'sw', Item = 'tile', VariationC = 2, CustomData = '_ok' }",
                "{ Name = 'sw', Type = 'pictureswap', ItemList = 'sw', Parameters = "
                "'CustomCorrectSprite[1],CorrectAfterComplete[1]' }");
    AddItem("tile_001");
    AddItem("tile_002");
    ProbeSwap* game = MakeGame<ProbeSwap>("sw");
    // One list row with VariationC = 2 stands for two items, its name followed by _001 and _002.
    ASSERT_EQ(game->pieces.size(), 2u);
    EXPECT_EQ(game->pieces[1]->item->name, "tile_002");
    // Correct, but the correct image waits for the end.
    game->ApplyRotation(game->pieces[0].get());
    EXPECT_EQ(game->pieces[0]->item->image, "tile_001");
    // With the wait switched off, the same call shows the correct image, whose name is the item's
    // own image plus the row's CustomData.
    game->correctAfterComplete = false;
    game->ApplyRotation(game->pieces[0].get());
    EXPECT_EQ(game->pieces[0]->item->image, "tile_001_ok");
    // Shuffling two pieces always exchanges them, so the first is no longer home and returns to
    // its plain image.
    game->Start();
    EXPECT_EQ(game->pieces[0]->item->image, "tile_001");
}

} // namespace

namespace {

TEST_F(SwapTest, LayoutAnglesTravelWithThePositionAndDoNotDecideCorrectness) {
    std::filesystem::create_directories("layouts");
    // The layout has two waypoints for three pieces, so p3 is left without one.
    Write("layouts/sw.lua",
          "Waypoints = { { Pos = { 0.15, 0.15 }, Rot = 30 }, { Pos = { 0.27, 0.15 }, Rot = 0 } }\n"
          "Links = {}\nPaths = {}\nVolumes = {}\n");
    ProbeSwap* game = Game("Layout = 'sw', Parameters = 'UseLayoutRotate[1]'", 3);
    ASSERT_NE(game->layout, nullptr);
    hom::HOMSwapPiece* a = game->Piece("p1");
    hom::HOMSwapPiece* b = game->Piece("p2");
    ASSERT_NE(a->waypoint, nullptr);
    EXPECT_FLOAT_EQ(a->baseRotation, 30.0f);
    EXPECT_EQ(game->Piece("p3")->waypoint, nullptr);
    ASSERT_EQ(Click(*game, a->item), 1);
    ASSERT_EQ(Click(*game, b->item), 1);
    // Each keeps its own waypoint's angle less the base angle of the place it now holds.
    EXPECT_FLOAT_EQ(a->item->rotation, 30.0f);
    EXPECT_FLOAT_EQ(b->item->rotation, -30.0f);
    // Rotation is not enabled here, so this value neither stops the puzzle from being correct nor
    // changes the angle. Back home, p1 ends at 30 - 30 = 0.
    a->rotation = 3;
    ASSERT_EQ(Click(*game, a->item), 1);
    ASSERT_EQ(Click(*game, b->item), 1);
    EXPECT_TRUE(game->AllCorrect());
    EXPECT_FLOAT_EQ(a->item->rotation, 0.0f);
}

} // namespace
