// A collected pair on the OpenGL renderer: the two copies meet in the middle, wait there and the item
// lands on the found area, where the room draws it again.
#include <gtest/gtest.h>

#include "../ui/ui_test_support.h"
#include "foundation/random.h"
#include "hom/rooms/hom_room.h"
#include "test_collection_fixture.h"
#include "ui/sprite_set.h"

using namespace collection_test;

namespace {

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlack = 0xFF000000u;

class CollectionPixels : public CollectionFixture {
protected:
    void SetUp() override {
        CollectionFixture::SetUp();
        g = renderer.Make();
        if (g == nullptr) {
            return;
        }
        // Real 64 x 64 pictures in place of the empty entries.
        ui::SpriteSet::ResetForTests();
        ui_test::WriteSolidTga("shell.tga", 64, 64, kRed);
        Write("sprites.lua", "Sprites = { { Name = 'shell', ImageFile = 'shell.tga', SpriteC = 1 } }");
        ui::LoadSpriteSetFile("sprites.lua");
        ASSERT_NE(ui::SpriteSet::Instance().Find("shell"), nullptr);
    }
    void TearDown() override {
        games.clear();
        ui::SpriteSet::ResetForTests();
        renderer.Drop();
        g = nullptr;
        CollectionFixture::TearDown();
    }
    std::vector<uint32_t> Frame(TestCollection& game) {
        return ui_test::DrawFrame(g, [&] {
            room->Render(math::Vec2(0.0f, 0.0f), 1.0f);
            game.RenderFront(math::Vec2(0.0f, 0.0f), 1.0f);
        });
    }
    static uint32_t At(const std::vector<uint32_t>& px, const math::Vec2& p) {
        return px[size_t(p.y * 768.0f) * 1024 + size_t(p.x * 1024.0f)];
    }
    ui_test::OwnRenderer renderer;
    Dx8Graphics* g = nullptr;
};

TEST_F(CollectionPixels, APairMeetsInTheMiddleAndLandsOnTheFoundArea) {
    UI_REQUIRE_GL(g);
    WriteGame("Layout = 'board', ItemC = 1, Parameters = 'EnableAnimation[1]'",
              "{ Name = 'col_list', Item = 'shell' },");
    util::SeedRand(5);
    TestCollection* game = Make();
    game->Start();
    ASSERT_EQ(game->slots.size(), 2u);
    hom::HOMCollectionSlot* a = game->Tagged(0)[0];
    hom::HOMCollectionSlot* b = game->Tagged(0)[1];
    const math::Vec2 pa = a->waypoint->Pos;
    const math::Vec2 pb = b->waypoint->Pos;
    const math::Vec2 mid = (pa + pb) * 0.5f;
    const math::Vec2 found = game->foundWaypoints[0]->Pos;

    auto px = Frame(*game);
    EXPECT_EQ(At(px, pa), kRed);
    EXPECT_EQ(At(px, pb), kRed);
    EXPECT_EQ(At(px, mid), kBlack);
    EXPECT_EQ(At(px, found), kBlack);

    Click(*game, a);
    Click(*game, b);
    // Half-way through the meeting: two copies a quarter of the way from each slot to the other.
    game->Tick(0.15f);
    px = Frame(*game);
    EXPECT_EQ(At(px, pa + (pb - pa) * 0.25f), kRed);
    EXPECT_EQ(At(px, pb + (pa - pb) * 0.25f), kRed);
    EXPECT_EQ(At(px, pa), kBlack);
    EXPECT_EQ(At(px, pb), kBlack);
    EXPECT_EQ(At(px, found), kBlack);

    // The pause: one item waits in the middle.
    game->Tick(0.35f);
    px = Frame(*game);
    EXPECT_EQ(At(px, mid), kRed);
    EXPECT_EQ(At(px, pa), kBlack);
    EXPECT_EQ(At(px, found), kBlack);

    // Landed: the room draws it on the found waypoint.
    for (int i = 0; i < 10; ++i) {
        game->Tick(0.1f);
    }
    ASSERT_TRUE(game->flights.empty());
    px = Frame(*game);
    EXPECT_EQ(At(px, found), kRed);
    EXPECT_EQ(At(px, mid), kBlack);
    EXPECT_EQ(At(px, pa), kBlack);
    EXPECT_EQ(At(px, pb), kBlack);
}

} // namespace
