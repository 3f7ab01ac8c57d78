#pragma once
// TrueType faces over FreeType: the process's own registry of shipped font files, faces found by name
// (shipped files first, then fontconfig), and one character drawn into a 32-bit surface.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ttf {

// Family name to file, for the font files the game ships.
class Registry {
public:
    static Registry& Instance();
    // False when FreeType cannot open the file.
    bool AddFontFile(const std::string& path);
    void RemoveFontFile(const std::string& path);
    // The shipped file of a family (case ignored), or "".
    std::string FindFile(const std::string& family, bool bold) const;
    int Count() const { return int(entries.size()); }

private:
    struct Entry {
        std::string path;
        std::string family;
        bool bold = false;
    };
    std::vector<Entry> entries;
};

// A 32-bit surface the glyphs are drawn on (one pixel per u32, rows top-down).
struct Surface32 {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    Surface32(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h), 0u) {}
    uint32_t At(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height ? pixels[size_t(y) * size_t(width) + size_t(x)] : 0u;
    }
    // Fills [left, right) x [top, bottom) with value, clipped to the surface.
    void FillRect(int left, int top, int right, int bottom, uint32_t value);
};

class Face {
public:
    // A face by name with a cell height and optional character width in pixels (as a Windows font
    // request); null when no file provides anything for the name.
    static std::unique_ptr<Face> Create(int height, int width, int weight, const std::string& faceName);
    ~Face();

    const std::string& GetFile() const { return file; }
    // Whether the face has a glyph for the character.
    bool Coverage(uint32_t code) const;
    bool HasCoverage() const { return true; }
    // Advance (rounded) and ascent + descent in pixels.
    void Extent(uint32_t code, int& cx, int& cy) const;
    // White on black, the cell top at y, coverage in every channel of the pixel.
    void Draw(Surface32& surface, int x, int y, uint32_t code) const;
    int Ascent() const { return ascent; }

private:
    Face() = default;
    struct Impl;
    std::unique_ptr<Impl> impl;
    std::string file;
    int ascent = 0;
    int descent = 0;
    bool embolden = false;
};

} // namespace ttf
