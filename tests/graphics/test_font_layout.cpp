// Text layout of the common font code: line breaking, alignment, special characters and quads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/screen_values.h"
#include "graphics/font.h"
#include "graphics/graphics.h"
#include "graphics/lang_rules.h"

namespace {

// Every glyph 10 x 20 pixels, advance 10 (plus Offset 0); '#' is 200 wide.
class GridFont : public Font {
public:
    GridFont() : Font("grid") {
        height = 20;
        textureWidth = 256;
        textureHeight = 256;
        for (int c = 32; c < 127; ++c) {
            Add(uint16_t(c), c == '#' ? 200 : 10);
        }
        for (uint16_t c : {0x6F22, 0x5B57, 0x3072, 0x3089, 0x3002, 0x306D, 0x308B}) {
            Add(c, 10);
        }
        Add(9, 0);
        Add(kNonBreakingSpace, 0);
    }
    void Add(uint16_t code, int w) {
        auto* g = new GlyphData();
        g->code = code;
        g->w = w;
        g->h = 20;
        AddGlyph(g);
    }
    void DrawTextW(const std::wstring& text, const math::Vec2& position, const math::Vec2& box, uint32_t flags,
                   uint32_t argb, int = 0) override {
        if (box.x <= 0.00001f || text.empty()) {
            return;
        }
        drawn = 0;
        Line lines[kMaxLines];
        GlyphData* table[kMaxChars] = {};
        int count = 0, chars = 0;
        BreakLines(text, screen::values.Width() * box.x, lines, table, count, chars);
        LayoutText(position, box, argb, lines, table, count, chars, flags, true);
        for (int k = 0; k < count; ++k) {
            for (int i = lines[k].start; i < lines[k].end; ++i) {
                drawn += table[i] != nullptr && table[i]->w > 0 ? 1 : 0;
            }
        }
    }
    void BindTexture() override {}

    // Lines of text for a limit in pixels.
    std::vector<std::wstring> Break(const std::wstring& text, float limit, int* lineCount = nullptr) {
        Line lines[kMaxLines];
        GlyphData* table[kMaxChars] = {};
        int count = 0, chars = 0;
        BreakLines(text, limit, lines, table, count, chars);
        if (lineCount) {
            *lineCount = count;
        }
        std::vector<std::wstring> out;
        for (int k = 0; k < count; ++k) {
            out.push_back(text.substr(size_t(lines[k].start), size_t(lines[k].end - lines[k].start)));
        }
        return out;
    }
    int drawn = 0;
};

class FontLayout : public ::testing::Test {
protected:
    void SetUp() override {
        screen::SetScreenSize(1024, 768);
        lang::Rules::Instance().SetLanguage("english");
    }
    GridFont font;
};

using Lines = std::vector<std::wstring>;

TEST_F(FontLayout, BreaksAtSpacesAndKeepsEveryCharacter) {
    struct Case {
        const wchar_t* text;
        float limit;
        Lines lines;
    };
    const Case cases[] = {
        {L"aaa bbb ccc", 75, {L"aaa bbb", L"ccc"}},
        {L"aaa bbb ccc", 35, {L"aaa", L"bbb", L"ccc"}},
        {L"one\ntwo", 500, {L"one", L"two"}},
        // A word too long for the box: the character before the overflowing one starts the next line
        // (and, as the first of its line, is not counted against the width).
        {L"abcdefgh", 45, {L"abc", L"defgh"}},
        // Once wrapped, a long word keeps every character.
        {L"ab cdefghijkl", 45, {L"ab", L"cdef", L"ghij", L"kl"}},
        // The Latin rule moves a forced break to just after a hyphen.
        {L"well-known", 75, {L"well-", L"known"}},
        // A non-breaking space glues two words.
        {L"aa bb\u00b7cc", 75, {L"aa", L"bb\u00b7cc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "limit " << c.limit << " lines " << c.lines.size());
        EXPECT_EQ(font.Break(c.text, c.limit), c.lines);
    }
}

TEST_F(FontLayout, KinsokuBreakMovedOffTheSpaceLosesNothing) {
    lang::Rules::Instance().SetLanguage("japanese");
    // Kinsoku allows no break next to a digit; the break moves back to the space before "1", and
    // "1" still begins the next line.
    EXPECT_EQ(font.Break(L"abc 1 defg", 55), (Lines{L"abc", L"1 defg"}));
    // Moved to a position that is not a space: nothing is skipped.
    EXPECT_EQ(font.Break(L"x\u6f22\u30721 yz", 45), (Lines{L"x\u6f22", L"\u30721 yz"}));
    const std::wstring jp = L"\u6f22\u5b57\u3072\u3089\u3002";
    EXPECT_EQ(font.Break(jp, 35), (Lines{L"\u6f22\u5b57", L"\u3072\u3089\u3002"}));
    lang::Rules::Instance().SetLanguage("english");
}

TEST_F(FontLayout, FailuresGiveNoLines) {
    int count = -1;
    EXPECT_TRUE(font.Break(L"ab # cd", 100, &count).empty());
    EXPECT_EQ(count, 0);
    std::wstring tall;
    for (int i = 0; i < 120; ++i) {
        tall += L"x\n";
    }
    EXPECT_TRUE(font.Break(tall, 500, &count).empty());
    EXPECT_EQ(count, 0); // left as the caller started it
    EXPECT_EQ(font.Break(L"x", 0.5f, &count).size(), 0u);
}

TEST_F(FontLayout, MeasureReportsBoxAndLeavesEmptyTextAlone) {
    math::Vec2 pos(0.1f, 0.2f), size(7, 7);
    int lines = 0;
    font.MeasureTextW(L"abcd\nab", math::Vec2(1, 1), pos, size, 0, &lines);
    EXPECT_EQ(lines, 2);
    EXPECT_FLOAT_EQ(pos.x, std::floor(0.1f * 1024) / 1024);
    EXPECT_FLOAT_EQ(size.x, 40.0f / 1024);
    EXPECT_FLOAT_EQ(size.y, 40.0f / 768);

    math::Vec2 untouchedPos(0.3f, 0.4f), untouchedSize(5, 6);
    font.MeasureTextW(L"", math::Vec2(1, 1), untouchedPos, untouchedSize, 0);
    EXPECT_EQ(untouchedPos.x, 0.3f);
    EXPECT_EQ(untouchedSize.y, 6.0f);

    font.MeasureTextW(L"#", math::Vec2(100.0f / 1024, 1), untouchedPos, untouchedSize, 0);
    EXPECT_EQ(untouchedPos.x, 0.0f);
    EXPECT_EQ(untouchedSize.x, 0.0f);
    EXPECT_EQ(untouchedSize.y, 0.0f);
}

TEST_F(FontLayout, TabAdvancesThirtyPixelsAndHighlightSwitchesColour) {
    font.DrawTextW(L"A\tB\u00a3C\u00a3D", math::Vec2(0, 0), math::Vec2(1, 1), 0, 0xFF112233);
    const gfx::Vertex* v = gfx::ScratchVertices();
    // Quads: A, B, C, D (six vertices each); left edge is the second vertex.
    EXPECT_FLOAT_EQ(v[1].x, 0.5f);
    EXPECT_FLOAT_EQ(v[6 + 1].x, 40.5f);
    EXPECT_EQ(v[0].color, 0xFF112233u);
    EXPECT_EQ(v[6].color, 0xFF112233u);
    EXPECT_EQ(v[12].color, 0xFFFFFF00u);
    EXPECT_EQ(v[18].color, 0xFF112233u);
    EXPECT_FLOAT_EQ(v[18 + 1].x, 60.5f); // the markers take no space
}

TEST_F(FontLayout, QuadCornersColourTintAndTextBox) {
    font.color = math::Color(0.5f, 1.0f, 1.0f, 0.5f);
    font.DrawTextW(L"ab", math::Vec2(100.0f / 1024, 50.0f / 768), math::Vec2(1, 1), 0, 0xFFFFFFFF);
    const gfx::Vertex* v = gfx::ScratchVertices();
    const float expected[6][4] = {{100.5f, 70.5f, 0, 20.0f / 256},  {100.5f, 50.5f, 0, 0},
                                  {110.5f, 70.5f, 10.0f / 256, 20.0f / 256}, {110.5f, 50.5f, 10.0f / 256, 0},
                                  {110.5f, 70.5f, 10.0f / 256, 20.0f / 256}, {100.5f, 50.5f, 0, 0}};
    for (int k = 0; k < 6; ++k) {
        EXPECT_FLOAT_EQ(v[k].x, expected[k][0]);
        EXPECT_FLOAT_EQ(v[k].y, expected[k][1]);
        EXPECT_FLOAT_EQ(v[k].u, expected[k][2]);
        EXPECT_FLOAT_EQ(v[k].v, expected[k][3]);
        EXPECT_EQ(v[k].rhw, 1.0f);
    }
    EXPECT_EQ(v[0].color, 0x7F7FFFFFu);
    EXPECT_FLOAT_EQ(font.textBox[0], 100);
    EXPECT_FLOAT_EQ(font.textBox[2], 120);
    EXPECT_FLOAT_EQ(font.textBox[3], 70);
}

TEST_F(FontLayout, AlignmentFlags) {
    struct Case {
        uint32_t flags;
        float x, y;
    };
    // A 40-pixel line in a 200 x 100 box at (0, 0); the font's height is 20.
    const Case cases[] = {
        {0, 0, 0},        {Font::kCenter, 80, 0},  {Font::kRight, 160, 0},
        {Font::kCenter | Font::kRight, 80, 0},      {Font::kVCenter, 0, 40},
        {Font::kBottom, 0, 80}, {Font::kVCenter | Font::kBottom, 0, 80}, {0x40 | 0x1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        font.DrawTextW(L"abcd", math::Vec2(0, 0), math::Vec2(200.0f / 1024, 100.0f / 768), c.flags, 0xFFFFFFFF);
        EXPECT_FLOAT_EQ(font.textBox[0], c.x);
        EXPECT_FLOAT_EQ(font.textBox[1], c.y);
    }
}

TEST_F(FontLayout, TinyBoxDrawsNothing) {
    font.drawn = -1;
    font.DrawTextW(L"abc", math::Vec2(0, 0), math::Vec2(0.00001f, 1), 0, 0xFFFFFFFF);
    EXPECT_EQ(font.drawn, -1);
}

TEST_F(FontLayout, LongTextsAreCut) {
    const std::wstring longText(3000, L'a');
    math::Vec2 pos(0, 0), size(0, 0);
    font.MeasureTextW(longText, math::Vec2(100, 1), pos, size, 0); // far wider than the screen
    EXPECT_GT(size.x, 0.0f);
}

TEST_F(FontLayout, ScaleAndGlyphOffsets) {
    font.scale = 2.0f;
    font.DrawTextW(L"a", math::Vec2(0, 0), math::Vec2(1, 1), 0, 0xFFFFFFFF);
    const gfx::Vertex* v = gfx::ScratchVertices();
    EXPECT_FLOAT_EQ(v[2].x - v[1].x, 20.0f);
    int offset = -1, pre = -1;
    EXPECT_TRUE(font.GetGlyphOffsets('a', &offset, &pre));
    EXPECT_EQ(offset, 0);
    EXPECT_FALSE(font.GetGlyphOffsets(0x4E00, &offset, &pre));
    EXPECT_FLOAT_EQ(font.GetLineHeight(), 20.0f / 768);
}

} // namespace
