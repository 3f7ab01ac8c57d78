/*
 * Builds forces and death behaviours from script tables and lets them act on arrays of particles.
 * Create picks a force by its type name, Read fills it, Apply changes the velocity, position or
 * dying mark of live particles, and Write puts out the keys that Read looks up. Forces keep no
 * state between calls to Apply, but they work on the same speed and direction pair, so the order
 * in which they run affects the result. A death behaviour is called with the dying particle, draws
 * its chance and then spawns a particle in a group of its owning system.
 */
#include "scene/part2d_force.h"

#include <algorithm>
#include <cmath>

#include "foundation/random.h"
#include "foundation/scripthelper.h"
#include "foundation/string_util.h"
#include "foundation/write_lua.h"
#include "graphics/debug_draw.h"
#include "scene/part2d.h"

namespace part2d {

namespace {

// Speed can be negative after a sphere bounce, and the product is still the true velocity. Passed
// on to SetVelocity it gives back a positive speed with the direction turned round, so the motion
// does not jump.
math::Vec2 Velocity(const Particle& p) {
    return p.direction * p.speed;
}

// A float from a file as an int, defined for every value (NaN gives 0).
int ToIntClamped(float value) {
    // NaN is the one value that differs from itself. std::clamp would hand it through to the cast,
    // which is undefined for it.
    if (!(value == value))
        return 0;
    // The bounds lie inside the range of a 32-bit int, since casting a float from outside it is
    // undefined.
    return int(std::clamp(value, -2.0e9f, 2.0e9f));
}

} // namespace

void SetVelocity(Particle& particle, const math::Vec2& velocity) {
    const float length = velocity.Length();
    if (!(length > 0.0f))
        return;
    particle.speed = length;
    particle.direction = velocity / length;
}

// The names must match those Create compares with, in lower case, or a written force could not be
// read back. A new kind needs a line in both.
const char* P2DForce::TypeName(int kind) {
    switch (kind) {
    case kLinear:
        return "linear";
    case kAttractor:
        return "attractor";
    case kPath:
        return "path";
    case kKillPlane:
        return "killplane";
    case kSphereEx:
        return "sphereex";
    case kSteer:
        return "steer";
    default:
        return "";
    }
}

std::unique_ptr<P2DForce> P2DForce::Create(const std::string& typeName) {
    const std::string type = util::ToLower(typeName);
    if (type == "attractor")
        return std::make_unique<P2DForceAttractor>();
    if (type == "linear")
        return std::make_unique<P2DForceLinear>();
    if (type == "killplane")
        return std::make_unique<P2DForceKillPlane>();
    if (type == "sphereex")
        return std::make_unique<P2DForceSphereEx>();
    if (type == "path")
        return std::make_unique<P2DForcePath>();
    if (type == "steer")
        return std::make_unique<P2DForceSteer>();
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Linear

bool P2DForceLinear::Read(const script::LuaObject& table) {
    script::GetVec2(force, table, "Force", math::Vec2(0.0f, -0.98f));
    return true;
}

void P2DForceLinear::Write(script::WriteLua& writer) const {
    writer.BeginTable("");
    writer.WriteString("Type", TypeName(kind));
    writer.WriteVec2("Force", force);
    writer.EndTable(true);
}

bool P2DForceLinear::RenderDebug(const math::Vec2& position) {
    dd::DebugDraw::Instance().AddLine2D(position, position + force * 0.1f, 0xFFFF0000u, true);
    return true;
}

bool P2DForceLinear::Apply(const math::Vec2&, Particle* particles, int count, float dt) {
    // The force acts as an acceleration, with no mass involved: Force (0, -2) and a dt of 0.5 add
    // (0, -1) to the velocity.
    const math::Vec2 f = force * dt;
    for (int i = 0; i < count; ++i) {
        Particle& p = particles[i];
        if (p.alive)
            SetVelocity(p, Velocity(p) + f);
    }
    return true;
}

std::unique_ptr<P2DForce> P2DForceLinear::Clone() const {
    return std::make_unique<P2DForceLinear>(*this);
}

// ---------------------------------------------------------------------------------------------
// Attractor

bool P2DForceAttractor::Read(const script::LuaObject& table) {
    script::GetVec2(offset, table, "Offset", math::Vec2(0.0f, 0.0f));
    magnitude = script::GetFloat(table, "Magnitude", 1.0f);
    std::string name;
    script::GetString(name, table, "AttractorType", "Constant");
    name = util::ToLower(name);
    // Any other name leaves type as it was, which is kConstant for a newly created force.
    if (name == "constant")
        type = kConstant;
    else if (name == "linear")
        type = kLinearFalloff;
    else if (name == "invlinear")
        type = kInvLinear;
    else if (name == "invsqr")
        type = kInvSqr;
    return true;
}

void P2DForceAttractor::Write(script::WriteLua& writer) const {
    static const char* const kNames[] = {"constant", "Linear", "InvLinear", "InvSqr"};
    writer.BeginTable("");
    writer.WriteString("Type", TypeName(kind));
    writer.WriteVec2("Offset", offset);
    writer.WriteFloat("Magnitude", magnitude);
    // The names follow the order of the Falloff values 0 to 3, and the clamp keeps the index
    // inside the array.
    writer.WriteString("AttractorType", kNames[std::clamp(type, 0, 3)]);
    writer.EndTable(true);
}

bool P2DForceAttractor::RenderDebug(const math::Vec2& position) {
    dd::DebugDraw::Instance().AddCircle2D(position + offset, magnitude * 0.1f, 0xFFFFFFFFu, false);
    return true;
}

bool P2DForceAttractor::Apply(const math::Vec2& origin, Particle* particles, int count, float dt) {
    const float k = magnitude * dt;
    const math::Vec2 centre = origin + offset;
    for (int i = 0; i < count; ++i) {
        Particle& p = particles[i];
        if (!p.alive)
            continue;
        const math::Vec2 d = centre - p.position;
        const float length = d.Length();
        // A particle on the centre has no direction to be pulled in: it stays as it is.
        if (!(length > 0.0f))
            continue;
        math::Vec2 a;
        // d already carries one factor of the distance, so the constant and inverse cases divide
        // by one power more than their falloff. With k = 2 and d = (4, 0) the gain is 8 for
        // linear, 0.5 for inverse linear, 0.125 for inverse square and 2 for constant.
        switch (type) {
        case kLinearFalloff:
            a = d * k;
            break;
        case kInvLinear:
            a = d * (k / (length * length));
            break;
        case kInvSqr:
            a = d * (k / (length * length * length));
            break;
        default:
            a = d * (k / length);
            break;
        }
        SetVelocity(p, Velocity(p) + a);
    }
    return true;
}

std::unique_ptr<P2DForce> P2DForceAttractor::Clone() const {
    return std::make_unique<P2DForceAttractor>(*this);
}

// ---------------------------------------------------------------------------------------------
// Path

bool P2DForcePath::Read(const script::LuaObject& table) {
    speed = script::GetFloat(table, "Speed", 1.0f);
    amplitude = script::GetFloat(table, "Amplitude", 1.0f);
    closePath = script::GetBool(table, "ClosePath", false);
    minSpeed = script::GetFloat(table, "MinSpeed", 0.0f);
    return true;
}

void P2DForcePath::Write(script::WriteLua& writer) const {
    writer.BeginTable("");
    writer.WriteString("Type", TypeName(kind));
    writer.WriteFloat("Speed", speed);
    writer.WriteFloat("Amplitude", amplitude);
    writer.WriteInt("ClosePath", closePath ? 1 : 0);
    writer.WriteFloat("MinSpeed", minSpeed);
    writer.EndTable(true);
}

bool P2DForcePath::RenderDebug(const math::Vec2&) {
    return true;
}

bool P2DForcePath::Apply(const math::Vec2&, Particle* particles, int count, float) {
    for (int i = 0; i < count; ++i) {
        Particle& p = particles[i];
        if (!p.alive)
            continue;
        const float t = p.LifeFraction();
        // The member speed is the rate of the wave over the particle's life, not a velocity: at
        // 6.28 the sine makes one full swing while t goes from 0 to 1.
        float w = std::sin(t * speed);
        // The extra factor is 0 at t = 0 and nearly 0 at t = 1, so the sideways turn fades in and
        // out again.
        if (closePath)
            w *= std::sin(t * 3.14f);
        w *= amplitude;
        if (minSpeed > p.speed)
            p.speed = minSpeed;
        // side is the direction turned by a quarter, so w is the tangent of the turn: direction
        // (1, 0) with w = 1 becomes (1, -1) before scaling, which is 45 degrees.
        const math::Vec2 side(p.direction.y, -p.direction.x);
        const math::Vec2 turned = p.direction * p.speed + side * (p.speed * w);
        // The speed stays; only the direction turns, unless there is none to turn to.
        const float length = turned.Length();
        if (length > 0.0f)
            p.direction = turned / length;
    }
    return true;
}

std::unique_ptr<P2DForce> P2DForcePath::Clone() const {
    return std::make_unique<P2DForcePath>(*this);
}

// ---------------------------------------------------------------------------------------------
// Kill plane

bool P2DForceKillPlane::Read(const script::LuaObject& table) {
    height = script::GetFloat(table, "Height", 0.0f);
    return true;
}

void P2DForceKillPlane::Write(script::WriteLua& writer) const {
    writer.BeginTable("");
    writer.WriteString("Type", TypeName(kind));
    writer.WriteFloat("Height", height);
    writer.EndTable(true);
}

bool P2DForceKillPlane::RenderDebug(const math::Vec2& position) {
    // The line starts at (-1, Height) in drawing space, not at the group: content was tuned with it.
    dd::DebugDraw::Instance().AddLine2D(math::Vec2(-1.0f, height), position + math::Vec2(1.0f, height),
                                        0xFFFFFFFFu, false);
    return true;
}

bool P2DForceKillPlane::Apply(const math::Vec2&, Particle* particles, int count, float) {
    // The plane is fixed on the screen; it does not move with the system.
    for (int i = 0; i < count; ++i) {
        Particle& p = particles[i];
        // The particle is only marked here: alive stays set and nothing is spawned. One exactly at
        // height is left alone.
        if (p.alive && p.position.y > height)
            p.dying = true;
    }
    return true;
}

std::unique_ptr<P2DForce> P2DForceKillPlane::Clone() const {
    return std::make_unique<P2DForceKillPlane>(*this);
}

// ---------------------------------------------------------------------------------------------
// Sphere

bool P2DForceSphereEx::Read(const script::LuaObject& table) {
    script::GetVec2(offset, table, "Offset", math::Vec2(0.0f, 0.0f));
    // Goes through SetRadius because Apply tests against radiusSquared but places particles with
    // radius; setting one field alone would let the two disagree.
    SetRadius(script::GetFloat(table, "Magnitude", 0.1f));
    bounceForce = script::GetFloat(table, "BounceForce", 0.9f);
    std::string name;
    script::GetString(name, table, "Action", "Move");
    name = util::ToLower(name);
    action = name == "bounce" ? kBounce : (name == "kill" ? kKill : kMove);
    return true;
}

void P2DForceSphereEx::Write(script::WriteLua& writer) const {
    writer.BeginTable("");
    writer.WriteString("Type", TypeName(kind));
    writer.WriteVec2("Offset", offset);
    writer.WriteFloat("Magnitude", radius);
    writer.WriteFloat("BounceForce", bounceForce);
    writer.WriteString("Action", action == kBounce ? "bounce" : (action == kKill ? "kill" : "move"));
    writer.EndTable(true);
}

bool P2DForceSphereEx::RenderDebug(const math::Vec2& position) {
    dd::DebugDraw::Instance().AddCircle2D(position + offset, radius, 0x0050FF00u, false);
    return true;
}

bool P2DForceSphereEx::Apply(const math::Vec2& origin, Particle* particles, int count, float) {
    const math::Vec2 centre = origin + offset;
    for (int i = 0; i < count; ++i) {
        Particle& p = particles[i];
        if (!p.alive)
            continue;
        const math::Vec2 toCentre = centre - p.position;
        const float distanceSquared = math::Vec2::Dot(toCentre, toCentre);
        // Strictly inside only, so a particle lying exactly on the surface is not caught, and a
        // radius of 0 catches nothing.
        if (!(distanceSquared < radiusSquared))
            continue;
        if (action == kKill) {
            p.dying = true;
            continue;
        }
        // A particle exactly on the centre has no way out to push it along: it stays as it is.
        if (!(distanceSquared > 0.0f))
            continue;
        const math::Vec2 n = toCentre / std::sqrt(distanceSquared);
        // n points inwards, so this puts the particle on the surface on the side where it already
        // is: centre (0, 0), radius 1 and position (0.5, 0) give n = (-1, 0) and the new position
        // (1, 0).
        p.position = centre - n * radius;
        if (action != kBounce)
            continue;
        // With direction (0.6, 0.8), n = (1, 0), speed 2 and bounceForce 0.9, mirrored is (0.6,
        // -0.8) and speed becomes -1.8. The velocity goes from (1.2, 1.6) to (-1.08, 1.44): the
        // part along n is reversed, and both parts shrink to 0.9.
        const math::Vec2 mirrored = -p.direction + n * (2.0f * math::Vec2::Dot(p.direction, n));
        // Direction and speed are both negated: the particle moves along the mirror image of its old
        // direction, and its speed value stays negative, as content expects.
        p.speed = -mirrored.Length() * bounceForce * p.speed;
        const float length = mirrored.Length();
        if (length > 0.0f)
            p.direction = mirrored / length;
    }
    return true;
}

std::unique_ptr<P2DForce> P2DForceSphereEx::Clone() const {
    return std::make_unique<P2DForceSphereEx>(*this);
}

// ---------------------------------------------------------------------------------------------
// Steer

bool P2DForceSteer::Read(const script::LuaObject& table) {
    steeringForce = script::GetFloat(table, "SteeringForce", 1.0f);
    maxSpeed = script::GetFloat(table, "MaxSpeed", 1.0f);
    script::GetVec2(destination, table, "Destination", math::Vec2(0.0f, 0.0f));
    return true;
}

void P2DForceSteer::Write(script::WriteLua& writer) const {
    writer.BeginTable("");
    writer.WriteString("Type", TypeName(kind));
    writer.WriteFloat("SteeringForce", steeringForce);
    writer.WriteFloat("MaxSpeed", maxSpeed);
    writer.WriteVec2("Destination", destination);
    writer.EndTable(true);
}

bool P2DForceSteer::RenderDebug(const math::Vec2&) {
    return true;
}

bool P2DForceSteer::Apply(const math::Vec2&, Particle* particles, int count, float dt) {
    for (int i = 0; i < count; ++i) {
        Particle& p = particles[i];
        if (!p.alive)
            continue;
        // The desired direction points from Destination to the particle, so particles are pushed away
        // from it; content was made with this.
        math::Vec2 desired = p.position - destination;
        desired.Normalize();
        desired *= maxSpeed;
        const math::Vec2 v = Velocity(p);
        const math::Vec2 change = (desired - v) * (dt * steeringForce);
        // The change is subtracted, so steered = v * (1 + k) - desired * k with k = dt *
        // steeringForce. For v = (0, 0), desired = (1, 0) and k = 0.1 it is (-0.1, 0).
        const math::Vec2 steered = v - change;
        const float length = steered.Length();
        if (!(length > 0.0f))
            continue;
        p.direction = steered / length;
        // steered decides only the direction; the speed goes to maxSpeed at once, even for a
        // slower particle.
        p.speed = maxSpeed;
    }
    return true;
}

std::unique_ptr<P2DForce> P2DForceSteer::Clone() const {
    return std::make_unique<P2DForceSteer>(*this);
}

// ---------------------------------------------------------------------------------------------
// Death behaviours

std::unique_ptr<PartDie> PartDie::Read(ParticleSystem* owner, const script::LuaObject& value) {
    if (!value.IsTable())
        return nullptr;
    std::string type;
    script::GetString(type, value, "Type", "part_rebirth");
    const int group = script::GetInt(value, "Group", 0);
    // The file holds a fraction and the field whole percent, cut towards zero: 0.256 becomes 25.
    const int probability = ToIntClamped(script::GetFloat(value, "Probability", 1.0f) * 100.0f);
    type = util::ToLower(type);
    if (type == "part_rebirth")
        return std::make_unique<PartDie>(owner, group, probability);
    if (type == "part_direction")
        return std::make_unique<PartDieDirection>(owner, group, probability);
    return nullptr;
}

// The copy refers to newOwner, so its births land in the cloned system and not in the one it came
// from. The class is chosen by GetTypeName; a new behaviour needs a branch here and in Read, or
// cloning gives null.
std::unique_ptr<PartDie> PartDie::Clone(const PartDie& behaviour, ParticleSystem* newOwner) {
    const std::string type = behaviour.GetTypeName();
    if (type == "part_rebirth")
        return std::make_unique<PartDie>(newOwner, behaviour.group, behaviour.probability);
    if (type == "part_direction")
        return std::make_unique<PartDieDirection>(newOwner, behaviour.group, behaviour.probability);
    return nullptr;
}

void PartDie::Write(script::WriteLua& writer) const {
    writer.BeginTable("PartDie");
    writer.WriteString("Type", GetTypeName());
    writer.WriteInt("Group", group);
    writer.WriteFloat("Probability", float(probability) * 0.01f);
    writer.EndTable(true);
}

bool PartDie::Acts() const {
    // At 100 and above no number is drawn, so the random sequence does not advance. Below that, 30
    // passes for the remainders 0 to 29, which is 30 cases in 100, and 0 passes for none.
    if (probability >= 100)
        return true;
    // The C run time's rand(), not the engine's generator: content was tuned against its sequence.
    return probability > util::Rand() % 100;
}

void PartDie::OnDeath(const Particle& particle) {
    if (!Acts())
        return;
    // The chance is drawn before the target is looked up, so a death without a target group still
    // uses up a number when the probability is below 100.
    ParticleGroup* target = owner ? owner->GetGroup(group) : nullptr;
    if (target)
        target->Spawn(particle.position);
}

void PartDieDirection::OnDeath(const Particle& particle) {
    if (!Acts())
        return;
    ParticleGroup* target = owner ? owner->GetGroup(group) : nullptr;
    if (!target)
        return;
    const math::Vec2 r = target->RandomVelocity();
    const math::Vec2 d = particle.direction;
    const float s = particle.speed;
    // With d = (1, 0) and s = 2, r = (0, 1) gives (-2, 0), straight back, and r = (1, 0) gives (0,
    // -2). Both terms carry s, so a particle standing still passes on a zero velocity.
    const math::Vec2 v = math::Vec2(d.y, -d.x) * (r.x * s) + d * (-r.y * s);
    target->SpawnWithVelocity(particle.position, v);
}

} // namespace part2d
