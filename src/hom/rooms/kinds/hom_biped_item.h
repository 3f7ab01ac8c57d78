#pragma once
// The skeletal item ("biped"): a biped animation standing on the bottom centre of the item's box. The
// skeletal animation comes with the scene elements; until then the item shows nothing and says so.
#include "hom/rooms/hom_item.h"

namespace hom {

class HOMBipedItem : public HOMItem {
public:
    explicit HOMBipedItem(HOMRoom* room);
    ~HOMBipedItem() override;

    void Init(const std::string& name, const std::string& image, int x, int y, int width, int height,
              int depth, const std::string& extra) override;
    bool HitTest(const math::Vec2&) override { return false; }
    void SetImage(const std::string& imageName) override;
    std::string GetKindName() const override { return "biped"; }
};

} // namespace hom
