/*
 * Zooms and fades an overlay by drawing it into an offscreen target on each tick and then showing
 * that target as one scaled, tinted quad. Opening and closing share the class and are told apart
 * by whether `from` is below `to`. Start has to run first, since it acquires the target that Tick
 * fills and Render draws.
 */
#include "game/morv_overlay_anim.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "foundation/screen_values.h"
#include "graphics/graphics.h"
#include "graphics/image_cache.h"
#include "hom/actions/hom_room_transition.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"
#include "scene/vfx_common.h"

void MORVOverlayAnim::Register(hom::HOMOverlayAnimFactory& factory) {
    factory.Register(kZoomIn, [](hom::HOMOverlay* o) -> hom::HOMOverlayAnim* {
        return new MORVOverlayAnim(o, 0.0f, 1.0f, false);
    });
    factory.Register(kZoomOut, [](hom::HOMOverlay* o) -> hom::HOMOverlayAnim* {
        return new MORVOverlayAnim(o, 1.0f, 0.0f, true);
    });
}

MORVOverlayAnim::MORVOverlayAnim(hom::HOMOverlay* owner, float fromValue, float toValue, bool closing)
    : HOMOverlayAnim(owner, kDuration), from(fromValue), to(toValue), closes(closing) {}

MORVOverlayAnim::~MORVOverlayAnim() {
    if (target)
        Graphics::ReleaseRenderTarget(target);
}

void MORVOverlayAnim::Start() {
    targetWidth = hom::RoomTargetSide(screen::values.width);
    targetHeight = hom::RoomTargetSide(screen::values.height);
    // A repeated Start gives the old target back first, so at most one is held; the destructor
    // releases the last.
    if (target)
        Graphics::ReleaseRenderTarget(target);
    target = Graphics::AcquireRenderTarget(targetWidth, targetHeight, 32, "morv_overlay_anim", __FUNCTION__,
                                           __LINE__);
    if (!args.empty())
        FindTargetPoint();
}

void MORVOverlayAnim::FindTargetPoint() {
    // For other overlays, or when no item matches, the point stays at the screen's centre and the
    // zoom does not drift.
    if (!overlay || overlay->GetType() != hom::HOMOverlay::kTypeMinigame || !overlay->owner)
        return;
    for (hom::HOMItem* item : overlay->owner->items) {
        if (item && item->GetName() == args) {
            targetPoint = item->GetPos(false) + item->size * 0.5f;
            return;
        }
    }
}

void MORVOverlayAnim::Finish() {
    if (closes && overlay)
        overlay->closed = true;
}

void MORVOverlayAnim::Tick(float dt) {
    HOMOverlayAnim::Tick(dt);
    if (IsFinished())
        return;
    if (!target || !overlay || !target->Begin())
        return;
    const float progress = Progress();
    // The distance from full screen, 1 at the item and 0 when filling the screen. Opening at
    // progress 0.25 gives 0.75, so a target point of (0.25, 0.5) moves the quad by (-0.1875, 0).
    const float d = from < to ? 1.0f - progress : progress;
    offset = (targetPoint - math::Vec2(0.5f, 0.5f)) * d;
    capturing = true;
    target->Clear(0x00000000u);
    // Drawn unmoved and at full size; the zoom is applied only in Render.
    overlay->RenderContent(math::Vec2(0.0f, 0.0f), 1.0f);
    target->End();
    capturing = false;
}

float MORVOverlayAnim::GetAlpha() const {
    return alphaFixed ? 1.0f : from + (to - from) * Progress();
}

math::Vec2 MORVOverlayAnim::GetSize(float scale) const {
    if (scaleFixed)
        return math::Vec2(1.0f, 1.0f);
    const float s = from < to ? Progress() : 1.0f - Progress();
    return math::Vec2(s, s) * scale;
}

void MORVOverlayAnim::Render(const math::Vec2& /*offset*/, float scale) {
    Graphics* g = Graphics::Instance();
    if (!g || !target || !target->IsValid() || targetWidth <= 0 || targetHeight <= 0)
        return;
    // The screen fills only part of the target: 1280 by 720 in 2048 by 1024 gives (0.625, 0.703).
    const math::Vec2 uv(screen::values.Width() / float(targetWidth),
                        screen::values.Height() / float(targetHeight));
    const math::Vec2 size = GetSize(scale);
    const math::Vec2 pos = math::Vec2(0.5f, 0.5f) - size * 0.5f + offset;
    const float alpha = std::clamp(GetAlpha(), 0.0f, 1.0f);
    // Alpha goes into the top byte over white: 0.75 becomes 191, or 0xBFFFFFFF.
    const uint32_t color = uint32_t(std::lround(alpha * 255.0f)) << 24 | 0x00FFFFFFu;
    vfx::PixelSnapScope snap(false);
    gfx::Vertex v[6];
    gfx::BuildOrientedQuad(0, pos, size, target->MapTexCoord({0.0f, 0.0f}), target->MapTexCoord(uv), color,
                           v);
    target->Bind(0);
    g->DrawPrimitive(v, 6, gfx::kTriangleList);
    // Unbinds the target, so it is not still a texture source when the next Tick draws into it.
    g->SetTexture(0, nullptr);
}
