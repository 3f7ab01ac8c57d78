// bmfont: bitmap fonts made from a TrueType face, and the engine reading back what it writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bitmap_font_maker.h"
#include "foundation/file_test_support.h"
#include "graphics/bitmap_font.h"
#include "graphics/dx8_graphics.h"
#include "graphics/image.h"
#include "platform/gpu/image_codec.h"

namespace {

using testsupport::ScratchDir;

// The tests that draw need this face installed; without it Make fails and so do they.
const char* const kFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Ranges include both ends, keep the order they were given in, and a lone number becomes a range
// of one: 8364 gives {8364, 8364}.
TEST(Bmfont, ParsesCharacterRanges) {
    std::vector<std::pair<uint32_t, uint32_t>> ranges;
    ASSERT_TRUE(bmfont::ParseRanges("32-126,8364,160-160", ranges));
    EXPECT_EQ(ranges, (std::vector<std::pair<uint32_t, uint32_t>>{{32, 126}, {8364, 8364}, {160, 160}}));
    // In order: nothing at all, letters, a range running backwards, an empty item, a missing
    // start, a code too large and a missing end.
    for (const char* bad : {"", "a-b", "10-5", "1,,2", "-5", "70000", "5-"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(bmfont::ParseRanges(bad, ranges));
    }
}

TEST(Bmfont, GlyphsSpanTheirAdvanceAndSitInsideThePicture) {
    bmfont::Options options;
    options.fontFile = kFace;
    options.size = 20;
    options.imageName = "fonts/test.png";
    options.ranges = {{32, 126}, {160, 255}, {8364, 8364}};
    bmfont::BitmapFont font;
    std::string error;
    ASSERT_TRUE(bmfont::Make(options, font, error)) << error;
    // A power of two shares no bit with the number below it: 256 & 255 is 0, while 300 & 299 is
    // 296.
    EXPECT_EQ(font.width & (font.width - 1), 0);
    EXPECT_EQ(font.height & (font.height - 1), 0);
    EXPECT_LE(font.height, font.width);
    ASSERT_EQ(font.pixels.size(), size_t(font.width) * size_t(font.height));
    bool space = false, euro = false;
    for (const bmfont::Glyph& g : font.glyphs) {
        SCOPED_TRACE(g.code);
        EXPECT_NE(g.code, 163u); // the highlight marker and the non-breaking space are never drawn
        EXPECT_NE(g.code, 183u);
        EXPECT_GT(g.w, 0);
        // Glyph rectangles are all as tall as the line, whatever the height of the character's
        // ink.
        EXPECT_EQ(g.h, font.lineHeight);
        EXPECT_GE(g.x, 0);
        EXPECT_GE(g.y, 0);
        EXPECT_LE(g.x + g.w, font.width);
        EXPECT_LE(g.y + g.h, font.height);
        EXPECT_LE(g.PreOffset, 0);
        space |= g.code == 32;
        euro |= g.code == 8364;
    }
    EXPECT_TRUE(space);
    EXPECT_TRUE(euro);
    // Rectangles never overlap: every glyph's pixels are its own.
    std::vector<int> owner(font.pixels.size(), -1);
    // owner holds, for each pixel of the picture, the index of the glyph that claimed it, or -1. A
    // second claim stops the test and names both glyphs.
    for (size_t k = 0; k < font.glyphs.size(); ++k) {
        const bmfont::Glyph& g = font.glyphs[k];
        for (int y = g.y; y < g.y + g.h; ++y)
            for (int x = g.x; x < g.x + g.w; ++x) {
                int& o = owner[size_t(y) * size_t(font.width) + size_t(x)];
                ASSERT_EQ(o, -1) << "glyphs " << o << " and " << k << " overlap";
                o = int(k);
            }
    }
    // Some ink, white, with coverage in alpha.
    int ink = 0;
    // Colour must be white even where nothing is drawn, so the shape lies in alpha alone. A pixel
    // counts as ink when it is more than about half covered.
    for (uint32_t p : font.pixels) {
        EXPECT_EQ(p & 0x00FFFFFFu, 0x00FFFFFFu);
        ink += (p >> 24) > 128 ? 1 : 0;
    }
    EXPECT_GT(ink, 1000);
}

// One fault at a time: the face is made readable before the size is spoiled, and the size is put
// right before the ranges are. Otherwise an earlier fault could hide the one being tested.
TEST(Bmfont, RefusesBadInput) {
    bmfont::Options options;
    bmfont::BitmapFont font;
    std::string error;
    options.fontFile = "/no/such/font.ttf";
    EXPECT_FALSE(bmfont::Make(options, font, error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
    options.fontFile = kFace;
    options.size = 2;
    EXPECT_FALSE(bmfont::Make(options, font, error));
    options.size = 16;
    // These codes lie in Unicode's private use area, which has no standard characters, so the face
    // is expected to have nothing to draw.
    options.ranges = {{0xE000, 0xE010}};
    EXPECT_FALSE(bmfont::Make(options, font, error));
    EXPECT_NE(error.find("none of the characters"), std::string::npos);
}

// The picture a device-less engine font needs: bound to nothing, but with the file's size.
class SizedImage : public Image {
public:
    SizedImage(int w, int h) { width = w, height = h; }
    bool Bind(int) override { return true; }
};

// The graphics object's picture loading, reduced to reading the PNG's size from disk.
class SizeOnlyGraphics : public Dx8Graphics {
public:
    Image* LoadImage(const std::string& file) override {
        const std::string bytes = ScratchDir::ReadAll(root + "/" + file);
        gfxdev::DecodedImage image;
        std::string error;
        if (!gfxdev::DecodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image, error))
            return nullptr;
        // The returned image knows just its size, so the pixels are kept here for the test to look
        // for ink. Another load replaces them.
        decoded = image.faces.empty() ? std::vector<uint32_t>() : image.faces[0];
        return new SizedImage(int(image.width), int(image.height));
    }
    std::string root;
    std::vector<uint32_t> decoded;
};

TEST(Bmfont, ProgramWritesAFontTheEngineLoads) {
    ScratchDir dir;
    const std::string tool = std::string(ENGINE_BINARY_DIR) + "/tools/bmfont/bmfont";
    const std::string lua = dir.Path("fonts/small.lua");
    std::filesystem::create_directories(dir.Path("fonts"));
    // The picture reached through a link (a folder kept elsewhere) is written where the link leads.
    dir.Write("kept/small.png", "old");
    // A relative link is resolved from the folder that holds it, so ../kept leads from fonts to
    // the kept folder beside it.
    std::filesystem::create_symlink("../kept/small.png", dir.Path("fonts/small.png"));
    const std::string command = tool + " " + kFace + " 14 " + lua + " " + dir.Path("fonts/small.png") +
                                " fonts/small.png --chars 32-126 --spacing 2";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // Replacing the link with a plain file would fail here. The size check after it shows that the
    // target was rewritten, as "old" is 3 bytes long.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Path("fonts/small.png")));
    EXPECT_GT(std::filesystem::file_size(dir.Path("kept/small.png")), 3u);

    auto graphics = std::make_unique<SizeOnlyGraphics>();
    // The hooks and root are set before Init and the first load, which lets the engine run with no
    // wait and with a recording driver in place of a real device.
    graphics->sleep = [](int) {};
    graphics->driverFactory = [] { return gfxdev::Driver::CreateRecording(); };
    graphics->root = dir.Path();
    // SetInstance takes the ownership, so a plain pointer is kept for reading decoded later. It
    // must not be used after DestroyInstance.
    SizeOnlyGraphics* g = graphics.get();
    ASSERT_TRUE(graphics->Init());
    Graphics::SetInstance(std::move(graphics));
    {
        // The inner block ends the font's life before the graphics object is destroyed.
        BitmapFont font("small");
        ASSERT_TRUE(font.Load(lua));
        EXPECT_EQ(font.lineSpacing, 2);
        EXPECT_EQ(font.Glyphs().Count(), 1 + 95); // the marker and every printable ASCII character
        const Font::GlyphData* w = font.FindGlyph('W');
        const Font::GlyphData* space = font.FindGlyph(' ');
        ASSERT_NE(w, nullptr);
        ASSERT_NE(space, nullptr);
        EXPECT_GT(space->w, 0); // so that a non-breaking space has a width
        EXPECT_GT(w->w, space->w);
        // The glyph's rectangle in the picture holds its ink.
        int ink = 0;
        // decoded is one long row-major array, so textureWidth has to match the width of the PNG
        // for these indexes to land on the glyph.
        for (int y = w->y; y < w->y + w->h; ++y)
            for (int x = w->x; x < w->x + w->w; ++x)
                ink += (g->decoded[size_t(y) * size_t(font.textureWidth) + size_t(x)] >> 24) > 128 ? 1 : 0;
        EXPECT_GT(ink, 15);
        // Measured text is as wide as its glyphs' advances.
        math::Vec2 origin(0, 0), size(0, 0);
        font.MeasureText("WW", math::Vec2(1, 1), origin, size, 0);
        // Sizes are fractions of a screen 1024 wide. Offset counts between letters but not after
        // the last: with w 14 and Offset 1, "WW" measures 2 * 15 - 1 = 29.
        EXPECT_NEAR(size.x * 1024, 2 * (w->w + w->Offset) - w->Offset, 1.0);
    }
    Graphics::DestroyInstance();

    // The commands fail for missing arguments, a size of 1, an unreadable face and a backwards
    // range. The third names outputs in the scratch folder, which is where the checks below look
    // for leftovers.
    for (const std::string& bad :
         {tool + " " + kFace + " 14 " + lua, tool + " " + kFace + " 1 a.lua a.png x",
          tool + " /no/font.ttf 14 " + dir.Path("x.lua") + " " + dir.Path("x.png") + " x",
          tool + " " + kFace + " 14 a.lua a.png x --chars 9-1"}) {
        SCOPED_TRACE(bad);
        EXPECT_NE(std::system((bad + " 2>/dev/null").c_str()), 0);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.Path("x.lua")));
    EXPECT_FALSE(std::filesystem::exists(dir.Path("x.png")));
}

// The sample content must be built before this runs: a missing font fails the test and does not
// skip it.
TEST(Bmfont, SampleContentFontsAreBuilt) {
    for (const char* name :
         {"bigfont", "bigfont2", "mediumfont", "mediumfont2", "storytext", "storytext2", "smallfont"}) {
        SCOPED_TRACE(name);
        const std::string base = std::string(ENGINE_BINARY_DIR) + "/content/fonts/" + name;
        EXPECT_TRUE(std::filesystem::exists(base + ".lua"));
        EXPECT_TRUE(std::filesystem::exists(base + ".png"));
    }
}

} // namespace
