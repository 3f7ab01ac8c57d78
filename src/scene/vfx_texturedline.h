#pragma once
// A sprite drawn along a line (a rope, a beam, a chain): stretched, tiled from either end, or as one
// quad.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/vec2.h"
#include "ui/ui_sprite.h"

namespace vfx {

class VFXTexturedLine {
public:
    enum Mode { kStretch = 0, kTileFromEnd = 1, kTileFromStart = 2, kSingleQuad = 3 };

    // One drawn tile: its centre and size in screen fractions and its rotation in degrees.
    struct Segment {
        math::Vec2 centre;
        math::Vec2 size;
        float rotation = 0.0f;
    };

    VFXTexturedLine() = default;
    virtual ~VFXTexturedLine();
    VFXTexturedLine(const VFXTexturedLine&) = delete;
    VFXTexturedLine& operator=(const VFXTexturedLine&) = delete;

    virtual bool Load(const std::string& image, int mode, float width);
    virtual void SetEnds(const math::Vec2& from, const math::Vec2& to);
    virtual void Tick(float dt);
    virtual void Render(const math::Vec2& offset, float scale);
    virtual void BuildSegments(std::vector<Segment>& out, const math::Vec2& offset, float scale);
    virtual void RenderSingle(const math::Vec2& offset, float scale);

    int mode = kStretch;
    ui::UISprite sprite;
    math::Vec2 from{0.25f, 0.25f};
    math::Vec2 to{0.75f, 0.75f};
    float width = 0.01f;
    uint32_t color = 0xFFFFFFFFu;
    bool overlap = false;
};

} // namespace vfx
