#pragma once
// Render-to-texture targets and the pool that lends them. Targets are made only by the pool and live
// while the program runs; effects borrow one for a while and give it back.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ImageCache {
public:
    virtual ~ImageCache() = default;
    // Makes the device objects; format is the bits per pixel (32, 24, 16 or 8).
    virtual bool Create(int width, int height, int format) = 0;
    virtual void Clear(uint32_t color) = 0;
    // Drops the device objects (device loss) and makes them again.
    virtual void Release() = 0;
    virtual void Restore() = 0;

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
