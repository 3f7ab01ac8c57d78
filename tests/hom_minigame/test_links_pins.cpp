// The links_pins kind: pins from the layout's waypoints of types 1 and 2, the entries' joints, which joints
// may link, the group ids flooded through linked pieces and pins, the chain rule, and the developer's solve.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/mouse.h"
#include "hom/minigame/hom_minigame_links_pins.h"
#include "hom/rooms/hom_item.h"
#include "test_ho_fixture.h"

namespace {

using hom::HOMConstructorJoint;
using hom::HOMConstructorLink;
using hom::HOMLinksPinsPiece;
using hom::HOMMinigameLinksPins;

constexpr const char* kItems = "{ Name = 'a', IsVisible = true, IsActive = true },"
                               "{ Name = 'b', IsVisible = true, IsActive = true },"
                               "{ Name = 'c', IsVisible = true, IsActive = true },"
                               "{ Name = 'plain', IsVisible = true, IsActive = true },";

// Pegs every 0.2 along the middle: start S (0.2), P (0.4), end E (0.6), X (0.8); places above for the
// scatter.
constexpr const char* kPegs = R"(Waypoints = {
    { UID = 1, Pos = { 0.2, 0.5 }, Type = 2 },
    { UID = 2, Pos = { 0.4, 0.5 }, Type = 1 },
    { UID = 3, Pos = { 0.6, 0.5 }, Type = 2 },
    { UID = 4, Pos = { 0.8, 0.5 }, Type = 1 },
    { UID = 5, Pos = { 0.9, 0.9 }, Type = 2 },
    { UID = 11, Pos = { 0.3, 0.15 }, Type = 0 },
    { UID = 12, Pos = { 0.5, 0.15 }, Type = 0 },
    { UID = 13, Pos = { 0.7, 0.15 }, Type = 0 },
    { UID = 14, Pos = { 0.5, 0.85 }, Type = 0 },
}
)";

// Rods a and b span two neighbouring pegs (0.2 x 0.1, a joint at each end); c has one joint on its
// left end; plain has none.
constexpr const char* kRows =
    "{ Name = 'rods', Item = 'a', Params = 'J1[(-0.5;0)]|J2[(0.5;0)]' },"
    "{ Name = 'rods', Item = 'b', Params = 'J2[(0.5;0)]|J1[(-0.5;0)]|CustomLinkedSprite[\\'shiny\\']' },"
    "{ Name = 'rods', Item = 'c', Params = 'J1[(-0.5;0.25)]' },"
    "{ Name = 'rods', Item = 'plain' },";

class LinksPinsFixture : public ho_test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Write("layouts/pegs.lua", kPegs);
        Write("layouts/one_end.lua", "Waypoints = { { UID = 1, Pos = { 0.2, 0.5 }, Type = 2 },"
                                     " { UID = 2, Pos = { 0.4, 0.5 }, Type = 1 } }\n");
        input::Mouse::Instance().OnButtonUp(input::Mouse::kLeft);
    }
    HOMMinigameLinksPins* Make(const std::string& layout = "pegs", const std::string& rows = kRows) {
        WriteTables(kItems, rows,
                    "{ Name = 'rods', Type = 'links_pins', ItemList = 'rods', Layout = '" + layout + "' },");
        for (const char* name : {"a", "b", "c", "plain"}) {
            hom::HOMItem* item = AddItem(name);
            item->position = item->initialPosition = math::Vec2(0.1f, 0.8f);
            item->size = math::Vec2(0.2f, 0.1f);
            item->persistent = false;
        }
        HOMMinigameLinksPins* game = MakeGame<HOMMinigameLinksPins>("rods");
        game->playMin = math::Vec2(0.0f, 0.0f);
        game->playMax = math::Vec2(1.0f, 1.0f);
        return game;
    }
    static HOMLinksPinsPiece* PieceOf(HOMMinigameLinksPins& game, const std::string& name) {
        for (const auto& piece : game.pieces) {
            if (piece->item != nullptr && piece->item->name == name) {
                return HOMMinigameLinksPins::AsPiece(piece.get());
            }
        }
        return nullptr;
    }
    // The pin at x on the middle row.
    static HOMLinksPinsPiece* PinAt(HOMMinigameLinksPins& game, float x) {
        for (const auto& piece : game.pieces) {
            if (piece->item == nullptr && std::abs(piece->links[0]->offset.x - x) < 1e-4f &&
                std::abs(piece->links[0]->offset.y - 0.5f) < 1e-4f) {
                return HOMMinigameLinksPins::AsPiece(piece.get());
            }
        }
        return nullptr;
    }
    // The rod laid from the peg at x to the next one and let go there, as a drop would.
    static bool Lay(HOMMinigameLinksPins& game, const std::string& name, float x) {
        HOMLinksPinsPiece* piece = PieceOf(game, name);
        if (piece == nullptr) {
            return false;
        }
        piece->item->SetPos(math::Vec2(x, 0.45f), true);
        math::Vec2 shift;
        return game.TryAttach(piece, shift);
    }
};

TEST_F(LinksPinsFixture, PinsComeFromTypeOneAndTwoWaypointsAndJointsFromTheEntries) {
    HOMMinigameLinksPins* game = Make();
    EXPECT_EQ(game->kindCode, 17);
    // Four pieces from the list, then a pin for each waypoint of type 1 or 2, in the layout's order.
    ASSERT_EQ(game->pieces.size(), 9u);
    const float pinX[] = {0.2f, 0.4f, 0.6f, 0.8f, 0.9f};
    for (size_t i = 0; i < 5; ++i) {
        auto* pin = HOMMinigameLinksPins::AsPiece(game->pieces[4 + i].get());
        EXPECT_EQ(pin->item, nullptr);
        ASSERT_EQ(pin->links.size(), 1u);
        EXPECT_TRUE(HOMMinigameLinksPins::IsPinJoint(pin->links[0].get()));
        EXPECT_FLOAT_EQ(pin->links[0]->offset.x, pinX[i]);
        EXPECT_FLOAT_EQ(pin->links[0]->GetWorldPos().x, pinX[i]);
        EXPECT_FLOAT_EQ(pin->targetPosition.x, pinX[i]);
    }
    // The first two of type 2 are the start and the end; the third is an ordinary pin.
    EXPECT_EQ(game->startPin, PinAt(*game, 0.2f));
    EXPECT_EQ(game->endPin, PinAt(*game, 0.6f));
    // Offsets are the item's size times the values, in the entry's J1, J2 order.
    HOMLinksPinsPiece* b = PieceOf(*game, "b");
    ASSERT_EQ(b->links.size(), 2u);
    EXPECT_FLOAT_EQ(b->links[0]->offset.x, -0.1f);
    EXPECT_FLOAT_EQ(b->links[1]->offset.x, 0.1f);
    EXPECT_FALSE(HOMMinigameLinksPins::IsPinJoint(b->links[0].get()));
    HOMLinksPinsPiece* c = PieceOf(*game, "c");
    ASSERT_EQ(c->links.size(), 1u);
    EXPECT_FLOAT_EQ(c->links[0]->offset.y, 0.025f);
    // Without joints a piece takes no part: its item stays inactive.
    EXPECT_TRUE(PieceOf(*game, "plain")->links.empty());
    EXPECT_FALSE(PieceOf(*game, "plain")->item->active);
    EXPECT_TRUE(b->item->active);
    // Every piece and pin starts in a group of its own.
    std::map<int, int> groups;
    for (const auto& piece : game->pieces) {
        ++groups[HOMMinigameLinksPins::AsPiece(piece.get())->groupId];
    }
    EXPECT_EQ(groups.size(), game->pieces.size());
    EXPECT_EQ(game->groupCounter, 9);

    game->EndRound(true, false);
    EXPECT_EQ(game->startPin, nullptr);
    EXPECT_EQ(game->endPin, nullptr);
    EXPECT_EQ(game->groupCounter, 0);
}

TEST_F(LinksPinsFixture, OnlyAPieceJointAndAPinJointWithRoomLeftMayLink) {
    HOMMinigameLinksPins* game = Make();
    HOMConstructorLink* a1 = PieceOf(*game, "a")->links[0].get();
    HOMConstructorLink* b1 = PieceOf(*game, "b")->links[0].get();
    HOMConstructorLink* c1 = PieceOf(*game, "c")->links[0].get();
    HOMConstructorLink* s = PinAt(*game, 0.2f)->links[0].get();
    HOMConstructorLink* p = PinAt(*game, 0.4f)->links[0].get();
    EXPECT_FALSE(game->CanConnect(a1, b1));
    EXPECT_FALSE(game->CanConnect(s, p));
    EXPECT_TRUE(game->CanConnect(s, a1));
    EXPECT_TRUE(game->CanConnect(a1, s));
    EXPECT_FALSE(game->CanConnect(nullptr, s));
    // A pin holds two pieces at most.
    game->ConnectLinks(a1, s);
    game->ConnectLinks(b1, s);
    EXPECT_EQ(s->connections.size(), 2u);
    EXPECT_FALSE(game->CanConnect(s, c1));
    EXPECT_FALSE(game->CanConnect(c1, s));
    // A piece joint already holding two links takes no third.
    EXPECT_FALSE(game->CanConnect(p, a1));
    EXPECT_TRUE(game->CanConnect(p, c1));
}

namespace {

struct ChainCase {
    const char* name;
    // Rod -> the peg it is laid from; c is left out unless named.
    std::vector<std::pair<std::string, float>> lays;
    std::string layout;
    bool solved;
};

class LinksPinsChain : public LinksPinsFixture, public ::testing::WithParamInterface<ChainCase> {};

} // namespace

TEST_P(LinksPinsChain, SolvedOnlyWhenOneGroupJoinsStartToEndAndHoldsEveryPiece) {
    const ChainCase& c = GetParam();
    // Without c, so that the rods alone can make the chain.
    const std::string rows = "{ Name = 'rods', Item = 'a', Params = 'J1[(-0.5;0)]|J2[(0.5;0)]' },"
                             "{ Name = 'rods', Item = 'b', Params = 'J1[(-0.5;0)]|J2[(0.5;0)]' },";
    const bool withC = c.lays.size() == 3 || c.name == std::string("piece_left_out");
    HOMMinigameLinksPins* game = Make(c.layout, withC ? rows + "{ Name = 'rods', Item = 'c', "
                                                               "Params = 'J1[(-0.5;0)]|J2[(0.5;0)]' },"
                                                      : rows);
    for (const auto& [name, x] : c.lays) {
        EXPECT_TRUE(Lay(*game, name, x)) << c.name << ": " << name;
    }
    EXPECT_EQ(game->IsAssembled(), c.solved) << c.name;
    // The flood gives linked pieces and pins one group: both rods of a lay share their pegs' group.
    for (const auto& [name, x] : c.lays) {
        HOMLinksPinsPiece* rod = PieceOf(*game, name);
        EXPECT_EQ(rod->groupId, PinAt(*game, x)->groupId) << c.name << ": " << name;
        EXPECT_EQ(rod->groupId, PinAt(*game, x + 0.2f)->groupId) << c.name << ": " << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, LinksPinsChain,
    ::testing::Values(ChainCase{"chain", {{"a", 0.2f}, {"b", 0.4f}}, "pegs", true},
                      ChainCase{"chain_laid_from_the_end", {{"b", 0.4f}, {"a", 0.2f}}, "pegs", true},
                      ChainCase{"piece_left_out", {{"a", 0.2f}, {"b", 0.4f}}, "pegs", false},
                      ChainCase{
                          "three_rods_past_the_end", {{"a", 0.2f}, {"b", 0.4f}, {"c", 0.6f}}, "pegs", true},
                      ChainCase{"short_of_the_end", {{"a", 0.2f}}, "pegs", false},
                      ChainCase{"beyond_the_end_only", {{"a", 0.2f}, {"b", 0.6f}}, "pegs", false},
                      ChainCase{"loop", {{"a", 0.2f}, {"b", 0.2f}}, "pegs", false},
                      ChainCase{"no_end_pin", {{"a", 0.2f}}, "one_end", false}),
    [](const ::testing::TestParamInfo<ChainCase>& info) { return std::string(info.param.name); });

TEST_F(LinksPinsFixture, TakingAMiddlePieceSplitsTheChainIntoThreeGroups) {
    HOMMinigameLinksPins* game = Make();
    ASSERT_TRUE(Lay(*game, "a", 0.2f));
    ASSERT_TRUE(Lay(*game, "b", 0.4f));
    HOMLinksPinsPiece* a = PieceOf(*game, "a");
    HOMLinksPinsPiece* b = PieceOf(*game, "b");
    HOMLinksPinsPiece* s = PinAt(*game, 0.2f);
    HOMLinksPinsPiece* p = PinAt(*game, 0.4f);
    HOMLinksPinsPiece* e = PinAt(*game, 0.6f);
    EXPECT_EQ(s->groupId, e->groupId);
    // b shows its linked picture while it is linked.
    EXPECT_EQ(b->item->image, "shiny");
    game->DisconnectPiece(a);
    for (const auto& joint : a->links) {
        EXPECT_TRUE(joint->connections.empty());
    }
    EXPECT_TRUE(s->links[0]->connections.empty());
    EXPECT_NE(s->groupId, a->groupId);
    EXPECT_NE(s->groupId, p->groupId);
    EXPECT_NE(a->groupId, p->groupId);
    EXPECT_EQ(p->groupId, b->groupId);
    EXPECT_EQ(b->groupId, e->groupId);
    EXPECT_FALSE(game->IsAssembled());
    game->DisconnectPiece(b);
    EXPECT_EQ(b->item->image, b->image);
}

TEST_F(LinksPinsFixture, TheDevelopersSolveSendsEveryPieceHomeAndLinksIt) {
    // Without c and plain; the rods' places when solved are a from S and b from P.
    HOMMinigameLinksPins* game =
        Make("pegs", "{ Name = 'rods', Item = 'a', Params = 'J1[(-0.5;0)]|J2[(0.5;0)]' },"
                     "{ Name = 'rods', Item = 'b', Params = 'J1[(-0.5;0)]|J2[(0.5;0)]' },");
    Item("a")->initialPosition = math::Vec2(0.2f, 0.45f);
    Item("b")->initialPosition = math::Vec2(0.4f, 0.45f);
    game->BuildPieces();
    game->Start();
    // Scattered off the pegs; a pressed and held where it lies.
    EXPECT_GT(std::abs(Item("a")->GetCenter(true).y - 0.5f), 0.3f);
    input::Mouse::Instance().position = Item("a")->GetCenter(true);
    input::Mouse::Instance().OnButtonDown(input::Mouse::kLeft);
    game->Tick(0.02f);
    EXPECT_EQ(game->held, PieceOf(*game, "a"));
    EXPECT_FALSE(game->IsAssembled());
    game->Solve();
    EXPECT_EQ(game->held, nullptr);
    EXPECT_FLOAT_EQ(Item("a")->position.x, 0.2f);
    EXPECT_FLOAT_EQ(Item("b")->position.x, 0.4f);
    EXPECT_FLOAT_EQ(Item("b")->position.y, 0.45f);
    EXPECT_TRUE(game->IsAssembled());
    input::Mouse::Instance().OnButtonUp(input::Mouse::kLeft);
    game->CheckDone();
    EXPECT_TRUE(game->done);
}

} // namespace
