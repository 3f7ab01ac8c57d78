// The slider and layer bases on the OpenGL renderer: a tile dragged into the gap is drawn there and its
// old cell is empty; a click on the item behind brings it to the lowest layer, drawn in front.
#include <gtest/gtest.h>

#include "../ui/ui_test_support.h"
#include "foundation/mouse.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/kinds/hom_sprite_item.h"
#include "test_ho_fixture.h"
#include "test_slider_kind.h"
#include "ui/sprite_set.h"

namespace {

// Draws whole frames through the OpenGL renderer and compares single pixels with the flat colour
// of each item, so a puzzle's moves are judged by what reaches the screen. The fixture writes
// one-colour textures, Tables writes the item and list rows, and Tile puts matching picture items
// into the room. That order matters: Tile looks up its table row, and the game finds its pieces in
// the room by name when it is built. Drag or Click then changes the board, Frame draws it and At
// reads the pixel in the middle of a cell.
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlack = 0xFF000000u;

class SliderPixels : public ho_test::SceneFixture {
protected:
    // When no renderer can be made, g stays null and the sprite set-up is skipped, so each test
    // has to check g before it draws.
    void SetUp() override {
        SceneFixture::SetUp();
        g = renderer.Make();
        if (g == nullptr) {
            return;
        }
        ui::SpriteSet::ResetForTests();
        for (const auto& [name, colour] :
             {std::pair<const char*, uint32_t>{"red", kRed}, {"green", kGreen}}) {
            ui_test::WriteSolidTga(std::string(name) + ".tga", 64, 64, colour);
        }
        Write("sprites.lua", "Sprites = { { Name = 'red', ImageFile = 'red.tga', SpriteC = 1 },"
                             " { Name = 'green', ImageFile = 'green.tga', SpriteC = 1 } }");
        ui::LoadSpriteSetFile("sprites.lua");
        ReleaseMouse();
    }
    // Games hold pointers to the room's items, so they go before the room. The sprite set is reset
    // while the renderer still exists, and g is cleared last because it would otherwise point at a
    // dropped renderer.
    void TearDown() override {
        games.clear();
        room.reset();
        ReleaseMouse();
        ui::SpriteSet::ResetForTests();
        renderer.Drop();
        g = nullptr;
        SceneFixture::TearDown();
    }
    // The mouse is a singleton, so a button left down or an old pointer position would carry over
    // into the next test.
    static void ReleaseMouse() {
        for (auto& button : input::Mouse::Instance().buttons) {
            button.down = false;
        }
        input::Mouse::Instance().position = math::Vec2(0.0f, 0.0f);
    }
    // A picture item of the sprite's colour, `cells` of 0.125 from (0.25, 0.25).
    hom::HOMItem* Tile(const std::string& name, const char* sprite, float column, float row, int depth) {
        auto* item = new hom::HOMSpriteItem(room.get());
        item->Init(name, sprite, 0, 0, 128, 96, depth, "");
        item->room = room.get();
        // The lookup by name needs Tables to have been called first with the same name.
        item->data = ItemData::Instance().Find(name);
        item->position = item->initialPosition = math::Vec2(0.25f + 0.125f * column, 0.25f + 0.125f * row);
        item->size = math::Vec2(0.125f, 0.125f);
        item->visible = item->active = true;
        room->items.Add(item);
        return item;
    }
    // The order of names sets each piece's value: {"a", "b", "c"} gives 0, 1 and 2, and with two
    // columns c belongs in column 0 of row 1.
    void Tables(const char* type, const std::vector<std::string>& names) {
        std::string items;
        std::string list;
        for (const std::string& name : names) {
            items += "{ Name = '" + name + "', IsVisible = true, IsActive = true },\n";
            list += "{ Name = 'g', Item = '" + name + "' },\n";
        }
        WriteTables(items, list, std::string("{ Name = 'g', Type = '") + type + "', ItemList = 'g' }");
    }
    std::vector<uint32_t> Frame(hom::HOMMinigameBase& game) {
        // A click may have changed depths since the last frame, so the items are sorted again
        // before they are drawn.
        room->SortItems(true);
        return ui_test::DrawFrame(g, [&] {
            room->Render(math::Vec2(0.0f, 0.0f), 1.0f);
            game.RenderFront(math::Vec2(0.0f, 0.0f), 1.0f);
        });
    }
    // The middle of a cell of the board.
    static math::Vec2 Cell(float column, float row) {
        return math::Vec2(0.25f + 0.125f * (column + 0.5f), 0.25f + 0.125f * (row + 0.5f));
    }
    // The frame is 1024 by 768 pixels, stored row by row. Cell(0, 1) is (0.3125, 0.4375), which is
    // column 320 of row 336, so index 336 * 1024 + 320 = 344384.
    static uint32_t At(const std::vector<uint32_t>& px, const math::Vec2& p) {
        return px[size_t(p.y * 768.0f) * 1024 + size_t(p.x * 1024.0f)];
    }
    void Drag(hom::HOMMinigameBase& game, const math::Vec2& from, const math::Vec2& to) {
        input::Mouse& mouse = input::Mouse::Instance();
        mouse.position = from;
        // A frame with the button still up lets the game see the pointer over the tile before the
        // press. The move is then split into ten frames, and the last frame sees the release.
        game.Tick(0.02f);
        mouse.buttons[input::Mouse::kLeft].down = true;
        game.Tick(0.02f);
        for (int step = 1; step <= 10; ++step) {
            mouse.position = from + (to - from) * (float(step) / 10.0f);
            game.Tick(0.02f);
        }
        mouse.buttons[input::Mouse::kLeft].down = false;
        game.Tick(0.02f);
    }

    ui_test::OwnRenderer renderer;
    Dx8Graphics* g = nullptr;
};

TEST_F(SliderPixels, ATileDraggedIntoTheGapIsDrawnThere) {
    UI_REQUIRE_GL(g);
    Tables("test_slider", {"a", "b", "c"});
    // a b
    // c .
    Tile("a", "red", 0, 0, 10);
    Tile("b", "red", 1, 0, 10);
    Tile("c", "green", 0, 1, 10);
    auto* game = MakeGame<slider_test::TestSlider>("g");
    // Three tiles make a board of two by two, which leaves cell (1, 1) as the only gap.
    ASSERT_EQ(game->columns, 2);
    ASSERT_EQ(game->rows, 2);
    game->Start();
    auto px = Frame(*game);
    EXPECT_EQ(At(px, Cell(0, 1)), kGreen);
    EXPECT_EQ(At(px, Cell(1, 1)), kBlack);
    // Dragged a little past half a cell, mostly sideways: it follows the row and snaps into the gap.
    Drag(*game, Cell(0, 1), Cell(0.6f, 1.1f));
    px = Frame(*game);
    EXPECT_EQ(At(px, Cell(1, 1)), kGreen);
    EXPECT_EQ(At(px, Cell(0, 1)), kBlack);
    EXPECT_EQ(At(px, Cell(1, 0)), kRed);
    // Dragged up onto b: the snap collides and the tile goes back below.
    Drag(*game, Cell(1, 1), Cell(1.05f, 0.3f));
    px = Frame(*game);
    EXPECT_EQ(At(px, Cell(1, 0)), kRed);
    EXPECT_EQ(At(px, Cell(1, 1)), kGreen);
}

TEST_F(SliderPixels, AClickBringsTheItemBehindToTheFront) {
    UI_REQUIRE_GL(g);
    // front gets value 0 and back value 1, matching their depths 1 and 2. The lower depth is drawn
    // in front.
    Tables("test_layer", {"front", "back"});
    Tile("front", "red", 0, 0, 1);
    hom::HOMItem* back = Tile("back", "green", 0.5f, 0, 2);
    auto* game = MakeGame<slider_test::TestLayer>("g");
    game->Start();
    // front covers cells [0, 1], back [0.5, 1.5]; Cell() gives a cell's middle.
    const math::Vec2 overlap = Cell(0.25f, 0);
    auto px = Frame(*game);
    EXPECT_EQ(At(px, overlap), kRed);
    // Cell(0.75f, 0) lies at 1.25 cells, which only back covers. Cell(-0.3f, 0) below lies at 0.2,
    // which only front covers, so both items are shown to be still drawn.
    EXPECT_EQ(At(px, Cell(0.75f, 0)), kGreen);
    EXPECT_EQ(Click(*game, back), hom::HOMMinigameBase::kUsed);
    px = Frame(*game);
    EXPECT_EQ(At(px, overlap), kGreen);
    EXPECT_EQ(At(px, Cell(-0.3f, 0)), kRed);
}

} // namespace
