#pragma once
// A render-to-texture target on our device layer: a render-target texture that the game draws into
// between Begin and End and then binds like a picture; its pixels can be copied to the CPU and back,
// and blurred in place.
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/dx8_graphics.h"
#include "graphics/image_cache.h"
#include "platform/gpu/gfxdev.h"
#include "platform/gpu/render_to_surface.h"

class DX8ImageCache : public ImageCache {
public:
    DX8ImageCache();
    ~DX8ImageCache() override;

    bool Create(int width, int height, int bits) override;
    void Clear(uint32_t color) override;
    bool Begin() override;
    void End() override;
    void Release() override;
    bool Restore() override;
    bool ReadPixels() override;
    bool WritePixels() override;
    void FreePixels() override;
    void Convolve(const float* weights, int kernelWidth, int kernelHeight, float divisor) override;
    bool Bind(int stage) override;

    bool IsValid() const override { return valid; }
    gfxdev::Texture* GetTexture() const { return texture.get(); }
    const std::vector<uint8_t>& PixelBuffer() const { return pixels; }
    int PixelBufferWidth() const { return pixelWidth; }
    int PixelBufferHeight() const { return pixelHeight; }
    // How many targets were ever constructed; the creation error names the count.
    static int ConstructedCount();

private:
    // A system-memory copy of the target's content; null when a step fails.
    std::unique_ptr<gfxdev::Surface> MakeCpuCopy();
    bool FourBytePixels() const;

    bool valid = false;
    std::unique_ptr<gfxdev::RenderToSurface> renderToSurface;
    std::unique_ptr<gfxdev::Texture> texture;
    gfxdev::Surface* surface = nullptr; // the texture's top level, owned by it
    int32_t savedOffsetX = 0;
    int32_t savedOffsetY = 0;
    bool savedFiltering = false;
    // The frame's render states, put back at End.
    std::unique_ptr<Dx8Graphics::SavedStates> savedStates;
    int pixelWidth = 0;
    int pixelHeight = 0;
    std::vector<uint8_t> pixels;
};
