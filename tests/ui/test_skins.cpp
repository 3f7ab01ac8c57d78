// Skins, the screen border, the sprite batch and the four-corner sprite.
#include <gtest/gtest.h>

#include "foundation/keyboard.h"
#include "foundation/mouse.h"
#include "foundation/screen_values.h"
#include "graphics/surface.h"
#include "ui/sprite_batch.h"
#include "ui/tr_sprite.h"
#include "ui/ui_manager.h"
#include "ui/ui_screen_border.h"
#include "ui/ui_skin_set.h"
#include "ui/ui_widget.h"
#include "ui_test_support.h"

using namespace ui_test;

namespace {

// Starts each test with no skins or sprites. Skin files are written to a scratch directory and
// read through the real loader, while sprites are mostly bare entries with a size.
class SkinTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetUi();
        ui::SpriteSet::ResetForTests();
        ui::UISkinSet::ResetForTests();
        // The entries added here name files such as one.png that no test writes. Set after the
        // reset, so that it applies to the set the test uses.
        ui::SpriteSet::Instance().deferredLoading = true;
    }
    void TearDown() override {
        ui::UIManager::ResetForTests();
        ui::UISkinSet::ResetForTests();
        ui::SpriteSet::ResetForTests();
    }
    // Always the same path: a second call overwrites the file and loads it again, which is how the
    // reload is tested.
    void LoadSkins(const std::string& text) {
        dir.Write("ui/skins.skin", text);
        ui::UISkinSet::Instance().Load("ui/skins.skin");
    }
    ScratchDir dir;
    LogCapture log;
};

// One 16-pixel skin piece as a fraction of a 1024 x 768 screen, the unit in which widget sizes are
// given.
constexpr float kCellW = 16.0f / 1024.0f;
constexpr float kCellH = 16.0f / 768.0f;

TEST_F(SkinTest, NinePieceSkinsRoundSizesToWholeCells) {
    for (const char* piece : {"tl", "tc", "tr", "cl", "cc", "cr", "bl", "bc", "br"})
        AddEntry(piece, 16, 16);
    AddEntry("whole", 100, 50);
    LoadSkins(R"(Skin = {
        { Name = "frame", MouseOff = { TL = "tl", TC = "tc", TR = "tr", CL = "cl", CC = "cc", CR = "cr",
                                       BL = "bl", BC = "bc", BR = "br" } },
        { Name = "frame", MouseOff = "whole" },
        { Name = "picture", MouseOff = "whole", MouseOver = "tl" },
        { Name = "loose", ClampSize = false, MouseOff = { TL = "tl" } },
        { Name = "empty", MouseOff = { TC = "tc" } },
        "not a table",
    })");
    EXPECT_EQ(ui::UISkinSet::Instance().GetCount(), 5); // the second "frame" is dropped
    // Names are found regardless of case: the skin is defined as "frame".
    auto frame = ui::UISkinSet::Instance().CreateElement("FRAME");
    ASSERT_NE(frame->GetData(), nullptr);
    // The dropped second "frame" was a whole image, so this also shows that the first definition
    // is the one that stays.
    EXPECT_FALSE(frame->GetData()->states[0].wholeImage);
    struct Case {
        math::Vec2 in;
        math::Vec2 out;
    };
    // Sizes go up to the next whole cell: 2.2 becomes 3 and 4.6 becomes 5, while an exact 2 stays
    // 2. Zero counts as no size given and becomes three cells, enough for left, middle and right.
    for (const Case& c : {Case{{0.0f, 0.0f}, {3 * kCellW, 3 * kCellH}},
                          Case{{2 * kCellW, 2 * kCellH}, {2 * kCellW, 2 * kCellH}},
                          Case{{2.2f * kCellW, 4.6f * kCellH}, {3 * kCellW, 5 * kCellH}}}) {
        const math::Vec2 out = frame->ClampSize(c.in);
        EXPECT_NEAR(out.x, c.out.x, 1e-6f);
        EXPECT_NEAR(out.y, c.out.y, 1e-6f);
    }
    auto picture = ui::UISkinSet::Instance().CreateElement("picture");
    // A skin of one picture has no cells. Zero takes the picture's own 100 x 50 pixels, and any
    // other size is kept.
    EXPECT_EQ(picture->ClampSize({0.0f, 0.0f}), math::Vec2(100.0f / 1024.0f, 50.0f / 768.0f));
    EXPECT_EQ(picture->ClampSize({0.3f, 0.2f}), math::Vec2(0.3f, 0.2f));
    auto loose = ui::UISkinSet::Instance().CreateElement("loose");
    EXPECT_EQ(loose->ClampSize({0.123f, 0.2f}), math::Vec2(0.123f, 0.2f));
    // Without a corner piece there is no cell to round to: the size stays as given.
    auto empty = ui::UISkinSet::Instance().CreateElement("empty");
    EXPECT_EQ(empty->ClampSize({0.123f, 0.2f}), math::Vec2(0.123f, 0.2f));
    // An unknown name still gives an element, only one without data. Callers have to check
    // GetData, not the element.
    auto unknown = ui::UISkinSet::Instance().CreateElement("nothing");
    EXPECT_EQ(unknown->GetData(), nullptr);
    EXPECT_EQ(unknown->ClampSize({0.1f, 0.2f}), math::Vec2(0.1f, 0.2f));
    unknown->Render(0, {0, 0}, {1, 1}, 0xFFFFFFFF); // draws nothing, fails nothing

    // A widget whose skin rounds its size; without Size it takes three cells.
    dir.Write("w.ui", "Panel = { Name = 'w', SkinElement = 'frame' }");
    ui::UIWidget* panel = ui::UIManager::Instance().LoadPanel("w.ui");
    ASSERT_NE(panel, nullptr);
    EXPECT_NEAR(panel->GetSize().x, 3 * kCellW, 1e-6f);
    EXPECT_TRUE(panel->HasImage());

    // Loading the file again replaces every skin; elements look their name up again.
    LoadSkins("Skin = { { Name = 'frame', MouseOff = 'whole' } }");
    // This element was created before the reload and now sees the new skin, so it goes by name.
    // GetData has to be asked again after a load; "picture" is gone from the file and gives null.
    ASSERT_NE(frame->GetData(), nullptr);
    EXPECT_TRUE(frame->GetData()->states[0].wholeImage);
    EXPECT_EQ(picture->GetData(), nullptr);
}

TEST_F(SkinTest, MissingSkinFileIsReportedAndLeavesTheSetEmpty) {
    // Loads a skin first, so that a count of 0 afterwards shows that the failed load cleared the
    // set.
    LoadSkins("Skin = { { Name = 'a' } }");
    ui::UISkinSet::Instance().Load("ui/none.skin");
    EXPECT_TRUE(log.Contains("Unable to load UI theme ui/none.skin!"));
    EXPECT_EQ(ui::UISkinSet::Instance().GetCount(), 0);
}

TEST_F(SkinTest, ScreenBorderCutsEachPictureToItsBar) {
    AddEntry("border_left", 40, 768);
    AddEntry("border_right", 40, 768);
    ui::UIScreenBorder border("border_left", "border_right", "", "");
    EXPECT_FALSE(border.pieces[ui::UIScreenBorder::kTop].sprite.HasImage());
    // A bar wider than its picture fails; pieces set up before it still draw.
    EXPECT_FALSE(border.Setup({0, 0, 32, 768}, {992, 0, 64, 768}, {}, {}));
    EXPECT_TRUE(border.enabled);
    EXPECT_TRUE(border.Setup({0, 0, 32, 768}, {992, 0, 32, 768}, {}, {}));
    const auto& left = border.pieces[ui::UIScreenBorder::kLeft];
    const auto& right = border.pieces[ui::UIScreenBorder::kRight];
    // The left bar shows the picture's right-most 32 columns, the right bar its left-most 32.
    EXPECT_FLOAT_EQ(left.left, 8.0f / 40.0f);
    EXPECT_FLOAT_EQ(left.right, 1.0f);
    EXPECT_FLOAT_EQ(right.left, 0.0f);
    EXPECT_FLOAT_EQ(right.right, 32.0f / 40.0f);
    EXPECT_EQ(right.rect.x, 992);
    // A screen taller than the picture needs top and bottom bars, for which there is no picture: no border
    // is drawn, so that the black bars cover what lies beyond the picture.
    EXPECT_FALSE(border.Setup({}, {}, {0, 0, 1024, 25}, {0, 793, 1024, 25}));
}

namespace {

// An image that has a surface without loading a file. The batch test needs two different surface
// pointers to tell its textures apart, not their pixels.
class SurfaceImage : public Image {
public:
    SurfaceImage(Surface* s) {
        surface = s;
        width = 8;
        height = 8;
    }
};

} // namespace

TEST_F(SkinTest, BatchDrawsOneRunPerTextureAndHoldsAThousandEntries) {
    Surface s1, s2;
    for (auto [name, surface] : {std::pair<const char*, Surface*>{"one", &s1}, {"two", &s2}}) {
        ui::SpriteInstance* e = ui::SpriteSet::Instance().AddSprite(name, std::string(name) + ".png", 1, 10,
                                                                    false, false, 0, 0, false, -1, false);
        ASSERT_NE(e, nullptr);
        e->image = std::make_unique<SurfaceImage>(surface);
        e->right = e->bottom = 1.0f;
    }
    ui::UISprite a, b, c;
    a.Load("one");
    b.Load("two");
    c.Load("one");
    ui::SpriteBatch batch;
    // The textures alternate: one, two, one. In this order the batch needs three draw calls; with
    // the last argument of Render true, a and c fall into one run and two are enough.
    batch.Add(&a, {0, 0});
    batch.Add(&b, {0, 0});
    batch.Add(&c, {0, 0});
    // A null sprite is ignored and does not count as an entry.
    batch.Add(nullptr, {0, 0});
    EXPECT_EQ(batch.GetCount(), 3);
    batch.Render({0, 0}, 1.0f, false);
    EXPECT_EQ(batch.GetLastDrawCalls(), 3);
    EXPECT_EQ(batch.GetCount(), 0);
    batch.Add(&a, {0, 0});
    batch.Add(&b, {0, 0});
    batch.Add(&c, {0, 0});
    batch.Render({0, 0}, 1.0f, true);
    EXPECT_EQ(batch.GetLastDrawCalls(), 2);
    // One more than fits: the last entry is dropped and the count stays at 1000. All share a
    // texture, so they go out in one draw call.
    for (int i = 0; i < 1001; ++i)
        batch.Add(&a, {0, 0});
    EXPECT_EQ(batch.GetCount(), 1000);
    batch.Render({0, 0}, 1.0f, false);
    EXPECT_EQ(batch.GetLastDrawCalls(), 1);
    EXPECT_EQ(batch.GetCount(), 0);
    // Rendering emptied the full batch, so it takes entries again.
    batch.Add(&a, {0, 0});
    EXPECT_EQ(batch.GetCount(), 1);
    // A clipped entry moves its sprite to the entry's place less the offset.
    batch.Render({0, 0}, 1.0f, false);
    c.size = {0.1f, 0.1f};
    c.pos = {0.5f, 0.5f};
    batch.AddClipped(&c, {0.0f, 0.0f}, {1.0f, 1.0f});
    // The sprite stood at (0.5, 0.5); less the offset of (0.1, 0.2) it ends at (0.4, 0.3). The
    // change stays in the sprite itself after the call.
    batch.Render({0.1f, 0.2f}, 2.0f, false);
    EXPECT_NEAR(c.pos.x, 0.4f, 1e-6f);
    EXPECT_NEAR(c.pos.y, 0.3f, 1e-6f);
}

TEST_F(SkinTest, FourCornerSpriteNamesTheLanguageWithItsMarker) {
    ui::SpriteInstance* e = ui::SpriteSet::Instance().AddSprite("ui_img/English_flag", "flag.png", 1, 10,
                                                                false, false, 0, 0, false, -1, false);
    e->image = std::make_unique<SizedImage>(64, 32);
    e->right = e->bottom = 1.0f;
    ui::TrSprite sprite;
    // The marker ### is replaced by the language when the picture is looked up, which finds the
    // entry "ui_img/English_flag". GetName still returns the name with the marker.
    sprite.Setup("ui_img/###_flag", {0, 0}, {1, 1}, false, false, true, false, 0xFF00FF00u);
    EXPECT_EQ(sprite.GetName(), "ui_img/###_flag");
    EXPECT_EQ(sprite.GetImage(), e->GetImage());
    EXPECT_EQ(sprite.naturalSize, math::Vec2(64.0f / 1024.0f, 32.0f / 768.0f));
    EXPECT_EQ(sprite.colors[3], 0xFF00FF00u);
    sprite.SetPosSize({0.2f, 0.1f}, {0.1f, 0.1f});
    EXPECT_EQ(sprite.corners[ui::TrSprite::kBottomRight], math::Vec2(0.3f, 0.2f));
    // The first vector reaches from the centre to each side, so it is half the size: the top right
    // corner is (0.5 + 0.1, 0.5 - 0.1).
    sprite.SetCentred({0.1f, 0.1f}, {0.5f, 0.5f});
    EXPECT_EQ(sprite.corners[ui::TrSprite::kTopRight], math::Vec2(0.6f, 0.4f));
    // Takes the top left and the bottom right corner; the bottom left one combines the x of the
    // first with the y of the second.
    sprite.SetRectCorners({0.1f, 0.2f}, {0.3f, 0.4f});
    EXPECT_EQ(sprite.corners[ui::TrSprite::kBottomLeft], math::Vec2(0.1f, 0.4f));
    sprite.visible = false;
    // Render tells whether it drew: false for a hidden sprite, and below also for one without a
    // picture.
    EXPECT_FALSE(sprite.Render());
    // A picture that cannot load keeps the old name and says so.
    ui::TrSprite missing;
    missing.Load("ui_img/none.png");
    EXPECT_TRUE(log.Contains("Unable to load image ui_img/none.png into the TrSprite"));
    EXPECT_EQ(missing.GetName(), "");
    EXPECT_FALSE(missing.Render());
}

} // namespace
