#pragma once
// What the effects share: the size rule of the render targets they borrow, pre-transformed vertices
// from points in screen fractions, and small draws of textured quads and fans.
#include <cstdint>
#include <string>

#include "foundation/vec2.h"
#include "graphics/graphics.h"

class ImageCache;

namespace vfx {

// The smallest 2^i (i from 1 to 31) not below n, in signed 32-bit: up to 2 gives 2, above 2^30 gives 0.
int NextPowerOfTwo(int n);

// A screen vertex of a point in screen fractions: x * W - 0.5 and y * H - 0.5 plus the letterbox offset,
// z 0, rhw 1, never snapped.
gfx::Vertex ScreenVertex(const math::Vec2& point, uint32_t color, const math::Vec2& uv);

// Six vertices of an axis-aligned quad made with ScreenVertex; uv1 at the top-left corner.
void BuildExactQuad(const math::Vec2& pos, const math::Vec2& size, const math::Vec2& uv1,
                    const math::Vec2& uv2, uint32_t color, gfx::Vertex* out);

// A quad over a render target's texture (coordinates mapped through the target), with it bound to
// stage 0: the quad builder with its pixel snapping, as the effects draw their targets.
void DrawTargetQuad(ImageCache* target, const math::Vec2& pos, const math::Vec2& size, const math::Vec2& uv1,
                    const math::Vec2& uv2, uint32_t color);

// Keeps the pixel-snap switch as it was when made, whatever the scope does to it.
class PixelSnapScope {
public:
    explicit PixelSnapScope(bool on);
    ~PixelSnapScope();
    PixelSnapScope(const PixelSnapScope&) = delete;
    PixelSnapScope& operator=(const PixelSnapScope&) = delete;

private:
    bool previous;
};

// A number for a log line ("%g").
std::string FloatText(float value);

// Gives a borrowed render target back to the pool (nothing without graphics) and empties the pointer.
void ReleaseTarget(ImageCache*& target);

} // namespace vfx
