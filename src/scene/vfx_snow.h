#pragma once
// Snow: layers of flakes (a ring of cyclic particles each) sharing one gusty wind. Flakes enter at the
// top, or at the side the wind comes from, fall, wobble, drift and die when they leave the screen.
#include <memory>
#include <string>
#include <vector>

#include "foundation/counter.h"
#include "foundation/vec2.h"
#include "scene/vfx_cyclic.h"

namespace vfx {

class VFXSnowWind {
public:
    virtual ~VFXSnowWind() = default;
    virtual void Tick(float dt);

    void SetDirection(float x, float y);
    const math::Vec2& GetWind() const { return currentWind; }

    math::Counter gustTimer{0.0f, -1.0f};
    math::Vec2 direction;
    float spread = 0.2f;
    float gustInterval = 8.0f;
    float calmStrength = 0.0f;
    float meanStrength = 0.5f;
    float strengthVariation = 0.1f;
    math::Vec2 gustDirection;
    float gustStrength = 0.0f;
    math::Vec2 currentWind;
};

class VFXSnowPart : public CyclicFX {
public:
    explicit VFXSnowPart(int count);
    ~VFXSnowPart() override;

    void Tick(float dt) override;
    void SetupColours();
    static void SpawnFlake(Particle& particle, void* layer);

    // Points the layer at a wind it does not own (the snow's), letting its own one go.
    void ShareWind(VFXSnowWind* shared);
    VFXSnowWind* GetWindSource() const { return wind; }

private:
    VFXSnowWind* wind = nullptr;
    std::unique_ptr<VFXSnowWind> ownWind;
};

class VFXSnow {
public:
    VFXSnow();
    virtual ~VFXSnow();
    VFXSnow(const VFXSnow&) = delete;
    VFXSnow& operator=(const VFXSnow&) = delete;

    virtual void Tick(float dt);
    virtual void Render(const math::Vec2& offset, float scale);

    void AddLayer(const std::string& imageName);
    void SetWind(const math::Vec2& vector);
    bool IsFinished() const;

    std::vector<std::unique_ptr<VFXSnowPart>> layers;
    std::unique_ptr<VFXSnowWind> wind;
    int flakesPerLayer = 10;
    bool spawning = true;
};

} // namespace vfx
