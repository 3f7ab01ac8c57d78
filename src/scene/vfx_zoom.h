#pragma once
// A magnifier: the owner renders the area to magnify into the source target; the zoom composes it,
// stretched, through a mask picture into a second target and draws that at the destination.
#include <string>

#include "foundation/vec2.h"
#include "ui/ui_sprite.h"

class ImageCache;

namespace vfx {

class VFXZoom {
public:
    VFXZoom() = default;
    virtual ~VFXZoom();
    VFXZoom(const VFXZoom&) = delete;
    VFXZoom& operator=(const VFXZoom&) = delete;

    virtual void Draw(const math::Vec2& offset, float scale);
    virtual void Capture(float dt);

    void Setup(const math::Vec2& sourcePos, const math::Vec2& sourceSize, const math::Vec2& destPos,
               const math::Vec2& destSize, const std::string& maskImage);
    void SetMaskCentre(const math::Vec2& point);
    void SetDestPosition(const math::Vec2& point);

    ui::UISprite mask;
    ImageCache* sourceTarget = nullptr; // the owner renders into it
    ImageCache* zoomTarget = nullptr;
    math::Vec2 sourcePosition;
    math::Vec2 sourceSize;
    math::Vec2 destPosition;
    math::Vec2 destSize;
    math::Vec2 destTexScale;
    math::Vec2 sourceTexScale;
    int sourceWidth = 0;
    int sourceHeight = 0;
    int destWidth = 0;
    int destHeight = 0;
};

} // namespace vfx
