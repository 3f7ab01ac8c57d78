/*
 * Redirects drawing into a render-target surface, then puts the device's earlier target and
 * viewport back. BeginScene and EndScene must alternate: the active flag refuses a nested begin or
 * a stray end. CreateRenderToSurface fixes the size that a surface must match, while
 * CheckTextureRequirements separately adjusts a requested size and format to the device's
 * capabilities.
 */
#include "platform/gpu/render_to_surface.h"

#include <algorithm>

namespace gfxdev {

RenderToSurface::RenderToSurface(Device* device_, const SurfaceDesc& desc_) : device(device_), desc(desc_) {}

Result RenderToSurface::BeginScene(Surface* surface) {
    if (!device || !surface || active)
        return kErrInvalidCall;
    const SurfaceDesc& d = surface->GetDesc();
    if (!(d.usage & kUsageRenderTarget) || d.width != desc.width || d.height != desc.height)
        return kErrInvalidCall;
    previousTarget = device->GetRenderTarget();
    device->GetViewport(previousViewport);
    const Result r = device->SetRenderTarget(surface);
    if (Failed(r))
        return r;
    // Drawing into a target outside the frame's scene opens a scene of its own.
    ownScene = Succeeded(device->BeginScene());
    active = true;
    return kOk;
}

Result RenderToSurface::EndScene() {
    if (!active)
        return kErrInvalidCall;
    active = false;
    // Closes only a scene opened here; if the device refused one in BeginScene, an outer scene is
    // left running.
    if (ownScene)
        device->EndScene();
    ownScene = false;
    // The target goes back before the viewport, because setting a target also resets the viewport
    // and would overwrite the restored one.
    Result r = device->SetRenderTarget(previousTarget);
    if (Succeeded(r))
        r = device->SetViewport(previousViewport);
    previousTarget = nullptr;
    return r;
}

Result CreateRenderToSurface(Device* device, uint32_t width, uint32_t height, uint32_t format,
                             std::unique_ptr<RenderToSurface>& out) {
    out.reset();
    if (!device || width == 0 || height == 0)
        return kErrInvalidCall;
    if (format != kFmtA8R8G8B8 && format != kFmtX8R8G8B8 && format != kFmtR5G6B5)
        return kErrInvalidCall;
    out = std::make_unique<RenderToSurface>(
        device, SurfaceDesc{format, kUsageRenderTarget, kPoolDefault, width, height});
    return kOk;
}

namespace {
uint32_t NextPow2(uint32_t v) {
    uint32_t p = 1;
    // Stops at the top bit, since another shift would wrap p to 0 and loop forever; 300 gives 512,
    // 256 stays 256.
    while (p < v && p < 0x80000000u)
        p <<= 1;
    return p;
}
} // namespace

Result CheckTextureRequirements(const Caps& caps, uint32_t& width, uint32_t& height, uint32_t& format,
                                uint32_t usage) {
    if (width == 0 || height == 0)
        return kErrInvalidCall;
    // Formats this device lacks become the nearest one it has.
    if (format == kFmtR8G8B8)
        format = kFmtX8R8G8B8;
    if (usage & kUsageRenderTarget) {
        if (format == kFmtA8 || format == kFmtA1R5G5B5 || format == kFmtA4R4G4B4)
            format = kFmtA8R8G8B8;
        else if (format == kFmtX1R5G5B5)
            format = kFmtR5G6B5;
        else if (format != kFmtA8R8G8B8 && format != kFmtX8R8G8B8 && format != kFmtR5G6B5)
            return kErrInvalidCall;
    }
    if ((caps.textureCaps & kTexCapsPow2) != 0) {
        width = NextPow2(width);
        height = NextPow2(height);
    }
    // Squaring after the rounding keeps powers of two: 300 x 100 becomes 512 x 128, then 512 x
    // 512.
    if ((caps.textureCaps & kTexCapsSquareOnly) != 0 || caps.maxTextureAspectRatio == 1)
        width = height = std::max(width, height);
    // A limit of 0 means none is reported, so no clamping.
    if (caps.maxTextureWidth)
        width = std::min(width, caps.maxTextureWidth);
    if (caps.maxTextureHeight)
        height = std::min(height, caps.maxTextureHeight);
    return kOk;
}

} // namespace gfxdev
