// The links base: nodes on waypoints chosen by UID ranges, one line item for every link, the crossing
// test, overlapping nodes pushed apart, drops kept in the play area and the completion flow.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "hom/rooms/hom_room.h"
#include "test_links_fixture.h"

using namespace links_test;
using rooms_test::LogCapture;

namespace {

// These tests run a real game object and check the nodes, links and line records it leaves behind.
// Most follow one path: WriteGame stores the record and its item list, Make builds and loads a
// game that the fixture owns, Start places the nodes and links, and Frame moves the pointer and
// ticks once. The line item holds a drawn record for each link, found through the link's lineId.
// Pointers to a game, its nodes or its line item are good only until games.clear(). The crossing
// tests skip Start and pass hand-made links to LinksCross instead.
constexpr float kEps = 1e-5f;

// Turns a direction in degrees and a length into an offset to add to a point: Heading(0, 0.2) is
// (0.2, 0) and Heading(90, 0.1) is about (0, 0.1).
math::Vec2 Heading(float degrees, float length) {
    const float r = degrees * 3.14159265f / 180.0f;
    return math::Vec2(std::cos(r) * length, std::sin(r) * length);
}

// Two links leaving the shared node s at the two headings; the second runs toward s, so that its far
// end is its first point.
struct SharedPair {
    // Both lines point at these member nodes, so a pair must stay where it was built: the lines of
    // a copy would still point into the original.
    hom::HOMLinkNode shared;
    hom::HOMLinkNode endA;
    hom::HOMLinkNode endB;
    hom::HOMLinkLine first;
    hom::HOMLinkLine second;

    // The links get different lengths, 0.2 and 0.1, so their far ends do not coincide even when
    // the headings are equal. With 0 and 0 the first runs from (0.5, 0.5) to (0.7, 0.5) and the
    // second from (0.6, 0.5) back to (0.5, 0.5).
    SharedPair(float headingA, float headingB) {
        const math::Vec2 s(0.5f, 0.5f);
        first.nodeA = &shared;
        first.nodeB = &endA;
        first.points = {s, s + Heading(headingA, 0.2f)};
        second.nodeA = &endB;
        second.nodeB = &shared;
        second.points = {s + Heading(headingB, 0.1f), s};
    }
};

// Headings are in degrees, measured from the shared node outwards for both links, whichever way
// the points of the second run.
struct CrossCase {
    const char* name;
    float headingA;
    float headingB;
    bool crosses;
};

class LinksCrossShared : public LinksFixture, public ::testing::WithParamInterface<CrossCase> {};

// Asks the question in both orders, because the answer must not depend on which link comes first
// or on which end holds the shared node.
TEST_P(LinksCrossShared, LinksLeavingOneNodeOverlapWithinHalfADegree) {
    const CrossCase& c = GetParam();
    WriteGame("Layout = 'web'");
    TestLinks* game = Make();
    SharedPair pair(c.headingA, c.headingB);
    EXPECT_EQ(game->LinksCross(&pair.first, &pair.second, nullptr), c.crosses) << c.name;
    EXPECT_EQ(game->LinksCross(&pair.second, &pair.first, nullptr), c.crosses) << c.name << " (swapped)";
}

// The seam cases guard the jump from 180 to -180 degrees. 179.9 and -179.9 differ by 359.8 as
// plain numbers but by only 0.2 on the circle, so they overlap; 179.8 and -179.9 are 0.3 apart and
// overlap too, while 179 and -179 are 2 apart and do not. 10 and -170 are 180 apart, so those
// links leave in opposite directions.
INSTANTIATE_TEST_SUITE_P(
    Table, LinksCrossShared,
    ::testing::Values(CrossCase{"same_direction", 30.0f, 30.0f, true},
                      CrossCase{"one_degree_apart", 0.0f, 1.0f, false},
                      CrossCase{"under_half_a_degree", 0.0f, 0.4f, true},
                      CrossCase{"under_half_a_degree_below", 0.0f, -0.4f, true},
                      CrossCase{"both_left_across_the_seam", 179.9f, -179.9f, true},
                      CrossCase{"both_left_across_the_seam_swapped", -179.9f, 179.9f, true},
                      CrossCase{"left_a_third_of_a_degree_apart", 179.8f, -179.9f, true},
                      CrossCase{"left_two_degrees_apart", 179.0f, -179.0f, false},
                      CrossCase{"opposite", 90.0f, -90.0f, false},
                      CrossCase{"opposite_across_the_seam", 10.0f, -170.0f, false}),
    [](const ::testing::TestParamInfo<CrossCase>& info) { return std::string(info.param.name); });

// Each line gets two nodes of its own, so the shared-node angle rule cannot apply and the segments
// themselves decide.
TEST_F(LinksFixture, LinksWithoutACommonNodeCrossWhereTheirSegmentsMeet) {
    WriteGame("Layout = 'web'");
    TestLinks* game = Make();
    hom::HOMLinkNode n[8];
    auto line = [&](int a, int b, math::Vec2 from, math::Vec2 to) {
        hom::HOMLinkLine link;
        link.nodeA = &n[a];
        link.nodeB = &n[b];
        // A middle point that the test must not use: only the first and last points count.
        link.points = {from, math::Vec2(0.0f, 0.0f), to};
        return link;
    };
    hom::HOMLinkLine diagonal = line(0, 1, {0.2f, 0.2f}, {0.8f, 0.8f});
    hom::HOMLinkLine across = line(2, 3, {0.8f, 0.2f}, {0.2f, 0.8f});
    hom::HOMLinkLine parallel = line(4, 5, {0.3f, 0.2f}, {0.9f, 0.8f});
    hom::HOMLinkLine touching = line(6, 7, {0.5f, 0.5f}, {0.2f, 0.8f});
    // Starts at a point off the screen, so that the checks below pass only if LinksCross wrote the
    // meeting point. The diagonal is y = x and the other line is x + y = 1, which meet at (0.5,
    // 0.5).
    math::Vec2 at(-1.0f, -1.0f);
    EXPECT_TRUE(game->LinksCross(&diagonal, &across, &at));
    EXPECT_NEAR(at.x, 0.5f, kEps);
    EXPECT_NEAR(at.y, 0.5f, kEps);
    EXPECT_FALSE(game->LinksCross(&diagonal, &parallel, nullptr));
    // End points count.
    EXPECT_TRUE(game->LinksCross(&diagonal, &touching, nullptr));
    // Extended as endless lines these two would meet at (0.55, 0.45), but the second segment
    // starts at x = 0.5 and runs left, so the meeting point lies outside it and does not count.
    EXPECT_FALSE(game->LinksCross(&parallel, &touching, nullptr));
}

// Heading 0 is the telling choice: atan2(0, 0) gives 0, so a link whose two points are equal could
// pass for one that points the same way as the first.
TEST_F(LinksFixture, ALinkOfNoLengthOverlapsNothing) {
    WriteGame("Layout = 'web'");
    TestLinks* game = Make();
    SharedPair pair(0.0f, 0.0f);
    pair.second.points = {pair.first.points.front(), pair.first.points.front()};
    EXPECT_FALSE(game->LinksCross(&pair.first, &pair.second, nullptr));
}

namespace {

// The expected pairs are low and high ends, both inclusive, in the order in which they stand in
// the text.
struct RangeCase {
    const char* text;
    std::vector<std::pair<int, int>> ranges;
};

class UidRanges : public ::testing::TestWithParam<RangeCase> {};

} // namespace

TEST_P(UidRanges, WholeNumbersAndRangesOnly) {
    EXPECT_EQ(hom::HOMMinigameLinksBase::ParseUidRanges(GetParam().text), GetParam().ranges)
        << "\"" << GetParam().text << "\"";
}

// A reversed range is put in order, so 5-3 gives 3 to 5, and a minus sign with no number before it
// is a sign, so -2 is one UID. A bad piece is dropped alone: 'a-b, 7' still yields 7. The last
// number is larger than a 32-bit int can hold (2147483647) and yields nothing instead of a wrapped
// value.
INSTANTIATE_TEST_SUITE_P(
    Table, UidRanges,
    ::testing::Values(RangeCase{"3-5", {{3, 5}}}, RangeCase{"5-3", {{3, 5}}},
                      RangeCase{"1, 4;7|9/11", {{1, 1}, {4, 4}, {7, 7}, {9, 9}, {11, 11}}},
                      RangeCase{"2 6-8", {{2, 2}, {6, 8}}}, RangeCase{"-2", {{-2, -2}}}, RangeCase{"3-", {}},
                      RangeCase{"a-b", {}}, RangeCase{"abc", {}}, RangeCase{"1-2-3", {}}, RangeCase{"4x", {}},
                      RangeCase{"a-b, 7", {{7, 7}}}, RangeCase{"", {}}, RangeCase{"99999999999", {}}));

// The static row covers UIDs 3 to 5 although its range is written backwards, which leaves 1 and 2
// to the knot rows. The rows with '3-' and 'a-b' must not be read as rows without a range, which
// may go on any waypoint.
TEST_F(LinksFixture, StaticRangesPlaceWithoutAChoiceAndBadRangesAreRefused) {
    WriteGame("Layout = 'web'", "{ Name = 'web_list', Item = 'knot', CustomData = '3-' },"
                                "{ Name = 'web_list', Item = 'knot', CustomData = 'a-b' },"
                                "{ Name = 'web_list', Item = 'knot', CustomData = '1-2' },"
                                "{ Name = 'web_list', Item = 'bead', CustomData = '5-3', IsStatic = 1 },"
                                "{ Name = 'web_list', Item = 'knot' },");
    // Opened before Make, so that messages from both loading and starting are caught.
    LogCapture log;
    TestLinks* game = Make();
    game->Start();
    ASSERT_EQ(game->nodes.size(), 5u);
    for (int uid : {3, 4, 5}) {
        ASSERT_NE(NodeAt(*game, uid), nullptr) << uid;
        EXPECT_EQ(NodeAt(*game, uid)->item->name, "bead") << uid;
        EXPECT_EQ(NodeAt(*game, uid)->listEntry->CustomData, "5-3") << uid;
    }
    for (int uid : {1, 2}) {
        EXPECT_EQ(NodeAt(*game, uid)->item->name, "knot") << uid;
    }
    EXPECT_GT(log.Count("Warning!!! Itemlist item knot does not contain valid CustomData!!!"), 0);
    // Every node's item stands centred on its own waypoint.
    for (const auto& node : game->nodes) {
        const math::Vec2 centre = Centre(node.get());
        EXPECT_NEAR(centre.x, node->waypoint->Pos.x, 1e-3f);
        EXPECT_NEAR(centre.y, node->waypoint->Pos.y, 1e-3f);
        EXPECT_EQ(node->itemHome, node->waypoint);
    }
}

// The range covers UIDs 1 to 3 of the five waypoints. Links 1-4, 1-5 and 4-5 each lack at least
// one end, so only 2-3 and 1-2 remain, and the line item must hold just those two records.
TEST_F(LinksFixture, AWaypointWithoutAnEntryStaysEmptyAndItsLinksAreLeftOut) {
    WriteGame("Layout = 'web'", "{ Name = 'web_list', Item = 'knot', CustomData = '1-3' },");
    LogCapture log;
    TestLinks* game = Make();
    game->Start();
    EXPECT_EQ(game->nodes.size(), 3u);
    EXPECT_EQ(NodeAt(*game, 4), nullptr);
    EXPECT_EQ(log.Count("Could not find suitable item from itemlist for waypoint UID 4 !!!"), 1);
    EXPECT_EQ(log.Count("Could not find suitable item from itemlist for waypoint UID 5 !!!"), 1);
    EXPECT_EQ(log.Count("Could not find items to link 1, 4 !!!"), 1);
    EXPECT_EQ(log.Count("Could not find items to link 4, 5 !!!"), 1);
    ASSERT_EQ(game->links.size(), 2u);
    EXPECT_NE(LinkOf(*game, 2, 3), nullptr);
    EXPECT_NE(LinkOf(*game, 1, 2), nullptr);
    ASSERT_NE(game->lineItem, nullptr);
    EXPECT_EQ(game->lineItem->GetLinks().size(), 2u);
}

TEST_F(LinksFixture, OneLineItemDrawsEveryLinkBehindTheNodesAndGoesWithTheGame) {
    WriteGame("Layout = 'web', Parameters = 'LineWidth[6]|OverlapLine[1]'");
    TestLinks* game = Make();
    hom::HOMLinksItem* line = game->lineItem;
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetName(), "web_linkobj");
    EXPECT_FALSE(line->persistent);
    // LineWidth is given in pixels and stored as a fraction of the screen width: 6 / 1024 is about
    // 0.00586.
    EXPECT_NEAR(line->GetLineWidth(), 6.0f / 1024.0f, kEps);
    EXPECT_TRUE(line->GetLine()->overlap);
    EXPECT_EQ(room->items.FindByName("web_linkobj"), line);

    game->Start();
    ASSERT_EQ(game->links.size(), 5u);
    // The greatest waypoint layer is 12.
    EXPECT_EQ(line->depth, 13);
    ASSERT_EQ(line->GetLinks().size(), 5u);
    for (const auto& link : game->links) {
        const hom::HOMLinkRecord* record = line->FindLink(link->lineId);
        ASSERT_NE(record, nullptr);
        // A record holds just the two node centres, from nodeA to nodeB, so the order of its
        // points follows the link's direction in the layout.
        ASSERT_EQ(record->points.size(), 2u);
        EXPECT_NEAR(record->points[0].x, Centre(link->nodeA).x, kEps);
        EXPECT_NEAR(record->points[1].y, Centre(link->nodeB).y, kEps);
        EXPECT_EQ(record->color, 0xFFFFFFFFu);
    }
    // A second start rebuilds the links instead of adding to them.
    game->Stop();
    // Stop empties the nodes and the drawn records but keeps the line item, which is why the same
    // pointer can be used again after the next Start.
    EXPECT_TRUE(game->nodes.empty());
    EXPECT_TRUE(line->GetLinks().empty());
    game->Start();
    EXPECT_EQ(line->GetLinks().size(), 5u);

    // Destroys the game, and the line item with it. Both raw pointers dangle from here on, so the
    // room is asked by name.
    games.clear();
    EXPECT_EQ(room->items.FindByName("web_linkobj"), nullptr);
}

TEST_F(LinksFixture, CrossingLinesAreDarkenedOrTakeTheSecondImage) {
    struct Case {
        const char* parameters;
        uint32_t crossingColour;
        bool crossingSecond;
    };
    // The second image takes the place of the darkening: with both parameters set, a crossing line
    // keeps full white and only its useSecond flag changes.
    for (const Case& c : {Case{"DarkenIntersect[1]", 0xFF808080u, false},
                          Case{"DarkenIntersect[1]|AltIntersectImage[1]", 0xFFFFFFFFu, true}}) {
        WriteGame(std::string("Layout = 'web', Parameters = '") + c.parameters + "'");
        TestLinks* game = Make();
        game->Start();
        // 1-4 and 2-3 cross; 1-5 and 4-5 lie along 1-4 and touch 2-3 at the centre; 1-2 crosses nothing.
        for (const auto& [from, to, crosses] : std::vector<std::tuple<int, int, bool>>{
                 {1, 4, true}, {2, 3, true}, {1, 5, true}, {4, 5, true}, {1, 2, false}}) {
            // LinkOf matches the direction as well as the nodes, so each pair must be written as
            // in the layout: 1, 4 is found and 4, 1 is not.
            hom::HOMLinkLine* link = LinkOf(*game, from, to);
            ASSERT_NE(link, nullptr);
            const hom::HOMLinkRecord* record = game->lineItem->FindLink(link->lineId);
            EXPECT_EQ(record->color, crosses ? c.crossingColour : 0xFFFFFFFFu) << from << "-" << to;
            EXPECT_EQ(record->useSecond, crosses && c.crossingSecond) << from << "-" << to;
            EXPECT_EQ(game->IsCrossing(link), crosses) << from << "-" << to;
        }
        // Removes the first game and its line item, so that the next pass has only its own
        // web_linkobj in the room.
        games.clear();
    }
}

TEST_F(LinksFixture, ADraggedNodeIsPushedOffTheNodeItOverlapsEveryFrame) {
    WriteGame("Layout = 'web'");
    TestLinks* game = Make();
    game->Start();
    hom::HOMLinkNode* one = NodeAt(*game, 1);
    hom::HOMLinkNode* two = NodeAt(*game, 2);
    // The distance kept between centres is the smaller side of the item. A node is 40 pixels
    // square, so 40 / 1024 = 0.0391 wide and 40 / 768 = 0.0521 high, and r is 0.0391. Each pull
    // below ends at most 10 pixels (0.0098) from node 2, well inside that distance.
    const float r = std::min(one->item->size.x, one->item->size.y);

    // Grab node 1 by its centre and pull it onto node 2, short of its centre by a few pixels each frame.
    Frame(*game, Centre(one), true);
    ASSERT_EQ(game->draggedNode, one);
    for (float short_of : {10.0f, 4.0f, 1.0f}) {
        Frame(*game, Centre(two) - Pixels(short_of, 0.0f), true);
        const math::Vec2 between = Centre(two) - Centre(one);
        EXPECT_NEAR(std::sqrt(between.x * between.x + between.y * between.y), r, 1e-4f) << short_of;
        // The push goes back along the line between the centres, so node 1 stays on the side it
        // came from and keeps its height.
        EXPECT_LT(Centre(one).x, Centre(two).x);
        EXPECT_NEAR(Centre(one).y, Centre(two).y, 1e-4f);
    }
    // The line follows the node while it is dragged.
    const hom::HOMLinkRecord* record = game->lineItem->FindLink(LinkOf(*game, 1, 2)->lineId);
    EXPECT_NEAR(record->points[0].x, Centre(one).x, kEps);

    // Nodes on one spot are pushed apart along x, never to a position that is not a number.
    one->item->SetPos(two->item->GetPos(true), true);
    // The result tells whether the node had to be moved. Equal centres give no direction, and
    // dividing by their zero distance would yield NaN. The second call below must return false, so
    // a node already at distance r is left alone.
    EXPECT_TRUE(game->ResolveOverlap(one, true));
    EXPECT_TRUE(std::isfinite(one->item->position.x));
    EXPECT_NEAR(Centre(two).x - Centre(one).x, r, 1e-4f);
    EXPECT_FALSE(game->ResolveOverlap(one, true));
}

TEST_F(LinksFixture, ANodeDroppedPartlyOutsideThePlayAreaIsMovedBackInside) {
    WriteGame("Layout = 'web'");
    TestLinks* game = Make();
    game->Start();
    game->playMin = math::Vec2(0.1f, 0.1f);
    game->playMax = math::Vec2(0.9f, 0.9f);
    hom::HOMLinkNode* four = NodeAt(*game, 4);
    const math::Vec2 size = four->item->size;
    // Breaks both limits at once. The position is the top left corner, so the right edge lies at
    // 0.89 + 0.039 = 0.929, past 0.9, and the top at 0.05, above 0.1. The drop must pull x back to
    // about 0.861 and y down to 0.1.
    four->item->SetPos(math::Vec2(0.89f, 0.05f), true);
    game->DropNode(four);
    EXPECT_NEAR(four->item->position.x, 0.9f - size.x, kEps);
    EXPECT_NEAR(four->item->position.y, 0.1f, kEps);
    // Node 4 is the nodeB of link 1-4, so its end is the second point, which must follow the
    // corrected position rather than the one the node was dropped at.
    const hom::HOMLinkRecord* record = game->lineItem->FindLink(LinkOf(*game, 1, 4)->lineId);
    EXPECT_NEAR(record->points[1].x, Centre(four).x, kEps);
}

TEST_F(LinksFixture, ReleasingTheButtonDropsTheNodeAndClicksOnItAreTaken) {
    WriteGame("Layout = 'web'");
    TestLinks* game = Make();
    game->Start();
    hom::HOMLinkNode* three = NodeAt(*game, 3);
    // Hovering selects the item; the click on it is the game's.
    Frame(*game, Centre(three), false);
    EXPECT_EQ(game->hoveredNode, three);
    EXPECT_TRUE(three->item->selected);
    hom::HOMGameItem handle(three->item);
    EXPECT_EQ(game->ClickItem(handle), hom::HOMMinigameBase::kUsed);
    hom::HOMGameItem other(NodeAt(*game, 1)->item);
    // Only the click on the hovered node is taken; one on another node of the same game is not.
    EXPECT_EQ(game->ClickItem(other), hom::HOMMinigameBase::kNotUsed);

    // The press turns the hover into a drag: the node moves from hoveredNode to draggedNode and is
    // not held in both.
    Frame(*game, Centre(three), true);
    EXPECT_EQ(game->draggedNode, three);
    EXPECT_EQ(game->hoveredNode, nullptr);
    // Far from the other nodes and inside the play area, so neither the push nor the clamp moves
    // the node and it must end exactly where it was released.
    const math::Vec2 target(0.45f, 0.7f);
    Frame(*game, target, true);
    Frame(*game, target, false);
    EXPECT_EQ(game->draggedNode, nullptr);
    EXPECT_FALSE(three->item->selected);
    EXPECT_NEAR(Centre(three).x, target.x, 1e-4f);
    EXPECT_NEAR(Centre(three).y, target.y, 1e-4f);
    // Leaving is refused only while a node is held.
    game->OnClickOutside();
    EXPECT_TRUE(game->exitRequested);
}

// With solvedAnswer at -1 the crossing test decides, and links 1-4 and 2-3 cross, so the first
// check finds no solution. Setting it to 1 forces a win without moving a node.
TEST_F(LinksFixture, ASolvedGraphWinsOnceAndEndsWithTheEndDelay) {
    WriteGame("Layout = 'web'");
    TestLinks* game = Make();
    game->Start();
    EXPECT_FALSE(game->CheckDone());
    EXPECT_FALSE(game->done);
    game->solvedAnswer = 1;
    // The check that finds the win still returns false: it sets done and won and starts the end
    // delay, and CheckDone returns true only after that has run out.
    EXPECT_FALSE(game->CheckDone());
    EXPECT_TRUE(game->done);
    EXPECT_TRUE(game->won);
    EXPECT_TRUE(game->IsEnding());
    EXPECT_EQ(game->completions, 1);
    // The cap of 400 ticks of 0.05 seconds, 20 seconds of game time, ends the loop even if the
    // delay never does. Completions must stay at 1 on each tick, or the win would be handled
    // twice.
    for (int i = 0; i < 400 && !game->IsEndDelayDone(); ++i) {
        game->Tick(0.05f);
        EXPECT_EQ(game->completions, 1);
    }
    EXPECT_TRUE(game->CheckDone());
}

namespace {

// The fields go into the game record and the rows form its item list; nodes is the number of nodes
// that must still be placed.
struct BadContent {
    const char* name;
    std::string fields;
    std::string rows;
    std::string warning;
    size_t nodes;
};

class LinksBadContent : public LinksFixture, public ::testing::WithParamInterface<BadContent> {};

} // namespace

TEST_P(LinksBadContent, WarnsAndGoesOnWithWhatIsValid) {
    const BadContent& c = GetParam();
    WriteGame(c.fields, c.rows);
    // A layout with one waypoint and no Links table, used by the no_links case. Its node stands at
    // the screen centre, where the frames below press.
    Write("layouts/lonely.lua", "Waypoints = { { UID = 1, Pos = { 0.5, 0.5 }, Type = 0 } }\n");
    LogCapture log;
    TestLinks* game = Make();
    game->Start();
    EXPECT_EQ(log.Count(c.warning), 1) << c.name;
    EXPECT_EQ(game->nodes.size(), c.nodes) << c.name;
    // Three frames with the button down and two with it up make a whole press, hold and release,
    // so the input code also runs with nodes or links absent.
    for (int i = 0; i < 5; ++i) {
        Frame(*game, math::Vec2(0.5f, 0.5f), i < 3);
    }
    EXPECT_FALSE(game->CheckDone());
}

// Most cases end without a node, but no_links still places one, since its waypoint and item are
// valid. In missing_picture the rows name an item that the fixture has not registered as a sprite,
// so no node is made and the links lack their ends, beginning with 1-4.
INSTANTIATE_TEST_SUITE_P(
    Table, LinksBadContent,
    ::testing::Values(BadContent{"no_layout", "", "{ Name = 'web_list', Item = 'knot' },",
                                 "Warning!!! Minigame web requires a valid layout with links!!!", 0},
                      BadContent{"no_links", "Layout = 'lonely'", "{ Name = 'web_list', Item = 'knot' },",
                                 "No links were found in layout lonely !!!", 1},
                      BadContent{"missing_layout_file", "Layout = 'nowhere'",
                                 "{ Name = 'web_list', Item = 'knot' },",
                                 "Failed to load layout nowhere for minigame!!!", 0},
                      BadContent{"no_item_list", "Layout = 'web', ItemList = 'gone'", "",
                                 "Warning! Could not find itemlist gone for minigame web !!!", 0},
                      BadContent{"only_bad_ranges", "Layout = 'web'",
                                 "{ Name = 'web_list', Item = 'knot', CustomData = '3-' },",
                                 "Could not find suitable item from itemlist for waypoint UID 1 !!!", 0},
                      BadContent{"missing_picture", "Layout = 'web'",
                                 "{ Name = 'web_list', Item = 'nothing' },",
                                 "Could not find items to link 1, 4 !!!", 0}),
    [](const ::testing::TestParamInfo<BadContent>& info) { return std::string(info.param.name); });

TEST_F(LinksFixture, TheLinksItemKeepsItsLinksByIdsNoOtherItemUses) {
    hom::HOMLinksItem first(room.get());
    hom::HOMLinksItem second(room.get());
    const std::vector<math::Vec2> two = {{0.1f, 0.1f}, {0.2f, 0.2f}};
    const std::vector<math::Vec2> three = {{0.3f, 0.3f}, {0.4f, 0.4f}, {0.5f, 0.3f}};
    const int a = first.AddLink(two, 0xFF112233u, 7, false);
    EXPECT_GT(a, 0);
    // One point is no link and uses no id.
    EXPECT_EQ(first.AddLink({{0.1f, 0.1f}}, 0xFFFFFFFFu, 0, false), 0);
    // The next id follows directly although another item hands it out, so the counter is shared by
    // all links items, and the refused one-point call did not advance it. If a is 5, that call
    // returns 0 and b is 6.
    const int b = second.AddLink(three, 0xFFFFFFFFu, 0, true);
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(first.FindLink(b), nullptr);
    ASSERT_NE(first.FindLink(a), nullptr);
    EXPECT_EQ(first.FindLink(a)->value, 7);

    // Too few points keep the old ones; colour and image change anyway; unknown ids change nothing.
    const std::vector<math::Vec2> one = {{0.9f, 0.9f}};
    first.UpdateLink(a, &one, 0xFF808080u, true);
    EXPECT_EQ(first.FindLink(a)->points, two);
    EXPECT_EQ(first.FindLink(a)->color, 0xFF808080u);
    EXPECT_TRUE(first.FindLink(a)->useSecond);
    first.UpdateLink(a, &three, 0xFFFFFFFFu, false);
    EXPECT_EQ(first.FindLink(a)->points, three);
    // The id b belongs to the other item, so the call on first must do nothing, and the record in
    // second keeps its white.
    first.UpdateLink(b, &two, 0xFF000000u, false);
    EXPECT_EQ(second.FindLink(b)->color, 0xFFFFFFFFu);

    first.RemoveLink(a);
    EXPECT_TRUE(first.GetLinks().empty());
    second.ClearLinks();
    EXPECT_TRUE(second.GetLinks().empty());
    // The width set by hand reaches both drawables.
    second.SetSecondImage("nothing");
    second.SetLineWidth(0.01f);
    EXPECT_FLOAT_EQ(second.GetLine()->width, 0.01f);
    EXPECT_FLOAT_EQ(second.GetSecondLine()->width, 0.01f);
    EXPECT_EQ(second.GetKindName(), "links");
    EXPECT_FALSE(second.HitTest(math::Vec2(0.1f, 0.1f)));
}

TEST_F(LinksFixture, AGameOutlivingItsReleasedRoomLeavesTheRoomsNewItemsAlone) {
    WriteGame("Layout = 'web'");
    hom::HOMRoomPool& pool = hom::HOMRoomPool::Instance();
    hom::HOMRoom* pooled = pool.Alloc(this);
    ASSERT_NE(pooled, nullptr);
    // Built by hand instead of by Make, because the game must live in the pooled room and be
    // destroyed at a chosen moment, after that room was freed.
    auto game = std::make_unique<TestLinks>(pooled);
    game->playMax = math::Vec2(1.0f, 1.0f);
    game->Load(MinigameData::Instance().Find("web"));
    game->Start();
    ASSERT_NE(game->lineItem, nullptr);
    // A chained game frees its room before the old game goes: the room deleted the line item.
    pool.Free(pooled);
    EXPECT_EQ(game->lineItem, nullptr);
    hom::HOMRoom* again = pool.Alloc(this);
    // The pool hands out the same address again, so the old game's room pointer leads to a live
    // room with new contents. Comparing addresses could not tell the two uses apart.
    ASSERT_EQ(again, pooled);
    auto* stranger = new hom::HOMItem(again);
    stranger->name = "stranger";
    again->items.Add(stranger);
    // The game goes while the reused room is in use; its cleanup must not remove items it did not
    // create.
    game.reset();
    EXPECT_EQ(again->items.FindByName("stranger"), stranger);
    pool.Free(again);
}

} // namespace
