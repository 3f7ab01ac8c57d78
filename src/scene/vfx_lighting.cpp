/*
 * Builds a light map and multiplies it over the screen. Init borrows the target, AddLight fills
 * the list, RenderLights draws the visible lights into the target over the ambient colour, and
 * Apply blends the result onto whatever has been drawn so far. RenderLights therefore has to run
 * before Apply in a frame, and the scene before both. Without a target the two of them do nothing.
 */
#include "scene/vfx_lighting.h"

#include <algorithm>
#include <cmath>

#include "foundation/frame_timer.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "foundation/screen_values.h"
#include "graphics/graphics.h"
#include "graphics/image_cache.h"
#include "scene/vfx_common.h"

namespace vfx {

// The random phase keeps lights of equal pulse speed from swelling in step.
LightingScene::Light::Light(LightingScene* owner_)
    : owner(owner_), pulsePhase(util::Random::Instance().Float(0.0f, 20.0f)) {}

bool LightingScene::Light::IsVisible(const math::Vec2& o, float s) const {
    if (!enabled)
        return false;
    const float hx = size.x * scale * 0.5f;
    const float hy = size.y * scale * 0.5f;
    const float x = position.x;
    const float y = position.y;
    // Each edge is moved into screen fractions and compared with the range 0 to 1. At scale 1 with
    // no offset, a light 0.2 wide at x 1.05 has its left edge at 0.95 and is drawn; at 1.2 that
    // edge is at 1.1 and it is skipped.
    return !((x + hx - o.x) * s < 0.0f || (y + hy - o.y) * s < 0.0f || (x - hx - o.x) * s > 1.0f ||
             (y - hy - o.y) * s > 1.0f);
}

math::Vec2 LightingScene::Light::EffectiveSize() const {
    if (!pulsing)
        return size;
    const float total = float(util::FrameTimer::Instance().GetTotalTime());
    // The size swings around its natural value: a pulseAmount of 0.25 gives 0.75 to 1.25 times the
    // size, and 1 takes it from nothing to double.
    return size + size * (std::sin((total + pulsePhase) * pulseSpeed) * pulseAmount);
}

void LightingScene::Light::Render(const math::Vec2& o, float s) {
    const math::Vec2 spriteSize = EffectiveSize() * s * scale;
    const float r = float((color >> 16) & 0xFF) / 255.0f;
    const float g = float((color >> 8) & 0xFF) / 255.0f;
    const float b = float(color & 0xFF) / 255.0f;
    // Intensity scales only the alpha, so it sets how strongly the light covers the ambient colour
    // and leaves its hue alone.
    const float a = float(color >> 24) / 255.0f * intensity;
    sprite.size = spriteSize;
    sprite.color = gfx::PackColor(r, g, b, a);
    // The sprite's size is scaled once more here, as the light map always placed it.
    sprite.pos = (position - o - spriteSize * 0.5f) * s;
    sprite.RenderClipped({0.0f, 0.0f}, {1.0f, 1.0f});
}

LightingScene::~LightingScene() {
    ReleaseTarget(target);
    lights.clear();
}

void LightingScene::Init(int w, int h, int fmt) {
    width = w;
    height = h;
    format = fmt;
    // The old target goes back before the size is checked, so a refused size leaves no target at
    // all.
    ReleaseTarget(target);
    if (w <= 0 || h <= 0) {
        ELOG(MSG_WARNING) << "Unable to make a light map of " << w << " x " << h << " pixels";
        return;
    }
    target = Graphics::AcquireRenderTarget(w, h, fmt, "vfx_lighting", "vfx::LightingScene::Init", 136);
    if (target && target->Begin()) {
        // Opaque black until lights are rendered; applied in this state, the map would turn the
        // screen black.
        target->Clear(0xFF000000u);
        target->End();
    }
}

LightingScene::Light* LightingScene::AddLight(const std::string& imageName, const math::Vec2& position,
                                              uint32_t color, bool flag) {
    auto light = std::make_unique<Light>(this);
    light->position = position;
    light->color = color;
    light->imageName = imageName;
    light->sprite.Setup(imageName, {0.0f, 0.0f}, {1.0f, 1.0f}, false);
    light->sprite.GetSize(light->size, 1.0f);
    light->ownerFlag2 = flag;
    lights.push_back(std::move(light));
    // The list holds pointers to the lights, so the returned address stays valid while the list
    // grows, until RemoveLight or the end of the scene. The scene keeps ownership.
    return lights.back().get();
}

void LightingScene::RemoveLight(Light* light) {
    // The pointer is only compared, so null or a light of another scene removes nothing. A light
    // that is found is destroyed, and the caller's pointer dies with it.
    auto it = std::find_if(lights.begin(), lights.end(), [&](const auto& l) { return l.get() == light; });
    if (it != lights.end())
        lights.erase(it);
}

void LightingScene::SetIntensity(float value) {
    // Reaches only the lights present now; one added later starts at its default of 1.
    for (auto& l : lights)
        l->intensity = value;
}

void LightingScene::RenderLights(const math::Vec2& offset, float scale) {
    Graphics* g = Graphics::Instance();
    if (!g || !target || lights.empty())
        return;
    if (!target->Begin())
        return;
    target->Clear(ambient);
    g->SetRenderState(gfx::kRsSrcBlend, gfx::kBlendSrcAlpha);
    g->SetRenderState(gfx::kRsDestBlend, gfx::kBlendInvSrcAlpha);
    // Left at 0 when this method ends; Apply sets it to 1 after its own draw.
    g->SetRenderState(gfx::kRsAlphaTest, 0);
    for (auto& l : lights)
        if (l->IsVisible(offset, scale))
            l->Render(offset, scale);
    g->SetRenderState(gfx::kRsSrcBlend, gfx::kBlendSrcAlpha);
    g->SetRenderState(gfx::kRsDestBlend, gfx::kBlendInvSrcAlpha);
    target->End();
}

void LightingScene::Apply() {
    Graphics* g = Graphics::Instance();
    if (!g || !target)
        return;
    gfx::Vertex* v = gfx::ScratchVertices();
    // Only the part of the map that matches the screen is stretched over it: 800 screen pixels on
    // a 1024 pixel map use 0.78125 of its width.
    gfx::BuildQuad(
        {0.0f, 0.0f}, {1.0f, 1.0f}, target->MapTexCoord({0.0f, 0.0f}),
        target->MapTexCoord({screen::values.Width() / float(width), screen::values.Height() / float(height)}),
        0x80808080u, v);
    target->Bind(0);
    g->SetStageOp(0, gfx::kColorOp, 2);
    g->SetRenderState(gfx::kRsAlphaTest, 0);
    // Source times destination twice over: with the vertex colour at one half, the screen is multiplied by
    // the light map.
    g->SetRenderState(gfx::kRsSrcBlend, gfx::kBlendDestColor);
    // A map value of 0.6 becomes 0.3 through the vertex colour, and the two blend terms add up to
    // 0.6 of the screen's colour. A map value of 1 leaves the screen nearly unchanged.
    g->SetRenderState(gfx::kRsDestBlend, gfx::kBlendSrcColor);
    g->DrawPrimitive(v, 6, gfx::kTriangleList);
    // The stage and blend states are shared with later draws, so the multiply setup is undone
    // here.
    g->SetStageOp(0, gfx::kColorOp, 0);
    g->SetRenderState(gfx::kRsSrcBlend, gfx::kBlendSrcAlpha);
    g->SetRenderState(gfx::kRsDestBlend, gfx::kBlendInvSrcAlpha);
    g->SetRenderState(gfx::kRsAlphaTest, 1);
}

} // namespace vfx
