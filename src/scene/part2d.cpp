/*
 * Runs 2D particle effects: groups of pooled particles are read from Lua tables, emitted, moved,
 * aged and drawn as textured quads. A system owns its groups in list order, and a group holds a
 * pointer back to it for the position, the tint and the groups its deaths can trigger. Settings
 * become usable once the colour ramp and the pool are built, which Read, CopyTo and Rebuild do.
 * After that an emission call takes a free record, Update applies forces, moves it and retires it,
 * and Render looks up its colour by age. The alive flags and the live count must change together,
 * because emission, Update and Render trust the count to stop early.
 */
#include "scene/part2d.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "foundation/log.h"
#include "foundation/random.h"
#include "foundation/scripthelper.h"
#include "foundation/write_lua.h"
#include "graphics/debug_draw.h"
#include "graphics/graphics.h"
#include "scene/part2d_force.h"
#include "ui/sprite_set.h"

namespace part2d {

namespace {

// The triangles of every particle's four corners, for the largest batch.
const uint16_t* QuadIndices() {
    // Built on the first call and then shared by every group. The limit of 20000 vertices gives
    // 5000 quads and 30000 indices; the highest index is 19999, which fits in 16 bits.
    static const std::vector<uint16_t> indices = [] {
        std::vector<uint16_t> list;
        list.reserve(size_t(ParticleGroup::kBatchLimit / 4 * 6));
        for (int quad = 0; quad < ParticleGroup::kBatchLimit / 4; ++quad)
            for (uint16_t corner : gfx::kThickLineIndices)
                list.push_back(uint16_t(quad * 4 + corner));
        return list;
    }();
    return indices.data();
}

math::Color Tinted(const math::Color& key, const math::Color& tint) {
    return math::Color(key.r * tint.r, key.g * tint.g, key.b * tint.b, key.a * tint.a);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// ParticleGroup: settings and file form

ParticleGroup::ParticleGroup(ParticleSystem* groupOwner) : owner(groupOwner) {
    // The number counts the groups already in the owner, so the group must be constructed before
    // it is appended: the first becomes GROUP_1. Without an owner it is also GROUP_1.
    char text[32];
    std::snprintf(text, sizeof text, "GROUP_%i", (owner ? owner->GetGroupCount() : 0) + 1);
    name = text;
    // Opaque white until BuildColorRamp runs.
    std::fill(std::begin(ramp), std::end(ramp), 0xFFFFFFFFu);
}

// Defined here because the header only forward-declares the force and death types, and their
// unique_ptr members need the complete types to destroy them.
ParticleGroup::~ParticleGroup() = default;

// Anything but a table keeps the current settings and still builds the ramp and the pool, so the
// result is true either way. Colour keys and forces are appended to what is there, so this expects
// a newly made group.
bool ParticleGroup::Read(const script::LuaObject& table) {
    if (table.IsTable()) {
        maxC = script::GetInt(table, "MaxC", 100);
        additive = script::GetBool(table, "Additive", false);
        lockRect = script::GetBool(table, "LockRect", false);
        lockSize = script::GetBool(table, "LockSize", false);
        renderDebug = script::GetBool(table, "RenderDebug", false);
        script::GetVec2(fuzzyBirth, table, "FuzzyBirth", math::Vec2(0.0f, 0.0f));
        script::GetVec2(sizeFromMin, table, "SizeFromMin", math::Vec2(0.0f, 0.0f));
        script::GetVec2(sizeFromMax, table, "SizeFromMax", math::Vec2(0.0f, 0.0f));
        script::GetVec2(sizeToMin, table, "SizeToMin", math::Vec2(0.1f, 0.01f));
        script::GetVec2(sizeToMax, table, "SizeToMax", math::Vec2(0.1f, 0.01f));
        script::GetVec2(lifespan, table, "Lifespan", math::Vec2(0.4f, 1.0f));
        script::GetVec2(minSpeed, table, "MinSpeed", math::Vec2(0.0f, 0.0f));
        script::GetVec2(maxSpeed, table, "MaxSpeed", math::Vec2(0.1f, 0.01f));
        script::GetVec2(offset, table, "Offset", math::Vec2(0.0f, 0.0f));
        minSpeedMag = script::GetFloat(table, "MinSpeedMag", -1.0f);
        stretchSpeed = script::GetFloat(table, "StretchSpeed", 0.0f);
        // Seconds between two emitted particles, not particles per second; 0 or less turns
        // rate-based emission off.
        genRate = script::GetFloat(table, "GenRate", 1.0f / 60.0f);
        isSecondary = script::GetBool(table, "IsSecondary", false);
        triggerIndex = script::GetInt(table, "TriggerIndex", -1);
        std::string imageName;
        script::GetString(imageName, table, "Image", "");
        image = imageName;
        SetImage(imageName);

        script::LuaObject list;
        script::GetField(list, table, "Forces");
        if (list.IsTable()) {
            // Lua lists count from 1. An entry that AddForce turns down is left out and the
            // reading goes on.
            const int count = list.GetCount();
            for (int i = 1; i <= count; ++i)
                AddForce(list.GetByIndex(i));
        }
        script::GetField(list, table, "Color");
        if (list.IsTable()) {
            const int count = list.GetCount();
            for (int i = 1; i <= count; ++i) {
                math::Color key;
                script::ToColor(key, list.GetByIndex(i), math::Color(1.0f, 1.0f, 1.0f, 1.0f));
                colorKeys.push_back(key);
            }
        }
        script::GetField(list, table, "PartDie");
        partDie = PartDie::Read(owner, list);
    }
    // Must follow the reading of the colour keys, which it turns into the ramp together with the
    // owner's tint.
    BuildColorRamp();
    // May lower maxC when the file asks for more than poolLimit.
    Allocate(maxC);
    return true;
}

// Uses the keys that Read looks up, with flags written as 0 or 1. Keep the two in step when adding
// a setting.
void ParticleGroup::Write(script::WriteLua& writer) const {
    writer.BeginTable("");
    writer.WriteString("Image", image);
    writer.WriteInt("MaxC", maxC);
    writer.WriteInt("Additive", additive ? 1 : 0);
    writer.WriteInt("LockRect", lockRect ? 1 : 0);
    writer.WriteInt("LockSize", lockSize ? 1 : 0);
    writer.WriteVec2("FuzzyBirth", fuzzyBirth);
    writer.WriteVec2("SizeFromMin", sizeFromMin);
    writer.WriteVec2("SizeFromMax", sizeFromMax);
    writer.WriteVec2("SizeToMin", sizeToMin);
    writer.WriteVec2("SizeToMax", sizeToMax);
    writer.WriteVec2("Lifespan", lifespan);
    writer.WriteVec2("MinSpeed", minSpeed);
    writer.WriteVec2("MaxSpeed", maxSpeed);
    writer.WriteVec2("Offset", offset);
    writer.WriteFloat("StretchSpeed", stretchSpeed);
    writer.WriteFloat("MinSpeedMag", minSpeedMag);
    writer.WriteFloat("GenRate", genRate);
    writer.WriteInt("IsSecondary", isSecondary ? 1 : 0);
    writer.WriteInt("TriggerIndex", triggerIndex);
    // Empty lists are left out; Read then finds no table under that key and adds nothing.
    if (!colorKeys.empty()) {
        writer.BeginTable("Color");
        for (const math::Color& key : colorKeys)
            writer.PrintLine("{ %f, %f, %f, %f }, ", double(key.r), double(key.g), double(key.b),
                             double(key.a));
        writer.EndTable(true);
    }
    if (partDie)
        partDie->Write(writer);
    if (!forces.empty()) {
        writer.BeginTable("Forces");
        for (const auto& force : forces)
            force->Write(writer);
        writer.EndTable(true);
    }
    // RenderDebug and the name stay out of the file.
    writer.EndTable(true);
}

// Plain settings replace the target's, but colour keys and forces are appended, so the target
// should be a new group, as in Clone. Live particles, the accumulator and the spawn callback are
// not carried over.
void ParticleGroup::CopyTo(ParticleGroup& target) const {
    target.maxC = maxC;
    target.additive = additive;
    target.lockRect = lockRect;
    target.lockSize = lockSize;
    target.fuzzyBirth = fuzzyBirth;
    target.sizeFromMin = sizeFromMin;
    target.sizeFromMax = sizeFromMax;
    target.sizeToMin = sizeToMin;
    target.sizeToMax = sizeToMax;
    target.lifespan = lifespan;
    target.minSpeed = minSpeed;
    target.maxSpeed = maxSpeed;
    target.minSpeedMag = minSpeedMag;
    target.stretchSpeed = stretchSpeed;
    target.genRate = genRate;
    target.isSecondary = isSecondary;
    target.triggerIndex = triggerIndex;
    target.offset = offset;
    target.image = image;
    // SetImage ignores an empty name, which is why the name itself is assigned separately above.
    target.SetImage(image);
    target.colorKeys.insert(target.colorKeys.end(), colorKeys.begin(), colorKeys.end());
    // The copy is made for the target's owner, so it belongs with the new system and not with the
    // source's.
    target.partDie = partDie ? PartDie::Clone(*partDie, target.owner) : nullptr;
    // The ramp is rebuilt, not copied, because the target's owner may have another tint.
    target.BuildColorRamp();
    target.Allocate(maxC);
    for (const auto& force : forces)
        target.forces.push_back(force->Clone());
    // Copies never draw debug shapes: RenderDebug stays as the target had it (off when new).
}

// An empty name keeps the present image and sprite, so this cannot be used to clear them.
void ParticleGroup::SetImage(const std::string& imageName) {
    if (imageName.empty())
        return;
    image = imageName;
    sprite.Setup(imageName, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
}

// In both sizes x is the width across the direction of motion and y the length along it, as Render
// uses them.
void ParticleGroup::SetSizes(const math::Vec2& fromMin, const math::Vec2& fromMax, const math::Vec2& toMin,
                             const math::Vec2& toMax) {
    sizeFromMin = fromMin;
    sizeFromMax = fromMax;
    sizeToMin = toMin;
    sizeToMax = toMax;
}

// The two vectors are opposite corners of a box of velocities, not a range of speeds. The
// magnitude is a lower limit on the speed at birth and counts only when above 0.
void ParticleGroup::SetSpeeds(const math::Vec2& min, const math::Vec2& max, float minMagnitude) {
    minSpeed = min;
    maxSpeed = max;
    minSpeedMag = minMagnitude;
}

// Replaces the pool, so earlier Particle pointers become invalid and live particles are lost. A
// count of 0 or less leaves no pool: nothing can be spawned and IsDrawable is false.
void ParticleGroup::Allocate(int count) {
    if (count > poolLimit) {
        ELOG(MSG_WARNING) << "Particle group " << name << " asks for " << count << " particles; keeping "
                          << poolLimit;
        count = poolLimit;
    }
    // Taken after the cut, since loops over the pool run to maxC. With the default limit, a
    // request for 2000000 is kept as 1048576.
    maxC = count;
    particles.reset();
    if (count > 0)
        particles = std::make_unique<Particle[]>(size_t(count));
    liveCount = 0;
    nextSearch = 0;
}

// Applies edited colour keys, pool size and image at once; the particles now alive are dropped.
void ParticleGroup::Rebuild(int count, const std::string& imageName) {
    BuildColorRamp();
    Allocate(count);
    SetImage(imageName);
}

void ParticleGroup::SetPartDie(std::unique_ptr<PartDie> behaviour) {
    partDie = std::move(behaviour);
}

// The group keeps ownership. The returned pointer survives later additions, because the list holds
// pointers, and ends with RemoveForce or the group. An unknown type adds nothing.
P2DForce* ParticleGroup::CreateForce(const std::string& typeName) {
    std::unique_ptr<P2DForce> force = P2DForce::Create(typeName);
    if (!force)
        return nullptr;
    forces.push_back(std::move(force));
    return forces.back().get();
}

P2DForce* ParticleGroup::AddForce(const script::LuaObject& table) {
    if (!table.IsTable())
        return nullptr;
    std::string type;
    script::GetString(type, table, "Type", "Linear");
    P2DForce* force = CreateForce(type);
    // The force is already in the list while it reads its settings, so a failed read has to take
    // it out again.
    if (force && !force->Read(table)) {
        RemoveForce(force);
        return nullptr;
    }
    return force;
}

// Destroys the force; a pointer that is not in this group is ignored.
void ParticleGroup::RemoveForce(P2DForce* force) {
    auto it = std::find_if(forces.begin(), forces.end(), [&](const auto& f) { return f.get() == force; });
    if (it != forces.end())
        forces.erase(it);
}

// ---------------------------------------------------------------------------------------------
// ParticleGroup: run time

void ParticleGroup::Reset() {
    // Clearing the flag is enough, as Spawn refills the record. The emission accumulator is kept,
    // so the rhythm carries on.
    for (int i = 0; particles && i < maxC; ++i)
        particles[size_t(i)].alive = false;
    liveCount = 0;
    nextSearch = 0;
}

// Searches from where the last one ended and wraps round, which avoids rescanning the full front
// of the pool. With 4 records, nextSearch 2 and only record 1 free, the first loop finds nothing
// and the second returns 1. The record is not marked alive here; Spawn does that.
Particle* ParticleGroup::FindFreeParticle() {
    if (!particles || liveCount >= maxC)
        return nullptr;
    for (int i = nextSearch; i < maxC; ++i) {
        if (!particles[size_t(i)].alive) {
            nextSearch = i;
            return &particles[size_t(i)];
        }
    }
    for (int i = 0; i < nextSearch; ++i) {
        if (!particles[size_t(i)].alive) {
            nextSearch = i;
            return &particles[size_t(i)];
        }
    }
    // Reached only if the live count is below maxC although every record is flagged alive.
    return nullptr;
}

// Returns null when there is no pool or it is full, before any random number is drawn here.
Particle* ParticleGroup::Spawn(const math::Vec2& position) {
    Particle* p = FindFreeParticle();
    if (!p)
        return nullptr;
    util::Random& random = util::Random::Instance();
    // The order of the draws is part of the behaviour: fuzz, start size, end size, lifetime, velocity.
    const math::Vec2 fuzz = random.Vec2InBox(-fuzzyBirth, fuzzyBirth);
    const math::Vec2 startSize = random.Vec2InBox(sizeFromMin, sizeFromMax);
    math::Vec2 endSize;
    // With lockSize no end size is drawn, so this setting also shifts the random values that
    // follow.
    if (!lockSize)
        endSize = random.Vec2InBox(sizeToMin, sizeToMax);
    const float lifetime = random.Float(lifespan.x, lifespan.y);
    const math::Vec2 velocity = RandomVelocity();

    p->position = position + offset + fuzz;
    p->startSize = startSize;
    // Stored as a difference so that Render can add a fraction of it: from 0.1 to 0.3 the change
    // is 0.2, giving 0.2 at half life.
    p->sizeChange = lockSize ? math::Vec2(0.0f, 0.0f) : endSize - startSize;
    p->alive = true;
    p->dying = false;
    p->animationClock = 0.0f;
    p->life.duration = lifetime;
    p->life.remaining = lifetime;
    // Measured before the direction is normalized, as the length is lost after that.
    const float length = velocity.Length();
    p->direction = velocity;
    p->speed = length;
    if (minSpeedMag > 0.0f)
        p->speed = std::max(length, minSpeedMag);
    // A velocity near zero gives no usable direction, yet Render needs one to orient the quad.
    // This one normalizes to about (0.6, 0.8), and a minSpeedMag above 0 moves the particle along
    // it.
    if (length <= 0.001f)
        p->direction = math::Vec2(1.0f, 1.3333334f);
    p->direction.Normalize();
    // Both the start and the change must match for the particle to stay square as it ages; speed
    // stretch can still lengthen it.
    if (lockRect) {
        p->startSize.y = p->startSize.x;
        p->sizeChange.y = p->sizeChange.x;
    }
    ++liveCount;
    // Called last, so the callback sees the finished record and its changes stick, unless
    // SpawnWithVelocity then replaces direction and speed.
    if (spawnCallback)
        spawnCallback(p, spawnUser);
    return p;
}

Particle* ParticleGroup::SpawnWithVelocity(const math::Vec2& position, const math::Vec2& velocity) {
    // Copies: the new record may be the one the arguments were read from.
    const math::Vec2 at = position;
    const math::Vec2 v = velocity;
    // Spawn still draws its random velocity and runs the callback with it; the given velocity is
    // put in afterwards.
    Particle* p = Spawn(at);
    if (!p)
        return nullptr;
    const float length = v.Length();
    // Avoids dividing by zero. The particle rests with a diagonal direction, and minSpeedMag is
    // not applied on this path.
    if (length == 0.0f) {
        p->direction = math::Vec2(1.0f, 1.0f);
        p->direction.Normalize();
        p->speed = 0.0f;
    } else {
        p->direction = v / length;
        p->speed = length;
    }
    return p;
}

math::Vec2 ParticleGroup::RandomVelocity() const {
    return util::Random::Instance().Vec2InBox(minSpeed, maxSpeed);
}

// Reports at most one due particle per call and keeps the surplus: with a genRate of 0.1, a dt of
// 0.25 returns true and leaves 0.15 for the next call. Spawning is up to the caller.
bool ParticleGroup::ConsumeEmission(float dt) {
    if (genRate <= 0.0f)
        return false;
    accumulator += dt;
    if (accumulator > genRate) {
        accumulator -= genRate;
        return true;
    }
    return false;
}

bool ParticleGroup::EmitInRect(float dt, const math::Vec2& corner, const math::Vec2& size) {
    // Time is not gathered while the group cannot be drawn, so no backlog builds up. The
    // accumulator is the one ConsumeEmission uses.
    if (!IsDrawable() || genRate <= 0.0f)
        return false;
    accumulator += dt;
    if (!(accumulator > genRate))
        return false;
    accumulator -= genRate;
    // Spawn adds the offset and fuzz, so births can fall outside the rectangle. True is returned
    // even if the pool had no room.
    Spawn(util::Random::Instance().Vec2InBox(corner, corner + size));
    return true;
}

bool ParticleGroup::Update(float dt) {
    if (liveCount == 0 || !IsDrawable())
        return false;
    const math::Vec2 origin = owner ? owner->position : math::Vec2();
    // Forces run before the movement, so their changes count in this same step. They receive the
    // whole pool, dead records included, and must check the flags themselves.
    for (const auto& force : forces)
        force->Apply(origin, particles.get(), maxC, dt);
    const ui::SpriteInstance* entry = sprite.GetEntry();
    // The entry's looping step (SpriteInstance::Advance), with its cycle worked out once.
    const float cycle = entry ? entry->Duration() : 0.0f;
    for (int i = 0; i < maxC; ++i) {
        Particle& p = particles[size_t(i)];
        if (!p.alive)
            continue;
        p.life.remaining -= dt;
        // The particle still makes its last move below, so the death behaviour and the trigger get
        // the position after it.
        if (p.life.remaining < 0.0f)
            p.dying = true;
        p.position += p.direction * (p.speed * dt);
        if (entry) {
            p.animationClock += dt;
            // Restarts at 0 and drops the surplus; a cycle of 0 keeps the clock at 0.
            if (!(p.animationClock < cycle))
                p.animationClock = 0.0f;
        }
        if (!p.dying)
            continue;
        // Freed before the death is handled, so a rebirth finds room even in a pool that was full.
        p.alive = false;
        --liveCount;
        // A rebirth may take this very record: what the trigger needs is read from a copy.
        const Particle dead = p;
        if (partDie)
            partDie->OnDeath(dead);
        // The index counts from 0 in the owner's list. An index out of range or naming this group
        // triggers nothing.
        if (owner && triggerIndex >= 0 && triggerIndex < owner->GetGroupCount()) {
            ParticleGroup* target = owner->GetGroup(triggerIndex);
            // The direction has unit length, so the new particle starts at speed 1 whatever the
            // speed of the dead one.
            if (target && target != this)
                target->SpawnWithVelocity(dead.position, dead.direction);
        }
    }
    return true;
}

bool ParticleGroup::Render(const math::Vec2& origin, float zoom) {
    if (liveCount == 0 || !IsDrawable())
        return false;
    if (renderDebug)
        RenderDebug(origin, zoom);
    Graphics* graphics = Graphics::Instance();
    if (!graphics)
        return true;
    if (additive)
        graphics->SetAdditiveBlend(true);
    const ui::SpriteInstance* entry = sprite.GetEntry();
    gfx::Vertex* vertices = gfx::ScratchVertices();
    int count = 0;
    math::Vec2 uvA(0.01f, 0.01f), uvB(0.99f, 0.99f);
    // A single frame's rectangle is the same at every clock.
    const bool animated = entry && entry->frameCount >= 2;
    // A picture without an entry keeps the default rectangle from 0.01 to 0.99.
    if (entry && !animated)
        entry->GetFrameUV(0.0f, uvA, uvB);
    // Four corners a particle and one index list for every batch: a third fewer vertices to write, copy
    // and transform than six straight ones.
    const uint16_t* indices = QuadIndices();
    for (int i = 0; i < maxC; ++i) {
        const Particle& p = particles[size_t(i)];
        if (!p.alive)
            continue;
        const float t = p.LifeFraction();
        // At the end of life t is 1 and gives 256, one past the ramp, hence the clamp to 255; half
        // life gives 128.
        const int rampIndex = std::clamp(int(t * 256.0f), 0, kRampSize - 1);
        // Added with no alpha, a particle leaves every pixel as it was: ramps that end transparent spend
        // the last part of each life there.
        if (additive && (ramp[rampIndex] >> 24) == 0)
            continue;
        // With a length of 0.1 at zoom 1, a stretchSpeed of 0.5 and a speed of 0.4, the quad is
        // 0.1 + 0.2 = 0.3 long, 0.15 to each side of the centre.
        const math::Vec2 size = (p.startSize + p.sizeChange * t) * zoom;
        const math::Vec2 centre = (p.position - origin) * zoom;
        // The stretch lengthens the particle along its motion and is not zoomed.
        const math::Vec2 half = p.direction * ((size.y + stretchSpeed * p.speed) * 0.5f);
        if (animated)
            entry->GetFrameUV(p.animationClock, uvA, uvB);
        count += gfx::BuildThickLineCorners(centre - half, centre + half, size.x * 0.5f, ramp[rampIndex],
                                            ramp[rampIndex], uvA, uvB, vertices + count);
        // Draws once 19996 vertices are in, 4999 particles, so the next four corners still fit
        // below the limit.
        if (count + 4 >= kBatchLimit) {
            sprite.BindTexture();
            graphics->DrawIndexedStream(vertices, uint32_t(count), indices, uint32_t(count / 4 * 6),
                                        gfx::kTriangleList);
            count = 0;
        }
    }
    sprite.BindTexture();
    graphics->DrawIndexedStream(vertices, uint32_t(count), indices, uint32_t(count / 4 * 6),
                                gfx::kTriangleList);
    // The blend mode is shared graphics state; left on, it would affect whatever is drawn next.
    if (additive)
        graphics->SetAdditiveBlend(false);
    return true;
}

bool ParticleGroup::RenderDebug(const math::Vec2& origin, float zoom) {
    if (!owner || liveCount == 0)
        return false;
    // The centre of births made exactly at the owner's position, with fuzzyBirth as the half size
    // of the box.
    const math::Vec2 c = owner->position + offset - origin;
    for (const auto& force : forces)
        force->RenderDebug(c * zoom);
    dd::DebugDraw::Instance().AddBox2D((c - fuzzyBirth) * zoom, (c + fuzzyBirth) * zoom, 0xFFFF0000u, false);
    return true;
}

// Gives each key an equal share of the ramp, blending towards the next key, while the last key
// holds its colour. Three keys have 85 entries each: blends over 0 to 84 and 85 to 169, then the
// third colour to the end. Must run again whenever the keys or the owner's tint change.
void ParticleGroup::BuildColorRamp() {
    const math::Color tint = owner ? owner->GetTint() : math::Color(1.0f, 1.0f, 1.0f, 1.0f);
    const int n = int(colorKeys.size());
    if (n == 0) {
        std::fill(std::begin(ramp), std::end(ramp), math::PackColor(tint));
        return;
    }
    // More than 256 keys make the step 0; the loop is then skipped and the last key fills the
    // ramp.
    const int step = kRampSize / n;
    int at = 0;
    for (int i = 0; i < n && step > 0; ++i) {
        const math::Color c0 = Tinted(colorKeys[size_t(i)], tint);
        const math::Color c1 = i + 1 < n ? Tinted(colorKeys[size_t(i + 1)], tint) : c0;
        for (int j = 0; j < step; ++j) {
            const float f = float(j) / float(step);
            ramp[at++] = math::PackColor(c0 + (c1 - c0) * f);
        }
    }
    // Fills what the division left over, such as entry 255 with three keys.
    const uint32_t last = math::PackColor(Tinted(colorKeys.back(), tint));
    while (at < kRampSize)
        ramp[at++] = last;
}

// ---------------------------------------------------------------------------------------------
// ParticleSystem

ParticleSystem::ParticleSystem() = default;

ParticleSystem::~ParticleSystem() = default;

// Adds the file's groups to those already present. A failed run changes nothing here, while a file
// without a Part2D table still counts as loaded.
bool ParticleSystem::Load(const std::string& path) {
    lua_State* state = script::NewState(false);
    if (!state || !script::DoFile(state, path)) {
        ELOG(MSG_ERROR) << "\t Error loading Particle system object " << path;
        if (state)
            script::CloseState(state);
        return false;
    }
    name = path;
    {
        // The inner scope ends the table's life before the state it refers to is closed.
        script::LuaObject table;
        script::GetGlobal(table, state, "Part2D");
        ReadTable(table);
    }
    script::CloseState(state);
    return true;
}

void ParticleSystem::ReadTable(const script::LuaObject& table) {
    if (!table.IsTable())
        return;
    const int count = table.GetCount();
    for (int i = 1; i <= count; ++i) {
        const script::LuaObject entry = table.GetByIndex(i);
        if (!entry.IsTable())
            continue;
        // Made with this system as owner, so it is named after the groups already present.
        auto group = std::make_unique<ParticleGroup>(this);
        // Read before it is appended, so the owner's count does not yet include it.
        group->Read(entry);
        AppendGroup(std::move(group));
    }
}

// The system takes the new path as its name even if the file cannot be opened. Groups are written
// in list order, which TriggerIndex relies on.
bool ParticleSystem::Save(const std::string& path) {
    name = path;
    script::WriteLua writer;
    if (!writer.Open(path))
        return false;
    writer.BeginTable("Part2D");
    for (const auto& group : groups)
        group->Write(writer);
    writer.EndTable(false);
    return writer.Close();
}

ParticleGroup* ParticleSystem::AddGroup() {
    auto group = std::make_unique<ParticleGroup>(this);
    // A group made here differs from one read from a file in these two settings.
    group->lockRect = true;
    // With minSpeed also at 0, new particles stand still until speeds are set.
    group->maxSpeed = math::Vec2(0.0f, 0.0f);
    ParticleGroup* added = group.get();
    groups.push_back(std::move(group));
    if (groups.size() > 5)
        ELOG(MSG_ERROR)
            << "You're creating a VERY VERY big particle system. Are you sure you know what you're doing?";
    // Provides the pool; the group has no image yet, so one must be set as well. The returned
    // pointer stays owned by the system.
    added->Allocate(100);
    return added;
}

// Destroys the group. Those after it move down one index, and triggerIndex values are left as they
// are.
void ParticleSystem::RemoveGroup(ParticleGroup* group) {
    auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.get() == group; });
    if (it != groups.end())
        groups.erase(it);
}

// A system made here belongs to the caller. An existing target loses its groups first, so it must
// not be the source itself. Position and tint stay the target's own.
ParticleSystem* ParticleSystem::Clone(const ParticleSystem& source, ParticleSystem* target) {
    if (target)
        target->groups.clear();
    else
        target = new ParticleSystem();
    target->name = source.name;
    for (const auto& group : source.groups) {
        auto copy = std::make_unique<ParticleGroup>(target);
        group->CopyTo(*copy);
        target->groups.push_back(std::move(copy));
    }
    return target;
}

void ParticleSystem::SetColor(const math::Color& color) {
    tint = color;
    // The tint is baked into the ramps, so they are rebuilt. Live particles show it at the next
    // Render, as they look their colour up by age.
    for (const auto& group : groups)
        group->BuildColorRamp();
}

ParticleGroup* ParticleSystem::GetGroup(int index) const {
    if (index < 0 || index >= int(groups.size()))
        return nullptr;
    return groups[size_t(index)].get();
}

bool ParticleSystem::Update(float dt) {
    if (groups.empty())
        return false;
    // Order matters for triggers: a particle born into a later group already moves in this call,
    // one born into an earlier group waits for the next.
    for (const auto& group : groups)
        group->Update(dt);
    return true;
}

// Groups are drawn in list order, and the last two arguments have no effect.
bool ParticleSystem::Render(const math::Vec2& origin, float zoom, const math::Vec2&, const math::Vec2&) {
    for (const auto& group : groups)
        group->Render(origin, zoom);
    return true;
}

bool ParticleSystem::EmitInRect(float dt, const math::Vec2& corner, const math::Vec2& size) {
    bool due = false;
    // Secondary groups are passed over and get particles by other means, such as triggers. The
    // loop does not stop at the first birth, so the other groups' time still advances.
    for (const auto& group : groups)
        if (!group->isSecondary && group->EmitInRect(dt, corner, size))
            due = true;
    return due;
}

void ParticleSystem::Reset() {
    for (const auto& group : groups)
        group->Reset();
}

void ParticleSystem::SetSpawnCallback(ParticleGroup::SpawnCallback function, void* user) {
    // Reaches the groups present now; one added later starts without a callback. A null function
    // also clears the user pointer.
    for (const auto& group : groups) {
        group->spawnCallback = function;
        group->spawnUser = function ? user : nullptr;
    }
}

int ParticleSystem::GetLiveCount() const {
    int count = 0;
    for (const auto& group : groups)
        count += group->GetLiveCount();
    return count;
}

// ---------------------------------------------------------------------------------------------
// Part2DEmitter

void Part2DEmitter::Tick(float dt) {
    accumulator += dt;
    if (!system || interval < 0.0f || !(accumulator > interval))
        return;
    util::Random& random = util::Random::Instance();
    // Catches up after a long frame: starting from 0 with an interval of 0.01, a dt of 0.035 fires
    // three times and leaves about 0.005.
    do {
        accumulator -= interval;
        for (int g = 0; g < system->GetGroupCount(); ++g) {
            ParticleGroup* group = system->GetGroup(g);
            if (mode == 1) {
                // Drops the backlog, so a burst fires once per Tick.
                accumulator = 0.0f;
                // Taken before the loop, because each birth raises the live count.
                const int free = group->maxC - group->GetLiveCount();
                for (int i = 0; i < free; ++i)
                    group->Spawn(system->position + random.Vec2InBox(boxMin, boxMax));
            } else {
                group->Spawn(system->position + random.Vec2InBox(boxMin, boxMax));
            }
        }
        // An interval of 0 would never end the loop.
    } while (accumulator > interval && interval > 0.0f);
}

void Part2DEmitter::CycleMode() {
    if (mode == 0) {
        mode = 1;
        interval = 2.0f;
    } else if (mode == 1) {
        mode = 2;
        interval = 0.01f;
    } else {
        // The interval stays at 0.01 from mode 2, and Tick treats modes 0 and 2 alike.
        mode = 0;
    }
}

} // namespace part2d
