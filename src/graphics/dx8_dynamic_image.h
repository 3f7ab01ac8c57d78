#pragma once
// Pictures whose pixels their owner writes directly.
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/image.h"
#include "platform/gpu/gfxdev.h"

class DynamicImage : public Image {
public:
    DynamicImage(int w, int h, int bits);
    ~DynamicImage() override = default;

    // The type tag's bytes from the most significant: 'd', 'y', 'n', 'x'.
    static constexpr uint32_t kTypeTag = uint32_t('d') << 24 | uint32_t('y') << 16 | uint32_t('n') << 8 | 'x';

    // Makes the texture; the name is not used.
    bool Load(const std::string& fileName) override;
    bool Update() override { return false; }
    virtual uint32_t GetTypeTag() const { return kTypeTag; }
    // Copies width x height tightly packed 4-byte pixels into the texture.
    virtual bool Upload(const uint32_t* pixels) = 0;
    virtual bool CreateTexture() = 0;

    int GetBitsPerPixel() const { return bitsPerPixel; }

protected:
    uint16_t bitsPerPixel;
};

class Dx8DynamicImage : public DynamicImage {
public:
    Dx8DynamicImage(int w, int h, int bits);
    ~Dx8DynamicImage() override;

    // Every dynamic image drops its default-pool texture before a device reset; each comes back on its
    // next use with the last pixels uploaded.
    static void OnDeviceLostAll();

    Surface* GetSurface() override { return nullptr; }
    bool Bind(int stage) override;
    bool Upload(const uint32_t* pixels) override;
    bool CreateTexture() override;
    // The texture lives in the default pool: it goes with a lost device and comes back with the last
    // pixels uploaded.
    void OnDeviceLost() override;
    void OnDeviceReset() override;

    gfxdev::Texture* GetTexture() const { return texture.get(); }

private:
    bool CopyIn(const uint32_t* pixels);

    std::unique_ptr<gfxdev::Texture> texture;
    std::vector<uint32_t> lastPixels;
    bool lostTexture = false; // dropped for a reset: made again on the next use
};
