#include "hom/actions/hom_overlay.h"

#include "foundation/log.h"

namespace hom {

HOMOverlay::HOMOverlay(const std::string& overlayName, HOMRoom* overlayOwner)
    : name(overlayName), owner(overlayOwner) {}

HOMOverlay::~HOMOverlay() = default;

std::unique_ptr<HOMOverlayAnim> HOMOverlay::CreateAnimation(const std::string&) {
    return nullptr;
}

std::unique_ptr<HOMOverlayEffect> HOMOverlay::CreateEffect(const std::string&) {
    return nullptr;
}

void HOMOverlay::Open(const std::string& animationName, const std::string& effectName) {
    open = true;
    closing = false;
    if (!effectName.empty()) {
        effect = CreateEffect(effectName);
        effectStopped = false;
        if (effect)
            effect->Start();
    }
    if (!animationName.empty())
        animation = CreateAnimation(animationName);
    animating = animation != nullptr;
}

void HOMOverlay::Close(const std::string& animationName) {
    if (effect && !effectStopped) {
        effect->Stop();
        effectStopped = true;
    }
    animation = animationName.empty() ? nullptr : CreateAnimation(animationName);
    if (animation) {
        animating = true;
        closing = true;
    } else {
        animating = false;
        closed = true;
    }
}

void HOMOverlay::Tick(float step) {
    if (animation) {
        animation->Tick(step);
        if (animation->IsFinished()) {
            animation.reset();
            animating = false;
            if (closing) {
                closing = false;
                closed = true;
            }
        }
    }
    if (effect) {
        effect->Tick(step);
        if (effectStopped && effect->IsFinished())
            effect.reset();
    }
}

void HOMOverlay::RenderEffect(const math::Vec2& offset, float renderScale) {
    if (!effect)
        return;
    if (animating && !closing && !effect->DrawsWhileAnimating())
        return;
    effect->Render(offset, renderScale);
}

void HOMOverlay::DebugDump() {
    ELOG(MSG_COMMENT) << "OVERLAY TYPE : " << type;
}

bool HOMOverlay::IsEffectBusy() const {
    return effect && effect->IsBusy();
}

bool HOMOverlay::ShowsSceneBelow() {
    if (effect && !effect->NeedsSceneBelow())
        return false;
    return animating || !IsEffectBusy();
}

HOMDialogOverlay::HOMDialogOverlay(HOMRoom* dialogOwner, const std::string& dialog)
    : HOMOverlay(dialog, dialogOwner), dialogName(dialog) {}

} // namespace hom
