/*
 * Reveals one sprite over another through a mask held in a render target's alpha. RenderToTarget
 * advances the primitives and draws them, then adds the "to" sprite's colour; Render draws the
 * "from" sprite and lays the target over it. Both do nothing until SetSprites has supplied two
 * sprites, which the splash does not own. Primitives come by kind name from the factory, or from
 * ink blots that append children to their owner while it walks the list.
 */
#include "scene/vfx_splashtrans.h"

#include <algorithm>

#include "foundation/angles.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "graphics/graphics.h"
#include "graphics/image_cache.h"
#include "scene/vfx_common.h"

namespace vfx {

namespace {
constexpr const char* kCircleImage = "img/circle.png";
}

float VFXSplashPrimitive::Progress() const {
    return std::clamp(fade.GetProgress(), 0.0f, 1.0f);
}

void VFXSplashPrimitive::SetFade(float from, float to, float duration) {
    valueFrom = from;
    valueTo = to;
    fade.duration = duration;
    fade.remaining = duration;
}

void VFXSplashPrimitive::SetMove(const math::Vec2& from, const math::Vec2& to) {
    positionFrom = from;
    positionTo = to;
}

void VFXSplashPrimitive::SetPosition(const math::Vec2& p) {
    positionFrom = p;
    positionTo = p;
}

// Value and position share one clamped progress, so a finished fade holds its end: 0.2 to 1.0 at
// progress 0.5 gives 0.6.
float VFXSplashPrimitive::GetValue() const {
    return valueFrom + (valueTo - valueFrom) * Progress();
}

math::Vec2 VFXSplashPrimitive::GetPosition() const {
    return positionFrom + (positionTo - positionFrom) * Progress();
}

VFXSplash::VFXSplash(int w, int h) : width(w), height(h) {
    if (w <= 0 || h <= 0) {
        ELOG(MSG_WARNING) << "Unable to make a splash of " << w << " x " << h << " pixels";
        return;
    }
    // Sides are rounded up to powers of two, so 800 x 600 gets 1024 x 1024, of which Render
    // samples only the 800 x 600 corner. The clear leaves alpha 0, an empty mask, until the first
    // RenderToTarget.
    target = Graphics::AcquireRenderTarget(NextPowerOfTwo(w), NextPowerOfTwo(h), 32, "vfx_splashtrans",
                                           "vfx::VFXSplash::VFXSplash", 157);
    if (target && target->Begin()) {
        target->Clear(0x00000000);
        target->End();
    }
}

VFXSplash::~VFXSplash() {
    ReleaseTarget(target);
    primitives.clear();
}

void VFXSplash::SetSprites(ui::UISprite* from, ui::UISprite* to) {
    fromSprite = from;
    toSprite = to;
}

VFXSplashPrimitive* VFXSplash::AddPrimitive(const std::string& kindName) {
    std::unique_ptr<VFXSplashPrimitive> made = VFXSplashPrimitiveFactory::Instance().Create(kindName, this);
    if (!made)
        return nullptr;
    // Taken before the move; it stays valid as the list grows, because the list holds pointers,
    // but dies with the splash.
    VFXSplashPrimitive* raw = made.get();
    primitives.push_back(std::move(made));
    return raw;
}

void VFXSplash::Append(std::unique_ptr<VFXSplashPrimitive> primitive) {
    if (primitive)
        primitives.push_back(std::move(primitive));
}

bool VFXSplash::HitTest(const math::Vec2& point) {
    return std::any_of(primitives.begin(), primitives.end(),
                       [&](const auto& p) { return p->HitTest(point); });
}

void VFXSplash::RenderToTarget(float dt) {
    Graphics* g = Graphics::Instance();
    if (!g || !fromSprite || !toSprite || !target)
        return;
    // A lost device refuses the pass: this frame is skipped, the next one draws again.
    if (!target->Begin())
        return;
    target->Clear(0x00000000);
    // 8 lets only alpha through, so the primitives shape the mask without touching colour; 7 below
    // lets only red, green and blue through, so the picture keeps that mask.
    g->SetRenderState(gfx::kRsColorWrite, 8);
    // Ink blots append their children while the list is walked; those are ticked and drawn in this pass.
    for (size_t i = 0; i < primitives.size(); ++i) {
        // Tick may append and reallocate the list, so the loop goes by index and holds the
        // primitive itself, which does not move.
        VFXSplashPrimitive* p = primitives[i].get();
        p->Tick(dt);
        p->Render(primitiveOffset, primitiveScale);
    }
    g->SetRenderState(gfx::kRsColorWrite, 7);
    toSprite->Render();
    target->End();
    g->SetRenderState(gfx::kRsColorWrite, 255);
}

void VFXSplash::Render(const math::Vec2& offset, float scale) {
    if (!fromSprite || !toSprite || !target)
        return;
    // Kept for the next RenderToTarget, which draws the mask with them.
    primitiveOffset = offset;
    primitiveScale = scale;
    fromSprite->Render();
    const math::Vec2 used(float(width) / float(target->GetWidth()),
                          float(height) / float(target->GetHeight()));
    // Only the "to" picture's own box is laid over: elsewhere the mask holds blots over nothing, which
    // would show as black ink round the picture.
    const math::Vec2 a = toSprite->pos;
    const math::Vec2 b = toSprite->pos + toSprite->size;
    const math::Vec2 lo(std::clamp(std::min(a.x, b.x), 0.0f, 1.0f),
                        std::clamp(std::min(a.y, b.y), 0.0f, 1.0f));
    const math::Vec2 hi(std::clamp(std::max(a.x, b.x), 0.0f, 1.0f),
                        std::clamp(std::max(a.y, b.y), 0.0f, 1.0f));
    if (hi.x <= lo.x || hi.y <= lo.y)
        return;
    // Screen fractions are scaled to the used part of the target: with 800 of 1024 pixels used, x
    // = 0.5 samples at 0.39.
    DrawTargetQuad(target, lo, hi - lo, math::Vec2(lo.x * used.x, lo.y * used.y),
                   math::Vec2(hi.x * used.x, hi.y * used.y), 0xFFFFFFFFu);
}

} // namespace vfx

void VFXSplashSprite::Tick(float dt) {
    VFXSplashPrimitive::Tick(dt);
    sprite.Update(dt);
}

math::Vec2 VFXSplashSprite::NaturalSize() const {
    math::Vec2 natural;
    sprite.GetSize(natural, 1.0f);
    return natural;
}

bool VFXSplashSprite::Render(const math::Vec2& offset, float scale) {
    sprite.size = NaturalSize() * (GetValue() * scale);
    sprite.pos = (GetPosition() - offset) * scale;
    return sprite.RenderRotated();
}

void VFXSplashSprite::Load(const std::string& imageName) {
    sprite.Setup(imageName, {0.0f, 0.0f}, {1.0f, 1.0f}, false);
}

bool VFXSplashSprite::HitTest(const math::Vec2& point) {
    return sprite.HitTestBounds(point, true);
}

VFXSplashInkBlob::VFXSplashInkBlob(vfx::VFXSplash* owner_) : VFXSplashSprite(owner_) {
    const float interval = util::Random::Instance().Float(0.3f, 2.0f);
    spawn.duration = interval;
    spawn.remaining = interval;
    Load(vfx::kCircleImage);
}

// Each expiry of the spawn timer costs one generation and makes one child, which gets the count
// that is left. A blot with 2 makes children with 1 and 0, and the first of these makes one more
// with 0: four blots in all, so 5 generations end in 32.
void VFXSplashInkBlob::Tick(float dt) {
    VFXSplashSprite::Tick(dt);
    if (generationsLeft < 1)
        return;
    spawn.Advance(dt);
    if (spawn.remaining >= 0.0f)
        return;
    util::Random& random = util::Random::Instance();
    --generationsLeft;
    auto child = std::make_unique<VFXSplashInkBlob>(owner);
    const float interval = random.Float(spawnIntervalMin, spawnIntervalMax);
    spawn.duration = interval;
    spawn.remaining = interval;
    const float angle = random.Float(angleMin, angleMax);
    const float value = GetValue();
    // At value 1 the child lands 0.175 to 0.525 picture diagonals away; a blot still at value 0
    // puts it on its own centre.
    const float distance = random.Float(value * 0.5f, value * 1.5f) * NaturalSize().Length() * 0.35f;
    math::AngleTracker tracker;
    tracker.Init(100.0f, angle);
    child->SetPosition(GetPosition() + tracker.GetScreenDirection() * distance);
    // The child's generations count on down to 0: a blot given 0 never spawns.
    child->generationsLeft = generationsLeft;
    // Narrows the child's own children to a cone about its direction, so branches run outward: 90
    // with a spread of 30 gives 60 to 120.
    child->angleMin = angle - angleSpread;
    child->angleMax = angle + angleSpread;
    child->valueFrom = 0.0f;
    child->valueTo = valueTo;
    child->spawnIntervalMin = spawnIntervalMin;
    child->spawnIntervalMax = spawnIntervalMax;
    const float childInterval = random.Float(spawnIntervalMin, spawnIntervalMax);
    child->spawn.duration = childInterval;
    child->spawn.remaining = childInterval;
    // Each generation grows in faster than its parent: 1.0, 0.8, 0.64.
    child->fade.duration = fade.duration * 0.8f;
    child->fade.remaining = fade.duration * 0.8f;
    if (owner)
        owner->Append(std::move(child));
}

namespace {

vfx::VFXSplashPrimitive* NewSprite(vfx::VFXSplash* owner) {
    return new VFXSplashSprite(owner);
}

vfx::VFXSplashPrimitive* NewCircle(vfx::VFXSplash* owner) {
    auto* made = new VFXSplashSprite(owner);
    made->Load(vfx::kCircleImage);
    return made;
}

vfx::VFXSplashPrimitive* NewInkBlot(vfx::VFXSplash* owner) {
    return new VFXSplashInkBlob(owner);
}

} // namespace

VFXSplashPrimitiveFactory::VFXSplashPrimitiveFactory() {
    Register("sprite", &NewSprite);
    Register("circle", &NewCircle);
    Register("inkblot", &NewInkBlot);
}

// Built on the first call, so the kinds above are registered before anything can be created.
VFXSplashPrimitiveFactory& VFXSplashPrimitiveFactory::Instance() {
    static VFXSplashPrimitiveFactory factory;
    return factory;
}
