#pragma once
// A TrueType font: glyphs are drawn on demand into one 1024 x 1024 texture of 4-bit-alpha texels, one
// fixed square cell per glyph.
#include <memory>
#include <string>
#include <vector>

#include "graphics/font.h"

namespace gfxdev {
class Texture;
}
namespace ttf {
class Face;
struct Surface32;
} // namespace ttf

class DX8Font : public Font {
public:
    static constexpr int kTextureSize = 1024;
    // Glyphs younger than this keep their cell when the texture is full.
    static constexpr float kMinGlyphAge = 0.01f;

    explicit DX8Font(const std::string& name);
    ~DX8Font() override;

    void Build(const std::string& face, int width, int height, int weight, uint8_t charset,
               bool dropShadow) override;
    void DrawTextW(const std::wstring& text, const math::Vec2& position, const math::Vec2& box, uint32_t flags,
                   uint32_t color, int reserved = 0) override;
    void SetGdiMode(bool on) override;
    GlyphData* FindGlyph(uint16_t code) override;
    void BindTexture() override;
    virtual void ReleaseGdiObjects();

    int GetCellSize() const { return cellSize; }
    int GetFreeCellCount() const { return int(freeCells.size()); }
    gfxdev::Texture* GetTexture() const { return texture.get(); }
    // The 16-bit texels of the texture's top level, read back from it (tests); empty without one.
    std::vector<uint16_t> GetTexels() const;
    // The time glyphs are stamped with; the frame timer's total time unless a test sets it.
    float (*clock)() = nullptr;

private:
    bool FaceHolds(const ttf::Face* face, uint16_t code) const;
    const ttf::Face* FaceFor(uint16_t code) const;
    int BatchRows() const;
    void DrawGlyph(GlyphData& glyph);
    void CopyGlyph(GlyphData& glyph, uint16_t* level, int pitchTexels);
    float Now() const;
    void CountMemory();
    // Makes the glyph texture on first use; false when it cannot be had.
    bool MakeTexture();

    std::unique_ptr<gfxdev::Texture> texture;
    std::unique_ptr<ttf::Surface32> surface;
    std::unique_ptr<ttf::Face> primary;
    std::unique_ptr<ttf::Face> fallback;
    std::vector<GlyphData*> freeCells;
    bool canDraw = false; // built: glyphs can be drawn, and copied once the texture is made
    bool drawingOn = false;
    int pendingCount = 0;
    int cellSize = 0;
    int penX = 0;
    int penY = 0;
    size_t countedBytes = 0; // the drawing surface, while glyphs are drawn
};
