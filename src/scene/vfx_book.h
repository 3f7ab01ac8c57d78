#pragma once
// A page of an on-screen book turning: two render targets hold snapshots of the spread before and after
// the turn, and every frame the still half, the flat rest of the turning leaf and its folded flap are
// drawn from them, cut along the fold line of the moving top corner.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/counter.h"
#include "foundation/vec2.h"
#include "scene/vfx_common.h"

class ImageCache;

namespace ui {
class UIWidget;
}

namespace vfx {

// Content a page snapshot is taken from.
class VFXBookObj {
public:
    virtual ~VFXBookObj() = default;
    // Draws the content shifted by minus offset.
    virtual void Draw(const math::Vec2& offset) = 0;
    virtual math::Vec2 GetPos() { return {0.0f, 0.0f}; }
    virtual math::Vec2 GetSize() { return {1.0f, 1.0f}; }
};

class VFXBook {
public:
    VFXBook();
    // Owners delete the book directly; a virtual destructor keeps that safe for kinds made from it.
    virtual ~VFXBook();
    VFXBook(const VFXBook&) = delete;
    VFXBook& operator=(const VFXBook&) = delete;

    virtual void Tick(float dt);
    virtual void Render(const math::Vec2& offset, float scale);
    virtual void StartTurn(float duration, int direction);
    virtual void Hurry();
    virtual void Stop();
    virtual void SetupFromObject(VFXBookObj& pageObj);
    virtual void Setup(const math::Vec2& pos, const math::Vec2& size);
    virtual void DrawFrontPage(const std::string& panelName, const std::string& childName);
    virtual void RenderToFrontPage(VFXBookObj& pageObj);
    virtual void DrawBackPage(const std::string& panelName, const std::string& childName);
    virtual void RenderToBackPage(VFXBookObj& pageObj);

    bool IsTurning() const { return turning; }

    // The three point lists of one frame of the turn (direction 0 or 1), in screen fractions; flap
    // coordinates are fractions of the page. Exposed for tests and the owners' debug views.
    struct Fold {
        std::vector<math::Vec2> flat;
        std::vector<math::Vec2> flap;
        std::vector<math::Vec2> flapCoords;
        math::Vec2 corner;
    };
    Fold ComputeFold(int direction) const;

    math::Counter counter{1.0f, -1.0f};
    bool turning = false;
    uint8_t direction = 0;
    bool hurried = false;
    ImageCache* frontPage = nullptr;
    ImageCache* backPage = nullptr;
    math::Vec2 size{0.6f, 0.75f};
    math::Vec2 position{0.1f, 0.1f};
    math::Vec2 texScale{0.0f, 0.0f};

protected:
    void DrawTurn(int direction);
    void RenderTo(ImageCache* target, VFXBookObj& pageObj);
};

} // namespace vfx

// Page content taken from a UI panel, or from one named child of it.
class VFXBookUIObj : public vfx::VFXBookObj {
public:
    VFXBookUIObj(const std::string& panelName, const std::string& childName);
    void Draw(const math::Vec2& offset) override;
    math::Vec2 GetPos() override;
    math::Vec2 GetSize() override;

    ui::UIWidget* panel = nullptr;
    ui::UIWidget* child = nullptr;
};
