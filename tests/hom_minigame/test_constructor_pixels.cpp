// The constructor base on the OpenGL renderer: a click turns a bar upright and back, and a square
// dragged near the bar's free end attaches to it, its edge against the bar's.
#include <gtest/gtest.h>

#include "../ui/ui_test_support.h"
#include "foundation/mouse.h"
#include "hom/rooms/kinds/hom_sprite_item.h"
#include "test_constructor_kind.h"
#include "test_ho_fixture.h"

using namespace constructor_test;

namespace {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;

class ConstructorPixels : public ho_test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        g = renderer.Make();
        if (g == nullptr) {
            return;
        }
        ui_test::WriteSolidTga("square.tga", 64, 64, kRed);
        ui_test::WriteSolidTga("bar.tga", 128, 64, kBlue);
        input::Mouse::Instance().OnButtonUp(input::Mouse::kLeft);
    }
    void TearDown() override {
        input::Mouse::Instance().OnButtonUp(input::Mouse::kLeft);
        games.clear();
        room.reset();
        renderer.Drop();
        g = nullptr;
        SceneFixture::TearDown();
    }
    hom::HOMItem* Sprite(const std::string& name, const std::string& image, int x, int y, int w, int h) {
        auto* item = new hom::HOMSpriteItem(room.get());
        item->Init(name, image, x, y, w, h, 10, std::string());
        item->persistent = false;
        room->items.Add(item);
        return item;
    }
    std::vector<uint32_t> Frame() {
        return ui_test::DrawFrame(g, [&] { room->Render(math::Vec2(0.0f, 0.0f), 1.0f); });
    }
    static uint32_t At(const std::vector<uint32_t>& px, int x, int y) {
        return px[size_t(y) * 1024 + size_t(x)];
    }
    static void Tick(hom::HOMMinigameBase& game, int x, int y, bool down) {
        input::Mouse& mouse = input::Mouse::Instance();
        mouse.position = math::Vec2(float(x) / 1024.0f, float(y) / 768.0f);
        if (down) {
            mouse.OnButtonDown(input::Mouse::kLeft);
        } else {
            mouse.OnButtonUp(input::Mouse::kLeft);
        }
        game.Tick(0.02f);
    }
    ui_test::OwnRenderer renderer;
    Dx8Graphics* g = nullptr;
};

TEST_F(ConstructorPixels, AClickTurnsTheBarAndADraggedSquareAttachesToItsEnd) {
    UI_REQUIRE_GL(g);
    // The square's link on its right edge, the bar's on its left edge.
    WriteTables(
        "{ Name = 'square', IsVisible = true, IsActive = true },"
        "{ Name = 'bar', IsVisible = true, IsActive = true },",
        "{ Name = 'cons', Item = 'square', CustomData = '0.03125:0' },"
        "{ Name = 'cons', Item = 'bar', CustomData = '-0.0625:0' },",
        "{ Name = 'cons', Type = 'test_constructor', ItemList = 'cons', Parameters = 'RotateAngles[4]' },");
    Sprite("square", "square.tga", 200, 500, 64, 64);
    Sprite("bar", "bar.tga", 600, 300, 128, 64);
    auto owned = std::make_unique<TestConstructor>(room.get());
    TestConstructor* game = owned.get();
    game->Load(MinigameData::Instance().Find("cons"));
    games.push_back(std::move(owned));
    game->playMin = math::Vec2(0.0f, 0.0f);
    game->playMax = math::Vec2(1.0f, 1.0f);
    game->Start();
    ASSERT_EQ(game->pieces.size(), 2u);

    // The bar lies across (600..728, 300..364).
    auto px = Frame();
    EXPECT_EQ(At(px, 232, 532), kRed);
    EXPECT_EQ(At(px, 610, 332), kBlue);
    EXPECT_EQ(At(px, 664, 390), kBlack);

    // A click on its centre turns it a quarter back: upright, about the same centre.
    Tick(*game, 664, 332, false);
    Tick(*game, 664, 332, true);
    Tick(*game, 664, 332, false);
    EXPECT_EQ(game->Piece("bar")->rotationStep, 3);
    px = Frame();
    EXPECT_EQ(At(px, 664, 390), kBlue);
    EXPECT_EQ(At(px, 610, 332), kBlack);

    // Three more clicks bring it round to where it was.
    for (int i = 0; i < 3; ++i) {
        Tick(*game, 664, 332, true);
        Tick(*game, 664, 332, false);
    }
    EXPECT_EQ(game->Piece("bar")->rotationStep, 0);
    px = Frame();
    EXPECT_EQ(At(px, 610, 332), kBlue);
    EXPECT_EQ(At(px, 664, 390), kBlack);

    // The square taken by its centre and let go a little short of the bar's left end and low: it
    // attaches, its right edge on the bar's left edge, centred on the bar's height.
    Tick(*game, 232, 532, false);
    Tick(*game, 232, 532, true);
    Tick(*game, 400, 450, true);
    Tick(*game, 555, 345, true);
    Tick(*game, 555, 345, false);
    EXPECT_FALSE(game->Piece("bar")->links[0]->connections.empty());
    px = Frame();
    EXPECT_EQ(At(px, 590, 332), kRed);
    EXPECT_EQ(At(px, 540, 332), kRed);
    EXPECT_EQ(At(px, 530, 332), kBlack);
    EXPECT_EQ(At(px, 610, 332), kBlue);
    EXPECT_EQ(At(px, 232, 532), kBlack);
    EXPECT_TRUE(game->IsAssembled());
}

} // namespace
