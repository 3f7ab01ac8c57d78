#pragma once
// What changes a group's particles each update (forces) and what a dying particle leaves behind
// (death behaviours). Both are read from and written to the group's table of a ".p2d" file.
#include <memory>
#include <string>

#include "foundation/vec2.h"

namespace script {
class LuaObject;
class WriteLua;
} // namespace script

namespace part2d {

struct Particle;
class ParticleSystem;

class P2DForce {
public:
    enum Kind {
        kLinear = 0,
        kAttractor = 1,
        kPath = 2,
        kKillPlane = 3,
        kSphereEx = 4,
        kSteer = 5,
        kBase = 7
    };

    explicit P2DForce(int kind) : kind(kind) {}
    virtual ~P2DForce() = default;
    virtual bool Read(const script::LuaObject& table) = 0;
    virtual void Write(script::WriteLua& writer) const = 0;
    virtual bool RenderDebug(const math::Vec2& position) = 0;
    virtual bool Apply(const math::Vec2& origin, Particle* particles, int count, float dt) = 0;
    virtual std::unique_ptr<P2DForce> Clone() const = 0;

    // The factory name and Type key of a kind; "" for none.
    static const char* TypeName(int kind);
    // A new force of the named kind (ignoring case) with its new-force values; none for other names.
    static std::unique_ptr<P2DForce> Create(const std::string& typeName);

    const int kind;
};

// Sets the particle's velocity to v: speed = |v|, direction = v / |v|. A zero velocity leaves the
// particle as it was, so a direction never becomes NaN.
void SetVelocity(Particle& particle, const math::Vec2& velocity);

class P2DForceLinear : public P2DForce {
public:
    P2DForceLinear() : P2DForce(kLinear) {}
    bool Read(const script::LuaObject& table) override;
    void Write(script::WriteLua& writer) const override;
    bool RenderDebug(const math::Vec2& position) override;
    bool Apply(const math::Vec2& origin, Particle* particles, int count, float dt) override;
    std::unique_ptr<P2DForce> Clone() const override;

    math::Vec2 force{0.0f, -9.8f};
};

class P2DForceAttractor : public P2DForce {
public:
    enum Falloff { kConstant = 0, kLinearFalloff = 1, kInvLinear = 2, kInvSqr = 3 };

    P2DForceAttractor() : P2DForce(kAttractor) {}
    bool Read(const script::LuaObject& table) override;
    void Write(script::WriteLua& writer) const override;
    bool RenderDebug(const math::Vec2& position) override;
    bool Apply(const math::Vec2& origin, Particle* particles, int count, float dt) override;
    std::unique_ptr<P2DForce> Clone() const override;

    math::Vec2 offset{0.0f, 0.0f};
    float magnitude = 1.0f;
    int type = kConstant;
};

class P2DForcePath : public P2DForce {
public:
    P2DForcePath() : P2DForce(kPath) {}
    bool Read(const script::LuaObject& table) override;
    void Write(script::WriteLua& writer) const override;
    bool RenderDebug(const math::Vec2& position) override;
    bool Apply(const math::Vec2& origin, Particle* particles, int count, float dt) override;
    std::unique_ptr<P2DForce> Clone() const override;

    float speed = 1.0f;
    float amplitude = 1.0f;
    bool closePath = false;
    float minSpeed = 0.0f;
};

class P2DForceKillPlane : public P2DForce {
public:
    P2DForceKillPlane() : P2DForce(kKillPlane) {}
    bool Read(const script::LuaObject& table) override;
    void Write(script::WriteLua& writer) const override;
    bool RenderDebug(const math::Vec2& position) override;
    bool Apply(const math::Vec2& origin, Particle* particles, int count, float dt) override;
    std::unique_ptr<P2DForce> Clone() const override;

    float height = 0.0f;
};

class P2DForceSphereEx : public P2DForce {
public:
    enum Action { kMove = 0, kBounce = 1, kKill = 2 };

    P2DForceSphereEx() : P2DForce(kSphereEx) {}
    bool Read(const script::LuaObject& table) override;
    void Write(script::WriteLua& writer) const override;
    bool RenderDebug(const math::Vec2& position) override;
    bool Apply(const math::Vec2& origin, Particle* particles, int count, float dt) override;
    std::unique_ptr<P2DForce> Clone() const override;
    void SetRadius(float value) {
        radius = value;
        radiusSquared = value * value;
    }

    math::Vec2 offset{0.0f, 0.0f};
    float radius = 0.0f;
    float radiusSquared = 0.0f;
    float bounceForce = 0.0f;
    int action = kBounce;
};

class P2DForceSteer : public P2DForce {
public:
    P2DForceSteer() : P2DForce(kSteer) {}
    bool Read(const script::LuaObject& table) override;
    void Write(script::WriteLua& writer) const override;
    bool RenderDebug(const math::Vec2& position) override;
    bool Apply(const math::Vec2& origin, Particle* particles, int count, float dt) override;
    std::unique_ptr<P2DForce> Clone() const override;

    float steeringForce = 1.0f;
    float maxSpeed = 1.0f;
    math::Vec2 destination{0.0f, 0.0f};
};

// A death behaviour that gives birth to a particle in another group (or the same one) of its system
// where a particle dies.
class PartDie {
public:
    PartDie(ParticleSystem* owner, int group, int probability)
        : owner(owner), group(group), probability(probability) {}
    virtual ~PartDie() = default;
    virtual void OnDeath(const Particle& particle);
    virtual const char* GetTypeName() const { return "part_rebirth"; }

    // None when the value is not a table or its Type names no behaviour.
    static std::unique_ptr<PartDie> Read(ParticleSystem* owner, const script::LuaObject& value);
    static std::unique_ptr<PartDie> Clone(const PartDie& behaviour, ParticleSystem* newOwner);
    void Write(script::WriteLua& writer) const;

    ParticleSystem* owner;
    int group;
    int probability; // percent

protected:
    // The draw of the C run time's rand() that decides whether this death acts.
    bool Acts() const;
};

// The new particle's velocity follows the dying one's: MinSpeed..MaxSpeed of the target group give it
// across (x) and backwards along (y) the old path, in units of the old speed.
class PartDieDirection : public PartDie {
public:
    using PartDie::PartDie;
    void OnDeath(const Particle& particle) override;
    const char* GetTypeName() const override { return "part_direction"; }
};

} // namespace part2d
