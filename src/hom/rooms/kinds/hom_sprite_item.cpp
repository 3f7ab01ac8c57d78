/*
 * Shows one picture as a room item and tests the pointer against its pixels, or against its box
 * when there is no hit mask. Init and SetImage load the picture and register it with the room's
 * assets; the mask is built in Init for items with data, or else on activation. Drawing and hit
 * testing share one sprite: PrepareRender sets its place, while RenderImage leaves behind the size
 * and rotation that RenderFront and the hit tests go on to use. Each draw therefore puts back the
 * place, colour and blending it changed, but not the size.
 */
#include "hom/rooms/kinds/hom_sprite_item.h"

#include <cmath>

#include "foundation/color.h"
#include "foundation/screen_values.h"
#include "graphics/image.h"
#include "hom/actions/hom_item_glow.h"
#include "hom/actions/hom_room_services.h"
#include "hom/rooms/hom_game_state.h"
#include "hom/rooms/hom_room.h"

namespace hom {

namespace {
constexpr float kNearZero = 1e-6f;

bool Rotated(float degrees) {
    return std::fabs(degrees) > kNearZero;
}
} // namespace

HOMSpriteItem::HOMSpriteItem(HOMRoom* itemRoom) : HOMItem(itemRoom) {}

HOMSpriteItem::~HOMSpriteItem() = default;

void HOMSpriteItem::Init(const std::string& itemName, const std::string& imageName, int x, int y, int width,
                         int height, int itemDepth, const std::string& itemExtra) {
    std::string source = itemExtra;
    if (source.empty()) {
        // A room without a folder has its pictures beside the game's data root.
        const std::string roomFolder = room ? room->folder : std::string();
        source = roomFolder.empty() ? imageName : roomFolder + "/" + imageName;
    }
    sprite.Setup(source, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
    if (sprite.HasImage()) {
        const screen::ScreenValues& screenValues = screen::values;
        math::Vec2 natural;
        sprite.GetSize(natural, 1.0f);
        sprite.pos = math::Vec2(float(x) * screenValues.inverseWidth, float(y) * screenValues.inverseHeight);
        // Both sides must be positive to count; if either is not, the picture's natural size
        // replaces both.
        if (width > 0 && height > 0) {
            sprite.size = math::Vec2(float(width) * screenValues.inverseWidth,
                                     float(height) * screenValues.inverseHeight);
        } else {
            // The natural size is a fraction of the screen. It is turned back into pixels because
            // the base Init below takes the resolved width and height.
            width = int(natural.x * screenValues.Width());
            height = int(natural.y * screenValues.Height());
            sprite.size = natural;
        }
        sprite.uv1 = math::Vec2(0.0f, 0.0f);
        // The picture is cropped or repeated past its edge in texture space, not stretched: a 50
        // pixel wide item on a 100 pixel wide picture gets 0.5 and shows the left half, and a 200
        // pixel one gets 2.0.
        sprite.uv2 = math::Vec2(natural.x > 0.0f ? sprite.size.x / natural.x : 1.0f,
                                natural.y > 0.0f ? sprite.size.y / natural.y : 1.0f);
        HOMRoomAssets::Instance().AddAsset(source, room, 0);
        if (sprite.OwnsImage()) {
            if (const Image* picture = sprite.GetImage()) {
                if (picture->GetWidth() < width)
                    LogWarning(source + ": Image width(" + std::to_string(picture->GetWidth()) +
                               ") is less than Width(" + std::to_string(width) + ") defined in the lua file");
                if (picture->GetHeight() < height)
                    LogWarning(source + ": Image height(" + std::to_string(picture->GetHeight()) +
                               ") is less than Height(" + std::to_string(height) +
                               ") defined in the lua file");
            }
        }
        sprite.Update(0.0f);
    }
    // Comes after the picture is loaded, since a missing width and height have been filled in by
    // then, and before the mask, which depends on the item's data.
    HOMItem::Init(itemName, imageName, x, y, width, height, itemDepth, itemExtra);
    if (sprite.HasImage() && data)
        sprite.BuildHitMask();
}

void HOMSpriteItem::Update(float dt) {
    // Freezing stops the picture's own animation only; the base update still runs.
    if (!frozen)
        sprite.Update(dt);
    HOMItem::Update(dt);
}

void HOMSpriteItem::PrepareRender(const math::Vec2& offset, float zoom) {
    sprite.pos = (position - offset) * zoom;
}

void HOMSpriteItem::PlaceForDraw(const math::Vec2& itemPosition, const math::Vec2& offset, float zoom) {
    if (Rotated(rotation))
        sprite.pos = (itemPosition - offset + size * 0.5f) * zoom;
    else
        sprite.pos = (itemPosition - offset + size * (1.0f - scale) * 0.5f) * zoom;
}

void HOMSpriteItem::RenderImage(const math::Vec2& itemPosition, const math::Vec2& offset, float zoom) {
    // Blend mode 1 draws additively (also for layers marked MULTIPLY); any other unknown mode draws nothing.
    if (blendMode != 0 && blendMode != 1)
        return;
    const math::Vec2 savedPos = sprite.pos;
    const uint32_t savedColor = sprite.color;
    const bool savedAdditive = sprite.additive;
    // Size and rotation are not put back after the draw. RenderFront sets no size of its own and
    // so covers the same area as this draw.
    sprite.size = size * scale * zoom;
    sprite.rotation = rotation;
    sprite.color = math::PackColor(color.r, color.g, color.b, color.a * alpha);
    sprite.additive = blendMode == 1;
    PlaceForDraw(itemPosition, offset, zoom);
    if (Rotated(rotation)) {
        sprite.RenderRotated();
    } else {
        // A turn too small to count is cleared, so later hit tests also see the sprite as upright.
        sprite.rotation = 0.0f;
        sprite.Render();
    }
    sprite.pos = savedPos;
    sprite.color = savedColor;
    sprite.additive = savedAdditive;
}

void HOMSpriteItem::RenderFront(const math::Vec2& itemPosition, const math::Vec2& offset, float zoom) {
    const math::Vec2 savedPos = sprite.pos;
    const uint32_t savedColor = sprite.color;
    const bool savedAdditive = sprite.additive;
    HOMItemGlow* glowNow = GetCurrentGlow();
    // With no current glow the front picture is still drawn additively.
    sprite.additive = glowNow ? glowNow->IsAdditive() : true;
    const math::Color tinted = GlowTint(glowNow, color);
    sprite.color = math::PackColor(tinted.r, tinted.g, tinted.b, tinted.a);
    sprite.rotation = rotation;
    PlaceForDraw(itemPosition, offset, zoom);
    if (Rotated(rotation)) {
        sprite.RenderRotated();
    } else {
        sprite.rotation = 0.0f;
        sprite.Render();
    }
    sprite.pos = savedPos;
    sprite.color = savedColor;
    sprite.additive = savedAdditive;
}

bool HOMSpriteItem::HitTest(const math::Vec2& point) {
    // The base test, inline: without a room it only logs and misses.
    if (!room)
        return HOMItem::HitTest(point);
    // The cheaper room test goes first. It takes the point in view coordinates, while the picture
    // takes it unchanged, because the sprite's place already has the room's offset and zoom
    // applied.
    return HitsRoomPoint(HOMGameState::ToViewPosition(point, room->offset, room->zoom)) && HitsPicture(point);
}

bool HOMSpriteItem::HitsPicture(const math::Vec2& point) {
    // The turn comes from the sprite, as the last draw left it, not from the item's field.
    const bool rotated = Rotated(sprite.rotation);
    return AtTestPlace(rotated, [&] {
        return sprite.HasHitMask() ? sprite.HitTest(point, rotated, GetClickTolerance())
                                   : sprite.HitTestBounds(point, rotated);
    });
}

// HitTest with the room's place and the picture's scale taken once.
class HOMSpriteItem::PictureProbe final : public HOMItemHitProbe {
public:
    // Holds the item by reference, so the item must outlive the probe.
    PictureProbe(HOMSpriteItem& item, const ui::UISprite::HitProbe& picture) : item(item), picture(picture) {}
    bool Test(const math::Vec2& point) override {
        return item.HitsRoomPoint(HOMGameState::ToViewPosition(point, item.room->offset, item.room->zoom)) &&
               picture.Test(point);
    }

private:
    HOMSpriteItem& item;
    ui::UISprite::HitProbe picture;
};

std::unique_ptr<HOMItemHitProbe> HOMSpriteItem::MakeHitProbe() {
    // Without a room each test logs; without a mask the box is all there is to test.
    if (!room || !sprite.HasHitMask())
        return HOMItem::MakeHitProbe();
    const bool rotated = Rotated(sprite.rotation);
    // The picture's probe has to be made inside this call, while a turned sprite stands at its
    // centre; the sprite's place is put back on return.
    return AtTestPlace(rotated, [&]() -> std::unique_ptr<HOMItemHitProbe> {
        return std::make_unique<PictureProbe>(*this, sprite.MakeHitProbe(rotated, GetClickTolerance()));
    });
}

void HOMSpriteItem::SetActive(bool on) {
    // Catches items that Init gave no mask because they had no data; a mask already built is kept.
    if (on && !sprite.HasHitMask() && sprite.HasImage())
        sprite.BuildHitMask();
    HOMItem::SetActive(on);
}

void HOMSpriteItem::SetImage(const std::string& imageName) {
    HOMItem::SetImage(imageName);
    const size_t dot = imageName.find('.');
    // The last dot must be at index 2 or later: "ab.png" counts as a file, while "a.png" and a
    // name starting with "../" and holding no other dot do not. The name goes to the sprite as it
    // is, without the room folder that Init puts in front.
    const bool isFile = dot != std::string::npos && imageName.rfind('.') > 1;
    const auto place = [this] {
        sprite.pos = position;
        // An item made without a picture has no size yet: it takes the picture's own.
        if (size.x <= 0.0f && size.y <= 0.0f)
            sprite.GetSize(size, 1.0f);
        sprite.size = size;
    };
    if (isFile) {
        // A file keeps the crop worked out by Init; any other name is shown whole.
        const math::Vec2 uvA = sprite.uv1;
        const math::Vec2 uvB = sprite.uv2;
        if (sprite.Setup(imageName, uvA, uvB, false))
            place();
    } else if (sprite.Setup(imageName, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false)) {
        place();
    }
    if (sprite.HasImage())
        HOMRoomAssets::Instance().AddAsset(imageName, room, 0);
}

} // namespace hom
