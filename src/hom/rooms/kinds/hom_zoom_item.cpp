#include "hom/rooms/kinds/hom_zoom_item.h"

#include "graphics/graphics.h"
#include "graphics/image_cache.h"
#include "hom/data/hom_scene_data.h"
#include "hom/rooms/hom_room.h"
#include "scene/vfx_zoom.h"

namespace hom {

namespace {

// A scale that cannot magnify (zero, negative, not a number) shows the view at its own size.
float UsableScale(float value) {
    return value > 0.0f && value < 1.0e6f ? value : 1.0f;
}

} // namespace

HOMZoomItem::HOMZoomItem(HOMRoom* itemRoom) : HOMItem(itemRoom) {}

HOMZoomItem::~HOMZoomItem() = default;

void HOMZoomItem::Init(const std::string& itemName, const std::string& imageName, int x, int y, int width,
                       int height, int itemDepth, const std::string& itemExtra) {
    HOMItem::Init(itemName, imageName, x, y, width, height, itemDepth, itemExtra);
    if (!room)
        return;
    if (!imageName.empty())
        frame.Setup(room->folder + "/" + imageName, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
    if (itemExtra.empty())
        return;
    record = ZoomData::Instance().Find(itemExtra);
    if (!record) {
        LogWarning("Zoom item " + itemName + ": no record " + itemExtra + " in infos/zoom.lua");
        return;
    }
    const math::Vec2 scaleBy(UsableScale(record->Scale.x), UsableScale(record->Scale.y));
    zoomEffect = std::make_unique<vfx::VFXZoom>();
    zoomEffect->Setup(math::Vec2(0.0f, 0.0f), size, position,
                      math::Vec2(size.x * scaleBy.x, size.y * scaleBy.y), record->Mask);
}

void HOMZoomItem::Update(float) {
    if (!room || !zoomEffect || !zoomEffect->sourceTarget || !record)
        return;
    ImageCache* target = zoomEffect->sourceTarget;
    if (!target->Begin())
        return;
    // Opaque black: the room draws colour only (its items' own alpha would thin the view), and the
    // zoom blends the captured view into its mask by the view's alpha.
    target->Clear(0xFF000000u);
    const math::Vec2 scaleBy(UsableScale(record->Scale.x), UsableScale(record->Scale.y));
    const math::Vec2 view(size.x / scaleBy.x, size.y / scaleBy.y);
    const math::Vec2 place = GetPos(true);
    capturing = true;
    const bool roomFlag = room->preserveAlpha;
    room->preserveAlpha = true;
    room->Render(place + (size - view) * 0.5f, 1.0f);
    room->preserveAlpha = roomFlag;
    capturing = false;
    target->End();
    // The capture placed the room's sprites for its own view, and their hit tests use the places of the
    // last drawing: put them back where the last frame drew them.
    if (viewKnown)
        for (HOMItem* item : room->items)
            if (item->IsVisible())
                item->PrepareRender(lastOffset, lastZoom);
    zoomEffect->SetDestPosition(place);
    zoomEffect->Capture(0.0f);
    // The frame goes on with the states it had before the capture.
    if (Graphics* graphics = Graphics::Instance()) {
        graphics->SetRenderState(gfx::kRsColorWrite, 255);
        graphics->SetAdditiveBlend(false);
    }
}

void HOMZoomItem::RenderImage(const math::Vec2&, const math::Vec2& offset, float zoom) {
    if (capturing)
        return;
    lastOffset = offset;
    lastZoom = zoom;
    viewKnown = true;
    if (!zoomEffect)
        return;
    zoomEffect->Draw(offset, zoom);
    frame.pos = GetPos(true);
    frame.Render();
}

void HOMZoomItem::SetZoomCentre(const math::Vec2& point) {
    if (zoomEffect)
        zoomEffect->SetMaskCentre(point);
}

} // namespace hom
