#pragma once
// Zoom items ("zoom"): a magnifying glass. Every update the part of the room under the glass is drawn
// into an off-screen target, then magnified by the record's Scale through the record's mask; a frame
// picture is drawn over the view. The record is a row of "infos/zoom.lua".
#include <memory>
#include <string>

#include "hom/rooms/hom_item.h"
#include "ui/ui_sprite.h"

struct ZoomInfo;
namespace vfx {
class VFXZoom;
}

namespace hom {

class HOMZoomItem : public HOMItem {
public:
    explicit HOMZoomItem(HOMRoom* room);
    ~HOMZoomItem() override;

    void Init(const std::string& name, const std::string& image, int x, int y, int width, int height,
              int depth, const std::string& extra) override;
    // Captures the room under the glass; the item's state machine and hints do not run.
    void Update(float dt) override;
    void RenderImage(const math::Vec2& position, const math::Vec2& offset, float zoom) override;
    std::string GetKindName() const override { return "zoom"; }
    void* GetKindData() override { return zoomEffect.get(); }
    void SetZoomCentre(const math::Vec2& point);

    const ZoomInfo* GetRecord() const { return record; }
    bool IsCapturing() const { return capturing; }

private:
    std::unique_ptr<vfx::VFXZoom> zoomEffect;
    bool capturing = false;
    ui::UISprite frame;
    const ZoomInfo* record = nullptr;
    // The view of the last frame the item was drawn in.
    math::Vec2 lastOffset;
    float lastZoom = 1.0f;
    bool viewKnown = false;
};

} // namespace hom
