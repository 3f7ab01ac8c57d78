#pragma once
// Shared between the device layer's sources only.
#include "platform/gpu/gfxdev.h"

#include <vector>

namespace gfxdev {

enum class LossState { Ready, Lost, NotReset };

// What a device's objects share with it: the live list, the loss state and pending test failures.
struct Registry {
    std::vector<Resource*> live;
    LossState state = LossState::Ready;
    int lostAnswers = 0;
    bool surfaceGone = false; // lost because the presentation surface went away
    std::vector<FailOp> failures;
    bool deviceAlive = true;
    // The device's texture stages: a texture destroyed while set there is unset, so that no later draw
    // reads it. None once the device has gone.
    Texture** stageTextures = nullptr;

    // Asked on every draw and lock: the usual answer (nothing pending) costs no call.
    bool ConsumeFailure(FailOp op) { return !failures.empty() && ConsumePending(op); }
    bool ConsumePending(FailOp op);
};

Caps DefaultCaps(uint32_t maxTexture);

} // namespace gfxdev
