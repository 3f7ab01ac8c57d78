#pragma once
// The animated-sprite item ("animsprite"): a small flock of sprite or biped decorations that rest on the
// waypoints of a layout and travel between them, bobbing, turning or mirroring, leaving fading trails.
// Everything about the flock comes from "anim/<name>.lua".
#include <memory>
#include <string>
#include <vector>

#include "hom/rooms/hom_item.h"
#include "hom/rooms/kinds/hom_anim_object.h"
#include "scene/biped.h"
#include "ui/ui_sprite.h"

namespace hom {

class HOMLayout;

class HOMAnimSpriteObject : public HOMAnimObject {
public:
    HOMAnimSpriteObject(HOMAnimSpriteItem* item, const HOMAnimInfo* info);

    void Place(const math::Vec2& pos) override;
    void Update(float dt) override;
    bool HitTest(const math::Vec2& point) const override;
    float GetAnimTime() const override;
    void SetAnimTime(float t) override;
    void Draw(const math::Vec2& pos, float zoom, bool mirrored, bool additive, uint32_t colour) override;
    void PlayAnim(bool travelling) override;

    ui::UISprite sprite;
};

class HOMAnimBipedObject : public HOMAnimObject {
public:
    HOMAnimBipedObject(HOMAnimSpriteItem* item, const HOMAnimInfo* info);

    void Place(const math::Vec2& pos) override;
    void Update(float dt) override;
    bool HitTest(const math::Vec2& point) const override;
    float GetAnimTime() const override;
    void SetAnimTime(float t) override;
    void Draw(const math::Vec2& pos, float zoom, bool mirrored, bool additive, uint32_t colour) override;
    void PlayAnim(bool travelling) override;

    bones::Biped biped;
    bool imagesPending = true;
};

class HOMAnimSpriteItem : public HOMItem {
public:
    using ObjectList = std::vector<std::unique_ptr<HOMAnimObject>>;

    // More trail copies than this per object draw nothing new but cost every frame.
    static constexpr int kMaxTrailCount = 256;

    explicit HOMAnimSpriteItem(HOMRoom* room);
    ~HOMAnimSpriteItem() override;

    void Init(const std::string& name, const std::string& image, int x, int y, int width, int height,
              int depth, const std::string& extra) override;
    void Update(float dt) override;
    void RenderImage(const math::Vec2& position, const math::Vec2& offset, float zoom) override;
    bool HitTest(const math::Vec2& point) override;
    void SetImage(const std::string& imageName) override;
    std::string GetKindName() const override { return "animsprite"; }
    void* GetKindData() override { return &objects; }
    void ClearObjects();

    math::Vec2 PickTarget(const HOMAnimObject& object) const;

    const HOMAnimInfo& GetInfo() const { return info; }
    const ObjectList& GetObjects() const { return objects; }
    HOMLayout* GetLayout() const { return layout.get(); }

private:
    bool ReadDefinition(const std::string& name);

    HOMAnimInfo info;
    std::unique_ptr<HOMLayout> layout;
    ObjectList objects;
    // Where objects of one size stand at each waypoint: a flock's objects mostly share a size and pick
    // targets all the time. Made again for another size, dropped with the layout.
    mutable std::vector<math::Vec2> spots;
    mutable math::Vec2 spotSize;
};

} // namespace hom
