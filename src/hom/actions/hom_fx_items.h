#pragma once
// Room items that host a visual instead of an image: a particle-grid set ("graphfx") and smoke with
// named states ("smoke"). Both build their visual in SetImage: the first image name names the file.
#include <memory>
#include <string>

#include "hom/actions/hom_smoke.h"
#include "hom/rooms/hom_item.h"
#include "scene/vfx_partgrid.h"

namespace hom {

class HOMGraphFXItem : public HOMItem {
public:
    explicit HOMGraphFXItem(HOMRoom* room) : HOMItem(room) {}

    void Init(const std::string& name, const std::string& image, int x, int y, int width, int height,
              int depth, const std::string& extra) override;
    void Update(float dt) override;
    void RenderImage(const math::Vec2& position, const math::Vec2& offset, float zoom) override;
    // Within 10 screen pixels of one of the grids' lines.
    bool HitTest(const math::Vec2& point) override;
    // The grid set file, as given.
    void SetImage(const std::string& spec) override;
    std::string GetKindName() const override { return "graphfx"; }
    void* GetKindData() override { return &grids; }

    vfx::VFXGridSet grids;
};

class HOMSmokeItem : public HOMItem {
public:
    explicit HOMSmokeItem(HOMRoom* room) : HOMItem(room) {}

    void Init(const std::string& name, const std::string& image, int x, int y, int width, int height,
              int depth, const std::string& extra) override;
    // Hides the item once its smoke has faded out.
    void Update(float dt) override;
    void RenderImage(const math::Vec2& position, const math::Vec2& offset, float zoom) override;
    // First call: the definition "effects/<spec>.lua"; later calls: a state name.
    void SetImage(const std::string& spec) override;
    std::string GetKindName() const override { return "smoke"; }
    void* GetKindData() override { return smoke.get(); }

    std::unique_ptr<HOMSmokeDef> smoke;
};

} // namespace hom
