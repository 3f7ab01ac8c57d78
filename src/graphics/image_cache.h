#pragma once
// Render-to-texture targets and the pool that lends them. Targets are made only by the pool and live
// while the program runs; effects borrow one for a while and give it back. A target given back drops
// its texture, which is made again when it is next lent.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/vec2.h"

class ImageCache {
public:
    virtual ~ImageCache() = default;
    // Makes the device objects; format is the bits per pixel (32, 24, 16 or 8).
    virtual bool Create(int width, int height, int format) = 0;
    virtual void Clear(uint32_t color) = 0;
    // Drawing goes into the target between Begin and End.
    virtual bool Begin() = 0;
    virtual void End() = 0;
    // Drops the device objects (device loss) and makes them again, empty.
    virtual void Release() = 0;
    virtual bool Restore() = 0;
    // A CPU copy of the content, to carry it over a device reset.
    virtual bool ReadPixels() { return false; }
    virtual bool WritePixels() { return false; }
    virtual void FreePixels() {}
    // Box blur in place over a kernelWidth x kernelHeight window.
    virtual void Convolve(const float* weights, int kernelWidth, int kernelHeight, float divisor) {
        (void)weights, (void)kernelWidth, (void)kernelHeight, (void)divisor;
    }
    virtual bool Bind(int stage) = 0;
    virtual std::pair<int32_t, int32_t> PassPair(std::pair<int32_t, int32_t> pair) { return pair; }
    // Whether a finished render pass left a picture in the target (a device loss takes it away).
    virtual bool IsValid() const { return false; }
    // Texture coordinates of the target as drawing code computes them. Every target keeps its first row
    // at the top, as pictures do, so they pass unchanged.
    math::Vec2 MapTexCoord(const math::Vec2& in) const { return in; }

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    int GetFormat() const { return format; }
    const std::string& GetLabel() const { return label; }
    void SetLabel(std::string text) { label = std::move(text); }

protected:
    int width = 0;
    int height = 0;
    int format = 0;
    std::string label;
};

class ImageCachePool {
public:
    ImageCachePool() = default;
    virtual ~ImageCachePool();
    ImageCachePool(const ImageCachePool&) = delete;
    ImageCachePool& operator=(const ImageCachePool&) = delete;

    virtual ImageCache* CreateCache() = 0;

    ImageCache* Acquire(int width, int height, int format, const char* file, const char* function, int line);
    void Release(ImageCache* target);
    void DumpStatus() const;
    void ReleaseAll();
    void RestoreAll();
    void Reserve(int count, int width, int height, int format);

    const std::vector<ImageCache*>& Free() const { return freeTargets; }
    const std::vector<ImageCache*>& Used() const { return usedTargets; }
    uint32_t Peak() const { return peak; }

protected:
    std::vector<ImageCache*> freeTargets;
    std::vector<ImageCache*> usedTargets;
    uint32_t peak = 0;
    // Every target the pool made; they go with the pool.
    std::vector<std::unique_ptr<ImageCache>> owned;
};
