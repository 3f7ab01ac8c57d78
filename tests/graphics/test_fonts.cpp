// Bitmap fonts from their files, the font manager, TrueType fonts with their glyph texture, and the
// faces found by name; golden pictures of a line of text in each kind of font.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "foundation/file_test_support.h"
#include "graphics/bitmap_font.h"
#include "graphics/dx8_font.h"
#include "graphics/font_manager.h"
#include "graphics/lang_rules.h"
#include "graphics/ttf.h"
#include "graphics_test_support.h"
#include "platform/gpu/image_codec.h"
#include "support/file_bytes.h"

namespace {

using testsupport::LogCapture;
using testsupport::ScratchDir;

// A picture file read straight into a texture of the device.
class PictureImage : public Image {
public:
    // The caller passes the picture's size because the texture alone is not asked for it; the file
    // name is kept as the image's name. Ownership of the texture moves in here, so it is released
    // with the image.
    PictureImage(gfxdev::Device* device, std::unique_ptr<gfxdev::Texture> texture, const std::string& file,
                 int w, int h)
        : device(device), texture(std::move(texture)) {
        name = file;
        width = w;
        height = h;
    }
    bool Bind(int stage) override {
        return gfxdev::Succeeded(device->SetTexture(uint32_t(stage), texture.get()));
    }

private:
    // Borrowed: the renderer holds the device in its own smart pointer, so an image may be bound
    // only while that renderer lives.
    gfxdev::Device* device;
    std::unique_ptr<gfxdev::Texture> texture;
};

// The renderer with pictures loaded from files below a root folder, independent of the resource code.
class PictureGraphics : public Dx8Graphics {
public:
    // An absolute name is read as it stands, which is how pictures in a test's scratch folder are
    // reached; a relative one is looked up below root. Returns null, after logging an error, when
    // the file gives no bytes or they do not decode. The image is made with new and not remembered
    // here.
    Image* LoadImage(const std::string& file) override {
        const std::string path = std::filesystem::path(file).is_absolute() ? file : root + "/" + file;
        const std::string bytes = testsupport::FileBytes(path);
        std::unique_ptr<gfxdev::Texture> texture;
        gfxdev::ImageInfo info;
        // The empty check comes first, so the decoder is not called with zero bytes. The call
        // fills both info and texture, and both are needed for the image below.
        if (bytes.empty() || gfxdev::Failed(gfxdev::CreateTextureFromFileInMemoryEx(
                                 device.get(), bytes.data(), uint32_t(bytes.size()), 0, 0,
                                 gfxdev::kPoolManaged, &info, texture))) {
            ELOG(MSG_ERROR) << "Unable to load image " << file;
            return nullptr;
        }
        return new PictureImage(device.get(), std::move(texture), file, int(info.width), int(info.height));
    }
    std::string root = ".";
};

// Makes a renderer with a 1024 by 768 device and installs it as the global instance. With gl false
// it runs on the recording driver and needs no graphics context. On failure it returns null and
// the half-made renderer is destroyed here, without touching the installed instance.
PictureGraphics* InstallGraphics(bool gl) {
    auto g = std::make_unique<PictureGraphics>();
    // Replaces the renderer's waiting with nothing, so that no test spends real time on it.
    g->sleep = [](int) {};
    if (!gl)
        g->driverFactory = [] { return gfxdev::Driver::CreateRecording(); };
    if (!g->Init() || !g->CreateDevice(1024, 768, false, false))
        return nullptr;
    // The plain pointer has to be taken before the move, which leaves g empty. It stays usable
    // until the instance is destroyed.
    PictureGraphics* raw = g.get();
    Graphics::SetInstance(std::move(g));
    return raw;
}

// An uncompressed 32-bit TGA, top row first.
std::string Tga(int w, int h, uint32_t argb) {
    // The header is 18 bytes, zero unless set below: type 2 is uncompressed true colour, and the
    // sizes are 16-bit with the low byte first, so a width of 64 becomes 0x40, 0x00. In the
    // descriptor 0x28, 8 is the number of alpha bits and 0x20 puts the first row at the top.
    std::string out(18, '\0');
    out[2] = 2;
    out[12] = char(w & 0xFF), out[13] = char(w >> 8), out[14] = char(h & 0xFF), out[15] = char(h >> 8);
    out[16] = 32;
    out[17] = 0x28;
    // Every pixel gets the same colour, written low byte first. A value laid out as 0xAARRGGBB
    // therefore lands as blue, green, red, alpha, the order TGA uses.
    for (int i = 0; i < w * h; ++i)
        out += std::string{char(argb), char(argb >> 8), char(argb >> 16), char(argb >> 24)};
    return out;
}

// Gives each test a fresh renderer on the recording driver and an emptied font manager. The
// manager is a singleton, so fonts, queued lines and the print colour would otherwise carry over
// from one test to the next.
class FontFixture : public ::testing::Test {
protected:
    void SetUp() override {
        screen::ResetScreenValues();
        graphics = InstallGraphics(false);
        // A fatal failure here keeps the test body from running, so the tests can use graphics
        // without checking it again. TearDown still runs.
        ASSERT_NE(graphics, nullptr);
        FontManager::Instance().Shutdown();
        FontManager::Instance().printColor = 0xFFFFFFFF;
    }
    void TearDown() override {
        // Fonts go before the renderer, because they can hold textures made by its device.
        FontManager::Instance().Shutdown();
        Graphics::DestroyInstance();
    }
    PictureGraphics* graphics = nullptr;
    ScratchDir dir;
};

using BitmapFontTest = FontFixture;

// Each record covers one case for a 64 by 32 picture: explicit texture corners, a numeric code, no
// code at all, a repeated code, a two-byte character, a right edge at 60 + 10 = 70 beyond the
// picture, a negative width, an offset of the wrong type, and an entry that is no table. The raw
// string leaves the backslashes for Lua, which reads \195\169 as the bytes C3 A9.
const char* const kGlyphs = R"(
Offset = 3
PreOffset = -2
Img = "%IMG%"
Font = {
    { Glyph = "A", x = 0, y = 0, w = 10, h = 12, Offset = 1, PreOffset = -1, u1 = 2, v1 = 3, u2 = 12, v2 = 15 },
    { GlyphID = 8364, x = 10, y = 0, w = 8, h = 16 },
    { x = 20, y = 0, w = 5, h = 20 },
    { Glyph = "A", x = 30, y = 0, w = 4, h = 4 },
    { Glyph = "\195\169", x = 0, y = 16, w = 4, h = 4 },
    { Glyph = "B", x = 60, y = 0, w = 10, h = 4 },
    { Glyph = "C", x = 0, y = 0, w = -3, h = 4 },
    { Glyph = "D", x = 0, y = 0, w = 2, h = 2, Offset = "wide" },
    "junk",
}
)";

// Puts the picture's path in place of the five characters %IMG%. The path ends up inside a quoted
// Lua string, so it must hold no quote or backslash.
std::string FontFile(const std::string& image) {
    std::string text = kGlyphs;
    text.replace(text.find("%IMG%"), 5, image);
    return text;
}

TEST_F(BitmapFontTest, LoadsGlyphRecordsFromItsFile) {
    dir.Write("glyphs.tga", Tga(64, 32, 0xFFFFFFFF));
    dir.Write("font.lua", FontFile(dir.Path("glyphs.tga")));
    // Capturing starts before the load, so the complaints about bad records can be counted
    // afterwards.
    LogCapture log;
    BitmapFont font("test");
    ASSERT_TRUE(font.Load(dir.Path("font.lua")));
    EXPECT_EQ(font.textureWidth, 64);
    EXPECT_EQ(font.textureHeight, 32);
    EXPECT_EQ(font.height, 20); // the tallest record, even one without a code
    EXPECT_EQ(font.lineSpacing, 3);
    EXPECT_EQ(font.linePreOffset, -2);
    const Font::GlyphData* a = font.FindGlyph('A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->w, 10); // the first record of a code stays
    EXPECT_EQ(a->Offset, 1);
    EXPECT_EQ(a->PreOffset, -1);
    // The cell comes from the corner fields, not from x, y, w and h: the width is u2 - u1 = 12 - 2
    // = 10 and the height v2 - v1 = 15 - 3 = 12.
    EXPECT_EQ(a->cellX, 2);
    EXPECT_EQ(a->cellY, 3);
    EXPECT_EQ(a->cellW, 10);
    EXPECT_EQ(a->cellH, 12);
    EXPECT_FALSE(a->dirty);
    EXPECT_FALSE(a->control);
    EXPECT_FLOAT_EQ(a->du, 10.0f / 64);
    const Font::GlyphData* euro = font.FindGlyph(8364);
    ASSERT_NE(euro, nullptr);
    // This record has no corner fields, so its texture rectangle follows from x, y, w and h
    // divided by the picture's size: 10/64 across for the start, 16/32 for the height.
    EXPECT_FLOAT_EQ(euro->u, 10.0f / 64);
    EXPECT_FLOAT_EQ(euro->dv, 16.0f / 32);
    // Only the first byte of the two-byte string becomes the code. 0xC3 as a signed char is -61,
    // and cut to 16 bits that is 65536 - 61 = 65475, or 0xFFC3.
    EXPECT_NE(font.FindGlyph(0xFFC3), nullptr); // the first byte, sign-extended
    EXPECT_EQ(font.FindGlyph('B'), nullptr);    // leaves the picture
    EXPECT_EQ(font.FindGlyph('C'), nullptr);    // negative size
    ASSERT_NE(font.FindGlyph('D'), nullptr);
    // An offset that is not a number costs the record only that field, not the glyph: it counts as
    // 0.
    EXPECT_EQ(font.FindGlyph('D')->Offset, 0);
    EXPECT_EQ(log.Count("Bad glyph record"), 2);
    // The marker record, the four good glyphs.
    EXPECT_EQ(font.Glyphs().Count(), 5);
    // Code 163 belongs to the marker, which the font holds besides the records of its file and
    // which is flagged as a control glyph.
    EXPECT_TRUE(font.FindGlyph(163)->control);
}

TEST_F(BitmapFontTest, MissingFilesAndPictures) {
    LogCapture log;
    BitmapFont none("none");
    // A file that is absent and one with broken syntax give the same message, so the two checks
    // use different paths to tell them apart. The same font object takes both failed loads.
    EXPECT_FALSE(none.Load(dir.Path("nothing.lua")));
    EXPECT_TRUE(log.Contains("Unable to load font file " + dir.Path("nothing.lua") + "!"));

    dir.Write("broken.lua", "Font = {");
    EXPECT_FALSE(none.Load(dir.Path("broken.lua")));
    EXPECT_TRUE(log.Contains("Unable to load font file " + dir.Path("broken.lua") + "!"));

    // The font file itself is sound and only its picture is absent. The load then reports failure
    // and adds no glyphs, yet the spacing values read from the file have been stored.
    dir.Write("font.lua", FontFile(dir.Path("missing.tga")));
    BitmapFont font("nopicture");
    EXPECT_FALSE(font.Load(dir.Path("font.lua")));
    EXPECT_EQ(font.Glyphs().Count(), 1); // only the marker
    EXPECT_EQ(font.lineSpacing, 3);      // applied all the same
    EXPECT_TRUE(log.Contains("Unable to load image"));

    dir.Write("noimg.lua", "Font = { { Glyph = 'A', w = 1, h = 1 } }");
    // The font from the failed load is used again. A record with a valid code and size is not
    // enough: without an Img entry the load fails before any glyph can be drawn from it.
    EXPECT_FALSE(font.Load(dir.Path("noimg.lua")));
    EXPECT_TRUE(log.Contains("names no picture"));
    // Drawing a font without glyphs draws nothing and breaks nothing.
    font.DrawText("ABC", math::Vec2(0, 0), math::Vec2(1, 1), 0, 0xFFFFFFFF);
}

TEST_F(BitmapFontTest, ReloadKeepsTheFirstRecordsAndTheManagerKeepsTheFirstFont) {
    dir.Write("glyphs.tga", Tga(64, 32, 0xFFFFFFFF));
    dir.Write("font.lua", FontFile(dir.Path("glyphs.tga")));
    Font* font = FontManager::Instance().AddBitmapFont("story", dir.Path("font.lua"));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(FontManager::Instance().Find("STORY"), font);
    std::string changed = FontFile(dir.Path("glyphs.tga"));
    // find gives the first match, which is the first record for A, and the new text is as long as
    // the 14 characters it replaces. If a reload overwrote glyphs, A would now be 20 wide.
    changed.replace(changed.find("w = 10, h = 12"), 14, "w = 20, h = 12");
    // The new record for E lies inside the picture, since 40 + 3 = 43 is below 64, so it is
    // accepted on reload. Together with A this shows that a reload merges: new codes are added,
    // known ones stay.
    changed.replace(changed.find("\"junk\""), 6, "{ Glyph = 'E', x = 40, y = 0, w = 3, h = 3 }");
    dir.Write("font.lua", changed);
    ASSERT_TRUE(font->Reload());
    EXPECT_EQ(font->FindGlyph('A')->w, 10);
    EXPECT_NE(font->FindGlyph('E'), nullptr);

    LogCapture log;
    // Names match without regard to case, so Story is the existing font. The path given here was
    // never written, and reading it would have logged an error.
    EXPECT_EQ(FontManager::Instance().AddBitmapFont("Story", dir.Path("other.lua")), font);
    EXPECT_FALSE(log.Contains("Unable to load font file")); // the new file is not read
}

using FontManagerTest = FontFixture;

TEST_F(FontManagerTest, InitMakesTheDefaultFontAndInstallsShippedFaces) {
    FontManager& fonts = FontManager::Instance();
    // An empty face name is a valid choice of having no default font, so Init still reports
    // success.
    EXPECT_TRUE(fonts.Init("", 6, 12));
    EXPECT_EQ(fonts.GetDefaultFont(), nullptr);
    EXPECT_EQ(fonts.Count(), 0);

    // Shipped faces are found relative to the working folder, as the game's "fonts/" is.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::create_directories(dir.Path("fonts"));
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                               dir.Path("fonts/shipped.ttf"));
    dir.Write("fonts/broken.otf", "not a font");
    // The working folder belongs to the whole process, so it is put back at the end for the tests
    // that follow.
    std::filesystem::current_path(dir.Path());
    // The registry is shared by the process and may already hold faces, so the checks compare with
    // this count instead of with fixed numbers.
    const int before = ttf::Registry::Instance().Count();
    EXPECT_TRUE(fonts.Init("DejaVu Sans", 6, 12));
    // Two files lie in the folder but only one counts: the .otf with junk in it is passed over
    // without making Init fail.
    EXPECT_EQ(ttf::Registry::Instance().Count(), before + 1);
    EXPECT_NE(ttf::Registry::Instance().FindFile("dejavu sans", false).find("shipped.ttf"),
              std::string::npos);
    Font* font = fonts.GetDefaultFont();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(fonts.Find("Default"), font);
    EXPECT_NE(dynamic_cast<DX8Font*>(font), nullptr);
    EXPECT_EQ(font->width, 6);
    EXPECT_EQ(font->height, 12);
    EXPECT_EQ(font->weight, 500);
    EXPECT_TRUE(fonts.Init("DejaVu Sans", 7, 14)); // the same font, built again
    // A second Init keeps the Font object and rebuilds it in place, so pointers to the default
    // font held elsewhere remain good.
    EXPECT_EQ(fonts.Find("Default"), font);
    EXPECT_EQ(font->height, 14);
    fonts.Shutdown();
    // Shutdown also takes back the faces that Init had installed, which brings the count to its
    // starting value.
    EXPECT_EQ(ttf::Registry::Instance().Count(), before);
    EXPECT_EQ(fonts.GetDefaultFont(), nullptr);
    std::filesystem::current_path(previous);
}

TEST_F(FontManagerTest, AddFontNeedsNameAndFaceAndKeepsTheFirst) {
    FontManager& fonts = FontManager::Instance();
    EXPECT_EQ(fonts.AddFont("", "DejaVu Sans", 0, 12, false, 400, 1), nullptr);
    EXPECT_EQ(fonts.AddFont("ui", "", 0, 12, false, 400, 1), nullptr);
    Font* ui = fonts.AddFont("ui", "DejaVu Sans", 0, 12, true, 700, 1);
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(ui->dropShadow);
    // The second call asks for another face and a height of 30, but the name is taken. The
    // existing font comes back unchanged, so callers cannot use AddFont to alter a font.
    EXPECT_EQ(fonts.AddFont("UI", "Liberation Serif", 0, 30, false, 400, 1), ui);
    EXPECT_EQ(ui->height, 12);
}

TEST_F(FontManagerTest, FlushFallsBackToSmallFontAndEmptiesTheQueue) {
    FontManager& fonts = FontManager::Instance();
    LogCapture log;
    fonts.printColor = 0xFF00FF00;
    fonts.Print(math::Vec2(0.1f, 0.2f), "score %d", 42);
    // With neither a default font nor one named SmallFont, Flush logs both failures and draws
    // nothing. The line waits in the queue with the colour that was set when it was printed.
    fonts.Flush();
    EXPECT_TRUE(log.Contains("Invalid default font!"));
    EXPECT_TRUE(log.Contains("No valid fonts!!"));
    ASSERT_EQ(fonts.GetQueue().size(), 1u); // kept for a later frame
    EXPECT_EQ(fonts.GetQueue()[0].text, "score 42");
    EXPECT_EQ(fonts.GetQueue()[0].color, 0xFF00FF00u);

    // Added first, so that the check below shows the fallback going by the name SmallFont and not
    // by the order of adding.
    fonts.AddFont("other", "DejaVu Sans", 0, 12, false, 400, 1);
    Font* small = fonts.AddFont("SmallFont", "DejaVu Sans", 0, 10, false, 400, 1);
    fonts.Flush();
    EXPECT_EQ(fonts.GetDefaultFont(), small);
    EXPECT_TRUE(fonts.GetQueue().empty());
    // A successful flush sets the print colour back to white; a colour chosen for one frame does
    // not last into the next.
    EXPECT_EQ(fonts.printColor, 0xFFFFFFFFu);
    // The line was drawn with the fallback font: its glyphs now exist.
    EXPECT_NE(small->Glyphs().FindHashed('s'), nullptr);

    // Removing the font that serves as default clears the default too, so no pointer to a removed
    // font is left behind. The name is again matched without regard to case.
    fonts.RemoveFont("smallfont");
    EXPECT_EQ(fonts.GetDefaultFont(), nullptr);
}

TEST_F(FontManagerTest, PrintFormatsCutsAndCentres) {
    FontManager& fonts = FontManager::Instance();
    fonts.Print(math::Vec2(0, 0), "%s", std::string(3000, 'x').c_str());
    ASSERT_EQ(fonts.GetQueue().size(), 1u);
    // A formatted line is cut at 1023 bytes.
    EXPECT_EQ(fonts.GetQueue()[0].text.size(), 1023u);
    // A character whose bytes do not all fit is left out whole.
    fonts.Print(math::Vec2(0, 0), "%s\xC3\xA9", std::string(1022, 'x').c_str());
    // The 1022 letters leave room for one more byte, but the last character takes two. Cutting at
    // 1023 would leave half of it, so the text ends at 1022.
    EXPECT_EQ(fonts.GetQueue()[1].text, std::string(1022, 'x'));

    fonts.PrintCentered(math::Vec2(0.5f, 0.5f), "no default font");
    // Centring needs a font to measure with. Without a default the line is queued at the given
    // point, not shifted.
    EXPECT_FLOAT_EQ(fonts.GetQueue()[2].position.x, 0.5f);

    Font* font = fonts.AddFont("mono", "DejaVu Sans Mono", 0, 20, false, 400, 1);
    fonts.SetDefaultFont(font);
    math::Vec2 origin(0, 0), size(0, 0);
    // Measured with the same scale and flags as the centring is expected to use, so the positions
    // below can be worked out as the centre minus half the size on each axis.
    font->MeasureText("centred", math::Vec2(1, 1), origin, size, Font::kMeasureFlags);
    ASSERT_GT(size.x, 0.0f);
    fonts.PrintCentered(math::Vec2(0.5f, 0.5f), "%s", "centred");
    EXPECT_FLOAT_EQ(fonts.GetQueue()[3].position.x, 0.5f - size.x * 0.5f);
    EXPECT_FLOAT_EQ(fonts.GetQueue()[3].position.y, 0.5f - size.y * 0.5f);
    // A null font in the queue means that the default font is to be settled when the queue is
    // flushed, not when the line is printed.
    EXPECT_EQ(fonts.GetQueue()[3].font, nullptr);
    Font* other = fonts.AddFont("serif", "Liberation Serif", 0, 30, false, 400, 1);
    fonts.PrintCenteredWithFont(other, math::Vec2(0.5f, 0.5f), "%s", "centred");
    EXPECT_EQ(fonts.GetQueue()[4].font, other);
    // The same words are wider in the 30-high serif face than in the 20-high one, so half the
    // width moves the start further left.
    EXPECT_LT(fonts.GetQueue()[4].position.x, fonts.GetQueue()[3].position.x);
    fonts.PrintCenteredWithFont(nullptr, math::Vec2(0.5f, 0.5f), "%s", "centred");
    // Passing null to the variant that takes a font stores the current default itself, unlike
    // PrintCentered, which leaves the entry's font null.
    EXPECT_EQ(fonts.GetQueue()[5].font, font);
    fonts.Flush();
    EXPECT_TRUE(fonts.GetQueue().empty());
}

// TrueType fonts on the recording device, with a clock the test sets.
float g_now = 0.0f;
// The font takes its clock as a function pointer, so the time is a global. It keeps its value
// between tests, and a test that depends on glyph ages has to set it first.
float TestClock() {
    return g_now;
}

class TrueTypeTest : public FontFixture {
protected:
    // Builds a font outside the manager, owned by the test. The clock and the border flag are set
    // before Build, so they hold for all that follows. The zero is the width, which leaves it to
    // the face.
    std::unique_ptr<DX8Font> Make(const std::string& face, int height, bool border = false) {
        auto font = std::make_unique<DX8Font>("tt");
        font->clock = &TestClock;
        font->border = border;
        font->Build(face, 0, height, 400, 1, false);
        return font;
    }
    // The texels of a glyph's cell, as last written.
    static std::vector<uint16_t> Cell(const DX8Font& font, const Font::GlyphData& g) {
        // Empty until the first batch has been drawn, in which case an empty list is returned.
        // With a border one column more than the glyph's width is read, so the right side of the
        // stroke is included.
        const std::vector<uint16_t> texels = font.GetTexels();
        std::vector<uint16_t> out;
        if (texels.empty())
            return out;
        for (int y = 0; y < g.h; ++y)
            for (int x = 0; x < g.w + (font.border ? 1 : 0); ++x)
                out.push_back(texels[size_t(g.cellY + y) * DX8Font::kTextureSize + size_t(g.cellX + x)]);
        return out;
    }
};

// Glyphs are drawn batch by batch on a drawing surface made for the batch; the texture keeps every
// batch's glyphs, the ones copied before as well.
void ExpectEarlierBatchesKept(DX8Font& font) {
    // Rows of a cell are not adjacent in memory: each texel is found at (cellY + y) times the
    // texture size plus cellX + x.
    const auto cell = [&](const Font::GlyphData& g) {
        const std::vector<uint16_t> texels = font.GetTexels();
        std::vector<uint16_t> out;
        for (int y = 0; y < g.h && !texels.empty(); ++y)
            for (int x = 0; x < g.w; ++x)
                out.push_back(texels[size_t(g.cellY + y) * DX8Font::kTextureSize + size_t(g.cellX + x)]);
        return out;
    };
    const auto inked = [](const std::vector<uint16_t>& texels) {
        return std::count_if(texels.begin(), texels.end(), [](uint16_t t) { return t != 0; });
    };
    Font::GlyphData* a = font.FindGlyph('A');
    ASSERT_NE(a, nullptr);
    // FindGlyph only assigns a cell and marks the glyph dirty; this call draws the waiting glyphs
    // into the texture. Calling it after each letter puts A and B into separate batches.
    font.SetGdiMode(true);
    const std::vector<uint16_t> first = cell(*a);
    // Without this check, two blank cells would compare equal at the end and the test would prove
    // nothing.
    EXPECT_GT(inked(first), 20);
    Font::GlyphData* b = font.FindGlyph('B');
    ASSERT_NE(b, nullptr);
    font.SetGdiMode(true);
    EXPECT_FALSE(b->dirty);
    EXPECT_GT(inked(cell(*b)), 20);
    EXPECT_EQ(cell(*a), first);
}

TEST_F(TrueTypeTest, CellsAreTakenFromTheEnd) {
    g_now = 2.5f;
    auto font = Make("DejaVu Sans", 20);
    // A cell of 36 pixels fits 1024 / 36 = 28 times along each side, and 28 times 28 gives the 784
    // cells below.
    EXPECT_EQ(font->GetCellSize(), 36);
    EXPECT_EQ(font->GetFreeCellCount(), 784);
    EXPECT_EQ(font->textureWidth, 1024);
    Font::GlyphData* a = font->FindGlyph('A');
    ASSERT_NE(a, nullptr);
    // The last of the 28 columns and rows has index 27, so the first glyph starts at 27 * 36 = 972
    // both ways. The next glyph takes the row above, at 26 * 36 = 936.
    EXPECT_EQ(a->cellX, 27 * 36);
    EXPECT_EQ(a->cellY, 27 * 36);
    EXPECT_FLOAT_EQ(a->u, 27.0f * 36 / 1024);
    EXPECT_FLOAT_EQ(a->timeStamp, 2.5f);
    EXPECT_TRUE(a->dirty);
    // Asking again returns the same record and uses up no further cell, as the count of 783 shows.
    EXPECT_EQ(font->FindGlyph('A'), a);
    EXPECT_EQ(font->GetFreeCellCount(), 783);
    EXPECT_EQ(font->FindGlyph('B')->cellY, 26 * 36);

    font->SetGdiMode(true);
    EXPECT_FALSE(a->dirty);
    int cx = 0, cy = 0;
    // A separate face of the same height supplies the expected size. The comparison comes after
    // the drawing, when the glyph has its measured size.
    ttf::Face::Create(20, 0, 400, "DejaVu Sans")->Extent('A', cx, cy);
    EXPECT_EQ(a->w, cx);
    EXPECT_EQ(a->h, cy);
    EXPECT_EQ(cy, 20); // the cell height asked for
    // Ink is white with 4-bit alpha; the rest of the cell stays clear.
    int ink = 0;
    for (uint16_t texel : Cell(*font, *a)) {
        if (texel != 0) {
            // The low 12 bits are the three colour channels, full for white; coverage lies in the
            // top 4 bits alone.
            EXPECT_EQ(texel & 0x0FFF, 0x0FFF);
            ++ink;
        }
    }
    EXPECT_GT(ink, 20);
}

// A font holds its 2 MiB glyph texture only once it has drawn glyphs: a font nothing writes with (the
// console's, in play) holds none.
TEST_F(TrueTypeTest, TheTextureIsMadeWithTheFirstGlyphs) {
    auto font = Make("DejaVu Sans", 20);
    EXPECT_EQ(font->GetTexture(), nullptr);
    Font::GlyphData* a = font->FindGlyph('A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(font->GetTexture(), nullptr); // a glyph asked for is drawn with the next batch
    font->SetGdiMode(true);
    ASSERT_NE(font->GetTexture(), nullptr);
    EXPECT_FALSE(a->dirty);
    const std::vector<uint16_t> texels = font->GetTexels();
    ASSERT_EQ(texels.size(), size_t(DX8Font::kTextureSize) * DX8Font::kTextureSize);
    // Cells are handed out from the far corner, so with one glyph drawn the first texel belongs to
    // no glyph.
    EXPECT_EQ(texels[0], 0u); // cleared where no glyph is
    EXPECT_FALSE(Cell(*font, *a).empty());
}

TEST_F(TrueTypeTest, GlyphsOfEarlierBatchesStayInTheTexture) {
    auto font = Make("DejaVu Sans", 20);
    ExpectEarlierBatchesKept(*font);
}

TEST_F(TrueTypeTest, BorderWidensTheGlyphAndOutlinesItInBlack) {
    auto font = Make("DejaVu Sans", 20, true);
    Font::GlyphData* i = font->FindGlyph('I');
    font->SetGdiMode(true);
    int cx = 0, cy = 0;
    ttf::Face::Create(20, 0, 400, "DejaVu Sans")->Extent('I', cx, cy);
    // The border adds three columns and two rows to the plain size of the face.
    EXPECT_EQ(i->w, cx + 3);
    EXPECT_EQ(i->h, cy + 2);
    int outline = 0;
    // 0xF000 is full alpha with no colour, which means opaque black.
    for (uint16_t texel : Cell(*font, *i))
        outline += texel == 0xF000 ? 1 : 0;
    EXPECT_GT(outline, 10);
}

// An outlined letter is opaque from its middle out through its stroke and clear beyond, with no
// see-through ramp between; the stroke is one pixel wide: every black texel touches the letter.
TEST_F(TrueTypeTest, TheBorderIsACrispStrokeOfOnePixelRoundTheLetter) {
    auto font = Make("DejaVu Sans", 30, true);
    for (const char letter : {'O', 'a', 'W'}) {
        Font::GlyphData* glyph = font->FindGlyph(uint16_t(letter));
        ASSERT_NE(glyph, nullptr) << letter;
        font->SetGdiMode(true);
        // Has to agree with the extra column that Cell reads for a bordered font, or the rows
        // would be split in the wrong places.
        const int width = glyph->w + 1;
        const std::vector<uint16_t> cell = Cell(*font, *glyph);
        ASSERT_EQ(cell.size(), size_t(width) * size_t(glyph->h)) << letter;
        // Positions outside the cell read as clear, so the search round a texel needs no special
        // case at the edges.
        const auto at = [&](int x, int y) -> uint16_t {
            return x < 0 || y < 0 || x >= width || y >= glyph->h ? 0 : cell[size_t(y) * width + size_t(x)];
        };
        int soft = 0, stroke = 0, lone = 0, white = 0;
        for (int y = 0; y < glyph->h; ++y) {
            for (int x = 0; x < width; ++x) {
                const uint16_t texel = at(x, y);
                const int alpha = texel >> 12;
                // Alpha runs from 0 to 15 here; anything from 1 to 14 would be a see-through step.
                soft += alpha != 0 && alpha != 15 ? 1 : 0;
                white += (texel & 0x0FFF) == 0x0FFF ? 1 : 0;
                if (texel != 0xF000)
                    continue;
                ++stroke;
                bool touches = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        touches = touches || (at(x + dx, y + dy) & 0x0FFF) != 0;
                // A black texel is alone if no texel in the 3 by 3 square around it has any
                // colour. It lies in that square itself, but its colour bits are zero and do not
                // affect the result.
                lone += touches ? 0 : 1;
            }
        }
        EXPECT_EQ(soft, 0) << letter << ": texels neither clear nor opaque";
        EXPECT_GT(stroke, 20) << letter;
        EXPECT_GT(white, 10) << letter;
        EXPECT_EQ(lone, 0) << letter << ": stroke texels away from the letter";
    }
}

TEST_F(TrueTypeTest, FullTextureGivesUpTheNewestOldEnoughCell) {
    // Height 300: one cell of 540 pixels.
    auto font = Make("DejaVu Sans", 300);
    // 1024 / 540 leaves room for one cell on each side, so a second letter can only get in by
    // taking the first one's place.
    ASSERT_EQ(font->GetFreeCellCount(), 1);
    g_now = 1.0f;
    Font::GlyphData* a = font->FindGlyph('A');
    ASSERT_NE(a, nullptr);
    // Copied out now, because A's record leaves the glyph table when B takes over the cell.
    const int cellX = a->cellX;
    g_now = 1.005f; // younger than 0.01 s: no cell to be had
    EXPECT_EQ(font->FindGlyph('B'), nullptr);
    int offset = 0;
    // With no glyph to be had, the offsets cannot be given either, and the call says so through
    // its result.
    EXPECT_FALSE(font->GetGlyphOffsets('B', &offset, nullptr));
    g_now = 2.0f;
    Font::GlyphData* b = font->FindGlyph('B');
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->cellX, cellX);
    EXPECT_EQ(b->code, 'B');
    EXPECT_FLOAT_EQ(b->timeStamp, 2.0f);
    EXPECT_EQ(font->Glyphs().FindHashed('A'), nullptr);
    ASSERT_NE(font->FindGlyph(163), nullptr); // the marker is never given up
    EXPECT_TRUE(font->FindGlyph(163)->control);
    // A text needing more cells than there are draws what it can.
    g_now = 3.0f;
    // The clock stands still while drawing. One letter can take the cell stamped at 2.0, but it is
    // then stamped 3.0 with an age of 0, so the other gets none and is left out.
    font->DrawText("CD", math::Vec2(0, 0), math::Vec2(1, 1), 0, 0xFFFFFFFF);
}

TEST_F(TrueTypeTest, FaceCoverageAndFallback) {
    auto font = Make("DejaVu Sans", 16);
    LogCapture log;
    font->FindGlyph(0xE000); // above 255 and in no range: counts as present
    font->FindGlyph(1);      // up to 255 and in no face at all
    // Both codes are in this batch, and the log is read after it is drawn, so it does not matter
    // whether coverage is checked on request or on drawing.
    font->SetGdiMode(true);
    EXPECT_FALSE(log.Contains("Unable to find support for glyph 57344"));
    EXPECT_TRUE(log.Contains("Unable to find support for glyph 1 in either font!"));
}

TEST_F(TrueTypeTest, LineFeedsBreakLinesWithoutAGlyph) {
    auto font = Make("DejaVu Sans", 16);
    LogCapture log;
    // Taken before measuring, because measuring already asks for glyphs and so uses cells.
    const int freeCells = font->GetFreeCellCount();
    math::Vec2 origin, oneLine, twoLines;
    font->MeasureText("Dear Wren,", math::Vec2(1, 1), origin, oneLine, Font::kMeasureFlags);
    font->MeasureText("Dear Wren,\nwelcome", math::Vec2(1, 1), origin, twoLines, Font::kMeasureFlags);
    font->SetGdiMode(true);
    EXPECT_FALSE(log.Contains("Unable to find support for glyph"));
    // FindHashed only looks in the table. FindGlyph would make the glyph and so defeat the check.
    EXPECT_EQ(font->Glyphs().FindHashed(10), nullptr);
    EXPECT_GT(twoLines.y, oneLine.y * 1.5f) << "the line feed still breaks the line";
    // Only the printing characters took cells.
    const std::string printed = "Dear Wren,welcome";
    // A character takes one cell however often it occurs, so the set counts distinct ones: the 17
    // printed characters hold 13 different ones, the space included.
    EXPECT_EQ(freeCells - font->GetFreeCellCount(),
              int(std::set<char>(printed.begin(), printed.end()).size()));
}

TEST_F(TrueTypeTest, BadHeightIsRefused) {
    LogCapture log;
    // A height of 0 makes no face, but the font object stays usable: it finds no glyphs, and
    // drawing with it does nothing.
    auto font = Make("DejaVu Sans", 0);
    EXPECT_TRUE(log.Contains("Unable to create Font Object for DejaVu Sans"));
    EXPECT_EQ(font->FindGlyph('A'), nullptr);
    font->DrawText("A", math::Vec2(0, 0), math::Vec2(1, 1), 0, 0xFFFFFFFF);
}

TEST(TrueTypeFaces, FoundByShippedFileOrThroughFontconfig) {
    ttf::Registry& registry = ttf::Registry::Instance();
    EXPECT_TRUE(registry.AddFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"));
    // The second argument asks for the bold face, and the family name is matched without regard to
    // case.
    EXPECT_EQ(registry.FindFile("DEJAVU SANS", true), "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    registry.RemoveFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    // FindFile searches only the registered files. Once the file is removed the answer is empty,
    // even though the system still has the face; the wider search belongs to Face::Create.
    EXPECT_EQ(registry.FindFile("DejaVu Sans", true), "");
    ScratchDir dir;
    dir.Write("junk.ttf", "junk");
    EXPECT_FALSE(registry.AddFontFile(dir.Path("junk.ttf")));

    // Not shipped: fontconfig's metric-compatible face.
    auto times = ttf::Face::Create(24, 0, 400, "times new roman");
    ASSERT_NE(times, nullptr);
    EXPECT_NE(times->GetFile().find("LiberationSerif"), std::string::npos) << times->GetFile();
    int cx = 0, cy = 0;
    times->Extent('M', cx, cy);
    EXPECT_EQ(cy, 24);
    EXPECT_GT(cx, 10);
    EXPECT_TRUE(times->Coverage('M'));
    // The face reports plainly that it lacks this code. Treating codes outside the known ranges as
    // present is the font's own rule, on top of this one.
    EXPECT_FALSE(times->Coverage(0xE000));
    EXPECT_EQ(ttf::Face::Create(0, 0, 400, "times new roman"), nullptr);
    EXPECT_EQ(ttf::Face::Create(12, 0, 400, ""), nullptr);
}

// Golden pictures: a line of text in each kind of font on the OpenGL device.
class FontPixels : public ::testing::Test {
protected:
    static constexpr int kW = 480, kH = 40;
    void SetUp() override {
        screen::ResetScreenValues();
        lang::Rules::Instance().SetLanguage("english");
        graphics_test::PrepareGl();
        graphics = InstallGraphics(true);
        if (graphics == nullptr) {
            // Skipping on a build server would let the golden pictures go unchecked without
            // notice, so a missing context is an error there and a skip elsewhere.
            if (std::getenv("CI"))
                FAIL() << "no OpenGL context in CI";
            GTEST_SKIP() << "no OpenGL 3.3 context here";
        }
        graphics->root = std::string(ENGINE_BINARY_DIR) + "/content";
    }
    // Fonts in these tests are locals of the test body, so they and their textures are gone before
    // the renderer is destroyed here.
    void TearDown() override { Graphics::DestroyInstance(); }

    // Grey levels of the region at (10, 10) after drawing a line there, white on black.
    std::vector<uint8_t> Draw(Font& font) {
        // An EXPECT, since the ASSERT macros return without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(graphics->BeginScene());
        graphics->SetDefaultRenderStates();
        graphics->Clear(0xFF000000, 1.0f, 0, true, false, false);
        // Positions are fractions of the screen: 10/1024 and 10/768 put the line at pixel (10,
        // 10), the corner from which the region is read.
        font.DrawText("Quick brown foxes: 0123, jumps!", math::Vec2(10.0f / 1024, 10.0f / 768),
                      math::Vec2(1, 1), 0, 0xFFFFFFFF);
        graphics->EndScene();
        gfxdev::Surface* back = nullptr;
        graphics->device->GetBackBuffer(back);
        std::vector<uint32_t> px;
        back->ReadPixels(px);
        std::vector<uint8_t> grey;
        // Reads 480 by 40 pixels, 19200 in all. White text on black has equal colour channels, so
        // the green byte taken by the shift serves as the grey level.
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                grey.push_back(uint8_t(px[size_t(10 + y) * 1024 + size_t(10 + x)] >> 8));
        return grey;
    }

    // Compares with the golden picture (binary PGM); with CORVANE_UPDATE_GOLDEN set, writes it instead.
    void Compare(const std::vector<uint8_t>& grey, const std::string& name, int tolerance,
                 int allowedPixels) {
        const std::string path = std::string(ENGINE_TEST_DATA) + "/golden/" + name + ".pgm";
        const std::string header = "P5\n" + std::to_string(kW) + " " + std::to_string(kH) + "\n255\n";
        // The skip keeps a run that writes pictures from being reported as one that passed the
        // comparison.
        if (std::getenv("CORVANE_UPDATE_GOLDEN")) {
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            std::ofstream(path, std::ios::binary) << header << std::string(grey.begin(), grey.end());
            GTEST_SKIP() << "wrote " << path;
        }
        const std::string file = ScratchDir::ReadAll(path);
        // Checked before the pixels are read, so the loop below stays inside the file: a 14-byte
        // header and 19200 grey levels.
        ASSERT_EQ(file.size(), header.size() + grey.size()) << path;
        ASSERT_EQ(file.compare(0, header.size(), header), 0);
        int ink = 0, off = 0;
        for (size_t i = 0; i < grey.size(); ++i) {
            // Goes through uint8_t because char may be signed: a level of 200 would otherwise read
            // as -56 and spoil the difference.
            const int expected = uint8_t(file[header.size() + i]);
            ink += expected > 128 ? 1 : 0;
            off += std::abs(expected - int(grey[i])) > tolerance ? 1 : 0;
        }
        // Guards against a blank golden picture, which a renderer that draws nothing would match.
        EXPECT_GT(ink, 300) << "the golden picture shows no text";
        EXPECT_LE(off, allowedPixels) << name << ": " << off << " pixels differ";
    }

    PictureGraphics* graphics = nullptr;
};

// On the OpenGL device the texture's pixels live in the driver: each batch's lock reads them back.
TEST_F(FontPixels, GlyphsOfEarlierBatchesStayInTheTexture) {
    DX8Font font("tt");
    font.Build("DejaVu Sans", 0, 20, 400, 1, false);
    ExpectEarlierBatchesKept(font);
}

TEST_F(FontPixels, BitmapFontLine) {
    const std::string file = std::string(ENGINE_BINARY_DIR) + "/content/fonts/mediumfont.lua";
    BitmapFont font("mediumfont");
    ASSERT_TRUE(font.Load(file)) << "the build makes " << file;
    // Without filtering each pixel takes one texel unchanged, so the comparison can demand an
    // exact match: no tolerance and no differing pixels.
    graphics->SetLinearFiltering(false);
    Compare(Draw(font), "bitmap_font_line", 0, 0);
}

TEST_F(FontPixels, TrueTypeFontLine) {
    DX8Font font("line");
    font.Build("DejaVu Sans", 0, 22, 400, 1, false);
    // The smooth edges of TrueType glyphs may vary a little: up to 60 of the 19200 pixels may
    // differ by more than 40 levels.
    Compare(Draw(font), "truetype_font_line", 40, 60);
}

// The drop shadow: the whole text in opaque black, 3 pixels left and 3 down, under the text.
TEST_F(FontPixels, DropShadowLiesUnderTheText) {
    DX8Font font("shadow");
    font.Build("DejaVu Sans", 0, 40, 700, 1, true);
    ASSERT_TRUE(graphics->BeginScene());
    graphics->SetDefaultRenderStates();
    // Mid-grey differs from both the white text and the black shadow, so each can be picked out by
    // its value.
    graphics->Clear(0xFF808080, 1.0f, 0, true, false, false);
    font.DrawText("HI", math::Vec2(100.0f / 1024, 100.0f / 768), math::Vec2(1, 1), 0, 0xFFFFFFFF);
    graphics->EndScene();
    gfxdev::Surface* back = nullptr;
    graphics->device->GetBackBuffer(back);
    std::vector<uint32_t> px;
    back->ReadPixels(px);
    // Bounding boxes of the white and of the black pixels.
    int white[4] = {1024, 768, -1, -1}, black[4] = {1024, 768, -1, -1};
    for (int y = 80; y < 180; ++y)
        for (int x = 80; x < 220; ++x) {
            const uint32_t p = px[size_t(y) * 1024 + size_t(x)] & 0xFF;
            // Only pure white and pure black count. The background and the blended edge pixels
            // match neither and are ignored.
            int* box = p == 0xFF ? white : p == 0x00 ? black : nullptr;
            if (box) {
                // The boxes start inside out, with minima at the screen size and maxima at -1, so
                // the first pixel found sets all four sides.
                box[0] = std::min(box[0], x), box[1] = std::min(box[1], y);
                box[2] = std::max(box[2], x), box[3] = std::max(box[3], y);
            }
        }
    // A right edge still at -1 means that no pixel of that colour was found, and the comparisons
    // below would be meaningless.
    ASSERT_GE(white[2], 0);
    ASSERT_GE(black[2], 0);
    // The text hides much of the shadow, but the three columns left of it and the three rows below
    // it stay visible. These show all four edges of the shadow, so its whole box can be compared.
    EXPECT_EQ(black[0], white[0] - 3);
    EXPECT_EQ(black[1], white[1] + 3);
    EXPECT_EQ(black[2], white[2] - 3);
    EXPECT_EQ(black[3], white[3] + 3);
}

} // namespace
