// Link lines and drawn strokes on the OpenGL renderer: the links item draws every link, darkened where
// links cross and following a moved node; the draw base's line joins the points of each stroke.
#include <gtest/gtest.h>

#include <cstdlib>

#include "../ui/ui_test_support.h"
#include "graphics/dx8_graphics.h"
#include "graphics/dx8_surface.h"
#include "hom/rooms/hom_room.h"
#include "test_draw_kind.h"
#include "test_links_fixture.h"

using namespace links_test;

namespace {

// Colours are written as alpha, red, green, blue, one byte each from the highest down.
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kGrey = 0xFF808080u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlack = 0xFF000000u;

// Each channel within one step of the expected colour.
::testing::AssertionResult Near(uint32_t actual, uint32_t expected) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = int((actual >> shift) & 0xFFu);
        const int e = int((expected >> shift) & 0xFFu);
        // The allowed difference is 2 out of 255 for each of the four bytes, alpha included, so a
        // channel of 0x80 accepts 0x7E to 0x82. This absorbs rounding in blending and sampling.
        if (std::abs(a - e) > 2) {
            return ::testing::AssertionFailure() << std::hex << actual << " is not " << expected;
        }
    }
    return ::testing::AssertionSuccess();
}

class LinePixels : public LinksFixture {
protected:
    void SetUp() override {
        LinksFixture::SetUp();
        g = renderer.Make();
        // Without a renderer the set-up stops here and g stays null, so each test has to begin
        // with UI_REQUIRE_GL before it draws.
        if (g == nullptr) {
            return;
        }
        ui::SpriteSet::ResetForTests();
        // The images are solid colours, so one pixel read from the frame tells whether a knot, a
        // line or nothing was drawn there.
        ui_test::WriteSolidTga("knot.tga", kNodePixels, kNodePixels, kRed);
        ui_test::WriteSolidTga("rope.tga", 8, 8, kWhite);
        ui_test::WriteSolidTga("pen.tga", 8, 8, kWhite);
        Write("sprites.lua", "Sprites = { { Name = 'knot', ImageFile = 'knot.tga', SpriteC = 1 } }");
        ui::LoadSpriteSetFile("sprites.lua");
        ASSERT_NE(ui::SpriteSet::Instance().Find("knot"), nullptr);
    }
    void TearDown() override {
        // The games go first, then the sprites and the renderer, so nothing that may use a texture
        // outlives the renderer. The pointer g is borrowed from the renderer and is cleared with
        // it.
        games.clear();
        ui::SpriteSet::ResetForTests();
        renderer.Drop();
        g = nullptr;
        LinksFixture::TearDown();
    }
    std::vector<uint32_t> Frame(hom::HOMMinigameBase& game) {
        // The items are sorted before drawing, so that knots and lines overlap in their current
        // order. The game's front layer is drawn after the room.
        room->SortItems(true);
        return ui_test::DrawFrame(g, [&] {
            room->Render(math::Vec2(0.0f, 0.0f), 1.0f);
            game.RenderFront(math::Vec2(0.0f, 0.0f), 1.0f);
        });
    }
    static uint32_t At(const std::vector<uint32_t>& px, const math::Vec2& p) {
        // The pixels lie row by row, 1024 to a row. The point (0.5, 0.2) is column 512 of row 153,
        // index 157184. Both coordinates must be below 1.
        return px[size_t(p.y * 768.0f) * 1024 + size_t(p.x * 1024.0f)];
    }
    ui_test::OwnRenderer renderer;
    Dx8Graphics* g = nullptr;
};

TEST_F(LinePixels, TheLinksItemDrawsEveryLinkDarkenedWhereLinksCross) {
    UI_REQUIRE_GL(g);
    WriteTables("", "{ Name = 'web_list', Item = 'knot' },",
                "{ Name = 'web', Type = 'test_links', ItemList = 'web_list', CustomData = 'rope.tga', "
                "Layout = 'web', Parameters = 'DarkenIntersect[1]' },");
    TestLinks* game = Make();
    game->Start();
    auto px = Frame(*game);
    // Nodes over the lines.
    EXPECT_TRUE(Near(At(px, math::Vec2(0.2f, 0.2f)), kRed));
    EXPECT_TRUE(Near(At(px, math::Vec2(0.8f, 0.8f)), kRed));
    // 1-2 crosses nothing; 1-4 crosses 2-3.
    EXPECT_TRUE(Near(At(px, math::Vec2(0.5f, 0.2f)), kWhite));
    // This point lies on the link 1-4 well away from the crossing at the centre, so it shows that
    // a crossed link is darkened along its length and not just where the lines meet.
    EXPECT_TRUE(Near(At(px, math::Vec2(0.35f, 0.35f)), kGrey));
    EXPECT_TRUE(Near(At(px, math::Vec2(0.5f, 0.8f)), kBlack));

    // Node 2 moves down: the line 1-2 follows it.
    hom::HOMLinkNode* two = NodeAt(*game, 2);
    game->MoveNode(two, two->item->position + math::Vec2(0.0f, 0.2f), false);
    game->DropNode(two);
    px = Frame(*game);
    EXPECT_TRUE(Near(At(px, math::Vec2(0.5f, 0.2f)), kBlack));
    // The link now runs from y = 0.2 at node 1 to y = 0.4 at node 2, so its middle lies at 0.3.
    EXPECT_TRUE(Near(At(px, math::Vec2(0.5f, 0.3f)), kWhite));
    EXPECT_TRUE(Near(At(px, math::Vec2(0.8f, 0.4f)), kRed));
}

TEST_F(LinePixels, TheDrawnLineJoinsThePointsOfEachStroke) {
    UI_REQUIRE_GL(g);
    WriteTables("", "", "{ Name = 'draw', Type = 'test_draw', CustomData = 'pen.tga' },");
    auto owned = std::make_unique<draw_test::TestDraw>(room.get());
    // The raw pointer is kept because ownership moves into the games list below.
    draw_test::TestDraw* game = owned.get();
    game->Load(MinigameData::Instance().Find("draw"));
    games.push_back(std::move(owned));
    game->playMin = math::Vec2(0.0f, 0.0f);
    game->playMax = math::Vec2(1.0f, 1.0f);
    game->evenColour = kGreen;
    game->Start();
    auto stroke = [&](float y) {
        input::Mouse& mouse = input::Mouse::Instance();
        mouse.buttons[input::Mouse::kLeft].down = true;
        // The stroke leaves a point every 20 pixels from 100 to 400. The checks read x = 250,
        // between the points at 240 and 260, where colour can come only from the line joining
        // them.
        for (float x = 100.0f; x <= 400.0f; x += 20.0f) {
            mouse.position = Pixels(x, y);
            game->Tick(0.02f);
        }
        mouse.buttons[input::Mouse::kLeft].down = false;
        // This tick with the button up ends the stroke, so the next press begins a new one.
        // Strokes are numbered from 0, which makes the first one even and green and the second
        // white.
        game->Tick(0.02f);
    };
    stroke(100.0f);
    stroke(300.0f);
    ASSERT_EQ(game->lastStrokeId, 1);

    auto px = Frame(*game);
    EXPECT_TRUE(Near(At(px, Pixels(250.0f, 100.0f)), kGreen));
    EXPECT_TRUE(Near(At(px, Pixels(250.0f, 300.0f)), kWhite));
    // Strokes are not joined: nothing between the end of one and the start of the next.
    EXPECT_TRUE(Near(At(px, Pixels(250.0f, 200.0f)), kBlack));
    EXPECT_TRUE(Near(At(px, Pixels(250.0f, 120.0f)), kBlack));

    // With connects set, the end of the first stroke at (400, 100) is joined to the start of the
    // second at (100, 300). The middle of that line is (250, 200), which was black before.
    game->connects = true;
    px = Frame(*game);
    EXPECT_FALSE(Near(At(px, Pixels(250.0f, 200.0f)), kBlack));
}

} // namespace
