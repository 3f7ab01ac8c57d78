// The collection base through its test kind: reading the record, dealing onto slot waypoints, the pick
// rules, the flights and their effects on a fake clock, the cursor lock, completion and bad layouts.
#include <gtest/gtest.h>

#include <set>

#include "foundation/random.h"
#include "foundation/string_util.h"
#include "hom/minigame/hom_minigame_end_delay.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "test_collection_fixture.h"

using namespace collection_test;

namespace {

// Positions are compared as text rounded to three decimals, so tiny float differences do not
// matter: (0.5, 0.25) becomes "0.500,0.250". The entries the test game records in effects carry
// positions in this same form, so the format here cannot change alone.
std::string At(const math::Vec2& p) {
    char text[64];
    std::snprintf(text, sizeof(text), "%.3f,%.3f", p.x, p.y);
    return text;
}

math::Vec2 Centre(const hom::HOMItem* item) {
    return item->position + item->size * 0.5f;
}

// Walks the room's items and compares addresses. The pointer passed in is never read through, so a
// test can ask about an item it has just seen leave the board.
bool InRoom(hom::HOMRoom& room, const hom::HOMItem* item) {
    for (hom::HOMItem* each : room.items) {
        if (each == item) {
            return true;
        }
    }
    return false;
}

} // namespace

// The board has four slot waypoints of type 0. The sums in the table add the waypoints of the
// extra types CustomData names, and -1 stands for an extra type that is not set.
TEST_F(CollectionFixture, CustomDataAddsSlotTypesOnlyWithALayout) {
    struct Case {
        const char* fields;
        size_t slots;
        int type1;
        int type2;
    };
    // Numbers in CustomData are one higher than the waypoint type they select: '[2,3]' gives types
    // 1 and 2, and 4 + 2 + 2 = 8 slots. Text before the bracket is ignored, and a comma, a
    // semicolon or a bar can separate the numbers. '[3|3]' names type 2 twice and its two
    // waypoints count once. A rejected text leaves both types at -1 and the four plain slots
    // usable.
    const Case cases[] = {
        {"Layout = 'board'", 4, -1, -1},
        {"Layout = 'board', CustomData = '[2,3]'", 4 + 2 + 2, 1, 2},
        {"Layout = 'board', CustomData = 'x[ 3 ; 4 ]'", 4 + 2 + 1, 2, 3},
        {"Layout = 'board', CustomData = '[3|3]'", 4 + 2, 2, 2},
        {"Layout = 'board', CustomData = '[1,3]'", 4, -1, -1},
        {"Layout = 'board', CustomData = '[2,2]'", 4, -1, -1},
        {"Layout = 'board', CustomData = '[2,,3]'", 4, -1, -1},
        {"Layout = 'board', CustomData = '[2,3,4]'", 4, -1, -1},
        {"Layout = 'board', CustomData = '[2,x]'", 4, -1, -1},
        {"Layout = 'board', CustomData = '2,3'", 4, -1, -1},
        {"CustomData = '[2,3]'", 0, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        WriteGame(c.fields);
        TestCollection* game = Make();
        EXPECT_EQ(game->slotWaypoints.size(), c.slots);
        EXPECT_EQ(game->customSlotType1, c.type1);
        EXPECT_EQ(game->customSlotType2, c.type2);
        // The found area depends on the layout alone: two waypoints with the board, whatever
        // CustomData says, and none without a layout.
        EXPECT_EQ(game->foundWaypoints.size(),
                  std::string(c.fields).find("board") != std::string::npos ? 2u : 0u);
    }
}

// A negative RoundScaling becomes 0, and a MaxScaling of 2 is raised to 4, the record's ItemC. In
// the second record 6 already exceeds the ItemC of 1 and stays.
TEST_F(CollectionFixture, ParametersAreClampedAndMissingOnesLeaveFlagsOff) {
    WriteGame("ItemC = 4, Parameters = 'RoundScaling[-5], MaxScaling[2]'");
    TestCollection* game = Make();
    EXPECT_EQ(game->kindCode, 4);
    EXPECT_EQ(game->roundScaling, 0);
    EXPECT_EQ(game->maxScaling, 4);
    EXPECT_FALSE(game->useFoundIcon || game->enableAnimation || game->shuffleIncorrect ||
                 game->disableToggle || game->enableFX || game->limitedSlots);

    WriteGame("ItemC = 1, Parameters = 'RoundScaling[2.9], MaxScaling[6], EnableFX[1], DisableToggle[0.5], "
              "LimitedSlots[0]'");
    game = Make();
    // Counts lose their fraction, so 2.9 gives 2, while a flag is on for a fraction as well:
    // DisableToggle[0.5] turns it on and LimitedSlots[0] leaves it off.
    EXPECT_EQ(game->roundScaling, 2);
    EXPECT_EQ(game->maxScaling, 6);
    EXPECT_TRUE(game->enableFX);
    EXPECT_TRUE(game->disableToggle);
    EXPECT_FALSE(game->limitedSlots);
}

// Deals are random, so the rules are checked over five seeds. Two entries with two copies each
// fill the four slots, and neededCount counts pairs, not copies: 2.
TEST_F(CollectionFixture, StartDealsEachCopyOntoItsOwnSlotWaypoint) {
    WriteGame("Layout = 'board', ItemC = 2");
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        util::SeedRand(seed);
        TestCollection* game = Make();
        game->Start();
        ASSERT_EQ(game->slots.size(), 4u);
        EXPECT_EQ(game->neededCount, 2);
        std::set<hom::HOMLayoutWaypoint*> used;
        for (const auto& slot : game->slots) {
            ASSERT_NE(slot->item, nullptr);
            EXPECT_EQ(slot->waypoint->Type, 0);
            // insert reports false for a waypoint already in the set, which is how two items dealt
            // onto one place would show up.
            EXPECT_TRUE(used.insert(slot->waypoint).second);
            EXPECT_EQ(game->layout->GetPlacedItem(slot->waypoint), slot->item);
            EXPECT_TRUE(slot->item->active);
            EXPECT_FALSE(slot->collected);
            // Within a pixel: items are placed in whole pixels.
            EXPECT_NEAR(Centre(slot->item).x, slot->waypoint->Pos.x, 0.002f);
            EXPECT_NEAR(Centre(slot->item).y, slot->waypoint->Pos.y, 0.002f);
            EXPECT_TRUE(InRoom(*room, slot->item));
        }
        // Tags follow the order of the item list, not the places dealt: tag 0 is the first entry,
        // shell, and tag 1 the second, stamp. Tests can therefore pick a pair without knowing
        // where it lies.
        EXPECT_EQ(game->Tagged(0).size(), 2u);
        EXPECT_EQ(game->Tagged(0)[0]->item->name, "shell");
        EXPECT_EQ(game->Tagged(1)[0]->item->name, "stamp");
        // Stop empties both the game's slots and the layout's placements; a placement left behind
        // would keep its waypoint occupied. The game itself is dropped afterwards, before the next
        // seed makes a new one.
        game->Stop();
        EXPECT_TRUE(game->slots.empty());
        EXPECT_TRUE(game->layout->GetPlacements().empty());
        games.clear();
    }
}

TEST_F(CollectionFixture, LimitedSlotsDealsOntoTheFirstSlotWaypoints) {
    WriteGame("Layout = 'board', ItemC = 2, CustomData = '[3,3]', Parameters = 'LimitedSlots[1]'");
    TestCollection* game = Make();
    struct Case {
        int count;
        size_t expected;
    };
    // CustomData '[3,3]' adds two waypoints to the four plain ones, six in all. A slotCount of 3
    // limits the result, while zero, a negative number, the full six and anything above it give
    // all six.
    for (const Case& c : {Case{3, 3}, Case{0, 6}, Case{6, 6}, Case{9, 6}, Case{-2, 6}}) {
        game->slotCount = c.count;
        std::vector<hom::HOMLayoutWaypoint*> out;
        game->GetSlotWaypoints(out);
        ASSERT_EQ(out.size(), c.expected) << c.count;
        // The limited list is a prefix of slotWaypoints in its own order, so a limit of 3 uses the
        // same three places on each deal; just the items on them vary.
        EXPECT_TRUE(std::equal(out.begin(), out.end(), game->slotWaypoints.begin()));
    }
    game->slotCount = 3;
    game->Start();
    // Three slots: one pair and one copy of the second entry.
    EXPECT_EQ(game->slots.size(), 3u);
    // neededCount counts complete pairs, so the odd third copy adds nothing to it and cannot hold
    // up the end of the game.
    EXPECT_EQ(game->neededCount, 1);
}

// The shortage is met twice: making the game logs a warning about the counts, and Start then deals
// as far as the places reach and warns about the item left over.
TEST_F(CollectionFixture, TooFewWaypointsWarnsAndDealsWhatFits) {
    rooms_test::LogCapture log;
    WriteGame("Layout = 'tiny', ItemC = 3");
    TestCollection* game = Make();
    // Both waypoints count while no custom slot type is set: 2 < 3.
    EXPECT_EQ(log.Count("col waypoints count is less than ItemC"), 1);
    EXPECT_TRUE(hom::HOMContentReport::Instance().entries.empty());
    game->Start();
    EXPECT_EQ(game->slots.size(), 1u);
    // One copy on the board has no partner, so no match is needed even though ItemC asks for
    // three.
    EXPECT_EQ(game->neededCount, 0);
    EXPECT_EQ(log.Count("has no waypoint left for shell"), 1);
    game->Stop();

    // With the switch off the warning went to the log and the report stayed empty. With it on,
    // making the game is enough to add the entry, so the result of Make is not kept and the game
    // is not started.
    hom::HOMContentReport::CheckSwitch = true;
    Make();
    ASSERT_EQ(hom::HOMContentReport::Instance().entries.size(), 1u);
    EXPECT_EQ(hom::HOMContentReport::Instance().entries[0].message, "col waypoints count is less than ItemC");
    EXPECT_EQ(hom::HOMContentReport::Instance().entries[0].kind, 3);

    // Without a layout or an item list nothing is dealt and nothing breaks.
    WriteGame("ItemC = 2, ItemList = 'nowhere'");
    game = Make();
    EXPECT_EQ(log.Count("Warning! Could not find itemlist nowhere for minigame col !!!"), 1);
    game->Start();
    EXPECT_TRUE(game->slots.empty());
    game->Tick(0.1f);
    game->Stop();
}

// The clock runs through a meeting of 0.3 seconds, a pause and a flight of 0.7 seconds. The ticks
// are chosen to land just before and just after each change of phase.
TEST_F(CollectionFixture, APairMeetsPausesAndFliesOnTheClock) {
    WriteGame("Layout = 'board', ItemC = 1, Parameters = 'EnableAnimation[1], EnableFX[1]'");
    util::SeedRand(3);
    TestCollection* game = Make();
    game->Start();
    hom::HOMCollectionSlot* first = game->Tagged(0)[0];
    hom::HOMCollectionSlot* second = game->Tagged(0)[1];
    // The item and both start points are read before the clicks, because a match empties the item
    // of both slots. The seed fixes which waypoints the two copies lie on.
    hom::HOMItem* flyer = first->item;
    const math::Vec2 size = flyer->size;
    const math::Vec2 p = first->waypoint->GetTopLeft(size);
    const math::Vec2 r = second->waypoint->GetTopLeft(size);
    const math::Vec2 mid = (p + r) * 0.5f;
    hom::HOMLayoutWaypoint* found = game->foundWaypoints[0];

    EXPECT_EQ(Click(*game, first), 1);
    EXPECT_EQ(game->selected, first);
    EXPECT_EQ(Click(*game, second), 1);
    EXPECT_EQ(game->matchedCount, 1);
    EXPECT_EQ(game->selected, nullptr);
    EXPECT_TRUE(first->collected && second->collected);
    EXPECT_EQ(second->item, nullptr);
    EXPECT_EQ(first->item, nullptr);
    ASSERT_EQ(game->flights.size(), 1u);
    // During the flight the item is marked removed, yet the layout already holds it on the found
    // waypoint. That reserves the place, so another match cannot be sent to it.
    EXPECT_TRUE(flyer->removed);
    EXPECT_EQ(game->layout->GetPlacedItem(found), flyer);
    EXPECT_TRUE(game->IsBusy());
    // The order is part of what is checked. The first path begins and reports its follow position;
    // once the second begins, both paths report theirs, so the follow at p appears twice.
    const std::vector<std::string> started = {"_onbegin@" + At(p), "_onfollow@" + At(p), "_onbegin@" + At(r),
                                              "_onfollow@" + At(p), "_onfollow@" + At(r)};
    EXPECT_EQ(game->effects, started);

    // This reference is valid while the flight is in the list. It must not be used after the last
    // ticks below, which empty flights.
    hom::HOMCollectAnim& flight = *game->flights[0];
    Ticks(*game, 0.29f);
    EXPECT_EQ(game->effects.size(), 5u) << "the pair still meets";
    Ticks(*game, 0.02f);
    ASSERT_EQ(game->effects.size(), 6u);
    EXPECT_EQ(game->effects[5], "_onmatch@" + At(mid));
    // The clock now stands at 0.29 + 0.02 + 0.36 = 0.67 seconds with the full 0.7 of the flight
    // left. At 0.72 the flight has begun to count down, so the pause ends between the two.
    Ticks(*game, 0.36f);
    EXPECT_FLOAT_EQ(flight.flight.remaining, 0.7f) << "the pause holds the flight";
    Ticks(*game, 0.05f);
    EXPECT_LT(flight.flight.remaining, 0.7f);
    // At 1.34 seconds the item is still in the air, and at 1.44 it has landed. Landing puts it
    // back in the room at the waypoint's place and layer and reports the end effect there.
    Ticks(*game, 0.62f);
    ASSERT_EQ(game->flights.size(), 1u);
    EXPECT_TRUE(flyer->removed);
    Ticks(*game, 0.1f);
    EXPECT_TRUE(game->flights.empty());
    EXPECT_FALSE(game->IsBusy());
    EXPECT_FALSE(flyer->removed);
    EXPECT_EQ(At(flyer->position), At(found->GetTopLeft(size)));
    EXPECT_EQ(flyer->depth, found->Layer);
    ASSERT_EQ(game->effects.size(), 7u);
    EXPECT_EQ(game->effects[6], "_onend@" + At(found->GetTopLeft(size)));
    EXPECT_TRUE(InRoom(*room, flyer));
}

// A static entry with ItemC = 0 deals a single slot, and one click on it is a match. With one path
// there is no meeting or pause, so the 0.7 second flight starts at once: still flying at 0.69,
// over at 0.71, and no _onmatch in between.
TEST_F(CollectionFixture, ASingleMatchSkipsTheMeetingAndItsEffect) {
    WriteGame("Layout = 'board', ItemC = 0, Parameters = 'EnableAnimation[1], EnableFX[1]'",
              "{ Name = 'col_list', Item = 'coin', IsStatic = true },");
    TestCollection* game = Make();
    game->Start();
    ASSERT_EQ(game->slots.size(), 1u);
    hom::HOMCollectionSlot* slot = game->slots[0].get();
    const math::Vec2 from = slot->waypoint->GetTopLeft(slot->item->size);
    EXPECT_EQ(Click(*game, slot), 1);
    ASSERT_EQ(game->flights.size(), 1u);
    EXPECT_EQ(game->flights[0]->paths.size(), 1u);
    Ticks(*game, 0.69f);
    EXPECT_EQ(game->flights.size(), 1u);
    Ticks(*game, 0.02f);
    EXPECT_TRUE(game->flights.empty());
    // The landing point depends on the item's size. The slot no longer holds the item, so the size
    // comes from the item the layout has placed on the found waypoint.
    const math::Vec2 to =
        game->foundWaypoints[0]->GetTopLeft(game->layout->GetPlacedItem(game->foundWaypoints[0])->size);
    const std::vector<std::string> expected = {"_onbegin@" + At(from), "_onfollow@" + At(from),
                                               "_onend@" + At(to)};
    EXPECT_EQ(game->effects, expected);
}

TEST_F(CollectionFixture, WithoutAnimationTheItemJumpsOrLeavesTheBoard) {
    WriteGame("Layout = 'tiny', ItemC = 0, Parameters = 'EnableFX[1]'",
              "{ Name = 'col_list', Item = 'coin', IsStatic = true },");
    TestCollection* game = Make();
    game->Start();
    hom::HOMItem* item = game->slots[0]->item;
    Click(*game, game->slots[0].get());
    EXPECT_TRUE(game->flights.empty());
    // EnableFX has no effect by itself here: the effects belong to flights, and without
    // EnableAnimation no flight is made.
    EXPECT_TRUE(game->effects.empty());
    EXPECT_EQ(game->layout->GetPlacedItem(game->foundWaypoints[0]), item);
    EXPECT_EQ(At(item->position), At(game->foundWaypoints[0]->GetTopLeft(item->size)));
    EXPECT_FALSE(item->removed);
    game->Stop();

    // The found area is taken: the next collected item stays off the board, without a flight...
    Write("layouts/tiny.lua", "Waypoints = { { UID = 1, Pos = { 0.5, 0.3 }, Type = 0 } }\n");
    // The layout file has just been rewritten under the same name. Without this reset the cached
    // script could be used again and the found waypoint would still be there.
    script::StateCache::ResetForTests();
    game = Make();
    game->Start();
    item = game->slots[0]->item;
    Click(*game, game->slots[0].get());
    EXPECT_FALSE(InRoom(*room, item));
    EXPECT_TRUE(game->layout->GetPlacements().empty());
    game->Stop();

    // ...and with one it plays its phases and goes with the flight.
    WriteGame("Layout = 'tiny', ItemC = 0, Parameters = 'EnableAnimation[1]'",
              "{ Name = 'col_list', Item = 'coin', IsStatic = true },");
    game = Make();
    game->Start();
    Click(*game, game->slots[0].get());
    ASSERT_EQ(game->flights.size(), 1u);
    // With no found waypoint to place the item on, the flight keeps the item itself, and the item
    // goes when the flight ends. A single match has no meeting phase either, so one short tick is
    // enough.
    EXPECT_TRUE(game->flights[0]->ownsItem);
    game->Tick(0.01f);
    EXPECT_TRUE(game->flights.empty()) << "no target: the flight ends once its phases are over";
}

// Lock7 gives the number of holds on cursor lock 7. The count must be exact: a second hold would
// outlast Stop, and a second release could undo a hold that belongs to someone else.
TEST_F(CollectionFixture, TheCursorLockIsHeldOnceWhileTheGameRuns) {
    WriteGame("Layout = 'board', ItemC = 1, Rounds = 2");
    TestCollection* game = Make();
    EXPECT_EQ(Lock7(), 0);
    game->Start();
    EXPECT_EQ(Lock7(), 1);
    // A new round starts the game again without stopping it.
    game->Restart();
    EXPECT_EQ(Lock7(), 1);
    game->Stop();
    EXPECT_EQ(Lock7(), 0);
    game->Stop();
    EXPECT_EQ(Lock7(), 0);

    game->Start();
    // Dropping the game without Stop must release the lock too, or the cursor would stay locked
    // with no game left to unlock it.
    games.clear();
    EXPECT_EQ(Lock7(), 0) << "a game dropped while running lets go of its lock";

    game = Make();
    // The flag is changed between Make and Start because Start is where the lock is taken.
    game->holdsLock = false;
    game->Start();
    EXPECT_EQ(Lock7(), 0);
    game->Stop();
}

TEST_F(CollectionFixture, ClicksAreIgnoredUnderLockSixAndOnUnknownItems) {
    WriteGame("Layout = 'board', ItemC = 2");
    TestCollection* game = Make();
    game->Start();
    hom::HOMCollectionSlot* slot = game->Tagged(0)[0];
    // Under lock 6 a click returns 0 and selects nothing. The same click returns 1 once the lock
    // is gone, so the refusal left nothing behind.
    hom::HOMCursorManager::Instance().Lock(6);
    EXPECT_EQ(Click(*game, slot), 0);
    EXPECT_EQ(game->selected, nullptr);
    hom::HOMCursorManager::Instance().Unlock(6);
    // This item is in the room but in no slot, so the game cannot map it to a pick. The qualified
    // Click takes an item; the one used with slots in this test cannot express such a click.
    auto* stranger = new hom::HOMItem(room.get());
    room->items.Add(stranger);
    EXPECT_EQ(SceneFixture::Click(*game, stranger), 0);
    EXPECT_EQ(SceneFixture::Click(*game, nullptr), 0);
    EXPECT_EQ(Click(*game, slot), 1);
    EXPECT_EQ(game->selected, slot);
    EXPECT_TRUE(slot->item->selected);
}

// Clicking the selection again clears it and returns 1. With DisableToggle the click returns 0 and
// the selection stays.
TEST_F(CollectionFixture, ASecondClickOnTheSelectionTogglesUnlessDisabled) {
    for (bool disabled : {false, true}) {
        SCOPED_TRACE(disabled);
        WriteGame(std::string("Layout = 'board', ItemC = 2, Parameters = 'DisableToggle[") +
                  (disabled ? "1]'" : "0]'"));
        TestCollection* game = Make();
        game->Start();
        hom::HOMCollectionSlot* slot = game->Tagged(0)[0];
        ASSERT_EQ(Click(*game, slot), 1);
        EXPECT_EQ(Click(*game, slot), disabled ? 0 : 1);
        EXPECT_EQ(game->selected, disabled ? slot : nullptr);
        EXPECT_EQ(slot->item->selected, disabled);
        if (disabled) {
            continue;
        }
        // The pointer still over it: no highlight until it has left the slot.
        EXPECT_EQ(game->justDeselected, slot);
        // An item's selected flag also serves as the hover highlight. After a toggle off,
        // justDeselected holds the highlight back while the pointer stays, or the slot would look
        // selected still. A tick with the pointer elsewhere clears it, and the next hover lights
        // the item again.
        rooms_test::RoomsFixture::MoveMouse(slot->waypoint->Pos.x, slot->waypoint->Pos.y);
        game->Tick(0.01f);
        EXPECT_EQ(game->hovered, slot);
        EXPECT_FALSE(slot->item->selected);
        rooms_test::RoomsFixture::MoveMouse(0.01f, 0.01f);
        game->Tick(0.01f);
        EXPECT_EQ(game->hovered, nullptr);
        EXPECT_EQ(game->justDeselected, nullptr);
        rooms_test::RoomsFixture::MoveMouse(slot->waypoint->Pos.x, slot->waypoint->Pos.y);
        game->Tick(0.01f);
        EXPECT_EQ(game->hovered, slot);
        EXPECT_TRUE(slot->item->selected);
    }
}

TEST_F(CollectionFixture, AWrongSecondPickMovesTheSelectionOrReshuffles) {
    WriteGame("Layout = 'board', ItemC = 2");
    TestCollection* game = Make();
    game->Start();
    hom::HOMCollectionSlot* shell = game->Tagged(0)[0];
    hom::HOMCollectionSlot* stamp = game->Tagged(1)[0];
    rooms_test::RoomsFixture::MoveMouse(stamp->waypoint->Pos.x, stamp->waypoint->Pos.y);
    game->Tick(0.01f);
    EXPECT_EQ(game->hovered, stamp);
    Click(*game, shell);
    // A wrong second pick counts as a click and becomes the new first pick. It also clears
    // hovered, although the pointer has not moved from the stamp.
    EXPECT_EQ(Click(*game, stamp), 1);
    EXPECT_EQ(game->selected, stamp);
    EXPECT_TRUE(stamp->item->selected);
    EXPECT_FALSE(shell->item->selected);
    EXPECT_EQ(game->hovered, nullptr);
    EXPECT_EQ(game->matchedCount, 0);

    WriteGame("Layout = 'board', ItemC = 2, Parameters = 'ShuffleIncorrect[1]'");
    game = Make();
    game->Start();
    shell = game->Tagged(0)[0];
    stamp = game->Tagged(1)[0];
    Click(*game, shell);
    const std::string stampName = stamp->item->name;
    EXPECT_EQ(Click(*game, stamp), 1);
    EXPECT_EQ(game->selected, nullptr);
    EXPECT_TRUE(game->redealPending);
    // The two digits after EndRound tell whether the needed matches are complete and whether a
    // match ended the round. A wrong pick with two pairs still to find gives 00.
    const std::vector<std::string> calls = {"Deal", "Wrong " + stampName, "EndRound 00"};
    EXPECT_EQ(game->calls, calls);
    // The board is dealt anew once no slot item runs actions.
    auto* action = new hom::HOMAction(room.get(), nullptr, nullptr);
    // The attached action keeps the shell busy, so the tick leaves the new deal pending. Dealing
    // at once would replace items that are still running their actions.
    shell->item->AttachAction(action, false, false);
    game->Tick(0.01f);
    EXPECT_TRUE(game->redealPending);
    shell->item->FinishActions();
    game->Tick(0.01f);
    EXPECT_FALSE(game->redealPending);
    EXPECT_EQ(game->calls.back(), "Deal redeal");
    EXPECT_EQ(game->slots.size(), 4u);
}

TEST_F(CollectionFixture, MatchesCompleteTheGameAndSolveSkipsTheEndDelay) {
    WriteGame("Layout = 'board', ItemC = 2, WinDelay = 1.0");
    TestCollection* game = Make();
    game->Start();
    Click(*game, game->Tagged(0)[0]);
    Click(*game, game->Tagged(0)[1]);
    EXPECT_FALSE(game->CheckDone());
    EXPECT_FALSE(game->done);
    Click(*game, game->Tagged(1)[1]);
    Click(*game, game->Tagged(1)[0]);
    EXPECT_EQ(game->matchedCount, 2);
    // done and won are set as soon as the last pair matches, but CheckDone holds back its true
    // until the one second WinDelay is over. Solve called during that delay adds no matches and
    // just ends the wait.
    EXPECT_FALSE(game->CheckDone()) << "the end delay starts";
    EXPECT_TRUE(game->done && game->won);
    EXPECT_TRUE(game->IsEnding());
    const int matched = game->matchedCount;
    game->Solve();
    EXPECT_EQ(game->matchedCount, matched);
    EXPECT_TRUE(game->CheckDone());

    game = Make();
    game->Start();
    // On a fresh game Solve makes the matches but does not skip the delay: CheckDone is false at
    // first and true after 1.1 seconds.
    game->Solve();
    EXPECT_EQ(game->matchedCount, game->neededCount);
    EXPECT_FALSE(game->CheckDone());
    game->Tick(1.1f);
    EXPECT_TRUE(game->CheckDone());
}

// Matches add up across deals. The first pair makes one of two and gives 01, so a new deal
// follows; the second completes the count and gives 11, and nothing more is dealt.
TEST_F(CollectionFixture, AMatchThatEndsTheRoundDealsAgainUntilTheLastOne) {
    WriteGame("Layout = 'board', ItemC = 2");
    TestCollection* game = Make();
    game->endsRound = true;
    game->Start();
    Click(*game, game->Tagged(0)[0]);
    Click(*game, game->Tagged(0)[1]);
    EXPECT_EQ(game->calls.back(), "EndRound 01");
    EXPECT_TRUE(game->redealPending);
    game->Tick(0.01f);
    EXPECT_EQ(game->calls.back(), "Deal redeal");
    Click(*game, game->Tagged(1)[0]);
    Click(*game, game->Tagged(1)[1]);
    EXPECT_EQ(game->calls.back(), "EndRound 11");
    EXPECT_FALSE(game->redealPending);
}

namespace {

// Stands in the panel's place and keeps the last list it was given as "text/name" rows. Rows are
// replaced on each call, so an empty vector after a refresh means an empty list was sent.
class ListPanel : public hom::HOMMinigameUIBase {
public:
    using HOMMinigameUIBase::HOMMinigameUIBase;
    void Init() override {}
    void Show() override {}
    bool HasItemList() override { return hasList; }
    void OnRefresh() override { ++refreshes; }
    void SetItemList(std::vector<hom::HOMItemListEntry>& entries, int count, bool sort) override {
        rows.clear();
        for (int i = 0; i < count; ++i) {
            rows.push_back(util::ToNarrow(entries[size_t(i)].text) + "/" + entries[size_t(i)].name);
        }
        sorted = sort;
    }
    bool hasList = true;
    int refreshes = 0;
    bool sorted = true;
    std::vector<std::string> rows;
};

} // namespace

TEST_F(CollectionFixture, ThePanelListsTheSlotItemsThatHaveData) {
    // The item table describes shell alone. Stamp is dealt and playable but has no data, so it
    // adds no row, and the list is empty once both shells are collected.
    WriteTables(
        "{ Name = 'shell' },",
        "{ Name = 'col_list', Item = 'shell' }, { Name = 'col_list', Item = 'stamp' },",
        "{ Name = 'col', Type = 'test_collection', ItemList = 'col_list', Layout = 'board', ItemC = 2 },");
    TestCollection* game = Make();
    ListPanel panel(room.get(), nullptr);
    game->panel = &panel;
    game->Start();
    EXPECT_EQ(panel.rows, (std::vector<std::string>{"shell/shell", "shell/shell"}));
    EXPECT_FALSE(panel.sorted);
    Click(*game, game->Tagged(0)[0]);
    Click(*game, game->Tagged(0)[1]);
    EXPECT_TRUE(panel.rows.empty()) << "collected items have left their slots";
    panel.hasList = false;
    game->RefreshUI();
    // One refresh in total shows that OnRefresh is the path for panels without a list; the updates
    // made while hasList was true went to SetItemList instead.
    EXPECT_EQ(panel.refreshes, 1);
    game->Stop();
    // The panel is a local object and the game stays in the fixture's list, so the pointer is
    // cleared before the panel goes out of scope.
    game->panel = nullptr;
}
