#pragma once
// The font interface: glyph records, line breaking, layout and the textured quads of a text.
#include <cstdint>
#include <string>

#include "foundation/color.h"
#include "foundation/named_set.h"
#include "foundation/vec2.h"

class Font {
public:
    struct GlyphData {
        uint16_t code = 0;
        bool dirty = false;
        bool control = false;
        float timeStamp = 0.0f;
        int32_t x = 0, y = 0, w = 0, h = 0;
        int32_t Offset = 0;
        int32_t PreOffset = 0;
        int32_t cellX = 0, cellY = 0, cellW = 0, cellH = 0;
        float u = 0.0f, v = 0.0f, du = 0.0f, dv = 0.0f;
    };

    struct Line {
        int start = 0;
        int end = 0;
        float width = 0.0f;
        float x = 0.0f;
        float y = 0.0f;
    };

    // Alignment flags.
    static constexpr uint32_t kCenter = 4;
    static constexpr uint32_t kRight = 8;
    static constexpr uint32_t kVCenter = 0x10;
    static constexpr uint32_t kBottom = 0x20;
    static constexpr uint32_t kMeasureFlags = 64;

    static constexpr int kMaxLines = 100;
    // Characters past this many are not laid out.
    static constexpr int kMaxChars = 1024;
    static constexpr uint16_t kHighlightMarker = 163;
    static constexpr uint16_t kNonBreakingSpace = 183;
    static constexpr float kTabWidth = 30.0f;

    explicit Font(const std::string& name);
    virtual ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    virtual bool Create(const std::string& face, int width, int height, bool dropShadow, uint8_t charset,
                        int weight);
    virtual void Build(const std::string& face, int width, int height, int weight, uint8_t charset,
                       bool dropShadow);
    virtual void DrawTextW(const std::wstring& text, const math::Vec2& position, const math::Vec2& box,
                           uint32_t flags, uint32_t color, int reserved = 0) = 0;
    virtual void DrawText(const std::string& text, const math::Vec2& position, const math::Vec2& box,
                          uint32_t flags, uint32_t color, int reserved = 0);
    virtual void DrawTextCenteredW(const std::wstring& text, const math::Vec2& position, const math::Vec2& box,
                                   uint32_t flags, uint32_t color, int reserved = 0);
    virtual void DrawTextCentered(const std::string& text, const math::Vec2& position, const math::Vec2& box,
                                  uint32_t flags, uint32_t color, int reserved = 0);
    // position in: where the text starts; out: the text box's top-left. size: its extent. Both are
    // screen-normalised.
    virtual void MeasureTextW(const std::wstring& text, const math::Vec2& box, math::Vec2& position,
                              math::Vec2& size, uint32_t flags, int* lineCount = nullptr);
    virtual void MeasureText(const std::string& text, const math::Vec2& box, math::Vec2& position,
                             math::Vec2& size, uint32_t flags, int* lineCount = nullptr);
    virtual bool GetGlyphOffsets(uint16_t code, int* offset, int* preOffset);
    virtual float GetLineHeight();
    virtual void UnloadTexture() {}
    virtual void EndBatch() {}
    virtual bool Reload();
    virtual void LayoutText(const math::Vec2& position, const math::Vec2& box, uint32_t color, Line* lines,
                            GlyphData* const* glyphs, int lineCount, int charCount, uint32_t flags, bool draw);
    virtual bool OnCreate() { return true; }
    virtual void SetGdiMode(bool on) { (void)on; }
    virtual GlyphData* FindGlyph(uint16_t code);
    virtual void BindTexture() = 0;

    // Breaks text into lines no wider than limit pixels. Out counts stay as they were (callers start
    // them at 0) when the text needs kMaxLines lines or more; both are 0 when a glyph is wider than
    // the limit. glyphs must hold kMaxChars entries, lines kMaxLines.
    void BreakLines(const std::wstring& text, float limit, Line* lines, GlyphData** glyphs, int& lineCount,
                    int& charCount);
    float LineWidth(const std::wstring& text, const Line& line, GlyphData* const* glyphs);

    // Takes the record; false (nothing stored, the caller keeps it) when its code is present.
    bool AddGlyph(GlyphData* glyph);
    const num::NamedSet<GlyphData>& Glyphs() const { return glyphs; }

    const std::string& GetName() const { return name; }

    // Layout result and settings, set directly by their users.
    float textBox[4] = {0, 0, 0, 0};
    int32_t textureWidth = 1;
    int32_t textureHeight = 1;
    uint32_t highlightColor = 0xFFFFFF00;
    math::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    std::string face;
    int32_t width = 0;
    int32_t height = 0;
    int32_t weight = 0;
    int32_t lineSpacing = 0;
    int32_t linePreOffset = 0;
    float scale = 1.0f;
    float rotation = 0.0f;
    uint8_t charset = 0;
    bool border = false;
    bool underline = false;
    bool dropShadow = false;

protected:
    // Glyphs keyed by their code itself (AddHashed), so no two codes share a key.
    num::NamedSet<GlyphData> glyphs{true, false};
    std::string name;
    // The part of text that is laid out.
    static std::wstring Clip(const std::wstring& text);
    // Breaks and lays out (drawing when asked) in one go.
    void BreakAndLayout(const std::wstring& text, const math::Vec2& position, const math::Vec2& box,
                        uint32_t flags, uint32_t color, bool draw);
};
