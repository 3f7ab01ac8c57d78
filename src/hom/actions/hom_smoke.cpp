/*
 * Runs smoke that changes between named states read from a Lua file. HOMSmokeDef holds up to two
 * generators: current, and next while a change is under way. SetState tells current to fade out
 * and starts next beside it; Tick moves next into current's place once the old puffs are gone,
 * then starts a request that arrived meanwhile. Generators point at the states held by the
 * definition, so those states must outlive them.
 */
#include "hom/actions/hom_smoke.h"

#include <algorithm>

#include "foundation/log.h"
#include "foundation/random.h"
#include "foundation/scripthelper.h"
#include "foundation/state_cache.h"

namespace hom {

namespace {

// A generator that fades out makes no new puffs.
constexpr float kNoMorePuffs = 999999.0f;

// Draws each axis on its own, so the result can lie anywhere in the box and not just on its
// diagonal.
math::Vec2 RandomIn(const math::Vec2& low, const math::Vec2& high) {
    util::Random& random = util::Random::Instance();
    return math::Vec2(random.Float(low.x, high.x), random.Float(low.y, high.y));
}

// All fields are filled before the check, so the caller can name a rejected entry in its warning.
// Defaults count in the check too: an entry that gives only FadeMax = 1 keeps FadeMin at 2 and is
// refused.
bool ReadState(const script::LuaObject& entry, HOMSmokeState& s) {
    script::GetString(s.Name, entry, "Name", "");
    script::GetString(s.TextureSet, entry, "TextureSet", "");
    s.SetC = script::GetInt(entry, "SetC", 1);
    s.RebirthC = script::GetInt(entry, "RebirthC", 3);
    s.XFadeBirthC = script::GetInt(entry, "XFadeBirthC", 3);
    s.GenTime = script::GetFloat(entry, "GenTime", 1.0f);
    s.FadeMin = script::GetFloat(entry, "FadeMin", 2.0f);
    s.FadeMax = script::GetFloat(entry, "FadeMax", 4.0f);
    s.RotSpeed = script::GetFloat(entry, "RotSpeed", 30.0f);
    s.IsRotating = script::GetBool(entry, "IsRotating", false);
    script::GetColor(s.Color, entry, "Color", math::Color{1.0f, 1.0f, 1.0f, 1.0f});
    script::GetVec2(s.MinSpeed, entry, "MinSpeed", math::Vec2(-0.05f, 0.0f));
    script::GetVec2(s.MaxSpeed, entry, "MaxSpeed", math::Vec2(0.05f, 0.0f));
    return !s.Name.empty() && !s.TextureSet.empty() && s.SetC > 0 && s.FadeMin > 0.0f &&
           s.FadeMin <= s.FadeMax;
}

} // namespace

// The state must not be null, since it is read straight away, and it is kept for later puffs and
// for fading.
HOMSmokeGenerator::HOMSmokeGenerator(const HOMSmokeState* smokeState)
    : state(smokeState), color(smokeState->Color), targetColor(smokeState->Color),
      minSpeed(smokeState->MinSpeed), maxSpeed(smokeState->MaxSpeed) {
    Setup(state->GenTime, state->RebirthC, state->TextureSet, state->SetC);
}

HOMSmokeGenerator::~HOMSmokeGenerator() = default;

std::unique_ptr<vfx::Smoke> HOMSmokeGenerator::CreatePuff() {
    auto puff = std::make_unique<vfx::Smoke>();
    puff->minimumCycle = state->FadeMin;
    puff->maximumCycle = state->FadeMax;
    puff->SetSpin(state->IsRotating ? state->RotSpeed : 0.0f);
    puff->red = color.r;
    puff->green = color.g;
    puff->blue = color.b;
    puff->alpha = color.a;
    puff->drift = RandomIn(minSpeed, maxSpeed);
    return puff;
}

// Stops new puffs and lets the living ones run out while they blend. With a target they take on
// its colour and drift, so old and new smoke match; without one they fade to fully transparent.
void HOMSmokeGenerator::FadeOut(const HOMSmokeState* target) {
    const float length = util::Random::Instance().Float(state->FadeMin, state->FadeMax);
    crossFade = math::Counter(length, length);
    fadeMode = -1;
    emitTimer.duration = kNoMorePuffs;
    emitTimer.remaining = kNoMorePuffs;
    cyclesPerPuff = state->XFadeBirthC;
    // The living puffs get one cycle fewer than XFadeBirthC, and never a negative number: 3 leaves
    // 2, while 1 and 0 both leave 0.
    const int kept = std::max(state->XFadeBirthC - 1, 0);
    for (auto& puff : puffs)
        puff->cyclesLeft = kept;
    if (target) {
        targetColor = target->Color;
        minSpeed = target->MinSpeed;
        maxSpeed = target->MaxSpeed;
        for (auto& puff : puffs)
            puff->drift = RandomIn(minSpeed, maxSpeed);
    } else {
        targetColor = math::Color{0.0f, 0.0f, 0.0f, 0.0f};
    }
}

void HOMSmokeGenerator::Tick(float dt) {
    if (crossFade.remaining >= 0.0f) {
        crossFade.Advance(dt);
        // A fade of 4 s with 3 s left gives p = 0.25, so alpha going from 1 to 0 stands at 0.75.
        // The tick that takes the counter below zero still runs, and the clamp to 1 lands the
        // puffs exactly on the target colour.
        const float p = crossFade.duration > 0.0f
                            ? std::clamp(1.0f - crossFade.remaining / crossFade.duration, 0.001f, 1.0f)
                            : 1.0f;
        for (auto& puff : puffs) {
            // Blends from the generator's fixed starting colour, not from the puff's present one,
            // which keeps the change linear whatever the tick length.
            puff->red = color.r + p * (targetColor.r - color.r);
            puff->green = color.g + p * (targetColor.g - color.g);
            puff->blue = color.b + p * (targetColor.b - color.b);
            puff->alpha = color.a + p * (targetColor.a - color.a);
        }
    }
    vfx::SmokeGenerator::Tick(dt);
}

void HOMSmokeDef::Load(const std::string& file) {
    script::StateCache& cache = script::StateCache::Instance();
    lua_State* state = cache.GetState(file);
    if (!state)
        return;
    // The reading is a function of its own so that its Lua handles are destroyed on return, before
    // ReleaseState.
    ReadFile(state, file);
    cache.ReleaseState(state);
    if (!defaultState.empty())
        SetState(defaultState);
}

void HOMSmokeDef::ReadFile(lua_State* state, const std::string& file) {
    // The handles below must be gone before the state is released.
    script::LuaObject smoke;
    script::GetGlobal(smoke, state, "Smoke");
    if (smoke.IsTable()) {
        script::GetString(defaultState, smoke, "DefaultState", "");
        if (defaultState.empty())
            ELOG(MSG_WARNING) << "Smoke file " << file << " does not contain any default state!!!";
        script::LuaObject list;
        script::GetField(list, smoke, "States");
        if (!list.IsTable()) {
            ELOG(MSG_WARNING) << "Smoke file " << file << " does not contain any valid states!!!";
        } else {
            const int count = list.GetCount();
            // Lua lists count from 1. A bad entry is skipped and the rest still load.
            for (int i = 1; i <= count; ++i) {
                const script::LuaObject entry = list.GetByIndex(i);
                if (!entry.IsTable())
                    continue;
                auto read = std::make_unique<HOMSmokeState>();
                if (!ReadState(entry, *read)) {
                    ELOG(MSG_WARNING) << "State info " << read->Name << " contains invalid data!!!";
                    continue;
                }
                // The first state of a name wins, and a later duplicate is dropped without a
                // warning.
                if (states.Find(read->Name))
                    continue;
                if (states.Add(read->Name, read))
                    ++stateCount;
            }
        }
        if (stateCount == 0)
            ELOG(MSG_WARNING) << "Smoke file " << file << " does not have any states!!!";
        else if (!defaultState.empty() && !states.Find(defaultState))
            ELOG(MSG_WARNING) << "Smoke file " << file << " default state not found among states!!!";
    }
}

// While a change is running, only the latest request is kept: if C and then D are asked for during
// A to B, D follows B and C is not shown. An unknown name fades the present smoke out with nothing
// to replace it.
void HOMSmokeDef::SetState(const std::string& name) {
    if (next) {
        pendingState = name;
        pending = true;
        return;
    }
    const HOMSmokeState* state = states.Find(name);
    if (!state) {
        if (current)
            current->FadeOut(nullptr);
        return;
    }
    auto made = std::make_unique<HOMSmokeGenerator>(state);
    // A new generator has to be given the remembered position, because SetPosition reaches only
    // those that exist when it is called.
    made->emitPosition = position;
    if (current) {
        current->FadeOut(state);
        made->StartIncoming();
        next = std::move(made);
    } else {
        current = std::move(made);
    }
}

void HOMSmokeDef::Tick(float dt) {
    if (current)
        current->Tick(dt);
    if (next)
        next->Tick(dt);
    if (current && next && current->puffs.empty()) {
        // The move empties next, which SetState needs: with next still set it would only queue the
        // pending request again.
        current = std::move(next);
        if (pending) {
            pending = false;
            SetState(pendingState);
        }
    }
}

// Smoke that is fading out counts as active until its last puff is gone. Otherwise a current
// generator is enough, even before its first puff.
bool HOMSmokeDef::IsActive() const {
    if (!current)
        return false;
    if (current->IsFadingOut())
        return !current->puffs.empty();
    return true;
}

void HOMSmokeDef::SetPosition(const math::Vec2& at) {
    position = at;
    if (current)
        current->emitPosition = at;
    if (next)
        next->emitPosition = at;
}

// The incoming smoke is drawn second and so lies over the outgoing one.
void HOMSmokeDef::Render(const math::Vec2& offset, float zoom) {
    if (current)
        current->Render(offset, zoom);
    if (next)
        next->Render(offset, zoom);
}

} // namespace hom
