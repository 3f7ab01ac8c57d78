#pragma once
// The surface on our device layer: the texture made from the file bytes, its pixels and its mask.
#include <memory>

#include "graphics/image.h"
#include "graphics/surface.h"
#include "platform/gpu/gfxdev.h"
#include "platform/gpu/image_codec.h"

class Dx8Surface : public Surface {
public:
    Dx8Surface() = default;
    ~Dx8Surface() override;

    // The creator the resource manager calls for the image extensions.
    static res::ResourceFile* CreateResource();
    // Registers the creator for "jpg", "tga", "bmp", "dds" and "png"; later calls do nothing.
    static void RegisterSurfaceTypes();
    // Tests: the next RegisterSurfaceTypes registers again (after the resource manager was reset).
    static void ResetForTests();
    // An image around a surface made at once from an image file's bytes held in memory.
    static Image* CreateImageFromMemory(const void* data, uint32_t length);

    void Unload() override;
    bool Bind(int stage) override;
    HitMask* CreateHitMask() override;
    std::vector<uint32_t> CopyPixels() override;
    std::vector<float> CopyPixelsFloat() override;
    void GetMemoryUsage(uint32_t& total, uint32_t& compressed, uint32_t& uncompressed,
                        uint32_t& other) override;
    void InitTexture() override;

    gfxdev::Texture* GetTexture() const { return texture.get(); }
    gfxdev::CubeTexture* GetCubeTexture() const { return cubeTexture.get(); }
    uint32_t GetFormat() const { return format; }

private:
    void ReleaseTextures();
    // The top level as 0xAARRGGBB when the format gives pixels (alphaOnly: only formats with alpha).
    bool ReadTopLevel(std::vector<uint32_t>& out, bool alphaOnly);
    // The top level locked for reading, on the same terms; the caller unlocks it.
    bool LockTopLevel(gfxdev::LockedRect& locked, bool alphaOnly);

    std::unique_ptr<gfxdev::Texture> texture;
    std::unique_ptr<gfxdev::CubeTexture> cubeTexture;
    uint32_t format = gfxdev::kFmtUnknown;
};
