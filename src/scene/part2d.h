#pragma once
// 2D particle systems: an ordered list of emitter groups, each with a fixed pool of particles, a sprite,
// a 256-entry colour ramp, forces and an optional death behaviour. Stored as ".p2d" files (Lua, table
// Part2D, one table per group).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/color.h"
#include "foundation/counter.h"
#include "foundation/vec2.h"
#include "ui/ui_sprite.h"

namespace script {
class LuaObject;
class WriteLua;
} // namespace script

namespace part2d {

class ParticleSystem;
class P2DForce;
class PartDie;

// One record of a group's pool. Forces and death behaviours read and write it directly.
struct Particle {
    math::Vec2 position;
    math::Vec2 direction; // unit length
    float speed = 0.0f;   // along direction; a bounce may leave it negative
    math::Vec2 startSize;
    math::Vec2 sizeChange; // end size - start size
    bool alive = false;
    bool dying = false;
    math::Counter life;
    float animationClock = 0.0f;

    // The life's progress, 0 at birth and 1 when used up (the counter's progress, inline).
    float LifeFraction() const {
        if (life.duration == 0.0f)
            return life.remaining > 0.0f ? 0.0f : 1.0f;
        const float t = 1.0f - life.remaining / life.duration;
        return t > 0.0f ? (t > 1.0f ? 1.0f : t) : 0.0f; // NaN counts as 0
    }
};

class ParticleGroup {
public:
    using SpawnCallback = void (*)(Particle* particle, void* user);
    static constexpr int kRampSize = 256;
    // A batch stops before it would reach this many vertices.
    static constexpr int kBatchLimit = 20000;
    // Pools beyond this size are cut to it (logged): a damaged or hostile file must not ask for
    // gigabytes. Harnesses that read thousands of files may lower it.
    static inline int poolLimit = 1 << 20;

    explicit ParticleGroup(ParticleSystem* owner);
    ~ParticleGroup();
    ParticleGroup(const ParticleGroup&) = delete;
    ParticleGroup& operator=(const ParticleGroup&) = delete;

    // Settings and file form.
    bool Read(const script::LuaObject& table);
    void Write(script::WriteLua& writer) const;
    void CopyTo(ParticleGroup& target) const;
    void SetImage(const std::string& imageName);
    const std::string& GetImage() const { return image; }
    void SetSizes(const math::Vec2& fromMin, const math::Vec2& fromMax, const math::Vec2& toMin,
                  const math::Vec2& toMax);
    void SetSpeeds(const math::Vec2& min, const math::Vec2& max, float minMagnitude);
    void Allocate(int count);
    void Rebuild(int count, const std::string& imageName);

    // Forces.
    P2DForce* CreateForce(const std::string& typeName);
    P2DForce* AddForce(const script::LuaObject& table);
    void RemoveForce(P2DForce* force);

    // Run time.
    void Reset();
    Particle* FindFreeParticle();
    Particle* Spawn(const math::Vec2& position);
    Particle* SpawnWithVelocity(const math::Vec2& position, const math::Vec2& velocity);
    math::Vec2 RandomVelocity() const;
    bool ConsumeEmission(float dt);
    bool EmitInRect(float dt, const math::Vec2& corner, const math::Vec2& size);
    bool Update(float dt);
    bool Render(const math::Vec2& origin, float zoom);
    bool RenderDebug(const math::Vec2& origin, float zoom);
    void BuildColorRamp();
    // Whether the group can update and draw: a sprite with a picture or entry, and a pool.
    bool IsDrawable() const { return sprite.HasImage() && particles != nullptr; }

    ParticleSystem* GetOwner() const { return owner; }
    const std::string& GetName() const { return name; }
    int GetLiveCount() const { return liveCount; }
    int GetNextSearch() const { return nextSearch; }
    Particle* GetParticles() const { return particles.get(); }
    const uint32_t* GetRamp() const { return ramp; }
    const std::vector<std::unique_ptr<P2DForce>>& GetForces() const { return forces; }
    PartDie* GetPartDie() const { return partDie.get(); }
    void SetPartDie(std::unique_ptr<PartDie> behaviour);
    ui::UISprite& GetSprite() { return sprite; }

    // Settings (the file keys).
    int maxC = 100;
    bool additive = false;
    bool lockRect = false;
    bool lockSize = false;
    bool renderDebug = false;
    math::Vec2 fuzzyBirth{0.0f, 0.0f};
    math::Vec2 sizeFromMin{0.0f, 0.0f};
    math::Vec2 sizeFromMax{0.0f, 0.0f};
    math::Vec2 sizeToMin{0.1f, 0.01f};
    math::Vec2 sizeToMax{0.1f, 0.01f};
    math::Vec2 lifespan{0.4f, 1.0f};
    math::Vec2 minSpeed{0.0f, 0.0f};
    math::Vec2 maxSpeed{0.1f, 0.01f};
    math::Vec2 offset{0.0f, 0.0f};
    float minSpeedMag = -1.0f;
    float stretchSpeed = 0.0f;
    float genRate = 1.0f / 60.0f;
    bool isSecondary = false;
    int triggerIndex = -1;
    std::vector<math::Color> colorKeys;

    float accumulator = 0.0f;
    SpawnCallback spawnCallback = nullptr;
    void* spawnUser = nullptr;

private:
    ParticleSystem* owner;
    std::string name;
    std::string image;
    ui::UISprite sprite;
    std::unique_ptr<Particle[]> particles;
    int liveCount = 0;
    int nextSearch = 0;
    uint32_t ramp[kRampSize];
    std::vector<std::unique_ptr<P2DForce>> forces;
    std::unique_ptr<PartDie> partDie;
};

class ParticleSystem {
public:
    ParticleSystem();
    ~ParticleSystem();
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    bool Load(const std::string& path);
    // Appends the groups of a Part2D table (what Load does once the file has run).
    void ReadTable(const script::LuaObject& table);
    bool Save(const std::string& path);
    ParticleGroup* AddGroup();
    void RemoveGroup(ParticleGroup* group);
    // Makes target (a new system when null) an independent copy of source and returns it.
    static ParticleSystem* Clone(const ParticleSystem& source, ParticleSystem* target);
    void SetColor(const math::Color& color);
    ParticleGroup* GetGroup(int index) const;
    int GetGroupCount() const { return int(groups.size()); }
    bool Update(float dt);
    bool Render(const math::Vec2& origin, float zoom, const math::Vec2& offset, const math::Vec2& scale);
    bool EmitInRect(float dt, const math::Vec2& corner, const math::Vec2& size);
    void Reset();
    void SetSpawnCallback(ParticleGroup::SpawnCallback function, void* user);
    // Live particles over all groups.
    int GetLiveCount() const;

    const std::string& GetName() const { return name; }
    const math::Color& GetTint() const { return tint; }

    std::string name;
    math::Vec2 position{0.0f, 0.0f};

private:
    // Appends a group read from one table of a file.
    void AppendGroup(std::unique_ptr<ParticleGroup> group) { groups.push_back(std::move(group)); }

    std::vector<std::unique_ptr<ParticleGroup>> groups;
    math::Color tint{1.0f, 1.0f, 1.0f, 1.0f};
};

// The particle editor's timed emitter: feeds every group of a system around its position, ignoring
// the groups' own rates.
class Part2DEmitter {
public:
    virtual ~Part2DEmitter() = default;
    virtual void Tick(float dt);
    // TAB in the particle editor: 0 -> 1 (a burst every 2 s) -> 2 (one each 0.01 s) -> 0.
    void CycleMode();

    float accumulator = 0.0f;
    float interval = 0.01f;
    math::Vec2 boxMin{0.0f, 0.0f};
    math::Vec2 boxMax{0.0f, 0.0f};
    // 1: every free record of every group at each firing; anything else: one particle per group.
    int mode = 2;
    ParticleSystem* system = nullptr;
};

} // namespace part2d
