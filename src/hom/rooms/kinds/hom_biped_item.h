#pragma once
// The skeletal item ("biped"): a biped animation standing on the bottom centre of the item's box; its
// image name is the animation it plays.
#include "hom/rooms/hom_item.h"
#include "scene/biped.h"

namespace hom {

class HOMBipedItem : public HOMItem {
public:
    explicit HOMBipedItem(HOMRoom* room);
    ~HOMBipedItem() override;

    void Init(const std::string& name, const std::string& image, int x, int y, int width, int height,
              int depth, const std::string& extra) override;
    void Update(float dt) override;
    void RenderImage(const math::Vec2& position, const math::Vec2& offset, float zoom) override;
    void RenderFront(const math::Vec2& position, const math::Vec2& offset, float zoom) override;
    bool HitTest(const math::Vec2& point) override;
    void SetImage(const std::string& imageName) override;
    std::string GetKindName() const override { return "biped"; }
    void* GetKindData() override { return &biped; }

    bones::Biped& GetBiped() { return biped; }

private:
    // Stands the biped on the bottom centre of the item's box on the screen.
    void Place(const math::Vec2& position, const math::Vec2& offset, float zoom);

    bones::Biped biped;
};

} // namespace hom
