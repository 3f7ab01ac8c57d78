// Pictures of panels on the OpenGL renderer: a panel with a skin, sprites, a text box and progress
// bars against its golden picture, the progress bar's types, the skin's columns, and the sample game's
// own panels drawn from their generated pictures.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/keyboard.h"
#include "foundation/mouse.h"
#include "foundation/screen_values.h"
#include "graphics/strman.h"
#include "ui/sprite_set.h"
#include "ui/ui_manager.h"
#include "ui/ui_progress.h"
#include "ui/ui_skin_set.h"
#include "ui/ui_widget.h"
#include "ui_test_support.h"

using namespace ui_test;
namespace fs = std::filesystem;

namespace {

// Reduces a picture to one number: each byte is mixed in by xor and then multiplied. The bytes are
// taken by shifting, lowest first, so 0xFF3050A0 feeds A0, 50, 30, FF on any machine. A change to
// the constants or the order makes every stored golden checksum stale.
uint64_t Fnv(const std::vector<uint32_t>& px) {
    uint64_t h = 1469598103934665603ull;
    for (uint32_t p : px) {
        for (int i = 0; i < 4; ++i) {
            h ^= (p >> (8 * i)) & 0xFF;
            h *= 1099511628211ull;
        }
    }
    return h;
}

// Gives each test a renderer and empty UI singletons, and the means to draw a frame, read single
// pixels and compare the whole with a stored checksum. Pixel positions in the tests assume a frame
// of 1024 x 768.
class PixelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Can be null, which is why the tests begin with UI_REQUIRE_GL and TearDown asks before it
        // resets the resources.
        g = PrepareGraphics();
        input::Mouse::ResetForTests();
        input::Keyboard::ResetForTests();
        ui::UIManager::ResetForTests();
        ui::SpriteSet::ResetForTests();
        ui::UISkinSet::ResetForTests();
        // Hovering and pressing should make no sound in a test. Set after the reset, so that it
        // applies to the manager the test goes on to use.
        ui::UIManager::Instance().soundPlayer = [](const std::string&) {};
        // Positions such as 0.1 x 1024 = 102.4 fall between pixels, while the samples and the
        // golden checksum count on whole ones.
        screen::values.pixelSnap = true;
    }
    void TearDown() override {
        ui::UIManager::ResetForTests();
        ui::UISkinSet::ResetForTests();
        ui::SpriteSet::ResetForTests();
        // The screen values are global, so the pixelSnap from SetUp would otherwise carry over
        // into other tests.
        screen::ResetScreenValues();
        // Resources go last, after the widgets, skins and sprites that draw with them.
        if (g)
            res::ResMan::ResetForTests();
    }
    // Only renders, without a tick: animations stand still between two frames unless the test
    // ticks the manager.
    std::vector<uint32_t> Frame() {
        return DrawFrame(g, [] { ui::UIManager::Instance().Render(); });
    }
    // Rows follow each other from the top, 1024 pixels each, so (302, 77) is entry 77 x 1024 + 302
    // = 79150. Nothing checks the range; x and y must lie inside the frame.
    static uint32_t At(const std::vector<uint32_t>& px, int x, int y) {
        return px[size_t(y) * 1024 + size_t(x)];
    }
    // Compares the frame with its golden checksum; UPDATE_GOLDEN=1 writes a new one. A mismatch leaves
    // the picture beside the test for a look.
    void ExpectGolden(const std::string& name, const std::vector<uint32_t>& px) {
        // Golden files live in the source tree, so an update changes the checked-in file and not a
        // copy in the build directory.
        const fs::path golden = fs::path(ENGINE_SOURCE_DIR) / "tests/ui/golden" / (name + ".txt");
        char hex[32];
        // Padded to 16 digits, because the comparison below is between texts and a dropped leading
        // zero would count as a difference.
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(Fnv(px)));
        // Being set is enough, whatever the value. The function then returns without comparing, so
        // an updating run passes with any picture.
        if (std::getenv("UPDATE_GOLDEN")) {
            std::ofstream(golden) << hex << "\n";
            return;
        }
        // If the file is missing, expected stays empty and differs from the 16 digits: a new
        // picture without a checksum fails and is written out like any mismatch.
        std::ifstream in(golden);
        std::string expected;
        in >> expected;
        if (expected != hex) {
            const fs::path actual = fs::path(ENGINE_BINARY_DIR) / "tests" / (name + ".actual.tga");
            const auto tga = MakeTga(1024, 768, px);
            // The stream is a temporary, closed at the end of this statement, so the picture is
            // complete on disk before the failure names it.
            std::ofstream(actual, std::ios::binary)
                .write(reinterpret_cast<const char*>(tga.data()), std::streamsize(tga.size()));
            ADD_FAILURE() << "picture " << name << " differs from its golden checksum (" << expected
                          << " != " << hex << "); written to " << actual;
        }
    }
    Dx8Graphics* g = nullptr;
    LogCapture log;
};

// Nine 8 x 8 pieces of distinct colours.
const uint32_t kPieces[9] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF808080,
                             0xFF00FFFF, 0xFFFF00FF, 0xFF804000, 0xFFFF8000};
// Same order as kPieces and as the keys in WriteSkin. One index ties colour, file and skin key
// together, so the three lists must change together.
const char* const kPieceNames[9] = {"tl", "tc", "tr", "cl", "cc", "cr", "bl", "bc", "br"};

// Writes the nine pictures and a skin "frame" that uses them. Index 8, for instance, writes
// img/br.tga in 0xFFFF8000 and adds BR = 'img/br.tga'. The comma behind the last entry is legal in
// a Lua table.
void WriteSkin(ScratchDir& dir) {
    const char* const keys[9] = {"TL", "TC", "TR", "CL", "CC", "CR", "BL", "BC", "BR"};
    std::string table = "Skin = { { Name = 'frame', MouseOff = { ";
    for (int i = 0; i < 9; ++i) {
        dir.WriteBytes(std::string("img/") + kPieceNames[i] + ".tga", SolidTga(8, 8, kPieces[i]));
        table += std::string(keys[i]) + " = 'img/" + kPieceNames[i] + ".tga', ";
    }
    // The three braces close MouseOff, the one skin and the list of skins.
    dir.Write("ui/skins.skin", table + "} } }");
}

TEST_F(PixelTest, PanelWithSkinSpritesTextAndProgressMatchesItsGoldenPicture) {
    UI_REQUIRE_GL(g);
    ScratchDir dir;
    FontScope font;
    // The text sample below and the checksum need letters that leave pixels in the frame.
    font.font->paint = true;
    WriteSkin(dir);
    ui::UISkinSet::Instance().Load("ui/skins.skin");
    // A button with see-through corners and two state pictures.
    std::vector<uint32_t> button(64 * 24, 0xFF3050A0);
    // Clears columns 0 to 2 and 61 to 63 where they meet rows 0 to 2 and 21 to 23: four corners of
    // 3 x 3 pixels.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 64; ++x)
            if ((x < 3 || x > 60) && (y < 3 || y > 20))
                button[size_t(y) * 64 + size_t(x)] = 0;
    dir.WriteBytes("img/button.tga", MakeTga(64, 24, button));
    // Only pixels that are not zero change colour, so the hover picture keeps the same see-through
    // corners.
    for (uint32_t& p : button)
        if (p)
            p = 0xFF60A0F0;
    dir.WriteBytes("img/button_over.tga", MakeTga(64, 24, button));
    dir.WriteBytes("img/full.tga", SolidTga(100, 10, 0xFF20C040));
    dir.WriteBytes("img/empty.tga", SolidTga(100, 10, 0xFF401010));
    // A strip of four frames from the sprite set, shown at its second frame.
    std::vector<uint32_t> strip(64 * 16);
    // Each 16 columns form one frame with its own red: 0x30, 0x70, 0xB0 and 0xF0. The second frame
    // is therefore 0xFF700000, the value sampled at the end.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 64; ++x)
            strip[size_t(y) * 64 + size_t(x)] = 0xFF000000u | uint32_t(x / 16 * 0x40 + 0x30) << 16;
    dir.WriteBytes("img/strip.tga", MakeTga(64, 16, strip));
    dir.Write("img/sprites.lua",
              "Sprites = { { Name = 'strip', ImageFile = 'img/strip.tga', SpriteC = 4 } }");
    ui::LoadSpriteSetFile("img/sprites.lua");
    // Children are placed relative to the panel: the button at 0.02 inside a panel at 0.1 starts
    // at 0.12 of the screen. The sample points below are worked out from these numbers, so a
    // change here has to be followed there.
    dir.Write("ui/golden.ui", R"(
        Panel = { Name = "golden", Pos = { 0.1, 0.1 }, Size = { 0.5, 0.5 }, SkinElement = "frame", Children = {
            { Name = "button", Pos = { 0.02, 0.03 }, MouseOff = "img/button.tga", MouseOver = "img/button_over.tga",
              UseMask = true },
            { Name = "hovered", Pos = { 0.12, 0.03 }, MouseOff = "img/button.tga", MouseOver = "img/button_over.tga" },
            { Name = "label", Pos = { 0.02, 0.1 }, Size = { 0.3, 0.05 }, Text = "Hello UI", HJust = "left",
              TextColor = { 1, 1, 0.5, 1 } },
            { Name = "bar", Type = "progress", Pos = { 0.02, 0.2 }, Size = { 0.2, 0.02 }, ProgressType = "horz",
              ProgressFull = "img/full.tga", ProgressEmpty = "img/empty.tga", Progress = 0.5 },
            { Name = "vbar", Type = "progress", Pos = { 0.3, 0.2 }, Size = { 0.02, 0.2 }, ProgressType = "vert",
              ProgressFull = "img/full.tga", ProgressEmpty = "img/empty.tga", Progress = 0.25 },
            { Name = "strip", Pos = { 0.02, 0.3 }, MouseOff = "strip" },
        } })");
    ui::UIWidget* panel = ui::UIManager::Instance().LoadPanel("ui/golden.ui");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(log.Contains("Unable to load image"));
    ui::UIManager::Instance().Tick(0.1f); // the strip shows its second frame
    // The panel's origin, plus that of "hovered", plus a little way into the button.
    input::Mouse::Instance().OnMove({0.1f + 0.12f + 0.02f, 0.1f + 0.03f + 0.01f});
    // A tick of no length lets the widgets see the new mouse position without moving the strip on
    // to another frame.
    ui::UIManager::Instance().Tick(0.0f);
    const auto px = Frame();

    // The frame: corner, edges and centre pieces at the panel's corners and middle.
    EXPECT_EQ(At(px, 102, 77), kPieces[0]);
    EXPECT_EQ(At(px, 102 + 200, 77), kPieces[1]);
    EXPECT_EQ(At(px, 102 + 200, 77 + 200), kPieces[4]);
    // The panel ends at 102 + 512 = 614 across and 77 + 384 = 461 down. Three pixels in from there
    // is still within the 8-pixel corner piece.
    EXPECT_EQ(At(px, 614 - 3, 460 - 3), kPieces[8]);
    // The button: opaque body, see-through corner; the hovered one shows its hover picture.
    EXPECT_EQ(At(px, 102 + 20 + 10, 77 + 23 + 10), 0xFF3050A0u);
    EXPECT_EQ(At(px, 102 + 123 + 10, 77 + 23 + 10), 0xFF60A0F0u);
    // The progress bars: half full across, a quarter down (the bottom three quarters full).
    const int barX = 102 + 20, barY = 77 + 154;
    EXPECT_EQ(At(px, barX + 10, barY + 5), 0xFF20C040u);
    EXPECT_EQ(At(px, barX + 190, barY + 5), 0xFF401010u);
    // About 154 pixels high; a quarter is 38, so the sample at 10 lies in the empty part and the
    // one at 140 in the full part.
    const int vX = 102 + 307, vY = 77 + 154;
    EXPECT_EQ(At(px, vX + 10, vY + 10), 0xFF401010u);
    EXPECT_EQ(At(px, vX + 10, vY + 140), 0xFF20C040u);
    // The strip's second frame.
    EXPECT_EQ(At(px, 102 + 20 + 8, 77 + 230 + 8), 0xFF700000u);
    // The text: one block per letter in the text colour.
    EXPECT_EQ(At(px, 102 + 20 + 5 + 5, 77 + 77 + 5 + 10), math::PackColor(1.0f, 1.0f, 0.5f, 1.0f));
    // Comes last: the samples above name the part that is wrong, while the checksum only says that
    // some pixel differs.
    ExpectGolden("panel", px);
}

// One bar setup and what two sample points, one near each end, should show. The ends are left and
// right for "horz", top and bottom for "vert".
struct BarCase {
    const char* type;
    float value;
    bool flipped;
    bool fullLeftOrTop; // the first sampled point shows the full picture
    bool fullRightOrBottom;
};

// Adds the parameter to the pixel fixture, so each case gets its own reset UI and its own panel.
class ProgressPixels : public PixelTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(ProgressPixels, TheFullPictureShowsWhereTheValueSays) {
    UI_REQUIRE_GL(g);
    ScratchDir dir;
    const BarCase c = GetParam();
    dir.WriteBytes("full.tga", SolidTga(64, 64, 0xFF20C040));
    dir.WriteBytes("empty.tga", SolidTga(64, 64, 0xFF401010));
    // The panel text is put together from the case. The bar covers a quarter of the screen each
    // way: 256 x 192 pixels starting at (256, 192).
    dir.Write("p.ui",
              std::string("Panel = { Name = 'p', Type = 'progress', Pos = { 0.25, 0.25 }, Size = { 0.25, ") +
                  "0.25 }, ProgressFull = 'full.tga', ProgressEmpty = 'empty.tga', ProgressType = '" +
                  c.type + "', Progress = " + std::to_string(c.value) +
                  ", Flipped = " + (c.flipped ? "1" : "0") + " }");
    ASSERT_NE(ui::UIManager::Instance().LoadPanel("p.ui"), nullptr);
    const auto px = Frame();
    const bool vertical = std::string(c.type) == "vert";
    // Both points lie 10 or 12 pixels inside the bar's ends and in the middle of the other axis,
    // so the values 0 and 1 are told apart without touching an edge.
    const uint32_t first = vertical ? At(px, 256 + 128, 192 + 10) : At(px, 256 + 10, 192 + 96);
    const uint32_t last = vertical ? At(px, 256 + 128, 192 + 180) : At(px, 256 + 246, 192 + 96);
    // Compared as truth values: any colour other than the full picture's counts as not full, be it
    // the empty picture or the background.
    EXPECT_EQ(first == 0xFF20C040u, c.fullLeftOrTop) << c.type << " " << c.value;
    EXPECT_EQ(last == 0xFF20C040u, c.fullRightOrBottom) << c.type << " " << c.value;
}

// With 0.25 the full part is 64 of 256 pixels wide, which covers the sample at 10 but not the one
// at 246. The flipped case expects the same two answers as an unflipped bar would give.
INSTANTIATE_TEST_SUITE_P(
    Types, ProgressPixels,
    ::testing::Values(BarCase{"horz", 0.0f, false, false, false}, BarCase{"horz", 1.0f, false, true, true},
                      BarCase{"horz", 0.5f, false, true, false}, BarCase{"horz", 0.25f, true, true, false},
                      // A vertical bar shows the part below value x height.
                      BarCase{"vert", 0.0f, false, true, true}, BarCase{"vert", 1.0f, false, false, false},
                      BarCase{"vert", 0.5f, false, false, true}));

TEST_F(PixelTest, FadedBarsTakeTheirAlphaFromTheValue) {
    UI_REQUIRE_GL(g);
    ScratchDir dir;
    dir.WriteBytes("full.tga", SolidTga(64, 64, 0xFFFFFFFF));
    dir.Write("p.ui", "Panel = { Name = 'p', Type = 'progress', Pos = { 0.25, 0.25 }, Size = { 0.25, 0.25 }, "
                      "ProgressFull = 'full.tga', ProgressType = 'fade', Progress = 0.5 }");
    ASSERT_NE(ui::UIManager::Instance().LoadPanel("p.ui"), nullptr);
    const auto px = Frame();
    const uint32_t mid = At(px, 256 + 128, 192 + 96);
    // White at half alpha over the black background gives about 127 in each colour channel; the
    // lowest byte is enough to check. The margin of 2 allows for rounding in the blend.
    EXPECT_NEAR(double(mid & 0xFF), 127.0, 2.0);
}

TEST_F(PixelTest, NinePieceSkinsDropTheirMiddleWhenTooNarrow) {
    UI_REQUIRE_GL(g);
    ScratchDir dir;
    WriteSkin(dir);
    ui::UISkinSet::Instance().Load("ui/skins.skin");
    // 16 pixels across: exactly two cells, so there is no middle column; 6 across loses the right one.
    dir.Write(
        "a.ui",
        "Panel = { Name = 'a', Pos = { 0.25, 0.25 }, Size = { 0.015625, 0.03125 }, SkinElement = 'frame', "
        "Children = { { Name = 'b', Pos = { 0.25, 0 }, Size = { 0.005859375, 0.03125 }, "
        "SkinElement = 'frame' } } }");
    ui::UIWidget* panel = ui::UIManager::Instance().LoadPanel("a.ui");
    ASSERT_NE(panel, nullptr);
    panel->FindChild("b")->SetSize({6.0f / 1024.0f, 24.0f / 768.0f}); // past the size rounding
    const auto px = Frame();
    EXPECT_EQ(At(px, 256 + 2, 192 + 2), kPieces[0]);
    // Column 10 is in the second cell, columns 8 to 15. It shows the top right piece, not the top
    // centre one, so the middle was dropped and not the right side.
    EXPECT_EQ(At(px, 256 + 10, 192 + 2), kPieces[2]);
    EXPECT_EQ(At(px, 256 + 10, 192 + 12), kPieces[5]);
    const int bx = 256 + 256;
    EXPECT_EQ(At(px, bx + 2, 192 + 2), kPieces[0]);
    // Pieces keep the cell size: the left column is 8 pixels wide, and nothing is right of it.
    EXPECT_EQ(At(px, bx + 7, 192 + 2), kPieces[0]);
    EXPECT_EQ(At(px, bx + 9, 192 + 2), 0xFF000000u);
}

TEST_F(PixelTest, SampleGamePanelsDrawFromTheirGeneratedPictures) {
    UI_REQUIRE_GL(g);
    const fs::path content = fs::path(ENGINE_BINARY_DIR) / "content";
    // One picture stands for the whole generated set. Without it a CI run fails, while a local run
    // is only skipped.
    if (!fs::exists(content / "ui_img/menu_bg.png")) {
        if (std::getenv("CI"))
            FAIL() << "the sample pictures were not made";
        GTEST_SKIP() << "no generated pictures (ImageMagick missing)";
    }
    // The sample files name their pictures relative to the content directory, so that has to be
    // the current one while they load.
    const fs::path previous = fs::current_path();
    fs::current_path(content);
    ui::LoadSpriteSetFile("ui_img/loadingsprites.lua");
    ui::UISkinSet::Instance().Load("ui/skins.skin");
    ui::UIManager& ui = ui::UIManager::Instance();
    ui::UIWidget* loading = ui.LoadPanel("ui/loading.ui");
    ui::UIWidget* menu = ui.LoadPanel("ui/main_menu.ui");
    ui::UIWidget* yesno = ui.LoadPanel("ui/yesno.ui");
    ui::UIWidget* prompt = ui.LoadPanel("ui/prompt.ui");
    // Restored before the next ASSERT, which leaves the function on failure and would strand the
    // following tests in the content directory.
    fs::current_path(previous);
    ASSERT_TRUE(loading && menu && yesno && prompt);
    EXPECT_FALSE(log.Contains("Unable to load image"));
    EXPECT_FALSE(log.Contains("Missing Sprite"));
    for (const char* name : {"YesNoText", "YesWidget", "NoWidget"})
        EXPECT_NE(yesno->FindChild(name), nullptr) << name;
    for (const char* name : {"namebox", "messagebox", "btn_ok"})
        EXPECT_NE(prompt->FindChild(name), nullptr) << name;
    for (const char* name : {"HIGHSCORE", "SETTINGS", "CHANGE_USER", "QUIT_GAME", "Version"})
        EXPECT_NE(menu->FindChild(name), nullptr) << name;

    // The loading bar fills from the left.
    menu->visible = yesno->visible = prompt->visible = false;
    ui::UIProgress* bar = loading->FindProgress("LoadingProgress");
    ASSERT_NE(bar, nullptr);
    bar->SetProgress(0.5f);
    auto px = Frame();
    // Row 599 + 16 = 615. The two samples, at columns 356 and 668, lie on either side of the
    // screen's middle at 512, where a half-full bar changes over.
    const int barY = int(0.78f * 768) + 16;
    const uint32_t filled = At(px, 256 + 100, barY);
    const uint32_t empty = At(px, 768 - 100, barY);
    // The pictures are generated, so only a bright and a dark range of red are asked for, not
    // exact colours.
    EXPECT_GT((filled >> 16) & 0xFF, 0xC0u); // the golden bar
    EXPECT_LT((empty >> 16) & 0xFF, 0x80u);  // the dark trough

    // The menu: a button lights up under the mouse and is pressed by a held button.
    loading->visible = false;
    menu->visible = true;
    // A point 128 pixels right and 23 down from the button's corner. Mouse and pixel sample share
    // it, so the sampled pixel is under the mouse.
    const math::Vec2 settings = menu->FindChild("SETTINGS")->GetPos() + math::Vec2(0.125f, 0.03f);
    // Has to be drawn before the mouse moves, as the picture to compare the hover state with.
    px = Frame();
    const int sx = int(settings.x * 1024), sy = int(settings.y * 768);
    const uint32_t normal = At(px, sx, sy);
    input::Mouse::Instance().OnMove(settings);
    px = Frame();
    const uint32_t hover = At(px, sx, sy);
    EXPECT_NE(normal, hover);
    EXPECT_EQ(menu->FindChild("SETTINGS")->state, 1);
    // The press goes straight to the manager, at the place where the mouse already is. The next
    // frame is compared with the hover picture, because being different from the normal one would
    // prove nothing new.
    ui.OnPress(input::Mouse::Instance().buttons[0], settings);
    px = Frame();
    EXPECT_NE(At(px, sx, sy), hover);
    // Its rounded corner is outside its mask: the mouse there is not over the button.
    const math::Vec2 corner = menu->FindChild("SETTINGS")->GetPos() + math::Vec2(0.5f / 1024, 0.5f / 768);
    EXPECT_FALSE(menu->FindChild("SETTINGS")->HitTest(corner));
    // The counterpart to the corner: the same button does accept a hit further inside, so the miss
    // above is due to the place.
    EXPECT_TRUE(menu->FindChild("SETTINGS")->HitTest(settings));

    // The dialogs draw their framed skin.
    menu->visible = false;
    yesno->visible = true;
    px = Frame();
    const math::Vec2 centre = yesno->GetPos() + yesno->GetSize() * 0.5f;
    // Opaque black is what the frame holds where nothing was drawn.
    EXPECT_NE(At(px, int(centre.x * 1024), int(centre.y * 768)), 0xFF000000u);
}

} // namespace
