// Sprites and sprite sets: reading Lua and packed sets, the animation clock, frame geometry, loading
// by name, hit masks and drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "foundation/screen_values.h"
#include "graphics/image.h"
#include "graphics/surface.h"
#include "ui/sprite_set.h"
#include "ui/ui_manager.h"
#include "ui/ui_sprite.h"
#include "ui_test_support.h"

using namespace ui_test;

namespace {

// One packed record, laid out as the file holds it.
std::vector<uint8_t> Record(const std::string& name, const std::string& image, int frames, int rate,
                            uint32_t flags, bool terminate = true) {
    // Zero filling does two jobs: a text shorter than 64 bytes is ended by the zeros after it, and
    // bytes not written below stay defined. The fields follow one another without gaps: name at 0,
    // image at 64, a pointer slot at 128, four floats at 132, four integers at 148, flags at 164
    // and source at 168. The last one ends at byte 172, so kRecordSize must not be smaller.
    std::vector<uint8_t> r(ui::SpriteInstance::kRecordSize, 0);
    std::memcpy(r.data(), name.data(), std::min<size_t>(name.size(), 64));
    std::memcpy(r.data() + 64, image.data(), std::min<size_t>(image.size(), 64));
    // Fills both text fields to their last byte, so the reader finds no zero inside them and has
    // to stop by the field width.
    if (!terminate) {
        std::memset(r.data(), 'n', 64);
        std::memset(r.data() + 64, 'i', 64);
    }
    // The pointer slot gets a non-zero value on purpose. A reader that took it for an image would
    // return something other than the null picture expected of "alpha" further down.
    const uint32_t pointer = 0xDEADBEEF;
    std::memcpy(r.data() + 128, &pointer, 4);
    const float rect[4] = {0.1f, 0.2f, 0.9f, 0.8f};
    std::memcpy(r.data() + 132, rect, 16);
    // The order is frame count, frame rate, clipX, clipY. The fixed 3 and 4 differ from each
    // other, so a reader that swapped the clip fields would be noticed.
    const int32_t ints[4] = {frames, rate, 3, 4};
    std::memcpy(r.data() + 148, ints, 16);
    std::memcpy(r.data() + 164, &flags, 4);
    const int32_t source = 7;
    std::memcpy(r.data() + 168, &source, 4);
    return r;
}

// Builds a whole packed set: a 12-byte header of magic, version and count, then the records end to
// end. The count is passed in and not taken from the records, so that a test can announce more
// records than it supplies.
std::vector<uint8_t> Packed(uint32_t magic, uint32_t version, uint32_t count,
                            const std::vector<std::vector<uint8_t>>& records) {
    std::vector<uint8_t> out(12);
    std::memcpy(out.data(), &magic, 4);
    std::memcpy(out.data() + 4, &version, 4);
    std::memcpy(out.data() + 8, &count, 4);
    for (const auto& r : records)
        out.insert(out.end(), r.begin(), r.end());
    return out;
}

// The registry and the UI manager are single instances shared by the whole process. They are reset
// before and after each test, so that neither entries nor settings such as deferredLoading pass
// from one test to another, even when a test stops at a failed ASSERT.
class SpriteSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen::ResetScreenValues();
        ui::SpriteSet::ResetForTests();
        ui::UIManager::ResetForTests();
    }
    void TearDown() override {
        ui::SpriteSet::ResetForTests();
        ui::UIManager::ResetForTests();
    }
    ui::SpriteSet& set() { return ui::SpriteSet::Instance(); }
    ScratchDir dir;
    LogCapture log;
};

// Of the seven elements only "strip" and "tower" become entries. A count of 0, an empty name, an
// absent image, a value that is no table and a name already taken each cost an element its entry,
// without stopping those after it.
TEST_F(SpriteSetTest, LuaSetMakesEntriesWithTheirFlagsAndIgnoresIncompleteElements) {
    set().deferredLoading = true; // no renderer: entries are made without pictures
    dir.Write("ui_img/sprites.lua", R"(
        Sprites = {
            { Name = "strip", ImageFile = "ui_img/strip.png", SpriteC = 4, FrameTime = -12, FlipU = true, ClipX = 2 },
            { Name = "tower", ImageFile = "ui_img/tower.png", SpriteC = -3, Localized = 1 },
            { Name = "none", ImageFile = "ui_img/none.png", SpriteC = 0 },
            { Name = "", ImageFile = "ui_img/x.png", SpriteC = 1 },
            { Name = "noimage", SpriteC = 1 },
            "not a table",
            { Name = "STRIP", ImageFile = "ui_img/other.png", SpriteC = 1 },
        }
    )");
    ui::LoadSpriteSetFile("ui_img/sprites.lua");
    ASSERT_EQ(set().GetCount(), 2);
    ui::SpriteInstance* strip = set().Find("Strip");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->frameCount, 4);
    // The sign of FrameTime is dropped: -12 gives a rate of 12 frames a second.
    EXPECT_EQ(strip->frameRate, 12);
    EXPECT_EQ(strip->clipX, 2);
    // Looking the entry up with deferred loading on makes it try its picture. That fails here, so
    // kFailed stands beside the kFlipU that came from the script.
    EXPECT_EQ(strip->flags, ui::SpriteInstance::kFlipU | ui::SpriteInstance::kFailed);
    EXPECT_EQ(strip->sourceFile, 0);
    ui::SpriteInstance* tower = set().Find("tower");
    ASSERT_NE(tower, nullptr);
    // The sign of SpriteC carries the direction and its size the count: -3 means three frames
    // stacked from top to bottom.
    EXPECT_EQ(tower->frameCount, 3);
    // The element has no FrameTime, so the rate is the default of 10.
    EXPECT_EQ(tower->frameRate, 10);
    EXPECT_TRUE(tower->Has(ui::SpriteInstance::kVertical));
    // The script gives Localized as the number 1 and not as true; both forms switch a flag on.
    EXPECT_TRUE(tower->Has(ui::SpriteInstance::kLocalized));
    EXPECT_EQ(set().Find("none"), nullptr);
    // The later element of a known name is reported; the text has never had a closing parenthesis.
    EXPECT_TRUE(
        log.Contains("Duplicate sprite found STRIP(ui_img/other.png). Already exists as (ui_img/strip.png"));
    EXPECT_EQ(log.Count("Duplicate sprite found"), 1);
    // Deferred entries whose pictures are missing are not reported while reading.
    EXPECT_FALSE(log.Contains("Missing Sprite"));
}

// Names are cut to their last 63 characters. Both long names have 70 characters and end in the
// same 63 letters, so the second counts as a duplicate although the full texts differ.
TEST_F(SpriteSetTest, SourceFileIndexCountsRememberedFilesAndLongNamesKeepTheirEnd) {
    set().deferredLoading = true;
    const std::string longName(70, 'a');
    const std::string sameEnd = "bbbbbbb" + std::string(63, 'a');
    dir.Write("a.lua", "Sprites = { { Name = '" + longName + "', ImageFile = 'a.png', SpriteC = 1 } }");
    dir.Write("b.lua", "Sprites = { { Name = '" + sameEnd +
                           "', ImageFile = 'b.png', SpriteC = 1 }, "
                           "{ Name = 'b', ImageFile = 'b.png', SpriteC = 1 } }");
    set().Load("a.lua", false);
    set().Load("b.lua", true);
    // The full 70 characters are passed in, so the lookup has to shorten a name in the same way as
    // the reader does.
    ui::SpriteInstance* a = set().Find(longName);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name, std::string(63, 'a'));
    // a.lua was loaded with false as its second argument and is not remembered, hence -1. b.lua is
    // then the first remembered file and its entry gets index 0, although it was the second file
    // read.
    EXPECT_EQ(a->sourceFile, -1);
    EXPECT_EQ(set().Find("b")->sourceFile, 0);
    EXPECT_EQ(log.Count("Duplicate sprite found"), 1);
    ASSERT_EQ(set().GetRememberedFiles().size(), 1u);
}

TEST_F(SpriteSetTest, UnreadableSetIsReportedAndChangesNothing) {
    set().deferredLoading = true;
    dir.Write("ok.lua", "Sprites = { { Name = 'x', ImageFile = 'x.png', SpriteC = 1 } }");
    set().Load("ok.lua", true);
    // One file breaks off in the middle of a table and the other does not exist. Both are loaded
    // with true, yet neither may join the remembered files, as their positions are what sourceFile
    // refers to.
    dir.Write("bad.lua", "Sprites = { {");
    set().Load("bad.lua", true);
    set().Load("missing.lua", true);
    EXPECT_TRUE(log.Contains("Unable to load Sprite set bad.lua!"));
    EXPECT_TRUE(log.Contains("Unable to load Sprite set missing.lua!"));
    EXPECT_EQ(set().GetCount(), 1);
    EXPECT_EQ(set().GetRememberedFiles().size(), 1u);
}

TEST_F(SpriteSetTest, EntriesWhosePicturesFailAreDroppedAndListedAtTheEnd) {
    // Without deferred loading every picture is read at once; none exists here.
    dir.Write("s.lua", "Sprites = { { Name = 'one', ImageFile = 'one.png', SpriteC = 1 },"
                       " { Name = 'two', ImageFile = 'two.png', SpriteC = 1 } }");
    set().Load("s.lua", true);
    EXPECT_EQ(set().GetCount(), 0);
    const int one = log.IndexOf("Missing Sprite one : one.png");
    const int two = log.IndexOf("Missing Sprite two : two.png");
    // The first position must be checked by itself. Comparing only the two positions could also
    // succeed if the first message had not been found.
    ASSERT_GE(one, 0);
    EXPECT_GT(two, one);
}

// A run lasts frameCount / frameRate seconds, here 4 / 10 = 0.4, so every fourth step of 0.1 s
// completes one. Advance keeps no state of its own: the caller owns the time and the cycle counter
// and hands both in by reference, which lets several sprites share one entry.
TEST(SpriteClock, LoopingAndHeldRunsEndOnTheirUpdate) {
    ui::SpriteInstance strip;
    strip.frameCount = 4;
    strip.frameRate = 10;
    // Looping: false exactly every 0.4 s.
    int cycles = 0;
    float time = 0.0f;
    std::vector<bool> results;
    for (int i = 0; i < 8; ++i)
        results.push_back(strip.Advance(cycles, time, 0.1f, true));
    EXPECT_EQ(results, (std::vector<bool>{true, true, true, false, true, true, true, false}));
    EXPECT_EQ(cycles, 2);
    // Held: one false when the run ends, then true with the time kept at the duration.
    cycles = 0;
    time = 0.0f;
    results.clear();
    for (int i = 0; i < 6; ++i)
        results.push_back(strip.Advance(cycles, time, 0.1f, false));
    EXPECT_EQ(results, (std::vector<bool>{true, true, true, false, true, true}));
    // The time stays at the full duration and does not wrap to 0, and the further updates do not
    // raise the cycle count above 1.
    EXPECT_FLOAT_EQ(time, 0.4f);
    EXPECT_EQ(cycles, 1);
    // A single frame held never reports an end.
    ui::SpriteInstance single;
    single.frameCount = 1;
    single.frameRate = 10;
    cycles = 0;
    time = 0.0f;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(single.Advance(cycles, time, 0.1f, false));
    // The run of 1 / 10 s is still counted once, so the counter and not the return value tells
    // that a held single frame has finished.
    EXPECT_EQ(cycles, 1);
}

// The corners expected for one moment: (u1, v1) is the upper left and (u2, v2) the lower right of
// the frame shown at that time.
struct FrameCase {
    bool vertical;
    float time;
    float u1, v1, u2, v2;
};

class FrameGeometry : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameGeometry, FramesAreCutFromTheStripRectangle) {
    screen::ResetScreenValues();
    const FrameCase c = GetParam();
    ui::SpriteInstance e;
    // The entry uses only the upper half of this picture, as bottom is 0.5 below, so the strip
    // measures 256 x 32 pixels.
    e.image = std::make_unique<SizedImage>(256, 64);
    e.frameCount = 4;
    e.frameRate = 10;
    e.flags = c.vertical ? ui::SpriteInstance::kVertical : 0;
    e.left = 0.0f;
    e.top = 0.0f;
    e.right = 1.0f;
    e.bottom = 0.5f;
    math::Vec2 a, b;
    e.GetFrameUV(c.time, a, b);
    EXPECT_FLOAT_EQ(a.x, c.u1);
    EXPECT_FLOAT_EQ(a.y, c.v1);
    EXPECT_FLOAT_EQ(b.x, c.u2);
    EXPECT_FLOAT_EQ(b.y, c.v2);
    math::Vec2 size;
    e.GetFrameSize(size);
    // Sizes are fractions of a 1024 x 768 screen, and only the direction of the strip is divided
    // by the frame count. A horizontal frame is 256 / 4 = 64 pixels wide and 32 high; a vertical
    // one is 256 wide and 32 / 4 = 8 high.
    if (c.vertical)
        EXPECT_EQ(size, math::Vec2(256.0f / 1024.0f, 32.0f / (4.0f * 768.0f)));
    else
        EXPECT_EQ(size, math::Vec2(256.0f / (4.0f * 1024.0f), 32.0f / 768.0f));
}

// The frame is the whole part of time x 10, wrapped at 4. At 0.25 s that is frame 2, so u runs
// from 0.5 to 0.75; at 0.45 s it is 4, which wraps to frame 0. Vertical frames share the height of
// 0.5, 0.125 each, so 0.35 s shows frame 3 from 0.375 to 0.5.
INSTANTIATE_TEST_SUITE_P(Strips, FrameGeometry,
                         ::testing::Values(FrameCase{false, 0.0f, 0.0f, 0.0f, 0.25f, 0.5f},
                                           FrameCase{false, 0.25f, 0.5f, 0.0f, 0.75f, 0.5f},
                                           FrameCase{false, 0.45f, 0.0f, 0.0f, 0.25f, 0.5f},
                                           FrameCase{true, 0.1f, 0.0f, 0.125f, 1.0f, 0.25f},
                                           FrameCase{true, 0.35f, 0.0f, 0.375f, 1.0f, 0.5f}));

TEST_F(SpriteSetTest, PackedSetIsReadFieldByFieldAndReplacesTheRegistry) {
    set().deferredLoading = true;
    dir.Write("s.lua", "Sprites = { { Name = 'lua', ImageFile = 'x.png', SpriteC = 1 } }");
    set().Load("s.lua", true);
    // The third record repeats the first name in capitals. Three records therefore give two
    // entries, and the clash does not make the read fail.
    const auto bytes = Packed(ui::SpriteSet::kPackedMagic, 1, 3,
                              {Record("alpha", "a.png", 4, 8, ui::SpriteInstance::kVertical | 0x10),
                               Record("beta", "b.png", 0, 0, 0), Record("ALPHA", "c.png", 1, 1, 0)});
    set().deferredLoading = false; // Find would load the pictures otherwise
    ASSERT_TRUE(set().LoadPackedFromMemory(bytes.data(), bytes.size(), "mem"));
    // The entry read from Lua is gone: a packed set replaces what was registered and is not merged
    // with it.
    EXPECT_EQ(set().Find("lua"), nullptr);
    EXPECT_EQ(set().GetCount(), 2);
    ui::SpriteInstance* alpha = set().Find("alpha");
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->imageFile, "a.png"); // the earlier record of a name stays
    EXPECT_EQ(alpha->GetImage(), nullptr);
    EXPECT_EQ(alpha->flags, ui::SpriteInstance::kVertical); // the failed bit is cleared
    EXPECT_FLOAT_EQ(alpha->right, 0.9f);
    EXPECT_EQ(alpha->frameCount, 4);
    EXPECT_EQ(alpha->frameRate, 8);
    EXPECT_EQ(alpha->clipX, 3);
    EXPECT_EQ(alpha->clipY, 4);
    // This index comes straight from the record, unlike a Lua set, where it follows from the list
    // of remembered files.
    EXPECT_EQ(alpha->sourceFile, 7);
    // Zero counts and rates would divide by zero later; they read as 1.
    EXPECT_EQ(set().Find("beta")->frameCount, 1);
    EXPECT_EQ(set().Find("beta")->frameRate, 1);
}

TEST_F(SpriteSetTest, DamagedPackedSetsLeaveTheRegistryEmpty) {
    set().deferredLoading = true;
    const auto good = Record("a", "a.png", 1, 1, 0);
    // The second member tells whether the refusal is expected to leave a "Packed sprite set"
    // message or to be silent.
    struct Case {
        std::vector<uint8_t> bytes;
        bool logged;
    };
    // In order: a foreign magic, an unsupported version, a count of 2 with one record present, the
    // largest 32-bit count, and three bytes that cannot even hold the 12-byte header. Only the two
    // wrong counts are logged. The largest count would overflow if it were multiplied by the
    // record size in 32 bits.
    const std::vector<Case> cases = {
        {Packed(0x12345678, 1, 1, {good}), false},
        {Packed(ui::SpriteSet::kPackedMagic, 2, 1, {good}), false},
        {Packed(ui::SpriteSet::kPackedMagic, 1, 2, {good}), true},
        {Packed(ui::SpriteSet::kPackedMagic, 1, 0xFFFFFFFF, {good}), true},
        {std::vector<uint8_t>{0x48, 0x54, 0x50}, false},
    };
    // The registry is filled again for each case. Otherwise the count of 0 would hold from the
    // start and prove nothing about the failed read.
    for (const Case& c : cases) {
        dir.Write("s.lua", "Sprites = { { Name = 'lua', ImageFile = 'x.png', SpriteC = 1 } }");
        set().Load("s.lua", true);
        // The captured log grows over all cases, so a message belongs to this case only if the
        // number of matches rises.
        const int before = log.Count("Packed sprite set");
        EXPECT_FALSE(set().LoadPackedFromMemory(c.bytes.data(), c.bytes.size(), "mem"));
        EXPECT_EQ(set().GetCount(), 0);
        EXPECT_EQ(log.Count("Packed sprite set") > before, c.logged);
    }
    dir.WriteBytes("packed.bin", Packed(ui::SpriteSet::kPackedMagic, 1, 1, {good}));
    // This successful load puts one entry in the registry, so the 0 at the end shows that a file
    // that cannot be opened empties it too.
    EXPECT_TRUE(set().LoadPacked("packed.bin"));
    EXPECT_FALSE(set().LoadPacked("nothing.bin"));
    EXPECT_EQ(set().GetCount(), 0);
}

TEST_F(SpriteSetTest, PackedTextsWithoutTerminatorStopAtSixtyThreeCharacters) {
    set().deferredLoading = true;
    const auto bytes = Packed(ui::SpriteSet::kPackedMagic, 1, 1, {Record("", "", 1, 1, 0, false)});
    ASSERT_TRUE(set().LoadPackedFromMemory(bytes.data(), bytes.size(), "mem"));
    ASSERT_EQ(set().GetCount(), 1);
    EXPECT_EQ(set().GetAt(0)->name, std::string(63, 'n'));
    EXPECT_EQ(set().GetAt(0)->imageFile, std::string(63, 'i'));
    // There is one entry, so index 1 is the first past the end. Indices outside the range on
    // either side give null.
    EXPECT_EQ(set().GetAt(1), nullptr);
    EXPECT_EQ(set().GetAt(-1), nullptr);
}

TEST_F(SpriteSetTest, SpriteWithoutEntryNeedsAThreeLetterExtension) {
    ui::UISprite sprite;
    sprite.Load("no_extension");
    EXPECT_FALSE(sprite.HasImage());
    EXPECT_EQ(sprite.GetName(), "");
    // A name that is neither an entry nor has the extension is not tried as a file at all, which
    // is why no failure is logged.
    EXPECT_FALSE(log.Contains("into the UI sprite"));
    // Without a renderer the picture cannot load: the sprite stays empty and says so.
    sprite.Load("ui_img/missing.png");
    EXPECT_FALSE(sprite.HasImage());
    EXPECT_EQ(sprite.GetName(), "");
    EXPECT_TRUE(log.Contains("Unable to load image ui_img/missing.png into the UI sprite"));
    EXPECT_FALSE(sprite.Setup("", {0, 0}, {1, 1}, false));
    // Setup succeeds although the picture cannot be loaded; only the empty name is refused.
    // Callers learn from Render or HasImage whether there is anything to draw.
    EXPECT_TRUE(sprite.Setup("ui_img/missing.png", {0, 0}, {1, 1}, false));
    EXPECT_FALSE(sprite.Render());
}

TEST_F(SpriteSetTest, SpriteOfAnEntryAnimatesTheStrip) {
    set().deferredLoading = true;
    ui::SpriteInstance* e = set().AddSprite("walk", "walk.png", 4, 10, false, false, 0, 0, false, -1, false);
    ASSERT_NE(e, nullptr);
    // The picture is put in by hand, as none can be loaded without a renderer. The rectangle is
    // then set to the whole picture, as the frame size and coordinates are worked out from both.
    e->image = std::make_unique<SizedImage>(128, 32);
    e->right = 1.0f;
    e->bottom = 1.0f;
    ui::UISprite sprite;
    ASSERT_TRUE(sprite.Setup("WALK", {0, 0}, {1, 1}, false));
    EXPECT_EQ(sprite.GetEntry(), e);
    // One frame of the 128-pixel strip is 128 / 4 = 32 pixels wide, so the sprite takes the size
    // of a frame and not of the strip.
    EXPECT_EQ(sprite.size, math::Vec2(32.0f / 1024.0f, 32.0f / 768.0f));
    // Setup put frame 0's rectangle on it.
    EXPECT_FLOAT_EQ(sprite.uv2.x, 0.25f);
    std::vector<int> frames;
    std::vector<bool> results;
    for (int i = 0; i < 8; ++i) {
        results.push_back(sprite.Update(0.1f));
        // The left edge of frame n lies at n / 4, so multiplying by 4 gives back its number.
        // Rounding absorbs the float error that truncation could turn into the frame before.
        frames.push_back(int(std::lround(sprite.uv1.x * 4.0f)));
    }
    // The rectangle drawn is the one of the time before each advance.
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3}));
    EXPECT_EQ(results, (std::vector<bool>{true, true, true, false, true, true, true, false}));
    sprite.paused = true;
    const float t = sprite.GetTime();
    sprite.Update(0.1f);
    EXPECT_EQ(sprite.GetTime(), t);
}

// The vector is in fractions of the screen, whose two axes have different scales. A tenth of the
// width is 102.4 pixels, and after a quarter turn the same 102.4 pixels are measured against the
// height of 768, giving 0.133 and not 0.1. The angle is in radians, while UISprite::rotation is in
// degrees.
TEST(RotateScreenVec, TurnsInPixelSpace) {
    screen::ResetScreenValues();
    const math::Vec2 r = ui::RotateScreenVec({0.1f, 0.0f}, 1.5707963f);
    EXPECT_NEAR(r.x, 0.0f, 1e-6f);
    EXPECT_NEAR(r.y, 102.4f / 768.0f, 1e-6f);
}

// --- With the renderer -----------------------------------------------------------------------------

namespace {

// Tests that look at drawn pixels. g may be null when there are no graphics, so TearDown checks
// it, and each test starts with UI_REQUIRE_GL.
class SpritePixels : public ::testing::Test {
protected:
    void SetUp() override {
        g = PrepareGraphics();
        ui::SpriteSet::ResetForTests();
        ui::UIManager::ResetForTests();
    }
    void TearDown() override {
        ui::SpriteSet::ResetForTests();
        ui::UIManager::ResetForTests();
        if (g)
            res::ResMan::ResetForTests();
    }
    // The result holds rows of 1024 pixels, so (x, y) is at y * 1024 + x, with colours as
    // 0xAARRGGBB and the untouched background opaque black.
    std::vector<uint32_t> Frame(const std::function<void()>& draw) { return DrawFrame(g, draw); }
    Dx8Graphics* g = nullptr;
    ScratchDir dir;
    LogCapture log;
};

} // namespace

TEST_F(SpritePixels, MaskHitTestIsPixelExactWithItsTwoPixelShift) {
    UI_REQUIRE_GL(g);
    // 16 x 16: only pixel column 10 of row 6 is opaque.
    std::vector<uint32_t> px(256, 0x00000000);
    px[6 * 16 + 10] = 0xFFFFFFFF;
    dir.WriteBytes("dot.tga", MakeTga(16, 16, px));
    ui::UISprite sprite;
    ASSERT_TRUE(sprite.Setup("dot.tga", {0, 0}, {1, 1}, false));
    EXPECT_FALSE(sprite.HitTest({0.0f, 0.0f}, false, 0.0f)); // no mask yet
    ASSERT_TRUE(sprite.BuildHitMask());
    sprite.pos = {100.0f / 1024.0f, 100.0f / 768.0f};
    // Gives the screen position of the middle of a picture pixel. The half pixel keeps rounding
    // from moving the point into a neighbouring pixel.
    auto at = [&](float x, float y) {
        return math::Vec2((100.0f + x + 0.5f) / 1024.0f, (100.0f + y + 0.5f) / 768.0f);
    };
    // The computed pixel is shifted by 2 both ways: (8, 4) reads mask pixel (10, 6).
    EXPECT_TRUE(sprite.HitTest(at(8, 4), false, 0.0f));
    EXPECT_FALSE(sprite.HitTest(at(10, 6), false, 0.0f));
    EXPECT_FALSE(sprite.HitTest(at(9, 4), false, 0.0f));
    // A radius searches a square of radius x mask size around the pixel.
    EXPECT_TRUE(sprite.HitTest(at(9, 5), false, 1.0f / 16.0f));
    // The radius of 1/16 of a 16-pixel mask reaches one pixel. (9, 5) reads around (11, 7), which
    // touches (10, 6); (6, 4) reads around (8, 6), two columns away, and misses.
    EXPECT_FALSE(sprite.HitTest(at(6, 4), false, 1.0f / 16.0f));
    // Outside the rectangle nothing hits, mask or not.
    EXPECT_FALSE(sprite.HitTest(at(-3, 4), false, 1.0f));
    // Drawn at twice the size, points map back to the natural pixels.
    sprite.size = sprite.size * 2.0f;
    // At double size (16, 8) halves to (8, 4), and the shift by 2 leads to the opaque pixel (10,
    // 6) again.
    EXPECT_TRUE(sprite.HitTest(at(16, 8), false, 0.0f));
    sprite.FreeHitMask();
    EXPECT_FALSE(sprite.HitTest(at(16, 8), false, 0.0f));
}

TEST_F(SpritePixels, PlainFlippedAndClippedDrawing) {
    UI_REQUIRE_GL(g);
    screen::values.pixelSnap = true;
    // 4 x 1: red, green, blue, white.
    dir.WriteBytes("row.tga", MakeTga(4, 1, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}));
    ui::UISprite sprite;
    ASSERT_TRUE(sprite.Setup("row.tga", {0, 0}, {1, 1}, false));
    sprite.pos = {10.0f / 1024.0f, 10.0f / 768.0f};
    auto px = Frame([&] { EXPECT_TRUE(sprite.Render()); });
    EXPECT_EQ(px[10 * 1024 + 10], 0xFFFF0000u);
    EXPECT_EQ(px[10 * 1024 + 13], 0xFFFFFFFFu);
    sprite.flip = true;
    px = Frame([&] { sprite.Render(); });
    EXPECT_EQ(px[10 * 1024 + 10], 0xFFFFFFFFu);
    EXPECT_EQ(px[10 * 1024 + 13], 0xFFFF0000u);
    sprite.flip = false;
    // Cut to pixels 11..12: the middle texels only.
    px = Frame([&] { EXPECT_TRUE(sprite.RenderClipped({11.0f / 1024.0f, 0.0f}, {13.0f / 1024.0f, 1.0f})); });
    EXPECT_EQ(px[10 * 1024 + 10], 0xFF000000u);
    EXPECT_EQ(px[10 * 1024 + 11], 0xFF00FF00u);
    EXPECT_EQ(px[10 * 1024 + 12], 0xFF0000FFu);
    EXPECT_EQ(px[10 * 1024 + 13], 0xFF000000u);
    EXPECT_TRUE(screen::values.pixelSnap); // restored after the cut
    // Wholly left of the clip rectangle: nothing, false.
    px = Frame([&] { EXPECT_FALSE(sprite.RenderClipped({0.5f, 0.0f}, {1.0f, 1.0f})); });
    EXPECT_EQ(px[10 * 1024 + 10], 0xFF000000u);
    // A turned orientation is drawn whole.
    sprite.orientation = 1;
    // The same clip rectangle, which starts at pixel 512, has just suppressed the sprite at pixel
    // 10. With an orientation set it has no effect.
    px = Frame([&] { EXPECT_TRUE(sprite.RenderClipped({0.5f, 0.0f}, {1.0f, 1.0f})); });
    EXPECT_NE(px[10 * 1024 + 10], 0xFF000000u);
    // pixelSnap is a global that outlives the test, so it is switched off for whatever runs next.
    screen::values.pixelSnap = false;
}

TEST_F(SpritePixels, EntryPicturesClipFlipAndLocalize) {
    UI_REQUIRE_GL(g);
    dir.WriteBytes("ui_img/strip.tga", SolidTga(40, 10, 0xFFFFFFFF));
    // The picture exists only below the folder of the language, under a lower-case name, while the
    // script writes FLAG.tga without a folder for the language.
    dir.WriteBytes("english/ui_img/flag.tga", SolidTga(8, 8, 0xFFFFFFFF));
    dir.WriteBytes("ui_img/force.tga", SolidTga(8, 8, 0xFFFFFFFF));
    dir.Write("ui_img/sprites.lua", R"(Sprites = {
        { Name = "strip", ImageFile = "ui_img/strip.tga", SpriteC = 4, ClipX = 8, FlipV = true },
        { Name = "flag", ImageFile = "ui_img/FLAG.tga", SpriteC = 1, Localized = true },
        { Name = "force", ImageFile = "ui_img/force.tga", SpriteC = 1, Force = true },
    })");
    int steps = 0;
    // The callback is a plain function with a context pointer, so the counter travels as void*. It
    // is called once for each of the three elements.
    ui::UIManager::Instance().loadingCallback = {[](void* counter) { ++*static_cast<int*>(counter); },
                                                 &steps};
    ui::LoadSpriteSetFile("ui_img/sprites.lua");
    EXPECT_EQ(steps, 3);
    ui::SpriteInstance* strip = ui::SpriteSet::Instance().Find("strip");
    ASSERT_NE(strip, nullptr);
    ASSERT_NE(strip->GetImage(), nullptr);
    // ClipX = 8 takes 8 of the 40 pixels off the right edge before the strip is divided: 32 / 40 =
    // 0.8 remains, and each of the four frames is 32 / 4 = 8 pixels wide.
    EXPECT_FLOAT_EQ(strip->right, 32.0f / 40.0f);
    EXPECT_FLOAT_EQ(strip->top, 1.0f); // flipped
    EXPECT_FLOAT_EQ(strip->bottom, 0.0f);
    math::Vec2 frame;
    strip->GetFrameSize(frame);
    EXPECT_FLOAT_EQ(frame.x, 8.0f / 1024.0f);
    // The localized entry read its picture from the language folder, lower-cased.
    ui::SpriteInstance* flag = ui::SpriteSet::Instance().Find("flag");
    ASSERT_NE(flag, nullptr);
    ASSERT_NE(flag->GetImage(), nullptr);
    EXPECT_EQ(flag->GetImage()->GetName(), "english/ui_img/flag.tga");
    ui::SpriteInstance* force = ui::SpriteSet::Instance().Find("force");
    ASSERT_NE(force->GetImage(), nullptr);
    // Force = true shows up as a pinned surface.
    EXPECT_TRUE(force->GetImage()->GetSurface()->IsPinned());
    // A language change drops the localized picture; the next use looks in the new folder.
    ui::UIManager::Instance().language = "French";
    flag->DropLocalizedImage();
    // The call is made on both entries, but only the one marked as localized gives up its picture.
    force->DropLocalizedImage();
    EXPECT_EQ(flag->GetImage(), nullptr);
    EXPECT_NE(force->GetImage(), nullptr);
    ui::UISprite sprite;
    sprite.Load("flag");
    EXPECT_TRUE(flag->Has(ui::SpriteInstance::kFailed)); // there is no french/ folder
    EXPECT_TRUE(sprite.localized);
    EXPECT_FALSE(sprite.Render());
    // The callback holds the address of the local counter, so it has to go before that variable
    // does.
    ui::UIManager::Instance().loadingCallback = {};
}

TEST_F(SpritePixels, RotatedHitTestsTurnThePointBackIntoTheMask) {
    UI_REQUIRE_GL(g);
    // 16 x 16: only the right half is opaque.
    std::vector<uint32_t> px(16 * 16, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 8; x < 16; ++x)
            px[size_t(y) * 16 + size_t(x)] = 0xFFFFFFFF;
    dir.WriteBytes("half.tga", MakeTga(16, 16, px));
    ui::UISprite sprite;
    ASSERT_TRUE(sprite.Setup("half.tga", {0, 0}, {1, 1}, false));
    ASSERT_TRUE(sprite.BuildHitMask());
    sprite.pos = {0.5f, 0.5f}; // the centre for rotated tests
    // The points lie 3 pixels above and below the centre, well inside the 16-pixel square at any
    // angle.
    const math::Vec2 above(0.5f, 0.5f - 3.0f / 768.0f);
    const math::Vec2 below(0.5f, 0.5f + 3.0f / 768.0f);
    // Unturned, both points lie on the centre column, which the shifted test reads as opaque.
    EXPECT_TRUE(sprite.HitTest(above, true, 0.0f));
    EXPECT_TRUE(sprite.HitTest(below, true, 0.0f));
    // A quarter turn puts one of them over each half.
    sprite.rotation = 90.0f;
    // Turning back moves the upper point about 3 pixels to the right of the centre, to mask column
    // 8 + 3 + 2 = 13 with the shift. The lower one goes left to 8 - 3 + 2 = 7, just short of the
    // opaque half that starts at 8.
    EXPECT_TRUE(sprite.HitTest(above, true, 0.0f));
    EXPECT_FALSE(sprite.HitTest(below, true, 0.0f));
    // Outside the turned rectangle nothing hits.
    EXPECT_FALSE(sprite.HitTest({0.5f + 12.0f / 1024.0f, 0.5f}, true, 0.0f));
    EXPECT_TRUE(sprite.RenderRotated());
}

} // namespace
