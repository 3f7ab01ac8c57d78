/*
 * Draws overlays while they open or close. Apart from the closing crossfade, the kinds render the
 * overlay's content or the whole screen into an off-screen target and draw that as a quad whose
 * size, alpha, place or angle follows Progress(). Start acquires the targets and reads args where
 * the kind takes them, Tick refreshes live content, Render draws the quad and Finish marks a
 * closing overlay closed. The minigame kind also takes a list of named properties, looked up in a
 * table of handlers shared by its instances.
 */
#include "hom/actions/hom_overlay_anims.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "foundation/log.h"
#include "foundation/screen_values.h"
#include "foundation/string_util.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/game_state.h"
#include "graphics/graphics.h"
#include "graphics/image_cache.h"
#include "hom/actions/hom_item_registry.h"
#include "hom/actions/hom_room_transition.h"
#include "hom/minigame/hom_minigame_base.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/rooms/hom_item.h"
#include "scene/vfx_common.h"
#include "ui/ui_manager.h"

namespace hom {

namespace {

constexpr float kFadeTime = 0.5f;
constexpr float kStateFadeTime = 1.0f;
constexpr float kCrossfadeTime = 1.0f;
constexpr float kFastCrossfadeTime = 0.01f;

// Alpha goes in the top byte: 0.5 becomes 127.5, rounds to 128 and gives 0x80FFFFFF. Clamping
// comes first so that nothing spills out of the byte.
uint32_t White(float alpha) {
    const float clamped = std::fmin(std::fmax(alpha, 0.0f), 1.0f);
    return uint32_t(std::lround(clamped * 255.0f)) << 24 | 0x00FFFFFFu;
}

// Reads the whole text as a number; false for text that is not one (or not finite).
bool ParseFloat(const std::string& text, float& out) {
    const std::string trimmed = util::TrimLeft(util::TrimRight(text));
    if (trimmed.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const float value = std::strtof(trimmed.c_str(), &end);
    // strtof also accepts inf and nan, which must not reach the counters and positions. out is
    // written only on success, so callers keep their default.
    if (end == trimmed.c_str() || errno == ERANGE || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

// Two numbers separated by a comma.
bool ParsePair(const std::string& text, math::Vec2& out) {
    const std::vector<std::string> pieces = util::Split(text, ",", true);
    if (pieces.size() < 2)
        return false;
    math::Vec2 value;
    if (!ParseFloat(pieces[0], value.x) || !ParseFloat(pieces[1], value.y))
        return false;
    out = value;
    return true;
}

// The target need not match the screen's size, so whoever draws it passes ScreenPart along. The
// caller owns it until ReleaseTarget.
ImageCache* AcquireScreenSized(const char* function, int line) {
    return Graphics::AcquireRenderTarget(RoomTargetSide(screen::values.width),
                                         RoomTargetSide(screen::values.height), 32, "hom_overlay_anims",
                                         function, line);
}

void ReleaseTarget(ImageCache*& target) {
    if (target)
        Graphics::ReleaseRenderTarget(target);
    target = nullptr;
}

// The part of a target the screen covers.
math::Vec2 ScreenPart(const ImageCache* target) {
    // Without a usable size the whole texture is taken, which also avoids dividing by zero. A
    // screen 1024 wide on a target of 2048 gives 0.5.
    if (!target || target->GetWidth() <= 0 || target->GetHeight() <= 0)
        return {1.0f, 1.0f};
    return {screen::values.Width() / float(target->GetWidth()),
            screen::values.Height() / float(target->GetHeight())};
}

// pos and size are fractions of the screen, and uv is the far corner of the used part of the
// target.
void DrawTarget(ImageCache* target, const math::Vec2& pos, const math::Vec2& size, const math::Vec2& uv,
                uint32_t color, float degrees = 0.0f, bool rotated = false) {
    Graphics* g = Graphics::Instance();
    if (!g || !target)
        return;
    vfx::PixelSnapScope snap(false);
    gfx::Vertex v[6];
    const math::Vec2 uv1 = target->MapTexCoord({0.0f, 0.0f});
    const math::Vec2 uv2 = target->MapTexCoord(uv);
    if (rotated)
        gfx::BuildRotatedQuad(pos, size, degrees, uv1, uv2, color, v);
    else
        gfx::BuildQuad(pos, size, uv1, uv2, color, v);
    target->Bind(0);
    g->DrawPrimitive(v, 6, gfx::kTriangleList);
    // Unbound again because a later tick may render into this target, and a texture should not
    // stay bound while it is being drawn to.
    g->SetTexture(0, nullptr);
}

// Draws the overlay's content into the target; false when the target cannot be begun.
bool CaptureOverlay(HOMOverlayAnim& anim, ImageCache* target, const math::Vec2& offset) {
    if (!target || !anim.overlay || !target->Begin())
        return false;
    // Makes AnimationDraws() answer false during the capture, so the overlay counts as drawing
    // itself and not through its animation.
    anim.capturing = true;
    target->Clear(0x00000000u);
    anim.overlay->RenderContent(offset, 1.0f);
    target->End();
    anim.capturing = false;
    return true;
}

// The current game state's scene passes and the UI, into the target.
void CaptureState(HOMOverlayAnim& anim, ImageCache* target) {
    gameflow::GameState* state = gameflow::GameFlowManager::Instance().current;
    if (!target || !state || !target->Begin())
        return;
    // An earlier fade may have left the UI switched off, and it has to be in the picture. The old
    // value is not restored; the callers set enabled afterwards.
    ui::UIManager::Instance().enabled = true;
    anim.capturing = true;
    target->Clear(0xFF000000u);
    state->BeforeEnter();
    ui::UIManager::Instance().Render();
    target->End();
    anim.capturing = false;
}

} // namespace

// The zoom fade takes from, to, zoom, fade and closing: zoomin keeps alpha at 1, fadein keeps the
// size at 1. The creators return bare pointers that the factory's Create takes over.
void RegisterOverlayAnimKinds(HOMOverlayAnimFactory& factory) {
    using O = HOMOverlay*;
    factory.Register("zoomfadein", [](O o) -> HOMOverlayAnim* {
        return new HOMOverlayZoomFade(o, 0, 1, true, true, false);
    });
    factory.Register("zoomfadeout", [](O o) -> HOMOverlayAnim* {
        return new HOMOverlayZoomFade(o, 1, 0, true, true, true);
    });
    factory.Register(
        "fadein", [](O o) -> HOMOverlayAnim* { return new HOMOverlayZoomFade(o, 0, 1, false, true, false); });
    factory.Register(
        "fadeout", [](O o) -> HOMOverlayAnim* { return new HOMOverlayZoomFade(o, 1, 0, false, true, true); });
    factory.Register(
        "zoomin", [](O o) -> HOMOverlayAnim* { return new HOMOverlayZoomFade(o, 0, 1, true, false, false); });
    factory.Register(
        "zoomout", [](O o) -> HOMOverlayAnim* { return new HOMOverlayZoomFade(o, 1, 0, true, false, true); });
    factory.Register("statefadein", [](O o) -> HOMOverlayAnim* { return new HOMOverlayStateFade(o, 0, 1); });
    factory.Register("statefadeout", [](O o) -> HOMOverlayAnim* { return new HOMOverlayStateFade(o, 1, 0); });
    factory.Register("crossfadein",
                     [](O o) -> HOMOverlayAnim* { return new HOMOverlayCrossfade(o, true, kCrossfadeTime); });
    factory.Register("crossfadeout", [](O o) -> HOMOverlayAnim* {
        return new HOMOverlayCrossfade(o, false, kCrossfadeTime);
    });
    factory.Register("fastcrossfadein", [](O o) -> HOMOverlayAnim* {
        return new HOMOverlayCrossfade(o, true, kFastCrossfadeTime);
    });
    factory.Register("fastcrossfadeout", [](O o) -> HOMOverlayAnim* {
        return new HOMOverlayCrossfade(o, false, kFastCrossfadeTime);
    });
    factory.Register("gamestart", [](O o) -> HOMOverlayAnim* { return new HOMMinigameOverlayAnim(o, true); });
    factory.Register("gameend", [](O o) -> HOMOverlayAnim* { return new HOMMinigameOverlayAnim(o, false); });
}

// ---------------------------------------------------------------------------------------------

HOMOverlayZoomFade::HOMOverlayZoomFade(HOMOverlay* owner, float fromValue, float toValue, bool zoom,
                                       bool fade, bool isClosing)
    : HOMOverlayAnim(owner, kFadeTime), from(fromValue), to(toValue), noZoom(!zoom), noFade(!fade),
      closing(isClosing) {}

HOMOverlayZoomFade::~HOMOverlayZoomFade() {
    ReleaseTarget(target);
}

void HOMOverlayZoomFade::Start() {
    ReleaseTarget(target);
    target = AcquireScreenSized(__FUNCTION__, __LINE__);
    float seconds = 0.0f;
    // fadein[0.3] lasts 0.3 seconds; missing, unreadable, zero or negative args keep 0.5. Both
    // fields change together: with the duration alone raised to 2, remaining 0.5 would make
    // Progress start at 0.75.
    if (ParseFloat(args, seconds) && seconds > 0.0f) {
        counter.duration = seconds;
        counter.remaining = seconds;
    }
}

void HOMOverlayZoomFade::Finish() {
    if (closing && overlay)
        overlay->closed = true;
}

// Captures anew on each tick, so the content keeps moving while it fades. The zero tick in SetAnim
// fills the target before the first Render; a finished animation is about to be dropped and skips
// the capture.
void HOMOverlayZoomFade::Tick(float dt) {
    HOMOverlayAnim::Tick(dt);
    if (!IsFinished())
        CaptureOverlay(*this, target, {0.0f, 0.0f});
}

float HOMOverlayZoomFade::GetAlpha() const {
    return noFade ? 1.0f : from + (to - from) * Progress();
}

float HOMOverlayZoomFade::GetZoom() const {
    if (noZoom)
        return 1.0f;
    return closing ? 1.0f - Progress() : Progress();
}

void HOMOverlayZoomFade::Render(const math::Vec2& offset, float) {
    if (!target)
        return;
    // The quad grows from the middle: at zoom 0.5 it is half the screen and its corner sits at
    // 0.25, 0.25 before the offset.
    const float z = GetZoom();
    const math::Vec2 size(z, z);
    const math::Vec2 pos = math::Vec2(0.5f, 0.5f) - size * 0.5f - offset;
    DrawTarget(target, pos, size, ScreenPart(target), White(GetAlpha()));
}

// ---------------------------------------------------------------------------------------------

HOMOverlayStateFade::HOMOverlayStateFade(HOMOverlay* owner, float fromValue, float toValue)
    : HOMOverlayAnim(owner, kStateFadeTime), from(fromValue), to(toValue) {}

// A fade in leaves the UI switched off, so it comes back here, even if the animation is replaced
// before its time is up.
HOMOverlayStateFade::~HOMOverlayStateFade() {
    ReleaseTarget(target);
    ui::UIManager::Instance().enabled = true;
}

void HOMOverlayStateFade::Start() {
    ReleaseTarget(target);
    target = AcquireScreenSized(__FUNCTION__, __LINE__);
    if (!target)
        return;
    // Taken once at the start, so a still picture fades. The capture switches the UI on for
    // itself, hence the final setting comes after it.
    CaptureState(*this, target);
    // Fading out shows the UI again; fading in hides it under the snapshot.
    ui::UIManager::Instance().enabled = from > to;
}

void HOMOverlayStateFade::Finish() {
    if (from > to && overlay)
        overlay->closed = true;
}

void HOMOverlayStateFade::Render(const math::Vec2&, float) {
    DrawTarget(target, {0.0f, 0.0f}, {1.0f, 1.0f}, ScreenPart(target), White(GetAlpha()));
}

// ---------------------------------------------------------------------------------------------

HOMOverlayCrossfade::HOMOverlayCrossfade(HOMOverlay* owner, bool isOpening, float duration)
    : HOMOverlayAnim(owner, duration), opening(isOpening) {}

HOMOverlayCrossfade::~HOMOverlayCrossfade() {
    ReleaseTarget(content);
    ReleaseTarget(scene);
}

void HOMOverlayCrossfade::Start() {
    if (!opening) {
        // The overlay keeps drawing itself until it closes.
        capturing = true;
        return;
    }
    ReleaseTarget(content);
    ReleaseTarget(scene);
    content = AcquireScreenSized(__FUNCTION__, __LINE__);
    scene = AcquireScreenSized(__FUNCTION__, __LINE__);
    if (!scene || !overlay)
        return;
    // The snapshot is of the screen without this overlay.
    const bool wasActive = overlay->active;
    overlay->active = false;
    CaptureState(*this, scene);
    overlay->active = wasActive;
    ui::UIManager::Instance().enabled = true;
}

void HOMOverlayCrossfade::Finish() {
    if (!opening && overlay)
        overlay->closed = true;
}

void HOMOverlayCrossfade::Tick(float dt) {
    HOMOverlayAnim::Tick(dt);
    if (IsFinished())
        return;
    // Closing ignores its duration: the zero tick of SetAnim sets -1, and the overlay's next Tick
    // runs Finish and drops the animation.
    if (opening)
        CaptureOverlay(*this, content, {0.0f, 0.0f});
    else
        counter.remaining = -1.0f;
}

void HOMOverlayCrossfade::Render(const math::Vec2& offset, float scale) {
    if (!opening) {
        if (overlay)
            overlay->RenderContent(offset, scale);
        return;
    }
    const math::Vec2 part = ScreenPart(scene);
    // The still is drawn opaque first; the content over it gains alpha with progress, about 64 of
    // 255 after a quarter.
    DrawTarget(scene, {0.0f, 0.0f}, {1.0f, 1.0f}, part, White(1.0f));
    DrawTarget(content, {0.0f, 0.0f}, {1.0f, 1.0f}, ScreenPart(content), White(Progress()));
}

// ---------------------------------------------------------------------------------------------

namespace {

struct PropertyEntry {
    HOMMinigameOverlayAnim::PropertyHandler handler = nullptr;
};

// Built on first use, so a handler can be registered even from a static initialiser in another
// file.
num::NamedSet<PropertyEntry>& Properties() {
    static num::NamedSet<PropertyEntry> table{true, true};
    return table;
}

void WarnPair(const char* key) {
    ELOG(MSG_WARNING) << "Property '" << key << "' requires two numbers!!!";
}

void PropNoZoom(HOMMinigameOverlayAnim& anim, const std::string&) {
    anim.zoom = false;
}

void PropNoFade(HOMMinigameOverlayAnim& anim, const std::string&) {
    anim.fade = false;
}

// No value means one turn, an unreadable one none. Fractions are cut off, 2.9 to 2, and the limit
// keeps the cast within int; a negative count turns the other way.
void PropRotate(HOMMinigameOverlayAnim& anim, const std::string& value) {
    float turns = 1.0f;
    if (!value.empty() && !ParseFloat(value, turns))
        turns = 0.0f;
    anim.turns = int(std::fmax(std::fmin(turns, 1000.0f), -1000.0f));
}

void PropItem(HOMMinigameOverlayAnim& anim, const std::string& value) {
    HOMItem* item = HOMItemRegistry::Instance().FindByName(value, false);
    if (!item) {
        ELOG(MSG_WARNING) << "Could not find item " << value << " !!!";
        return;
    }
    anim.SetOuterPoint(item->GetCenter(true));
}

void PropPos(HOMMinigameOverlayAnim& anim, const std::string& value) {
    math::Vec2 point;
    if (!ParsePair(value, point)) {
        WarnPair("pos");
        return;
    }
    anim.SetOuterPoint(point);
}

void PropPx(HOMMinigameOverlayAnim& anim, const std::string& value) {
    math::Vec2 point;
    if (!ParsePair(value, point)) {
        WarnPair("px");
        return;
    }
    anim.SetOuterPoint({point.x / screen::values.Width(), point.y / screen::values.Height()});
}

// Places the outer end relative to the centre, which Start has set by now. With the centre at 0.5,
// 0.5 and a delta of 0, -1, an opening starts at 0.5, -0.5.
void PropMove(HOMMinigameOverlayAnim& anim, const std::string& value) {
    math::Vec2 delta;
    if (!ParsePair(value, delta)) {
        WarnPair("move");
        return;
    }
    if (anim.opening)
        anim.startPos = anim.endPos + delta;
    else
        anim.endPos = anim.startPos + delta;
}

void PropMouse(HOMMinigameOverlayAnim& anim, const std::string&) {
    anim.SetOuterPoint(ui::UIManager::Instance().mousePos);
}

void PropTime(HOMMinigameOverlayAnim& anim, const std::string& value) {
    float seconds = 0.0f;
    if (value.empty() || !ParseFloat(value, seconds)) {
        ELOG(MSG_WARNING) << "Property 'time' requires a valid floating point number!!!";
        return;
    }
    if (seconds > 0.0f) {
        anim.counter.duration = seconds;
        anim.counter.remaining = seconds;
    }
}

// The smallest power of two of at least the value (at least 2).
int PowerOfTwoAtLeast(float value) {
    const double need = std::ceil(double(value));
    int side = 2;
    // 600 gives 1024 and 1024.2 gives 2048. The search stops at 16384, so a larger need gets less
    // than it asked for.
    while (side < need && side < (1 << 14))
        side *= 2;
    return side;
}

} // namespace

HOMMinigameOverlayAnim::HOMMinigameOverlayAnim(HOMOverlay* owner, bool isOpening)
    : HOMOverlayAnim(owner, kFadeTime), from(isOpening ? 0.0f : 1.0f), to(isOpening ? 1.0f : 0.0f),
      opening(isOpening), closing(!isOpening) {}

HOMMinigameOverlayAnim::~HOMMinigameOverlayAnim() {
    ReleaseTarget(target);
}

// The first handler of a key stays. A game that wants its own version of a built-in key has to
// register it before RegisterProperties runs.
void HOMMinigameOverlayAnim::RegisterProperty(const std::string& key, PropertyHandler handler) {
    if (key.empty() || !handler || Properties().Find(key))
        return;
    auto entry = std::make_unique<PropertyEntry>(PropertyEntry{handler});
    Properties().Add(key, entry);
}

// Has to run before an animation with args starts; until then ApplyProperties reports these keys
// as unrecognized and skips them.
void HOMMinigameOverlayAnim::RegisterProperties() {
    RegisterProperty("nozoom", &PropNoZoom);
    RegisterProperty("nofade", &PropNoFade);
    RegisterProperty("rotate", &PropRotate);
    RegisterProperty("item", &PropItem);
    RegisterProperty("pos", &PropPos);
    RegisterProperty("px", &PropPx);
    RegisterProperty("move", &PropMove);
    RegisterProperty("mouse", &PropMouse);
    RegisterProperty("time", &PropTime);
}

void HOMMinigameOverlayAnim::SetOuterPoint(const math::Vec2& point) {
    if (opening)
        startPos = point;
    else
        endPos = point;
}

// Each failure sets the remaining time to -1, so the zero tick that follows in SetAnim calls
// Finish and a closing overlay still gets closed.
void HOMMinigameOverlayAnim::Start() {
    auto* gameOverlay = overlay && overlay->type == HOMOverlay::kTypeMinigame
                            ? dynamic_cast<HOMMinigameOverlay*>(overlay)
                            : nullptr;
    if (!gameOverlay) {
        ELOG(MSG_WARNING) << "Overlay is not the correct type!!! Expecting minigame overlay!!!";
        counter.remaining = -1.0f;
        return;
    }
    game = gameOverlay->GetHolder() ? gameOverlay->GetHolder()->game.get() : nullptr;
    if (!game) {
        ELOG(MSG_WARNING) << "Could not get minigame from overlay!!!";
        counter.remaining = -1.0f;
        return;
    }
    const math::Vec2 playSize = game->playMax - game->playMin;
    // Written as a negated comparison so that NaN is refused as well.
    if (!(playSize.x >= 1e-6f) || !(playSize.y >= 1e-6f)) {
        ELOG(MSG_WARNING) << "Invalid minigame size!!!";
        counter.remaining = -1.0f;
        return;
    }
    // The capture is shifted by this, so the play area starts at the target's corner.
    captureOffset = game->playMin;
    size = playSize;
    const math::Vec2 centre = game->playMin + playSize * 0.5f;
    // The inner end is the play area's own centre, so at full size the picture lines up with the
    // game itself.
    if (opening)
        endPos = centre;
    else
        startPos = centre;

    const float screenWidth = float(screen::values.Width());
    const float screenHeight = float(screen::values.Height());
    const int width = PowerOfTwoAtLeast(size.x * screenWidth);
    const int height = PowerOfTwoAtLeast(size.y * screenHeight);
    ReleaseTarget(target);
    target = Graphics::AcquireRenderTarget(width, height, 32, "hom_overlay_anims", __FUNCTION__, __LINE__);
    if (!target) {
        ELOG(MSG_FATAL) << "Error creating ImageCache!!!";
        counter.remaining = -1.0f;
        return;
    }
    // For a play area of 0.6 by 0.5 on a 1024 by 768 screen the pixels are 614.4 by 384, the
    // target is 1024 by 512 and the used part 0.6 by 0.75.
    uvMax = {screenWidth * size.x / float(width), screenHeight * size.y / float(height)};
    // Comes last because move needs the centre set above, and because time applied after a failure
    // would overwrite the -1 and keep a broken animation running.
    ApplyProperties();
}

void HOMMinigameOverlayAnim::ApplyProperties() {
    if (args.empty())
        return;
    // Pieces apply from left to right, so of several that set the outer point the last one wins.
    // An unknown key does not stop the rest.
    for (const std::string& piece : util::Split(args, "|", true)) {
        std::string key;
        std::string value;
        util::SplitEnclosed(piece, key, value, '[', ']');
        key = util::TrimLeft(util::TrimRight(key));
        if (key.empty())
            continue;
        const PropertyEntry* entry = Properties().Find(key);
        if (!entry) {
            ELOG(MSG_WARNING) << "Unrecognized parameter " << key << " !!!";
            continue;
        }
        entry->handler(*this, value);
    }
}

void HOMMinigameOverlayAnim::Finish() {
    if (closing && overlay)
        overlay->closed = true;
}

void HOMMinigameOverlayAnim::Tick(float dt) {
    HOMOverlayAnim::Tick(dt);
    if (!IsFinished())
        CaptureOverlay(*this, target, captureOffset);
}

math::Vec2 HOMMinigameOverlayAnim::GetPosition() const {
    return startPos + (endPos - startPos) * Progress();
}

float HOMMinigameOverlayAnim::GetZoom() const {
    return zoom ? from + (to - from) * Progress() : 1.0f;
}

float HOMMinigameOverlayAnim::GetAlpha() const {
    return fade ? from + (to - from) * Progress() : 1.0f;
}

float HOMMinigameOverlayAnim::GetAngle() const {
    if (turns == 0)
        return 0.0f;
    // Two turns at progress 0.75 are 540 degrees, drawn as 180. One negative turn at 0.25 gives
    // 270. Whole turns end upright.
    const float angle = std::fmod(float(std::abs(turns)) * Progress() * 360.0f, 360.0f);
    return turns < 0 ? 360.0f - angle : angle;
}

void HOMMinigameOverlayAnim::Render(const math::Vec2& offset, float) {
    if (!target)
        return;
    const float z = GetZoom();
    const math::Vec2 drawSize = size * z;
    const math::Vec2 pos = GetPosition();
    const float angle = GetAngle();
    // The rotated quad is placed by its centre, the plain one by its corner, hence the half size
    // only in the second case.
    if (angle > 1e-6f)
        DrawTarget(target, pos - offset, drawSize, uvMax, White(GetAlpha()), angle, true);
    else
        DrawTarget(target, pos - drawSize * 0.5f - offset, drawSize, uvMax, White(GetAlpha()));
}

} // namespace hom
