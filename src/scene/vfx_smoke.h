#pragma once
// Smoke and mist: a generator emits puffs at a fixed interval from one point. A puff is two sprites that
// cross-fade: every cycle it picks another picture of a numbered set, fades it in at a new angle while
// the old one fades out, turns and drifts, and after a set number of cycles fades out and ends.
#include <memory>
#include <string>
#include <vector>

#include "foundation/counter.h"
#include "foundation/vec2.h"
#include "ui/ui_sprite.h"

namespace vfx {

class Smoke {
public:
    Smoke();
    virtual ~Smoke();
    Smoke(const Smoke&) = delete;
    Smoke& operator=(const Smoke&) = delete;

    virtual void Tick(float dt);
    virtual bool Render(const math::Vec2& offset, float scale);
    virtual void Reserved(float, float) {}
    virtual void RandomizeDrift();
    virtual void SetTextureSet(const std::string& name);

    void SetSpin(float maximum);
    void Restart();
    // The texture number that follows a random pick: never the last one shown twice in a row.
    static int NextTexture(int pick, int last, int textureCount);

    std::string textureSet;
    math::Counter cycleTimer{0.0f, 0.0f};
    int textureCount = 5;
    ui::UISprite current;
    ui::UISprite previous;
    math::Vec2 naturalSize;
    float puffScale = 1.0f;
    int lastTexture = -1;
    float previousRotation = 0.0f;
    float currentRotation = 0.0f;
    bool spinning = true;
    float previousSpin = 0.0f;
    float currentSpin = 0.0f;
    math::Vec2 drift;
    float maximumSpin = 30.0f;
    float minimumCycle = 2.0f;
    float maximumCycle = 4.0f;
    int cyclesLeft = -1;
    math::Vec2 position;
    math::Vec2 size;
    float red = 1.0f, green = 1.0f, blue = 1.0f, alpha = 1.0f;
    bool finished = false;
};

class SmokeGenerator {
public:
    SmokeGenerator() = default;
    virtual ~SmokeGenerator();
    SmokeGenerator(const SmokeGenerator&) = delete;
    SmokeGenerator& operator=(const SmokeGenerator&) = delete;

    virtual void Tick(float dt);
    virtual void Render(const math::Vec2& offset, float scale);
    virtual void Reserved(float, float) {}
    virtual std::unique_ptr<Smoke> CreatePuff();

    void Setup(float interval, int cyclesPerPuff, const std::string& setName, int texturesPerSet);

    std::vector<std::unique_ptr<Smoke>> puffs;
    std::string textureSet = "mist";
    int cyclesPerPuff = 5;
    int texturesPerSet = 4;
    math::Counter emitTimer{0.4f, 0.4f};
    math::Vec2 emitPosition; // the owner sets it
};

} // namespace vfx
