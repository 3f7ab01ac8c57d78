#pragma once
// A fixed pool of sprite particles reborn in a ring: a spawn function re-initialises one particle after
// another at an even rate, so the whole pool is renewed once per cycle. Particles move, turn and change
// colour along four curves over their life; all are drawn in batches with one picture.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/counter.h"
#include "foundation/curve_table.h"
#include "foundation/vec2.h"
#include "ui/ui_sprite.h"

namespace vfx {

class CyclicFX {
public:
    struct Particle {
        math::Vec2 position;
        math::Vec2 velocity;
        float birthTime = 0.0f;
        float life = 0.0f;
        float rotation = 0.0f;
        float rotationSpeed = 0.0f;
        math::Counter timer{0.0f, -1.0f};
        float size = 0.0f;

        bool IsAlive() const { return timer.remaining >= 0.0f; }
    };
    using SpawnFunction = void (*)(Particle& particle, void* context);

    explicit CyclicFX(int count);
    virtual ~CyclicFX();
    CyclicFX(const CyclicFX&) = delete;
    CyclicFX& operator=(const CyclicFX&) = delete;

    virtual void Load(const std::string& imageName);
    virtual void Reserved() {}
    virtual void Tick(float dt);
    virtual void Render(const math::Vec2& offset, float scale);
    virtual void Reserved2(float, float) {}

    void Spawn(float dt);
    uint32_t EvaluateColour(float t) const;
    void AddColourKey(float r, float g, float b, float a, float time);
    void BuildColours();
    void ClearColours();

    Particle& GetParticle(int index) { return particles[size_t(index)]; }
    int GetCount() const { return count; }
    int GetLive() const { return live; }

    SpawnFunction spawnFunction = nullptr;
    void* spawnContext = nullptr;
    math::Vec2 origin;
    ui::UISprite sprite;
    math::Vec2 naturalSize;
    math::CurveTable red, green, blue, alpha;
    std::unique_ptr<Particle[]> particles;
    float gravity = 0.0f;
    int count = 0;
    int live = 0;
    int next = 0;
    float cycle = 1.0f;
    float spawnAccumulator = 0.0f;
};

} // namespace vfx
