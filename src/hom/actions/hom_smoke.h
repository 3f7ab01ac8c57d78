#pragma once
// Smoke definitions: named states of drifting puffs read from "effects/<name>.lua" (global table
// "Smoke"), with a cross-fade from one state's puffs to the next.
#include <memory>
#include <string>

#include "foundation/color.h"
#include "foundation/counter.h"
#include "foundation/named_set.h"
#include "foundation/vec2.h"
#include "scene/vfx_smoke.h"

struct lua_State;

namespace hom {

struct HOMSmokeState {
    std::string Name;
    std::string TextureSet;
    int SetC = 1;
    int RebirthC = 3;
    int XFadeBirthC = 3;
    float GenTime = 1.0f;
    float FadeMin = 2.0f;
    float FadeMax = 4.0f;
    float RotSpeed = 30.0f;
    bool IsRotating = false;
    math::Color Color{1.0f, 1.0f, 1.0f, 1.0f};
    math::Vec2 MinSpeed{-0.05f, 0.0f};
    math::Vec2 MaxSpeed{0.05f, 0.0f};
};

// The engine's puff generator bound to one state.
class HOMSmokeGenerator : public vfx::SmokeGenerator {
public:
    explicit HOMSmokeGenerator(const HOMSmokeState* state);
    ~HOMSmokeGenerator() override;

    void Tick(float dt) override;
    std::unique_ptr<vfx::Smoke> CreatePuff() override;

    // Stops new puffs and fades the present ones towards the target state (transparent without one).
    void FadeOut(const HOMSmokeState* target);
    void StartIncoming() { fadeMode = 1; }
    bool IsFadingOut() const { return fadeMode == -1; }

    const HOMSmokeState* state = nullptr;
    math::Counter crossFade{0.0f, -1.0f};
    // 0 normal, -1 fading out, 1 started as the incoming generator.
    int fadeMode = 0;
    math::Color color;
    math::Color targetColor;
    math::Vec2 minSpeed;
    math::Vec2 maxSpeed;
};

class HOMSmokeDef {
public:
    HOMSmokeDef() = default;
    HOMSmokeDef(const HOMSmokeDef&) = delete;
    HOMSmokeDef& operator=(const HOMSmokeDef&) = delete;

    // Bad files are logged and leave the definition without states; never a failure of the caller.
    void Load(const std::string& file);
    // An unknown name fades the smoke out; during a cross-fade only the last name asked for is kept.
    void SetState(const std::string& name);
    void Tick(float dt);
    bool IsActive() const;
    // The definition's and its generators' place.
    void SetPosition(const math::Vec2& at);
    void Render(const math::Vec2& offset, float zoom);

    std::unique_ptr<HOMSmokeGenerator> current;
    std::unique_ptr<HOMSmokeGenerator> next;
    math::Vec2 position;
    std::string pendingState;
    bool pending = false;
    std::string defaultState;
    num::NamedSet<HOMSmokeState> states{true, true};
    // States added (the set does not count them).
    int stateCount = 0;

private:
    void ReadFile(lua_State* state, const std::string& file);
};

} // namespace hom
