// The five swap kinds on a small fixture: which pieces may change places (families, groups, sprite
// groups, triggers), what counts as right, how each is built from its list entries and scrambled, and the
// warnings for entries they cannot use.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "foundation/random.h"
#include "foundation/string_util.h"
#include "hom/minigame/hom_minigame_factory.h"
#include "hom/minigame/hom_minigame_initswap.h"
#include "hom/minigame/hom_minigame_partswap.h"
#include "hom/minigame/hom_minigame_spriteswap.h"
#include "hom/minigame/hom_minigame_triggerswap.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "test_swap_fixture.h"

namespace {

using hom::HOMSwapPiece;

// One row of the item list that Make writes. With variations at 2 the entry p6 stands for the two
// room items p6_001 and p6_002 and yields two pieces; with 0 the item name is used as it is or,
// for sprite swaps, extended by its CustomData.
struct Entry {
    std::string item;
    std::string customData;
    int variations = 0;
};

class SwapKindsTest : public swap_test::SwapFixture {
protected:
    // The entries in list order; a room item for each name in roomItems, laid on the swap tests' grid.
    template <typename T>
    T* Make(const char* kind, const std::vector<Entry>& entries, const std::vector<std::string>& roomItems,
            const std::string& fields = "") {
        // Both texts are pasted together without escaping, so a name or CustomData holding a
        // single quote would end its literal early.
        std::string items;
        std::string list;
        for (const std::string& name : roomItems) {
            items += "{ Name = '" + name + "', IsVisible = true, IsActive = true },\n";
        }
        for (const Entry& entry : entries) {
            // Every row carries Name = 'k', the same key that the minigame record names as its
            // ItemList; rows with another name would not belong to this game's list.
            list += "{ Name = 'k', Item = '" + entry.item + "', CustomData = '" + entry.customData +
                    "', VariationC = " + std::to_string(entry.variations) + " },\n";
        }
        // Extra fields follow a comma only when there are some, so that "Parameters =
        // 'SameGroupSwap[1]'" ends up inside the same record as Type and ItemList.
        WriteTables(items, list,
                    std::string("{ Name = 'k', Type = '") + kind + "', ItemList = 'k'" +
                        (fields.empty() ? "" : ", " + fields) + " }");
        // The items go into the room before MakeGame, because the pieces are tied to room items
        // while the game is built. Position and home are equal, so each item starts at home, and
        // the depths 10, 11, 12 and on keep the drawing order distinct.
        for (size_t i = 0; i < roomItems.size(); ++i) {
            hom::HOMItem* item = AddItem(roomItems[i]);
            item->visible = item->active = true;
            item->position = item->initialPosition = Cell(int(i));
            item->size = math::Vec2(0.1f, 0.1f);
            item->depth = 10 + int(i);
        }
        return MakeGame<T>("k");
    }
    // Finds a piece by the exact, case-sensitive name of its item, or gives null. The game keeps
    // ownership, so the pointer dies with the game; the tests use it unchecked, and a mistyped
    // name therefore crashes instead of failing an expectation.
    static HOMSwapPiece* Piece(hom::HOMMinigameSwapBase& game, const std::string& name) {
        for (const auto& piece : game.pieces) {
            if (piece->item != nullptr && piece->item->name == name) {
                return piece.get();
            }
        }
        return nullptr;
    }
    // Names come in the order of the pieces vector, so comparing them also checks that list order
    // was kept. A piece without an item shows as "-" instead of being skipped, which keeps the
    // indices aligned.
    static std::vector<std::string> PieceNames(const hom::HOMMinigameSwapBase& game) {
        std::vector<std::string> names;
        for (const auto& piece : game.pieces) {
            names.push_back(piece->item ? piece->item->name : "-");
        }
        return names;
    }
    // The set drops duplicates, so n different slots with smallest 0 and largest n - 1 must be
    // exactly 0 to n - 1. Slots 0, 2, 2 give a set of two for three pieces and fail. The game
    // needs at least one piece, because begin() of an empty set cannot be read.
    static bool IsPermutation(const hom::HOMMinigameSwapBase& game) {
        std::set<int> slots;
        for (const auto& piece : game.pieces) {
            slots.insert(piece->slot);
        }
        return slots.size() == game.pieces.size() && *slots.begin() == 0 &&
               *slots.rbegin() == int(game.pieces.size()) - 1;
    }
    // The -1 asks about the slot the piece holds now instead of a slot named by the caller. A game
    // without pieces counts as correct, so tests that rely on this check the piece list
    // separately.
    static bool AllCorrect(hom::HOMMinigameSwapBase& game) {
        for (const auto& piece : game.pieces) {
            if (!game.IsCorrect(piece.get(), -1)) {
                return false;
            }
        }
        return true;
    }
    // The automatic solution, a step a frame, as the skip runs it.
    static void SolveAll(hom::HOMMinigameSwapBase& game) {
        // Solve only begins the solution and Tick carries it on while solving is set. The limit of
        // 100 frames keeps a solution that never ends from hanging the run; the caller's
        // AllCorrect check then reports it.
        game.Solve();
        for (int frame = 0; frame < 100 && game.solving; ++frame) {
            game.Tick(0.1f);
        }
    }
};

// "PartSwap" is written in mixed case while the table type is lower case, which shows that the
// factory's lookup ignores case.
TEST_F(SwapKindsTest, TheFactoryMakesEachKindByName) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing. Each one yields
        // false for a null game as well, so a kind the factory does not know fails the same
        // expectation as a wrong class.
        bool (*is)(hom::HOMMinigameBase*);
    };
    const Case cases[] = {
        {"PartSwap",
         [](hom::HOMMinigameBase* g) { return dynamic_cast<hom::HOMMinigamePartSwap*>(g) != nullptr; }},
        {"groupswap",
         [](hom::HOMMinigameBase* g) { return dynamic_cast<hom::HOMMinigameGroupSwap*>(g) != nullptr; }},
        {"spriteswap",
         [](hom::HOMMinigameBase* g) { return dynamic_cast<hom::HOMMinigameSpriteSwap*>(g) != nullptr; }},
        {"triggerswap",
         [](hom::HOMMinigameBase* g) { return dynamic_cast<hom::HOMMinigameTriggerSwap*>(g) != nullptr; }},
        {"initswap",
         [](hom::HOMMinigameBase* g) { return dynamic_cast<hom::HOMMinigameInitSwap*>(g) != nullptr; }},
    };
    // Called for its side effects: it writes the tables and fills the room, and the returned game
    // is not used. The record says partswap for all five cases, so only the name passed to Create
    // can decide the class.
    Make<hom::HOMMinigamePartSwap>("partswap", {{"p1", "a"}}, {"p1"});
    const MinigameInfo* record = MinigameData::Instance().Find("k");
    for (const Case& c : cases) {
        std::unique_ptr<hom::HOMMinigameBase> game(
            hom::HOMMinigameFactory::Instance().Create(c.name, record, room.get(), nullptr));
        EXPECT_TRUE(c.is(game.get())) << c.name;
    }
}

// A family is the set of entries whose CustomData is equal when case is ignored: Leg, leg and both
// variations of p6 form one, Arm and arm another. An entry without CustomData has no family and is
// left out with a warning.
TEST_F(SwapKindsTest, PartsChangePlacesOnlyWithinTheirFamily) {
    // The capture must exist before Make, since the warning is logged while the game is built.
    rooms_test::LogCapture log;
    auto* game = Make<hom::HOMMinigamePartSwap>(
        "partswap",
        {{"p1", "Leg"}, {"p2", "leg"}, {"p3", "Arm"}, {"p4", ""}, {"p5", "arm"}, {"p6", "Leg", 2}},
        {"p1", "p2", "p3", "p4", "p5", "p6_001", "p6_002"});
    EXPECT_EQ(log.Count("Warning: List item p4 does not contain CustomData; excluding from partswap game!"),
              1);
    // Leaving out p4 closes the gap: six pieces remain and their places run from 0 to 5, which the
    // permutation check below relies on.
    EXPECT_EQ(PieceNames(*game), (std::vector<std::string>{"p1", "p2", "p3", "p5", "p6_001", "p6_002"}));
    struct Case {
        const char* a;
        const char* b;
        bool swaps;
    };
    // The pairs cover the same family in different case, a variation against a plain item, and
    // different families in both directions.
    for (const Case& c : {Case{"p1", "p2", true}, Case{"p2", "p6_002", true}, Case{"p1", "p3", false},
                          Case{"p3", "p5", true}, Case{"p5", "p6_001", false}}) {
        EXPECT_EQ(game->CanSwap(Piece(*game, c.a), Piece(*game, c.b)), c.swaps) << c.a << " " << c.b;
    }
    // The scramble and the player's clicks never take a piece out of its family's places.
    for (uint32_t seed : {1u, 2u, 3u, 99u}) {
        // A fixed seed makes a failing deal repeatable. Setting firstStart again makes Start deal
        // the same game anew for each seed.
        util::SeedRand(seed);
        game->firstStart = true;
        game->Start();
        EXPECT_TRUE(IsPermutation(*game));
        // Index i is both the piece's position in the vector and its home place, so the inner loop
        // looks for whoever now lies on place i. Since the slots are a permutation, exactly one
        // piece matches.
        for (size_t i = 0; i < game->pieces.size(); ++i) {
            // The entry of a place travels with the piece on it: the piece's home entry is its holder's.
            const HOMSwapPiece* piece = game->pieces[i].get();
            const HOMSwapPiece* onHome = nullptr;
            for (const auto& other : game->pieces) {
                onHome = other->slot == int(i) ? other.get() : onHome;
            }
            ASSERT_NE(onHome, nullptr);
            // Both sides are lowered first because Leg and leg are one family; a plain comparison
            // would fail as soon as p1 and p2 changed places.
            EXPECT_EQ(util::ToLower(hom::PlaceCustomData(piece)), util::ToLower(hom::PlaceCustomData(onHome)))
                << piece->item->name;
        }
    }
    // A leg then an arm: the second click picks the arm instead.
    HOMSwapPiece* leg = Piece(*game, "p1");
    HOMSwapPiece* arm = Piece(*game, "p3");
    // Where the leg lies depends on the last seed, so its slot is read here instead of being
    // written as a number.
    const int legSlot = leg->slot;
    EXPECT_EQ(Click(*game, leg->item), hom::HOMMinigameBase::kUsed);
    EXPECT_EQ(Click(*game, arm->item), hom::HOMMinigameBase::kUsed);
    // Both clicks report kUsed, so the result alone cannot tell an exchange from a new selection.
    // The unchanged slot and the moved selection do.
    EXPECT_EQ(leg->slot, legSlot);
    EXPECT_EQ(game->selection, arm);
    // The solution starts from a scrambled board with the arm still selected, so it also has to
    // cope with a selection left by the player.
    SolveAll(*game);
    EXPECT_TRUE(AllCorrect(*game));
}

// A group owns the places of its own entries in list order: red holds 0 and 1, blue 2 and 3. A
// piece is right on any of them, so exchanging two of one group changes nothing and is refused
// unless a parameter allows it.
TEST_F(SwapKindsTest, GroupPiecesAreRightAnywhereInTheirGroup) {
    auto* game = Make<hom::HOMMinigameGroupSwap>(
        "groupswap", {{"r1", "red"}, {"r2", "RED"}, {"b1", "blue"}, {"b2", "blue"}},
        {"r1", "r2", "b1", "b2"});
    ASSERT_EQ(game->pieces.size(), 4u);
    // "red" and "RED" fell into one group, so the lookup and the grouping ignore case.
    const hom::HOMMinigameGroupSwap::Group* red = game->groups.Find("red");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->slots, (std::vector<int>{0, 1}));
    EXPECT_EQ(game->groups.Find("blue")->slots, (std::vector<int>{2, 3}));
    HOMSwapPiece* r1 = Piece(*game, "r1");
    HOMSwapPiece* r2 = Piece(*game, "r2");
    HOMSwapPiece* b1 = Piece(*game, "b1");
    // Two reds do not change places; a red and a blue do.
    EXPECT_FALSE(game->CanSwap(r1, r2));
    EXPECT_TRUE(game->CanSwap(r1, b1));
    // SwapEntries carries out the exchange without asking CanSwap, which is how the test gets two
    // reds onto each other's places: r1 goes to 1 and r2 to 0.
    game->SwapEntries(r1, r2);
    EXPECT_EQ(r1->slot, 1);
    EXPECT_TRUE(game->IsCorrect(r1, -1));
    EXPECT_TRUE(game->IsCorrect(r2, -1));
    // r1 moves from place 1 to b1's place 2, which is blue, and b1 moves to place 1, which is red.
    // Both are therefore wrong, while r2 on 0 and b2 on 3 stay right.
    game->SwapEntries(r1, b1);
    EXPECT_FALSE(game->IsCorrect(r1, -1));
    EXPECT_FALSE(game->IsCorrect(b1, -1));
    // For this kind the strict question and the group question have one answer; both are false
    // here.
    EXPECT_EQ(game->IsInPlace(b1, -1, true), game->IsCorrect(b1, -1));
    // The automatic solution accepts any place of the group.
    util::SeedRand(5);
    game->firstStart = true;
    game->Start();
    SolveAll(*game);
    EXPECT_TRUE(AllCorrect(*game));

    // The games go before the room they were built on, so that no game outlives its room. From
    // here on game, r1, r2 and b1 point to deleted objects and must not be used.
    games.clear();
    room = std::make_unique<hom::HOMRoom>();
    auto* same = Make<hom::HOMMinigameGroupSwap>("groupswap", {{"r1", "red"}, {"r2", "red"}}, {"r1", "r2"},
                                                 "Parameters = 'SameGroupSwap[1]'");
    // The same pair that CanSwap refused above is accepted once SameGroupSwap[1] is set.
    EXPECT_TRUE(same->CanSwap(Piece(*same, "r1"), Piece(*same, "r2")));
}

// CustomData holds a group and a suffix: "cups[_a]" on the entry cup gives group cups and the room
// item cup_a. Without brackets the whole text is the suffix and the group stays empty. A second
// entry leading to cup_a is dropped, and so is one without CustomData.
TEST_F(SwapKindsTest, SpritePicturesMoveAndTheItemsStay) {
    rooms_test::LogCapture log;
    auto* game = Make<hom::HOMMinigameSpriteSwap>("spriteswap",
                                                  {{"cup", "cups[_a]"},
                                                   {"cup", "cups[_b]"},
                                                   {"cup", "_c"},
                                                   {"cup", "cups[_a]"},
                                                   {"jug", ""},
                                                   {"pot", "tins[_x]"}},
                                                  {"cup_a", "cup_b", "cup_c", "pot_x"});
    EXPECT_EQ(log.Count("Warning! Duplicate item cup_a found! Ignoring for spriteswap minigame..."), 1);
    EXPECT_EQ(
        log.Count(
            "Warning! ItemList entry jug does not have CustomData! Ignoring for spriteswap minigame..."),
        1);
    // Asserted, not just expected, because the pieces fetched below are dereferenced without a
    // check.
    ASSERT_EQ(PieceNames(*game), (std::vector<std::string>{"cup_a", "cup_b", "cup_c", "pot_x"}));
    // The sprite records are keyed by the full item name, here cup plus _c, and not by the name
    // written in the entry.
    const auto* plain = game->sprites.Find("cup_c");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->group, "");
    EXPECT_EQ(plain->suffix, "_c");
    HOMSwapPiece* a = Piece(*game, "cup_a");
    HOMSwapPiece* b = Piece(*game, "cup_b");
    HOMSwapPiece* c = Piece(*game, "cup_c");
    HOMSwapPiece* x = Piece(*game, "pot_x");
    struct Case {
        HOMSwapPiece* first;
        HOMSwapPiece* second;
        bool swaps;
    };
    // Only two pieces of one named group may trade. An empty group matches neither the cups nor
    // the tins, so cup_c has no partner and pot_x, alone in its group, has none either.
    for (const Case& t : {Case{a, b, true}, Case{a, c, false}, Case{c, x, false}, Case{a, x, false}}) {
        EXPECT_EQ(game->CanSwap(t.first, t.second), t.swaps)
            << t.first->item->name << " " << t.second->item->name;
    }
    // Kept as a copy, since the item's own position is what the swap is checked against.
    const math::Vec2 placeA = a->item->position;
    game->SwapEntries(a, b);
    // SwapEntries changes the places held; the pictures are compared only after ApplyRotation has
    // refreshed both items.
    game->ApplyRotation(a);
    game->ApplyRotation(b);
    // cup_a stands where it stood and shows the picture of the place it holds.
    EXPECT_EQ(a->item->position.x, placeA.x);
    EXPECT_EQ(a->item->GetImage(), "cup_b");
    EXPECT_EQ(b->item->GetImage(), "cup_a");
    // Swapping a second time undoes the first, so cup_a is back on its own place and shows its own
    // picture again.
    game->SwapEntries(a, b);
    game->ApplyRotation(a);
    EXPECT_EQ(a->item->GetImage(), "cup_a");
    // The scramble leaves the cups' pictures all wrong or all right, never a missing picture.
    util::SeedRand(11);
    game->firstStart = true;
    game->Start();
    EXPECT_TRUE(IsPermutation(*game));
    for (const auto& piece : game->pieces) {
        EXPECT_FALSE(piece->item->GetImage().empty());
    }
}

// The names in brackets are matched to the CustomData of the other entries and become their
// places: left is entry 0 and right is entry 1. Case and blanks are ignored and the order is kept,
// so "[ right , left ]" gives 1 and 0.
TEST_F(SwapKindsTest, TriggersReadTheirTwoPlacesOrWarn) {
    struct Case {
        const char* customData;
        // The trigger's places, or -1 when it makes no trigger.
        int a;
        int b;
        // Text that must be logged exactly once, or null when the case expects no warning at all.
        const char* warning;
    };
    // The wrong number of names is "invalid", as in "trig[left]" or "trig[,left,]", where only one
    // name is not empty. Two names that cannot be a pair, because they are equal or unknown, are
    // "incorrect". "lever" is an ordinary label, so the complaint is that the game has no trigger.
    const Case cases[] = {
        {"trig[left,right]", 0, 1, nullptr},
        {"TRIGGER[ right , left ]", 1, 0, nullptr},
        {"trig[left,left]", -1, -1, "Warning! Trigger item t contains incorrect CustomData!!!"},
        {"trig[left]", -1, -1, "Warning! Trigger item t contains invalid CustomData!!!"},
        {"trig[,left,]", -1, -1, "Warning! Trigger item t contains invalid CustomData!!!"},
        {"trig[left,nowhere]", -1, -1, "Warning! Trigger item t contains incorrect CustomData!!!"},
        {"lever", -1, -1, "Warning! No triggers found in minigame k !!!"},
        {"", -1, -1, "Warning! ItemList entry tdoes not have any CustomData assigned!!!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.customData);
        // Every case adds the items l, r and t again, so each needs an empty room; a fresh capture
        // keeps the warnings of earlier cases out of the counts.
        games.clear();
        room = std::make_unique<hom::HOMRoom>();
        rooms_test::LogCapture log;
        auto* game = Make<hom::HOMMinigameTriggerSwap>(
            "triggerswap", {{"l", "left"}, {"r", "right"}, {"t", c.customData}}, {"l", "r", "t"});
        // An entry that fails as a trigger still becomes a piece, so the count is three in every
        // case.
        ASSERT_EQ(game->pieces.size(), 3u);
        if (c.a < 0) {
            EXPECT_TRUE(game->triggers.empty());
        } else {
            ASSERT_EQ(game->triggers.size(), 1u);
            EXPECT_EQ(game->triggers[0].piece, Piece(*game, "t"));
            EXPECT_EQ(game->triggers[0].slotA, c.a);
            EXPECT_EQ(game->triggers[0].slotB, c.b);
        }
        if (c.warning != nullptr) {
            EXPECT_EQ(log.Count(c.warning), 1);
        }
        // A usable trigger must be quiet: not one line with "Warning!", whatever its wording.
        if (c.a >= 0) {
            EXPECT_EQ(log.Count("Warning!"), 0);
        }
    }
}

// The parameters ask for LockCorrect and DragItems, and this kind switches both off, since its
// pieces are moved by triggers and not by hand. For the same reason labels cannot be selected and
// Hint has nothing to offer.
TEST_F(SwapKindsTest, OnlyTriggersChangeThePlacesAndTheirClicksAnswerAsListed) {
    auto* game = Make<hom::HOMMinigameTriggerSwap>(
        "triggerswap", {{"w", "w"}, {"r", "r"}, {"e", "e"}, {"t1", "trig[w,r]"}, {"t2", "trig[r,e]"}},
        {"w", "r", "e", "t1", "t2"}, "Parameters = 'LockCorrect[1]|DragItems[1]'");
    EXPECT_FALSE(game->lockCorrect);
    EXPECT_FALSE(game->dragItems);
    ASSERT_EQ(game->triggers.size(), 2u);
    EXPECT_TRUE(game->IsSelectable(Piece(*game, "t1")));
    EXPECT_FALSE(game->IsSelectable(Piece(*game, "w")));
    EXPECT_EQ(game->Hint(0), 0);
    // Twenty-five trigger moves: the triggers stay home and a shuffle that is not solved can be undone.
    for (uint32_t seed : {1u, 4u, 8u, 15u}) {
        util::SeedRand(seed);
        game->firstStart = true;
        game->Start();
        EXPECT_TRUE(IsPermutation(*game));
        // t1 and t2 are entries 3 and 4 of the list, and no trigger names those places, so a
        // shuffle made of trigger moves cannot shift them.
        EXPECT_EQ(Piece(*game, "t1")->slot, 3);
        EXPECT_EQ(Piece(*game, "t2")->slot, 4);
    }
    // Put in a known order: w and r exchanged.
    for (const auto& piece : game->pieces) {
        // Writing each slot as the piece's own index puts the whole game in order, whatever the
        // last seed dealt.
        piece->slot = game->IndexOfItem(piece.get());
    }
    // Now w is on 1, r on 0 and e on 2; t1 trades places 0 and 1, t2 trades 1 and 2. The first t2
    // moves w to 2 and e to 1, the second brings them back, and t1 then sends w to 0 and r to 1,
    // which solves the game.
    game->SwapEntries(Piece(*game, "w"), Piece(*game, "r"));
    HOMSwapPiece* w = Piece(*game, "w");
    struct Case {
        const char* item;
        int result;
    };
    // A label is not a trigger; t2 trades what lies on r's and e's places (w and e); t2 again, then t1.
    for (const Case& c : {Case{"w", hom::HOMMinigameBase::kNotUsed}, Case{"t2", hom::HOMMinigameBase::kUsed},
                          Case{"t2", hom::HOMMinigameBase::kUsed}, Case{"t1", hom::HOMMinigameBase::kUsed}}) {
        EXPECT_EQ(Click(*game, game->FindRoomItem(c.item)), c.result) << c.item;
        if (std::string(c.item) == "t2") {
            // The check runs after both t2 clicks, so it accepts either result: 2 after the first
            // and 1 after the second.
            EXPECT_TRUE(w->slot == 2 || w->slot == 1);
        }
    }
    EXPECT_TRUE(AllCorrect(*game));
    // The game may already have noticed its end during the last click, so either sign of being
    // finished will do.
    EXPECT_TRUE(game->CheckDone() || game->done);
    // Done: clicks are not used.
    EXPECT_EQ(Click(*game, game->FindRoomItem("t1")), hom::HOMMinigameBase::kNotUsed);
}

// A trigger click counts only when scene clicks are unlocked, no label is moving and no exit was
// requested; otherwise it reports kNotUsed and the places stay as they are.
TEST_F(SwapKindsTest, TriggerClicksWaitForInputAndAnimations) {
    auto* game =
        Make<hom::HOMMinigameTriggerSwap>("triggerswap", {{"a", "a"}, {"b", "b"}, {"t", "trig[a,b]"}},
                                          {"a", "b", "t"}, "ItemAnim = 'test_busy'");
    hom::HOMItem* trigger = game->FindRoomItem("t");
    // While the scene's clicks are locked nothing happens.
    hom::HOMCursorManager::Instance().Lock(hom::HOMCursorManager::kLockSceneClick);
    EXPECT_EQ(Click(*game, trigger), hom::HOMMinigameBase::kNotUsed);
    // The cursor manager is shared by the whole process, so the lock has to be released here or it
    // would block the clicks of later tests.
    hom::HOMCursorManager::Instance().Unlock(hom::HOMCursorManager::kLockSceneClick);
    EXPECT_EQ(Click(*game, trigger), hom::HOMMinigameBase::kUsed);
    // The fixture's animation records which items it was asked to exchange, in the order of the
    // trigger's two places.
    EXPECT_EQ(animCalls, (std::vector<std::string>{"swap a b"}));
    // The labels are still flying: the trigger waits.
    EXPECT_EQ(Click(*game, trigger), hom::HOMMinigameBase::kNotUsed);
    // Two ticks are enough for the fixture's animation to end, after which the trigger answers
    // again.
    game->Tick(0.1f);
    game->Tick(0.1f);
    EXPECT_EQ(Click(*game, trigger), hom::HOMMinigameBase::kUsed);
    game->exitRequested = true;
    EXPECT_EQ(Click(*game, trigger), hom::HOMMinigameBase::kNotUsed);
}

// The starting slot is found by matching an item's current position with the home of a piece in
// the game: j1 stands on Cell(2), the home of j3, so it gets slot 2. An item that matches no home
// is dropped together with its own home, which can drop another one in turn.
TEST_F(SwapKindsTest, InitSwapStartsFromTheRoomsArrangement) {
    rooms_test::LogCapture log;
    // j1..j4 have their homes on cells 0..3; the room has put j1 on j3's place, j3 on j1's, left j2 home,
    // j4 somewhere that is nobody's home, and j5 on j4's home (which leaves with j4).
    const std::vector<std::string> names = {"j1", "j2", "j3", "j4", "j5"};
    std::vector<Entry> entries;
    for (const std::string& name : names) {
        entries.push_back({name, ""});
    }
    // The tables and items are made by hand because Make sets position and home equal, and this
    // kind draws its whole start from their difference.
    std::string items;
    std::string list;
    for (const Entry& entry : entries) {
        items += "{ Name = '" + entry.item + "', IsVisible = true, IsActive = true },\n";
        list += "{ Name = 'k', Item = '" + entry.item + "' },\n";
    }
    WriteTables(items, list, "{ Name = 'k', Type = 'initswap', ItemList = 'k' }");
    const math::Vec2 off(0.9f, 0.9f);
    const math::Vec2 at[] = {Cell(2), Cell(1), Cell(0), off, Cell(3)};
    for (size_t i = 0; i < names.size(); ++i) {
        hom::HOMItem* item = AddItem(names[i]);
        item->visible = item->active = true;
        // j5 has its home on Cell(8), where nothing stands, so its loss takes no further item with
        // it.
        item->initialPosition = i < 4 ? Cell(int(i)) : Cell(8);
        item->position = at[i];
        item->size = math::Vec2(0.1f, 0.1f);
    }
    auto* game = MakeGame<hom::HOMMinigameInitSwap>("k");
    EXPECT_EQ(log.Count("k cannot find correct position for j4, item will be ignored."), 1);
    // j5 does stand on a home, Cell(3), but that is j4's and was removed with it, so the search
    // has to be repeated after each removal.
    EXPECT_EQ(log.Count("k cannot find correct position for j5, item will be ignored."), 1);
    ASSERT_EQ(PieceNames(*game), (std::vector<std::string>{"j1", "j2", "j3"}));
    EXPECT_EQ(Piece(*game, "j1")->slot, 2);
    EXPECT_EQ(Piece(*game, "j3")->slot, 0);
    EXPECT_EQ(Piece(*game, "j2")->slot, 1);
    // The jar already home cannot be picked; the rest is the picture swap's, with no scramble.
    EXPECT_FALSE(Piece(*game, "j2")->item->active);
    EXPECT_TRUE(Piece(*game, "j1")->item->active);
    // Start must leave the slots as the room gave them, so j1 is still on 2 afterwards.
    game->Start();
    EXPECT_EQ(Piece(*game, "j1")->slot, 2);
    // j1 on 2 and j3 on 0 are each on the other's home, so one exchange finishes the game.
    EXPECT_EQ(Click(*game, Piece(*game, "j1")->item), hom::HOMMinigameBase::kUsed);
    EXPECT_EQ(Click(*game, Piece(*game, "j3")->item), hom::HOMMinigameBase::kUsed);
    EXPECT_TRUE(AllCorrect(*game));
}

} // namespace
