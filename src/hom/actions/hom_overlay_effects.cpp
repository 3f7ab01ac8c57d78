/*
 * Builds overlay backdrops by name and runs them. The factory turns a spec into an effect; Start
 * prepares it, Tick moves a blur's opacity and Render draws. A blur makes its picture lazily on a
 * tick and then suppresses the other blurs through the shared list; its destructor hands drawing
 * back to the newest one left. Capturing briefly changes the overlay, the view zoom and the
 * graphics filter, so those values must be put back before it returns.
 */
#include "hom/actions/hom_overlay_effects.h"

#include <algorithm>

#include "foundation/screen_values.h"
#include "foundation/string_util.h"
#include "graphics/graphics.h"
#include "graphics/image_cache.h"
#include "hom/rooms/hom_game_state.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"
#include "scene/vfx_blur.h"

namespace hom {

namespace {
// Never destroyed: overlays owned by other process-wide objects may delete their blurs at exit.
std::vector<HOMBlurEffect*>& Live() {
    static auto* live = new std::vector<HOMBlurEffect*>();
    return *live;
}

uint32_t Channel(float value) {
    return uint32_t(int(std::clamp(value, 0.0f, 1.0f) * 255.0f)) & 0xFFu;
}

HOMOverlayEffect* MakeShadow(HOMOverlay* overlay) {
    return new HOMShadowEffect(overlay);
}

// Whole-number template arguments give each preset its own plain function that fits the creator
// pointer. MakeBlur<2, 67, 5, 100> passes scale 2/8 = 0.25, maximum alpha 0.67, kernel 5 and tint
// 1.0.
template <int Eighths, int AlphaPercent, int Kernel, int TintPercent>
HOMOverlayEffect* MakeBlur(HOMOverlay* overlay) {
    return new HOMBlurEffect(overlay, float(Eighths) / 8.0f, float(AlphaPercent) / 100.0f, Kernel,
                             float(TintPercent) / 100.0f);
}
} // namespace

// ---------------------------------------------------------------------------------------------

void HOMShadowEffect::Start() {
    picture.Setup(argument.empty() ? std::string(kDefaultImage) : argument, math::Vec2(0.0f, 0.0f),
                  math::Vec2(1.0f, 1.0f), false);
}

bool HOMShadowEffect::Render(const math::Vec2& offset, float zoom) {
    if (!picture.HasImage() || !overlay)
        return false;
    // Worked out again on each draw, so the shadow follows a moving overlay. With offset 0 and
    // zoom 1, an overlay at x 0.2 with width 0.5 gets a shadow at x 0.175 with width 0.6.
    picture.pos = (overlay->position + math::Vec2(-0.025f, -0.025f) - offset) * zoom;
    picture.size = (overlay->size + math::Vec2(0.1f, 0.1f)) * zoom;
    return picture.Render();
}

// ---------------------------------------------------------------------------------------------

HOMBlurEffect::HOMBlurEffect(HOMOverlay* owner, float blurScale, float maximum, int kernelSize, float tint)
    : HOMOverlayEffect(owner), red(tint), green(tint), blue(tint), scale(blurScale), maxAlpha(maximum),
      kernel(kernelSize) {
    Live().push_back(this);
}

// Unlisting comes first so that back() is a survivor. That blur resumes with the alpha it had,
// since Tick changes nothing while suppressed.
HOMBlurEffect::~HOMBlurEffect() {
    std::vector<HOMBlurEffect*>& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    if (!live.empty())
        live.back()->suppressed = false;
}

const std::vector<HOMBlurEffect*>& HOMBlurEffect::LiveBlurs() {
    return Live();
}

void HOMBlurEffect::Stop() {
    // Alone it fades out; over another blur it gives way at once.
    if (Live().size() < 2)
        fadingOut = true;
    else
        finished = true;
}

void HOMBlurEffect::Tick(float dt) {
    if (suppressed)
        return;
    // Start sets this flag, so the picture is made no earlier than the second tick after it.
    if (skipNextTick) {
        skipNextTick = false;
        return;
    }
    if (!blur) {
        blur = std::make_unique<vfx::VFXBlur>();
        blur->Init(int(screen::values.width), int(screen::values.height), 32, scale, kernel);
        Capture(true);
        for (HOMBlurEffect* other : Live()) {
            if (other == this)
                continue;
            other->suppressed = true;
            // Taking over the highest alpha keeps the backdrop from jumping back to clear when one
            // blur replaces another.
            alpha = std::max(alpha, other->alpha);
        }
    }
    if (fadingOut) {
        // Stopped before it showed at all: nothing is left to fade.
        if (alpha <= 0.0f) {
            finished = true;
        } else {
            alpha -= dt * kFallRate;
            if (alpha < 0.0f)
                finished = true;
        }
    } else if (alpha < maxAlpha) {
        alpha += dt * kRiseRate;
    }
    // Trims the overshoot of the last step. The inner max keeps the bounds in order, as std::clamp
    // requires, should maxAlpha be negative.
    alpha = std::clamp(alpha, 0.0f, std::max(maxAlpha, 0.0f));
    // Alpha goes in the top byte. Alpha 0.67 gives int(170.85) = 0xAA and tint 0.5 gives
    // int(127.5) = 0x7F, so a fully risen "darkblur" is 0xAA7F7F7F.
    blur->color = Channel(alpha) << 24 | Channel(red) << 16 | Channel(green) << 8 | Channel(blue);
    if (blur->needsCapture || !blur->target || !blur->target->IsValid())
        Capture(false);
}

void HOMBlurEffect::Capture(bool force) {
    Graphics* g = Graphics::Instance();
    if (!blur || !blur->target || !g || !g->IsDeviceReady())
        return;
    if (!blur->needsCapture && blur->target->IsValid())
        return;
    // Lost contents can come back from the backup without drawing the scene again. The first
    // capture passes force, as no backup has been made yet.
    if (!force && blur->RestoreContents()) {
        blur->needsCapture = !blur->target->IsValid();
        if (!blur->needsCapture)
            return;
    }
    HOMGameState* state = HOMGameState::GetCurrent();
    if (!state)
        return;
    // Nothing has been changed up to the check below, so that early return has nothing to undo.
    blur->BeginCapture();
    if (!blur->capturing)
        return;
    const bool wasActive = overlay ? overlay->active : false;
    if (overlay)
        overlay->active = false;
    // A reference, so the changed zoom reaches the state's own drawing. View zoom 1 with scale
    // 0.25 draws the scene at zoom 0.25; the old zoom must be back before the sprites are placed
    // again at the end.
    math::Scrolling& view = state->GetView();
    const float viewScale = view.zoom;
    const bool filtering = g->linearFiltering;
    if (viewScale * scale > 0.0f)
        view.zoom = viewScale * scale;
    g->SetLinearFiltering(true);
    // The scene alone: the state's BeforeEnter would also run its entry work.
    state->RenderUnderUI();
    state->RenderOverUI();
    g->SetLinearFiltering(filtering);
    if (overlay)
        overlay->active = wasActive;
    if (viewScale > 0.0f)
        view.zoom = viewScale;
    blur->EndCapture();
    blur->BackupContents();
    // Hit tests use the places of the last drawing: put the room's sprites back where the frame drew them.
    if (HOMRoom* room = state->GetRoom())
        for (HOMItem* item : room->items)
            if (item->IsVisible())
                item->PrepareRender(view.offset + room->offset, view.zoom * room->zoom);
}

// A suppressed blur reports success without drawing. Lost contents may be restored from the backup
// here, but a new capture is left to Tick.
bool HOMBlurEffect::Render(const math::Vec2& offset, float zoom) {
    if (suppressed)
        return true;
    if (!blur || !blur->target)
        return false;
    if (!blur->target->IsValid() && !blur->RestoreContents())
        return false;
    return blur->Draw(offset, zoom);
}

// ---------------------------------------------------------------------------------------------

HOMOverlayEffectFactory& HOMOverlayEffectFactory::Instance() {
    static HOMOverlayEffectFactory factory;
    return factory;
}

HOMOverlayEffectFactory::HOMOverlayEffectFactory() {
    Register("shadow", &MakeShadow);
    // Scale in eighths of the screen, maximum alpha and tint in hundredths.
    Register("blur", &MakeBlur<2, 67, 5, 100>);
    Register("blur_less", &MakeBlur<2, 67, 3, 100>);
    Register("blur_more", &MakeBlur<1, 85, 5, 100>);
    Register("darkblur", &MakeBlur<2, 67, 5, 50>);
    Register("darkblur_less", &MakeBlur<2, 67, 3, 50>);
    Register("darkblur_more", &MakeBlur<1, 85, 5, 50>);
}

void HOMOverlayEffectFactory::Register(const std::string& kindName, HOMOverlayEffectCreator creator) {
    if (kindName.empty() || !creator || kinds.Find(kindName))
        return;
    auto entry = std::make_unique<Entry>(Entry{creator});
    kinds.Add(kindName, entry);
}

std::unique_ptr<HOMOverlayEffect> HOMOverlayEffectFactory::Create(const std::string& spec,
                                                                  HOMOverlay* overlay) const {
    if (spec.empty())
        return nullptr;
    std::string kind;
    std::string argument;
    util::SplitEnclosed(spec, kind, argument, '[', ']');
    const Entry* entry = kind.empty() ? nullptr : kinds.Find(kind);
    if (!entry)
        return nullptr;
    // The argument is set after construction, so an effect that needs it, as the shadow does, must
    // read it in Start or later.
    std::unique_ptr<HOMOverlayEffect> made(entry->creator(overlay));
    if (made)
        made->argument = argument;
    return made;
}

} // namespace hom
