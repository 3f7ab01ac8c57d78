// The link slider: nodes slide along their links onto the empty place and exchange places with it;
// nodes with no empty neighbour stay; short moves do not start a slide.
#include <gtest/gtest.h>

#include "test_links_fixture.h"

using namespace links_test;

namespace {

class SliderFixture : public LinksFixture {
protected:
    TestSlider* MakeRail() {
        WriteGame("Layout = 'rail', Parameters = 'EmptyID[2]'", "{ Name = 'web_list', Item = 'knot' },");
        TestSlider* game = Make<TestSlider>();
        game->Start();
        return game;
    }
    // Presses on the node's centre, moves through the points and releases on the last one.
    void Drag(TestSlider& game, hom::HOMLinkNode* node, std::initializer_list<math::Vec2> path) {
        Frame(game, Centre(node), true);
        ASSERT_EQ(game.draggedNode, node);
        math::Vec2 last = Centre(node);
        for (const math::Vec2& p : path) {
            Frame(game, p, true);
            last = p;
        }
        Frame(game, last, false);
        ASSERT_EQ(game.draggedNode, nullptr);
    }
};

TEST_F(SliderFixture, WaypointsOfTheEmptyTypeBecomeEmptyPlaces) {
    TestSlider* game = MakeRail();
    EXPECT_EQ(game->emptyId, 2);
    ASSERT_EQ(game->nodes.size(), 4u);
    hom::HOMLinkNode* empty = NodeAt(*game, 5);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->item, nullptr);
    EXPECT_EQ(empty->listEntry, nullptr);
    EXPECT_EQ(game->links.size(), 3u);
    // The empty place's point is its waypoint.
    EXPECT_NEAR(Centre(empty).x, 0.5f, 1e-6f);
}

TEST_F(SliderFixture, ANodeWhoseLinksAllEndAtOccupiedPlacesCannotMove) {
    TestSlider* game = MakeRail();
    hom::HOMLinkNode* three = NodeAt(*game, 3);
    const math::Vec2 home = three->item->position;
    Frame(*game, Centre(three), true);
    Frame(*game, math::Vec2(0.6f, 0.35f), true);
    EXPECT_EQ(three->item->position, home);
    EXPECT_EQ(game->currentLink, nullptr);
    Frame(*game, math::Vec2(0.6f, 0.35f), false);
    EXPECT_EQ(three->item->position, home);
    EXPECT_NE(three->item, nullptr);
}

TEST_F(SliderFixture, ANodeSlidesAlongItsLinkAndTakesTheEmptyPlaceItIsDroppedNear) {
    TestSlider* game = MakeRail();
    hom::HOMLinkNode* one = NodeAt(*game, 1);
    hom::HOMLinkNode* empty = NodeAt(*game, 5);
    hom::HOMItem* item = one->item;

    Frame(*game, Centre(one), true);
    // Off the line: the item stays on it, at the point nearest the pointer.
    Frame(*game, math::Vec2(0.45f, 0.6f), true);
    EXPECT_EQ(game->currentLink, LinkOf(*game, 1, 5));
    EXPECT_NEAR(item->GetCenter(true).x, 0.45f, 1e-4f);
    EXPECT_NEAR(item->GetCenter(true).y, 0.5f, 1e-4f);
    Frame(*game, math::Vec2(0.45f, 0.6f), false);

    EXPECT_EQ(game->currentLink, nullptr);
    EXPECT_EQ(empty->item, item);
    EXPECT_EQ(one->item, nullptr);
    EXPECT_EQ(empty->itemHome, one->waypoint);
    EXPECT_EQ(one->itemHome, empty->waypoint);
    EXPECT_NEAR(item->GetCenter(true).x, 0.5f, 1e-4f);
    EXPECT_NEAR(item->GetCenter(true).y, 0.5f, 1e-4f);

    // From the middle the item can go back, the only way to an empty place.
    Drag(*game, empty, {math::Vec2(0.3f, 0.5f), math::Vec2(0.25f, 0.45f)});
    EXPECT_EQ(one->item, item);
    EXPECT_EQ(empty->item, nullptr);
    EXPECT_NEAR(item->GetCenter(true).x, 0.2f, 1e-4f);
}

TEST_F(SliderFixture, ANodeDroppedNearerItsOwnPlaceReturnsThere) {
    TestSlider* game = MakeRail();
    hom::HOMLinkNode* one = NodeAt(*game, 1);
    hom::HOMItem* item = one->item;
    Drag(*game, one, {math::Vec2(0.3f, 0.5f)});
    EXPECT_EQ(one->item, item);
    EXPECT_EQ(NodeAt(*game, 5)->item, nullptr);
    EXPECT_NEAR(item->GetCenter(true).x, 0.2f, 1e-4f);
    EXPECT_NEAR(item->GetCenter(true).y, 0.5f, 1e-4f);
}

TEST_F(SliderFixture, AMoveOfLessThanSixPixelsDoesNotStartASlide) {
    struct Case {
        float pixels;
        bool slides;
    };
    for (const Case& c : {Case{4.0f, false}, Case{5.9f, false}, Case{8.0f, true}}) {
        TestSlider* game = MakeRail();
        hom::HOMLinkNode* one = NodeAt(*game, 1);
        const math::Vec2 home = one->item->position;
        Frame(*game, Centre(one), true);
        Frame(*game, Centre(one) + Pixels(c.pixels, 0.0f), true);
        EXPECT_EQ(game->currentLink != nullptr, c.slides) << c.pixels;
        if (!c.slides) {
            EXPECT_EQ(one->item->position, home) << c.pixels;
        }
        Frame(*game, Centre(one), false);
        EXPECT_NEAR(one->item->position.x, home.x, 1e-4f) << c.pixels;
        EXPECT_EQ(one->item != nullptr, true);
        games.clear();
    }
}

} // namespace
