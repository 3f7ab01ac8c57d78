/*
 * Times and draws the looks a room item takes on while it is highlighted. Many kinds keep a level,
 * moved by Tick, which their colour and render methods turn into opacity, size or displacement.
 * Those that recolour, fade or resize the item do so under an ItemLook, which puts the item back
 * after the draw. Fading kinds keep themselves on until the level or the last particle is gone, so
 * Tick has to go on running after the highlight ends.
 */
#include "hom/actions/hom_item_glow_kinds.h"

#include <algorithm>
#include <cmath>

#include "foundation/frame_timer.h"
#include "foundation/mouse.h"
#include "foundation/random.h"
#include "foundation/screen_values.h"
#include "foundation/string_util.h"
#include "hom/rooms/hom_item.h"
#include "scene/part2d.h"
#include "scene/part2d_cache.h"

namespace hom {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kNearZero = 1e-6f;

// One pixel in the unit of item positions and sizes, where the screen is 1 wide: 1/1920 on a 1920
// pixel screen.
float PixelWidth() {
    return screen::values.inverseWidth;
}
float PixelHeight() {
    return screen::values.inverseHeight;
}

// The item's look for one draw, put back afterwards whatever the draw did.
class ItemLook {
public:
    explicit ItemLook(HOMItem* item)
        : item(item), color(item->color), alpha(item->alpha), scale(item->scale) {}
    // Running in the destructor, the restore also happens on an early return. Only these three
    // fields come back; a change to anything else on the item would stay.
    ~ItemLook() {
        item->color = color;
        item->alpha = alpha;
        item->scale = scale;
    }
    // A copy would write the saved look back a second time, at the end of its own lifetime.
    ItemLook(const ItemLook&) = delete;
    ItemLook& operator=(const ItemLook&) = delete;

private:
    HOMItem* item;
    math::Color color;
    float alpha;
    float scale;
};

const math::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const math::Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};

// Only alpha is clamped, because callers compute it; the colour channels must already lie between
// 0 and 1.
int64_t Pack(float r, float g, float b, float a) {
    return int64_t(math::PackColor(r, g, b, std::clamp(a, 0.0f, 1.0f)));
}

int64_t CycleColor(int code, float level) {
    switch (code) {
    case 1:
        return Pack(1.0f, 0.0f, 0.0f, level);
    case 2:
        return Pack(0.0f, 1.0f, 0.0f, level);
    case 3:
        return Pack(0.0f, 0.0f, 1.0f, level);
    case 4:
        return Pack(0.0f, 1.0f, 1.0f, level);
    case 5:
        return Pack(1.0f, 0.0f, 1.0f, level);
    case 6:
        return Pack(1.0f, 1.0f, 0.0f, level);
    default:
        return Pack(1.0f, 1.0f, 1.0f, level);
    }
}

int64_t TintColor(int code, float level) {
    switch (code) {
    case 1:
        return Pack(1.0f, 0.0f, 0.0f, level);
    case 2:
        return Pack(0.0f, 1.0f, 0.0f, level);
    case 3:
        return Pack(0.0f, 0.0f, 1.0f, level);
    case 4:
        return Pack(0.98f, 0.22f, 0.35f, 0.4f * level);
    case 5:
        return Pack(0.4f, 0.9f, 0.07f, 0.7f * level);
    default:
        return Pack(1.0f, 1.0f, 1.0f, level);
    }
}

float ParseFloat(const std::string& text, float fallback) {
    const std::string trimmed = util::TrimLeft(util::TrimRight(text));
    if (trimmed.empty())
        return fallback;
    char* end = nullptr;
    const float value = std::strtof(trimmed.c_str(), &end);
    // A number followed by other text counts, so "0.5x" gives 0.5. Blank text, text without a
    // leading number, infinity and NaN give the fallback.
    return end == trimmed.c_str() || !std::isfinite(value) ? fallback : value;
}

// Draws a picture in the item's place, as the item's own image would be.
void DrawInItemsPlace(ui::UISprite& picture, HOMItem* item, const math::Vec2& position,
                      const math::Vec2& offset, float zoom, const math::Color& tint) {
    if (!picture.HasImage())
        return;
    picture.size = item->size * item->scale * zoom;
    picture.color = math::PackColor(tint.r, tint.g, tint.b, tint.a * item->alpha);
    picture.rotation = item->rotation;
    if (std::fabs(item->rotation) > kNearZero) {
        picture.pos = (position - offset + item->size * item->scale * 0.5f) * zoom;
        picture.RenderRotated();
    } else {
        // Shifts the corner so that scaling keeps the centre in place: a 0.2 wide item at scale
        // 1.5 moves by -0.05 and becomes 0.3 wide, its middle still at 0.1.
        picture.pos = (position - offset + item->size * (1.0f - item->scale) * 0.5f) * zoom;
        picture.Render();
    }
}

} // namespace

// --- pulse ---

void HOMItemGlowPulse::Init() {
    maxAlpha = ParseFloat(args, 1.0f);
}

void HOMItemGlowPulse::Start() {
    on = true;
    level = 0.0f;
}

void HOMItemGlowPulse::Tick(float dt) {
    // Tested before the decay, so a glow just started at level 0 survives its first tick and
    // OnHighlighted can lift it. A selected item keeps the glow on whatever the level.
    on = level >= 0.0f || (item != nullptr && item->selected);
    level -= decay * dt;
}

void HOMItemGlowPulse::OnHighlighted() {
    // Has to outrun the decay that Tick takes off in the same frame, hence the factor on the same
    // rate. The clamp also brings a level that sank below zero back into range.
    level = std::clamp(level + decay * riseFactor * util::FrameTimer::Instance().GetDt(), 0.0f, 1.0f);
}

int64_t HOMItemGlowPulse::GetColor() const {
    const float clamped = std::clamp(level, 0.0f, 1.0f);
    const float time = util::FrameTimer::Instance().GetTotalTime();
    // Breathes by a quarter around the level, about once every 2.1 seconds. At level 0.5 it swings
    // between 0.375 and 0.625; at full level the upper half is cut at 1, leaving dips to 0.75.
    const float a = std::clamp((1.0f + 0.25f * std::sin(3.0f * time)) * clamped, 0.0f, 1.0f);
    return Pack(1.0f, 1.0f, 1.0f, a * maxAlpha);
}

// --- cycle ---

void HOMItemGlowCycle::Tick(float dt) {
    level += direction * speed * dt;
    if (level < 0.1f || level > 0.9f) {
        direction = -direction;
        // Without the clamp, a long frame could leave the level so far outside that the next short
        // step stays outside too and flips the direction again.
        level = std::clamp(level, 0.1f, 0.9f);
    }
}

bool HOMItemGlowCycle::RenderItem(const math::Vec2& position, const math::Vec2& offset, float zoom) {
    ItemLook look(item);
    // The image fades out by as much as the colour from GetColor fades in, so the two passes
    // cross-fade.
    item->alpha = 1.0f - level;
    item->RenderImage(position, offset, zoom);
    return true;
}

int64_t HOMItemGlowCycle::GetColor() const {
    return CycleColor(code, level);
}

// --- highlight, colorize, spectral ---

void HOMItemGlowHighlight::Start() {
    on = true;
    level = 0.0f;
    rising = true;
}

void HOMItemGlowHighlight::Tick(float dt) {
    level = std::clamp(level + (rising ? speed : -speed) * dt, 0.0f, 1.0f);
    // A rising glow stays on even at level 0; a falling one goes off only when it reaches zero.
    on = rising || level > 0.0f;
}

int64_t HOMItemGlowHighlight::GetColor() const {
    return Pack(1.0f, 1.0f, 1.0f, level);
}

int64_t HOMItemGlowColorize::GetColor() const {
    return TintColor(code, level);
}

bool HOMItemGlowSpectral::RenderItem(const math::Vec2& position, const math::Vec2& offset, float zoom) {
    // At full level there is no image left to draw, yet the answer is still true, so the item
    // isn't drawn the usual way and doesn't pop back.
    if (level < 1.0f) {
        ItemLook look(item);
        item->alpha = 1.0f - level;
        item->RenderImage(position, offset, zoom);
    }
    return true;
}

// --- float ---

void HOMItemGlowFloat::Start() {
    on = true;
    level = 0.0f;
    rising = true;
}

void HOMItemGlowFloat::Tick(float dt) {
    // Falls twice as fast as it rises.
    level = std::clamp(level + (rising ? speed * dt : -2.0f * speed * dt), 0.0f, 1.0f);
    on = rising || level > 0.0f;
}

math::Vec2 HOMItemGlowFloat::Displacement() const {
    // Five pixels towards the origin on both axes at full level, 2.5 at level 0.5. RenderFront and
    // GetOffset share it, so the reported place matches the drawn one.
    return math::Vec2(-5.0f * PixelWidth() * level, -5.0f * PixelHeight() * level);
}

bool HOMItemGlowFloat::RenderItem(const math::Vec2& position, const math::Vec2& offset, float zoom) {
    ItemLook look(item);
    // A black, translucent copy serves as the shadow. It stays at the undisplaced position while
    // RenderFront moves the image away, and both grow by the same gain.
    item->color = kBlack;
    item->alpha = shadowAlpha * level;
    item->scale += scaleGain * level;
    item->RenderImage(position, offset, zoom);
    return true;
}

bool HOMItemGlowFloat::RenderFront(const math::Vec2& position, const math::Vec2& offset, float zoom) {
    ItemLook look(item);
    item->scale += scaleGain * level;
    if (item->IsSelected())
        item->color = kWhite;
    item->RenderFront(position + Displacement(), offset, zoom);
    return true;
}

bool HOMItemGlowFloat::GetOffset(math::Vec2& out) const {
    if (!on)
        return false;
    out = Displacement();
    return true;
}

// --- sprite, button ---

void HOMItemGlowSprite::Init() {
    // Position and size are only placeholders: DrawInItemsPlace sets both before each draw.
    picture.Setup(args, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
    if (item)
        picture.size = item->size;
}

bool HOMItemGlowSprite::RenderFront(const math::Vec2& position, const math::Vec2& offset, float zoom) {
    DrawInItemsPlace(picture, item, position, offset, zoom, item->color);
    return true;
}

void HOMItemGlowButton::Init() {
    // The first name is the normal picture, the second the pressed one.
    const std::vector<std::string> pieces = util::Split(args, ",;|", true);
    if (!pieces.empty())
        normal.Setup(pieces[0], math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
    if (pieces.size() > 1)
        pressed.Setup(pieces[1], math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
}

bool HOMItemGlowButton::RenderFront(const math::Vec2& position, const math::Vec2& offset, float zoom) {
    // Without a pressed picture the normal one stays up while the button is held, instead of the
    // item vanishing.
    const bool held = input::Mouse::Instance().IsButtonDown(input::Mouse::kLeft) && pressed.HasImage();
    DrawInItemsPlace(held ? pressed : normal, item, position, offset, zoom,
                     item->IsSelected() ? kWhite : item->color);
    return true;
}

// --- animate, video ---

void HOMItemGlowAnimate::Init() {
    // The animation is remembered once, when the glow is made, so Stop returns to that one and not
    // to whatever was set just before Start.
    if (item && item->GetKindName() == "biped")
        savedAnimation = item->GetImage();
}

void HOMItemGlowAnimate::Start() {
    on = true;
    if (item && item->GetKindName() == "biped" && !args.empty())
        item->SetImage(args);
}

void HOMItemGlowAnimate::Stop() {
    on = false;
    if (item && item->GetKindName() == "biped")
        item->SetImage(savedAnimation);
}

void HOMItemGlowVideo::Start() {
    on = true;
    if (!item || item->GetKindName() != "video")
        return;
    // Unlike the animate kind, the clip is remembered at each Start, so Stop returns to what was
    // playing at that moment.
    savedClip = item->GetImage();
    item->SetImage(args);
    playing = true;
}

void HOMItemGlowVideo::Stop() {
    on = false;
    playing = false;
    if (!item || item->GetKindName() != "video")
        return;
    // An unchanged clip is left alone and not set again.
    if (!savedClip.empty() && item->GetImage() != savedClip)
        item->SetImage(savedClip);
}

// --- throb ---

void HOMItemGlowThrob::Start() {
    on = true;
    level = 0.0f;
    direction = 1.0f;
}

void HOMItemGlowThrob::Tick(float dt) {
    level += direction * speed * dt;
    // Stopping exactly at the end before turning round keeps the level within 0 and 1 however long
    // the frame was.
    if (level >= 1.0f) {
        level = 1.0f;
        direction = -1.0f;
    } else if (level <= 0.0f) {
        level = 0.0f;
        direction = 1.0f;
    }
}

bool HOMItemGlowThrob::RenderItem(const math::Vec2& position, const math::Vec2& offset, float zoom) {
    ItemLook look(item);
    // maxScale is the factor added to an item of scale 1 at full level: with 1.2, level 0.5 adds
    // 0.1.
    item->scale += (maxScale - 1.0f) * level;
    if (item->IsSelected())
        item->color = kWhite;
    // A growing image would wobble by whole pixels: snapping only at rest.
    const bool snapped = screen::values.pixelSnap;
    screen::values.pixelSnap = level < 0.0001f;
    item->RenderImage(position, offset, zoom);
    // The setting is shared by all drawing, so it has to go back before anything else is drawn.
    screen::values.pixelSnap = snapped;
    return true;
}

int64_t HOMItemGlowThrob::GetColor() const {
    return item ? int64_t(math::PackColor(item->color)) : -1;
}

// --- particles ---

HOMItemGlowParticles::~HOMItemGlowParticles() {
    if (!system)
        return;
    // The callback holds a pointer to this glow. It is cleared before the system goes back to the
    // cache, so a later spawn can't reach a destroyed glow.
    system->SetSpawnCallback(nullptr, nullptr);
    part2d::Part2DCache::Instance().Release(system);
}

void HOMItemGlowParticles::Init() {
    if (args.empty())
        return;
    // Arguments of "sparks" load "effects/sparks.p2d". The result may be null, and the methods
    // below check for that.
    system = part2d::Part2DCache::Instance().Acquire("effects/" + args + ".p2d", 0);
    if (system && inside)
        system->SetSpawnCallback(&KillOutside, this);
}

void HOMItemGlowParticles::KillOutside(part2d::Particle* particle, void* user) {
    auto* glow = static_cast<HOMItemGlowParticles*>(user);
    // A particle born outside the item's hit area is marked as dying straight away, which keeps
    // the effect within the item's shape.
    if (particle && glow && glow->item && !glow->item->HitTest(particle->position))
        particle->dying = true;
}

void HOMItemGlowParticles::Start() {
    on = true;
    emitting = true;
}

void HOMItemGlowParticles::Stop() {
    // The on flag is left set here; Tick clears it once no live particle remains.
    emitting = false;
    if (system)
        system->Reset();
}

void HOMItemGlowParticles::Tick(float dt) {
    if (!system) {
        on = emitting;
        return;
    }
    if (emitting && item) {
        const math::Vec2 box = item->GetRotatedSize();
        // The box of the rotated item is centred on the item, so its corner lies half a box from
        // the centre.
        const math::Vec2 corner = item->GetCenter(true) - box * 0.5f;
        system->EmitInRect(dt, corner, box);
        util::Random& random = util::Random::Instance();
        for (int g = 0; g < system->GetGroupCount(); ++g) {
            part2d::ParticleGroup* group = system->GetGroup(g);
            if (!group)
                continue;
            // Fills the group with up to maxC particles at random points of the box, and stops at
            // the first refused spawn.
            for (int i = 0; i < group->maxC; ++i)
                if (!group->Spawn(random.Vec2InBox(corner, corner + box)))
                    break;
        }
    }
    system->Update(dt);
    on = emitting || system->GetLiveCount() > 0;
}

bool HOMItemGlowParticles::RenderFront(const math::Vec2&, const math::Vec2& offset, float zoom) {
    if (system)
        system->Render(offset, zoom, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f));
    return true;
}

// --- outline ---

void HOMItemGlowOutline::Start() {
    on = true;
    // Measured once, and only for an item with a real size, since the size divides below. A later
    // Start keeps the first result.
    if (measured || !item || item->size.x <= 0.0f || item->size.y <= 0.0f)
        return;
    measured = true;
    // The larger factor wins, so the shorter side gets the full 8 pixels: a 100 by 200 pixel item
    // gives 1.08 and 1.04, and 1.08 is used.
    scale = std::max((8.0f * PixelWidth() + item->size.x) / item->size.x,
                     (8.0f * PixelHeight() + item->size.y) / item->size.y);
}

bool HOMItemGlowOutline::RenderItem(const math::Vec2& position, const math::Vec2& offset, float zoom) {
    ItemLook look(item);
    // The enlarged black copy goes down first; RenderFront then draws the image at its own size
    // over it, leaving a black rim.
    item->color = kBlack;
    item->scale *= scale;
    item->RenderImage(position, offset, zoom);
    return true;
}

bool HOMItemGlowOutline::RenderFront(const math::Vec2& position, const math::Vec2& offset, float zoom) {
    item->RenderImage(position, offset, zoom);
    return true;
}

// --- bobbing ---

void HOMItemGlowBobbing::Start() {
    on = true;
    phase = 0.0f;
    // The arguments are amplitude in pixels and cycles per second: "10,0.5" moves by 10 pixels
    // either way every two seconds. A missing or unreadable piece keeps the current value.
    const std::vector<std::string> pieces = util::Split(args, ",", true);
    if (!pieces.empty())
        amplitude = ParseFloat(pieces[0], amplitude);
    if (pieces.size() > 1)
        speed = ParseFloat(pieces[1], speed);
}

void HOMItemGlowBobbing::Tick(float dt) {
    phase += speed * dt;
    if (!std::isfinite(phase))
        phase = 0.0f;
    else if (phase > 1.0f)
        phase -= std::ceil(phase - 1.0f);
    // Past float precision the subtraction above can miss the cycle.
    if (phase < 0.0f || phase > 1.0f)
        phase = 0.0f;
}

float HOMItemGlowBobbing::GetBobOffset() const {
    return std::sin(2.0f * kPi * phase) * amplitude * PixelHeight();
}

bool HOMItemGlowBobbing::IsAtRest() const {
    // The sine crosses zero at 0, 0.5 and 1, so the item counts as resting close to these phases.
    return phase < 0.01f || phase > 0.99f || (phase >= 0.499f && phase <= 0.501f);
}

bool HOMItemGlowBobbing::RenderItem(const math::Vec2& position, const math::Vec2& offset, float zoom) {
    ItemLook look(item);
    if (item->IsSelected())
        item->color = kWhite;
    // The shift goes only into the drawn position, so the item's own position never changes.
    item->RenderImage(position + math::Vec2(0.0f, GetBobOffset()), offset, zoom);
    return true;
}

int64_t HOMItemGlowBobbing::GetColor() const {
    return item ? int64_t(math::PackColor(item->color)) : -1;
}

} // namespace hom
