#pragma once
// The room item effect kinds: water, blur, lighting, page flip and snow over a room's items.
#include <memory>
#include <string>

#include "foundation/vec2.h"
#include "hom/actions/hom_effects.h"
#include "scene/vfx_book.h"
#include "scene/vfx_lighting.h"

struct SnowInfo;

namespace vfx {
class VFXBlur;
class VFXSnow;
} // namespace vfx

namespace hom {

class HOMItem;

class HOMWaterController;

// The items behind the water are drawn only into the water's picture of the scene, once a frame.
class HOMItemEffectWater : public HOMItemEffect {
public:
    explicit HOMItemEffectWater(HOMRoom* room);
    ~HOMItemEffectWater() override;

    void Start() override;
    void Tick(float dt) override;
    void Render(const math::Vec2& offset, float zoom) override;
    bool ShowsRoom() const override { return false; }
    void* GetEffectObject() override;

    std::unique_ptr<HOMWaterController> water;
    bool captured = false;
};

class HOMItemEffectBlur : public HOMItemEffect {
public:
    static constexpr float kFullAlpha = 0.99f;

    explicit HOMItemEffectBlur(HOMRoom* room);
    ~HOMItemEffectBlur() override;

    void Start() override;
    void End() override { fadingOut = true; }
    void Tick(float dt) override;
    void Render(const math::Vec2& offset, float zoom) override;
    bool ShowsRoom() const override;
    bool PausesRoom() const override { return true; }
    void* GetEffectObject() override { return blur.get(); }

    std::unique_ptr<vfx::VFXBlur> blur;
    math::Vec2 capturePosition;
    math::Vec2 captureSize;
    float textureScale = 0.25f;
    float alpha = 0.0f;
    float maxAlpha = 0.67f;
    int kernelSize = 5;
    bool fadingOut = false;

private:
    void Capture();
};

class HOMItemEffectLighting : public HOMItemEffect {
public:
    static constexpr const char* kDefaultLight = "decals/spr_glow_007.png";

    explicit HOMItemEffectLighting(HOMRoom* room);
    ~HOMItemEffectLighting() override;

    void Start() override;
    void Tick(float dt) override;
    void Render(const math::Vec2& offset, float zoom) override;
    void* GetEffectObject() override { return scene.get(); }

    std::unique_ptr<vfx::LightingScene> scene;
    // Owned by the scene.
    vfx::LightingScene::Light* light = nullptr;
};

// A page turning over a room item: the item and the items drawn over it, before and after the item takes
// its new image.
class HOMPageFlip : public vfx::VFXBookObj {
public:
    static constexpr float kTurnTime = 1.0f;

    HOMPageFlip(HOMItem* item, const std::string& image);

    void Draw(const math::Vec2& offset) override;
    math::Vec2 GetPos() override;
    math::Vec2 GetSize() override;

    HOMItem* item = nullptr;
    vfx::VFXBook book;
};

class HOMItemEffectPageFlip : public HOMItemEffect {
public:
    explicit HOMItemEffectPageFlip(HOMRoom* room);
    ~HOMItemEffectPageFlip() override;

    void Start() override;
    void Tick(float dt) override;
    void Render(const math::Vec2& offset, float zoom) override;
    void* GetEffectObject() override { return pageFlip.get(); }

    std::unique_ptr<HOMPageFlip> pageFlip;
};

class HOMItemEffectSnow : public HOMItemEffect {
public:
    explicit HOMItemEffectSnow(HOMRoom* room);
    ~HOMItemEffectSnow() override;

    void Start() override;
    void End() override;
    void Tick(float dt) override;
    void Render(const math::Vec2& offset, float zoom) override;
    void* GetEffectObject() override { return snow.get(); }

    const SnowInfo* record = nullptr;
    std::unique_ptr<vfx::VFXSnow> snow;
};

} // namespace hom
