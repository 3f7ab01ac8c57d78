#pragma once
// Pictures read from image files: a resource of the resource manager that becomes a texture, and the
// 1-bit hit mask made from its alpha.
#include <cstdint>
#include <vector>

#include "foundation/resource_file.h"

class HitMask {
public:
    // Frees the old bits and allocates ceil(width x height / 8) bytes.
    void Resize(int w, int h);
    // Points outside the mask, or a mask without bits, are ignored.
    void Set(int x, int y, bool on);
    // Inline: sprite hit tests ask it for every sample of an item's outline.
    bool Test(int x, int y) const {
        if (bits.empty() || x < 0 || y < 0 || x >= width || y >= height)
            return false;
        const size_t n = size_t(x) + size_t(y) * size_t(width);
        return (bits[n / 8] >> (n % 8)) & 1;
    }
    void Free();

    int width = 0;
    int height = 0;
    std::vector<uint8_t> bits;
};

class Surface : public res::ResourceFile {
public:
    Surface() { kind = kKindImage; }
    ~Surface() override = default;

    void Create() override;
    void Unload() override;

    virtual bool Bind(int stage) {
        (void)stage;
        return true;
    }
    // A new mask, or null.
    virtual HitMask* CreateHitMask() { return nullptr; }
    // width x height pixels, 0xAARRGGBB, top row first; empty when the texture cannot give them.
    virtual std::vector<uint32_t> CopyPixels() { return {}; }
    // The same pixels as four floats each in the order B, G, R, A, each 0 to 255.
    virtual std::vector<float> CopyPixelsFloat() { return {}; }
    virtual void GetMemoryUsage(uint32_t& total, uint32_t& compressed, uint32_t& uncompressed, uint32_t& other) {
        total = compressed = uncompressed = other = 0;
    }
    virtual void InitTexture() {}

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    bool IsCube() const { return cube; }
    // A pinned surface stays resident: Unload leaves it alone.
    void SetPinned(bool on) { pinned = on; }
    bool IsPinned() const { return pinned; }

protected:
    int width = 256;
    int height = 256;
    int bitsPerPixel = 32;
    bool cube = false;
    bool pinned = false;
};
