#pragma once
// Drawing into a texture: a scene on one render-target surface that gives the previous target and
// viewport back at its end, and the sizes and formats the device accepts for such textures.
#include <cstdint>

#include "platform/gpu/gfxdev.h"

namespace gfxdev {

class RenderToSurface {
public:
    RenderToSurface(Device* device, const SurfaceDesc& desc);
    // Makes the surface the target, with a viewport over all of it.
    Result BeginScene(Surface* surface);
    // The target and viewport of before BeginScene come back.
    Result EndScene();
    bool InScene() const { return active; }
    const SurfaceDesc& GetDesc() const { return desc; }

private:
    Device* device;
    SurfaceDesc desc;
    bool active = false;
    bool ownScene = false;
    Surface* previousTarget = nullptr;
    Viewport previousViewport;
};

// A render-to-surface object for surfaces of that size and format; no depth buffer is made.
Result CreateRenderToSurface(Device* device, uint32_t width, uint32_t height, uint32_t format,
                             std::unique_ptr<RenderToSurface>& out);

// Width, height and format changed to what the device takes for a texture of that usage: powers of
// two or squares where the capabilities ask for them, the largest side kept in range, formats the
// device lacks replaced by the nearest it has. False when nothing fits.
Result CheckTextureRequirements(const Caps& caps, uint32_t& width, uint32_t& height, uint32_t& format,
                                uint32_t usage);

} // namespace gfxdev
