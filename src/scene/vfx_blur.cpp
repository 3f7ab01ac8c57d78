/*
 * Captures drawing into an offscreen target, blurs it once and then draws the result as a textured
 * rectangle. Init acquires the target, BeginCapture and EndCapture enclose the drawing to be
 * captured, and Draw can reuse the result for many frames. needsCapture reports that the target
 * has lost its contents and must be captured again. BackupContents and RestoreContents copy the
 * pixels out of the target and back.
 */
#include "scene/vfx_blur.h"

#include "foundation/log.h"
#include "foundation/screen_values.h"
#include "graphics/graphics.h"
#include "graphics/image_cache.h"
#include "scene/vfx_common.h"

namespace vfx {

VFXBlur::~VFXBlur() {
    if (target)
        target->FreePixels();
    ReleaseTarget(target);
}

// Does nothing once a target exists; after a refusal it may be called again. Writing the scale
// test as !(newScale > 0) also refuses NaN.
void VFXBlur::Init(int width, int height, int format, float newScale, int newKernelSize) {
    if (target)
        return;
    const int fullW = NextPowerOfTwo(width);
    const int fullH = NextPowerOfTwo(height);
    const int tw = NextPowerOfTwo(int(float(width) * newScale));
    const int th = NextPowerOfTwo(int(float(height) * newScale));
    // An empty picture, a scale that shrinks it to nothing or no kernel: no target, so nothing is drawn.
    if (width <= 0 || height <= 0 || !(newScale > 0.0f) || newKernelSize < 1 || fullW <= 0 || fullH <= 0 ||
        tw <= 0 || th <= 0) {
        ELOG(MSG_WARNING) << "Unable to set up a blur of " << width << " x " << height << " at scale "
                          << FloatText(newScale) << " with kernel " << newKernelSize;
        return;
    }
    // The part of the power-of-two target that the screen covers: a screen height and picture
    // height of 768 round up to 1024, giving 0.75. Draw uses it as the far texture corner to leave
    // out the padding.
    texScale = math::Vec2(screen::values.Width() / float(fullW), screen::values.Height() / float(fullH));
    targetWidth = tw;
    targetHeight = th;
    scale = newScale;
    kernelSize = newKernelSize;
    target = Graphics::AcquireRenderTarget(tw, th, format, "vfx_blur", "vfx::VFXBlur::Init", 53);
    // Equal weights make a box blur; a kernel of 3 has nine of them. A kernel of 1 gets no
    // weights, and EndCapture then skips the convolution.
    if (kernelSize >= 2) {
        const size_t n = size_t(kernelSize) * size_t(kernelSize);
        weights = std::make_unique<float[]>(n);
        for (size_t i = 0; i < n; ++i)
            weights[i] = 1.0f;
    }
}

// capturing is set only after Begin succeeds, so EndCapture never ends a capture that did not
// start.
void VFXBlur::BeginCapture() {
    if (capturing || !target || !target->Begin())
        return;
    target->Clear(0x00000000);
    capturing = true;
}

bool VFXBlur::EndCapture() {
    if (!capturing)
        return false;
    // The capture is closed before the convolution works on its finished picture.
    target->End();
    if (weights && kernelSize > 1)
        target->Convolve(weights.get(), kernelSize, kernelSize, 0.0f);
    capturing = false;
    needsCapture = !target->IsValid();
    return target->IsValid();
}

bool VFXBlur::Draw(const math::Vec2& offset, float drawScale) {
    // The target cannot be drawn while it is itself being drawn into. This counts as success, as
    // does an invalid target, which only requests a new capture; false means no target or no
    // graphics.
    if (capturing)
        return true;
    Graphics* g = Graphics::Instance();
    if (!target || !g)
        return false;
    if (!target->IsValid()) {
        needsCapture = true;
        return true;
    }
    PixelSnapScope snap(false);
    gfx::Vertex* v = gfx::ScratchVertices();
    gfx::BuildOrientedQuad(0, (position - offset) * drawScale, size * drawScale,
                           target->MapTexCoord({0.0f, 0.0f}), target->MapTexCoord(texScale), color, v);
    target->Bind(0);
    // Filtering is a setting shared with other drawing, so the previous value is put back after
    // the quad.
    const bool filtering = g->linearFiltering;
    g->SetLinearFiltering(true);
    g->DrawPrimitive(v, 6, gfx::kTriangleList);
    g->SetLinearFiltering(filtering);
    return true;
}

// Refused during a capture, when the picture is incomplete, and while the device is not ready.
bool VFXBlur::BackupContents() {
    Graphics* g = Graphics::Instance();
    if (capturing || !target || !g || !g->IsDeviceReady())
        return false;
    const bool copied = target->ReadPixels();
    needsCapture = !target->IsValid();
    return copied;
}

bool VFXBlur::RestoreContents() {
    Graphics* g = Graphics::Instance();
    if (capturing || !target || !g || !g->IsDeviceReady())
        return false;
    return target->WritePixels();
}

} // namespace vfx
