/*
 * Runs the effects that can lie over a whole room, each made from a spec of the form
 * "kind[arguments]". Create stores the kind and the arguments, and Start reads them to build the
 * object behind the effect. From then on Tick advances that object and fills any offscreen picture
 * it needs, and Render draws what the last Tick left. Blur, page flip and snow report their end by
 * setting finished, which Start may already do when it finds nothing to show.
 */
#include "hom/actions/hom_item_effect_kinds.h"

#include <algorithm>

#include "foundation/mouse.h"
#include "foundation/screen_values.h"
#include "foundation/string_util.h"
#include "hom/actions/hom_room_water.h"
#include "hom/data/hom_scene_data.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"
#include "scene/vfx_blur.h"
#include "scene/vfx_common.h"
#include "scene/vfx_lighting.h"
#include "scene/vfx_snow.h"

namespace hom {

// ---------------------------------------------------------------------------------------------
// water

HOMItemEffectWater::HOMItemEffectWater(HOMRoom* effectRoom) : HOMItemEffect(effectRoom) {}

HOMItemEffectWater::~HOMItemEffectWater() = default;

void* HOMItemEffectWater::GetEffectObject() {
    return water.get();
}

void HOMItemEffectWater::Start() {
    water = std::make_unique<HOMWaterController>(room, arguments);
    captured = false;
}

void HOMItemEffectWater::Tick(float dt) {
    // Cleared before anything can fail, so a frame without a fresh capture makes Render draw
    // nothing instead of items over an old picture.
    captured = false;
    if (!water || !active)
        return;
    if (water->BeginCapture()) {
        // The strict test here and the "<=" in Render split the items between the two passes, so
        // none is drawn twice. With the water at depth 5, an item at 7 goes into the picture,
        // while items at 5 and 3 are drawn by Render.
        if (room)
            for (HOMItem* item : room->items)
                if (item->depth > water->depth)
                    item->Render(math::Vec2(0.0f, 0.0f), 1.0f);
        water->EndCapture();
        captured = true;
    }
    if (captured)
        water->Update(dt);
}

void HOMItemEffectWater::Render(const math::Vec2& offset, float zoom) {
    // Since captured is set only after Tick has found a controller, it also guards the uses of
    // water below.
    if (!captured || !room)
        return;
    for (HOMItem* item : room->items)
        if (item->depth <= water->depth)
            item->Render(offset, zoom);
}

// ---------------------------------------------------------------------------------------------
// blur

HOMItemEffectBlur::HOMItemEffectBlur(HOMRoom* effectRoom) : HOMItemEffect(effectRoom) {}

HOMItemEffectBlur::~HOMItemEffectBlur() = default;

void HOMItemEffectBlur::Start() {
    // The bounds start inverted, so the first item replaces both. In an empty room they stay
    // inverted, the size comes out negative, and the check below ends the effect.
    math::Vec2 low(99999.0f, 99999.0f);
    math::Vec2 high(-99999.0f, -99999.0f);
    if (room)
        for (const HOMItem* item : room->items) {
            low.x = std::min(low.x, item->position.x);
            low.y = std::min(low.y, item->position.y);
            high.x = std::max(high.x, item->position.x + item->size.x);
            high.y = std::max(high.y, item->position.y + item->size.y);
        }
    capturePosition = low;
    captureSize = high - low;
    if (captureSize.x < 0.0001f || captureSize.y < 0.0001f) {
        finished = true;
        return;
    }
    // Only the first character picks a preset. Empty or other arguments keep the member defaults,
    // which equal preset 2: kernel 5, scale 0.25, top alpha 0.67.
    switch (arguments.empty() ? '\0' : arguments[0]) {
    case '1':
        kernelSize = 3, textureScale = 0.25f, maxAlpha = 0.67f;
        break;
    case '2':
        kernelSize = 5, textureScale = 0.25f, maxAlpha = 0.67f;
        break;
    case '3':
        kernelSize = 5, textureScale = 0.125f, maxAlpha = 0.88f;
        break;
    default:
        break;
    }
    blur = std::make_unique<vfx::VFXBlur>();
    // Item sizes are fractions of the screen while the picture is sized in pixels: a box 0.5 wide
    // on a 1920 pixel screen gives 960.
    blur->Init(int(captureSize.x * screen::values.Width()), int(captureSize.y * screen::values.Height()), 32,
               textureScale, kernelSize);
    blur->position = capturePosition;
    blur->size = captureSize;
    // Unseen until the first tick fades it in.
    blur->color = 0x00FFFFFFu;
    Capture();
}

void HOMItemEffectBlur::Capture() {
    blur->BeginCapture();
    // The capture can be refused. Start then still succeeds, and Tick tries again while
    // needsCapture is set.
    if (!blur->capturing)
        return;
    // Using the box's own corner as the view offset puts the leftmost and topmost items at the
    // edge of the picture.
    if (room)
        room->Render(capturePosition, blur->scale);
    blur->EndCapture();
}

void HOMItemEffectBlur::Tick(float dt) {
    // Alpha changes by 1 per second both ways, so a top value of 0.67 takes 0.67 seconds to reach
    // and about as long to leave. The effect finishes only once the fade has passed zero.
    if (!fadingOut) {
        alpha = std::min(alpha + dt, maxAlpha);
    } else {
        alpha -= dt;
        if (alpha < 0.0f) {
            alpha = 0.0f;
            finished = true;
        }
    }
    if (!blur)
        return;
    // Alpha goes into the top byte over white: 0.67 * 255 is cut to 170, giving 0xAAFFFFFF.
    blur->color = uint32_t(alpha * 255.0f) << 24 | 0x00FFFFFFu;
    if (blur->needsCapture && !blur->capturing && alpha > 0.0f)
        Capture();
}

void HOMItemEffectBlur::Render(const math::Vec2& offset, float zoom) {
    if (blur && !blur->capturing && !blur->needsCapture)
        blur->Draw(offset, zoom);
}

bool HOMItemEffectBlur::ShowsRoom() const {
    // The room may be left out only when a ready picture covers it almost fully. The presets stop
    // at 0.67 or 0.88, below kFullAlpha, so with them the room keeps being drawn beneath.
    return !blur || blur->capturing || blur->needsCapture || alpha < kFullAlpha;
}

// ---------------------------------------------------------------------------------------------
// lighting

HOMItemEffectLighting::HOMItemEffectLighting(HOMRoom* effectRoom) : HOMItemEffect(effectRoom) {}

HOMItemEffectLighting::~HOMItemEffectLighting() = default;

void HOMItemEffectLighting::Start() {
    scene = std::make_unique<vfx::LightingScene>();
    scene->Init(vfx::NextPowerOfTwo(int(screen::values.width)),
                vfx::NextPowerOfTwo(int(screen::values.height)), 16);
    // The arguments name the light's picture, with kDefaultLight standing in when they are empty.
    light = scene->AddLight(arguments.empty() ? std::string(kDefaultLight) : arguments,
                            input::Mouse::Instance().GetPosition(), 0xFFFFFFFFu, false);
}

void HOMItemEffectLighting::Tick(float) {
    if (!scene)
        return;
    // Lights live in room space (lights on items of a scrolled room too): the pointer's light follows it
    // there, and the map is drawn with the room's view.
    const math::Vec2 view = room ? room->offset : math::Vec2(0.0f, 0.0f);
    if (light)
        light->position = input::Mouse::Instance().GetPosition() + view;
    scene->RenderLights(view, 1.0f);
}

// The view offset and zoom are ignored because Tick has already rendered the light map with the
// room's view.
void HOMItemEffectLighting::Render(const math::Vec2&, float) {
    if (scene)
        scene->Apply();
}

// ---------------------------------------------------------------------------------------------
// pageflip

HOMPageFlip::HOMPageFlip(HOMItem* flipped, const std::string& image) : item(flipped) {
    // The order matters: the front page is drawn while the item still has its old image, the back
    // page after the change. Both go through Draw below, which needs item to be set already.
    book.SetupFromObject(*this);
    book.RenderToFrontPage(*this);
    item->SetImage(image);
    book.RenderToBackPage(*this);
    book.StartTurn(kTurnTime, 0);
}

math::Vec2 HOMPageFlip::GetPos() {
    return item->position;
}

math::Vec2 HOMPageFlip::GetSize() {
    return item->size;
}

void HOMPageFlip::Draw(const math::Vec2& offset) {
    HOMRoom* room = item->room;
    if (!room)
        return;
    int index = -1;
    if (!room->items.IndexOf(item, index))
        return;
    // Starts at the item's own index, so whatever lies under it stays off the page: the item at
    // index 3 of 6 brings 3, 4 and 5.
    for (int i = index; i < room->items.Count(); ++i) {
        HOMItem* over = room->items[i];
        // A hidden item is not on the page either.
        if (over->IsVisible())
            over->RenderImage(over->position - offset, math::Vec2(0.0f, 0.0f), 1.0f);
    }
}

HOMItemEffectPageFlip::HOMItemEffectPageFlip(HOMRoom* effectRoom) : HOMItemEffect(effectRoom) {}

HOMItemEffectPageFlip::~HOMItemEffectPageFlip() = default;

void HOMItemEffectPageFlip::Start() {
    // Expects an item name and an image: "cover:page2" turns the item "cover" to the image
    // "page2". A missing piece, an empty image or an unknown item leaves pageFlip null and ends
    // the effect.
    const std::vector<std::string> pieces = util::Split(arguments, ",;:|", true);
    if (room && pieces.size() >= 2 && !pieces[1].empty())
        if (HOMItem* item = room->items.FindByName(pieces[0]))
            pageFlip = std::make_unique<HOMPageFlip>(item, pieces[1]);
    if (!pageFlip)
        finished = true;
}

void HOMItemEffectPageFlip::Tick(float dt) {
    if (!pageFlip)
        return;
    pageFlip->book.Tick(dt);
    // Nothing puts the old image back, so the item keeps the new one after the turn.
    if (!pageFlip->book.IsTurning())
        finished = true;
}

void HOMItemEffectPageFlip::Render(const math::Vec2& offset, float zoom) {
    if (pageFlip)
        pageFlip->book.Render(offset, zoom);
}

// ---------------------------------------------------------------------------------------------
// snow

HOMItemEffectSnow::HOMItemEffectSnow(HOMRoom* effectRoom) : HOMItemEffect(effectRoom) {}

HOMItemEffectSnow::~HOMItemEffectSnow() = default;

void HOMItemEffectSnow::Start() {
    record = SnowData::Instance().Find(arguments);
    // Without its record there is no snow to run: the effect ends at once.
    if (!record) {
        finished = true;
        return;
    }
    snow = std::make_unique<vfx::VFXSnow>();
    snow->SetWind(record->Wind);
    snow->flakesPerLayer = record->Intensity;
    for (const std::string& sprite : record->Sprites)
        snow->AddLayer(sprite);
}

void HOMItemEffectSnow::End() {
    // Only the spawning stops here. Flakes already in the air go on until Tick sees the snow
    // finished.
    if (snow)
        snow->spawning = false;
    else
        finished = true;
}

void HOMItemEffectSnow::Tick(float dt) {
    if (!snow) {
        finished = true;
        return;
    }
    snow->Tick(dt);
    if (snow->IsFinished())
        finished = true;
}

void HOMItemEffectSnow::Render(const math::Vec2& offset, float zoom) {
    if (snow)
        snow->Render(offset, zoom);
}

// ---------------------------------------------------------------------------------------------

namespace {
// Gives each kind a plain function with the same signature for the registry. The caller takes
// ownership of the raw pointer.
template <typename Kind> HOMItemEffect* Make(HOMRoom* room) {
    return new Kind(room);
}
} // namespace

HOMItemEffectFactory& HOMItemEffectFactory::Instance() {
    static HOMItemEffectFactory factory;
    return factory;
}

HOMItemEffectFactory::HOMItemEffectFactory() {
    Register("water", &Make<HOMItemEffectWater>);
    Register("blur", &Make<HOMItemEffectBlur>);
    Register("lighting", &Make<HOMItemEffectLighting>);
    Register("pageflip", &Make<HOMItemEffectPageFlip>);
    Register("snow", &Make<HOMItemEffectSnow>);
}

// Gives null for an empty spec or an unknown kind. "blur[2]" becomes the kind "blur" with the
// arguments "2", which Start later reads as its preset.
std::unique_ptr<HOMItemEffect> HOMItemEffectFactory::Create(const std::string& spec, HOMRoom* room) const {
    if (spec.empty())
        return nullptr;
    std::string kind;
    std::string arguments;
    util::SplitEnclosed(spec, kind, arguments, '[', ']');
    // The base class is named because an unqualified Create would call this very method again.
    std::unique_ptr<HOMItemEffect> effect = MetaFactory1::Create(kind, room);
    if (!effect)
        return nullptr;
    effect->kindName = kind;
    effect->arguments = arguments;
    return effect;
}

} // namespace hom
