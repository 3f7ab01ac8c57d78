#pragma once
// The game's end-of-mini-game effect "MORVWinFX[name]": eleven particle systems sweep up across the
// background from its bottom edge, over a burst of "poof" systems along the bottom, then fade and pause.
#include <string>
#include <vector>

#include "foundation/counter.h"
#include "foundation/vec2.h"
#include "hom/minigame/hom_minigame_end_delay.h"

namespace part2d {
class ParticleSystem;
}

class MORVMinigameWinFX : public hom::HOMMinigameEndDelay {
public:
    static constexpr int kEmitters = 10;
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kPauseSeconds = 0.35f;

    MORVMinigameWinFX(hom::HOMMinigameBase* game, const std::string& args);
    ~MORVMinigameWinFX() override;

    static hom::HOMMinigameEndDelay* Create(hom::HOMMinigameBase* game, const std::string& args);

    void Init() override;
    void Reset() override;
    bool Skip(bool force) override;
    bool Tick(float dt) override;
    void RenderFront(const math::Vec2& offset, float zoom) override;

    const std::vector<part2d::ParticleSystem*>& GetSystems() const { return systems; }
    const std::vector<part2d::ParticleSystem*>& GetPoofs() const { return poofs; }
    const math::Counter& GetSweep() const { return sweep; }
    const math::Counter& GetFade() const { return fade; }
    const math::Counter& GetPause() const { return pause; }
    bool IsSkipRequested() const { return skipRequested; }
    // The height of the emission line this frame.
    float GetLineY() const { return lineY; }
    // Whether the effect is still drawn.
    bool IsShown() const { return started && !failed && fade.remaining >= 0.0f; }

private:
    // A start that cannot run counts as started and finished, so that the mini-game closes.
    void Fail(const char* what);

    bool skipRequested = false;
    bool emittedOnce = false;
    int emitterCount = kEmitters;
    float columnStep = 0.0f;
    math::Vec2 emissionSize{0.0f, 0.0f};
    math::Vec2 bgOrigin;
    math::Vec2 bgSize;
    math::Counter sweep{0.0f, 0.0f};
    math::Counter fade{kFadeSeconds, kFadeSeconds};
    math::Counter pause{kPauseSeconds, kPauseSeconds};
    std::vector<part2d::ParticleSystem*> systems;
    std::vector<part2d::ParticleSystem*> poofs;
    bool failed = false;
    float lineY = 0.0f;
};

// Registers "MORVWinFX" with the end delays, without replacing a kind of that name.
void MORVRegisterWinFX();
