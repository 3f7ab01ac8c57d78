/*
 * Builds a magnified picture in an offscreen target and puts it on screen. Setup sizes both
 * targets from fractions of the screen and has to come first. Capture then composes mask and
 * source into the zoom target, and Draw shows what the last successful Capture left there. The
 * owner must fill the source target before Capture runs.
 */
#include "scene/vfx_zoom.h"

#include "foundation/log.h"
#include "foundation/screen_values.h"
#include "graphics/graphics.h"
#include "graphics/image_cache.h"
#include "scene/vfx_common.h"

namespace vfx {

VFXZoom::~VFXZoom() {
    ReleaseTarget(sourceTarget);
    ReleaseTarget(zoomTarget);
    mask.Release();
}

void VFXZoom::Setup(const math::Vec2& srcPos, const math::Vec2& srcSize, const math::Vec2& dstPos,
                    const math::Vec2& dstSize, const std::string& maskImage) {
    sourcePosition = srcPos;
    sourceSize = srcSize;
    destPosition = dstPos;
    destSize = dstSize;
    mask.Setup(maskImage, {0.0f, 0.0f}, {1.0f, 1.0f}, false);
    if (mask.HasImage())
        mask.BuildHitMask();
    ReleaseTarget(sourceTarget);
    ReleaseTarget(zoomTarget);
    const float W = screen::values.Width();
    const float H = screen::values.Height();
    sourceWidth = int(W * srcSize.x);
    sourceHeight = int(H * srcSize.y);
    destWidth = int(W * dstSize.x);
    destHeight = int(H * dstSize.y);
    // Both stay zero on the early returns below. Otherwise each is the used part of its target:
    // 300 pixels in a 512 wide target give 300 / 512 = 0.5859, which keeps the unused margin out
    // of the picture.
    sourceTexScale = destTexScale = math::Vec2(0.0f, 0.0f);
    if (sourceWidth <= 0 || sourceHeight <= 0 || destWidth <= 0 || destHeight <= 0) {
        ELOG(MSG_WARNING) << "Unable to set up a zoom from " << sourceWidth << " x " << sourceHeight << " to "
                          << destWidth << " x " << destHeight << " pixels";
        return;
    }
    const int stw = NextPowerOfTwo(sourceWidth), sth = NextPowerOfTwo(sourceHeight);
    const int dtw = NextPowerOfTwo(destWidth), dth = NextPowerOfTwo(destHeight);
    if (stw <= 0 || sth <= 0 || dtw <= 0 || dth <= 0)
        return;
    sourceTarget = Graphics::AcquireRenderTarget(stw, sth, 32, "vfx_zoom", "vfx::VFXZoom::Setup", 37);
    zoomTarget = Graphics::AcquireRenderTarget(dtw, dth, 32, "vfx_zoom", "vfx::VFXZoom::Setup", 39);
    sourceTexScale = math::Vec2(float(sourceWidth) / float(stw), float(sourceHeight) / float(sth));
    destTexScale = math::Vec2(float(destWidth) / float(dtw), float(destHeight) / float(dth));
}

void VFXZoom::SetMaskCentre(const math::Vec2& point) {
    // A centre of 0.5 with a size of 0.2 puts pos at 0.4. Capture reads it, so a move shows only
    // after the next Capture.
    mask.pos = point - mask.size * 0.5f;
}

void VFXZoom::SetDestPosition(const math::Vec2& point) {
    destPosition = point;
}

void VFXZoom::Capture(float) {
    Graphics* g = Graphics::Instance();
    if (!g || !sourceTarget || !zoomTarget)
        return;
    if (!zoomTarget->Begin())
        return;
    zoomTarget->Clear(0x00000000);
    g->SetRenderState(gfx::kRsColorWrite, 8);
    if (Image* maskImage = mask.GetImage()) {
        gfx::Vertex* v = gfx::ScratchVertices();
        gfx::BuildQuad(mask.pos, mask.size, {0.0f, 0.0f}, {1.0f, 1.0f}, 0xFFFFFFFFu, v);
        g->SetTexture(0, maskImage);
        g->DrawPrimitive(v, 6, gfx::kTriangleList);
    }
    // 8 and 7 share no bits, so the source quad leaves the channels of the mask pass alone.
    // Without a mask picture those keep the zero from Clear.
    g->SetRenderState(gfx::kRsColorWrite, 7);
    DrawTargetQuad(sourceTarget, sourcePosition, destSize, {0.0f, 0.0f}, sourceTexScale, 0xFFFFFFFFu);
    zoomTarget->End();
    // Left at 7, the state would keep later draws from writing the channel the mask used.
    g->SetRenderState(gfx::kRsColorWrite, 255);
}

void VFXZoom::Draw(const math::Vec2&, float) {
    if (!zoomTarget)
        return;
    DrawTargetQuad(zoomTarget, destPosition, destSize, {0.0f, 0.0f}, destTexScale, 0xFFFFFFFFu);
}

} // namespace vfx
