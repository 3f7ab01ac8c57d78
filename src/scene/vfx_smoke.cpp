/*
 * Draws drifting puffs that keep blending from one picture of a set into another, and a generator
 * that releases them at intervals. In a puff, Restart moves the current picture to previous and
 * picks a new one, while Render fades between the two over the cycle. The generator's Tick creates
 * puffs, updates them and erases those whose cycles have run out.
 */
#include "scene/vfx_smoke.h"

#include <algorithm>
#include <cstdio>

#include "foundation/log.h"
#include "foundation/random.h"
#include "graphics/graphics.h"

namespace vfx {

Smoke::Smoke() : drift(util::Random::Instance().Float(-0.05f, 0.05f), 0.0f) {}

Smoke::~Smoke() = default;

// This starts the first cycle at once, so the cycle and texture counts must be set beforehand.
void Smoke::SetTextureSet(const std::string& name) {
    textureSet = name;
    Restart();
}

void Smoke::RandomizeDrift() {
    drift.x = util::Random::Instance().Float(-0.05f, 0.05f);
}

// The limit is kept because Restart draws each new picture's spin from it. Zero or less stops the
// turning.
void Smoke::SetSpin(float maximum) {
    if (maximum > 0.0f) {
        spinning = true;
        maximumSpin = maximum;
        currentSpin = util::Random::Instance().Float(-maximum, maximum);
        previousSpin = util::Random::Instance().Float(-maximum, maximum);
    } else {
        spinning = false;
    }
}

void Smoke::Tick(float dt) {
    if (spinning) {
        previousRotation += dt * previousSpin;
        currentRotation += dt * currentSpin;
    }
    position += drift * dt;
    current.Update(dt);
    previous.Update(dt);
    cycleTimer.Advance(dt);
    if (cycleTimer.remaining < 0.0f) {
        cycleTimer.remaining = cycleTimer.duration;
        Restart();
    }
}

bool Smoke::Render(const math::Vec2& offset, float scale) {
    // The two strengths add up to the puff's alpha: a quarter into the cycle the new picture has
    // 0.25 of it and the old one 0.75.
    const float p = std::clamp(cycleTimer.GetProgress(), 0.0f, 1.0f);
    const math::Vec2 drawSize = naturalSize * scale * puffScale;
    // The picture sits above its position by 0.4 of its height.
    const math::Vec2 centre = (position + math::Vec2(0.0f, -0.4f * drawSize.y) - offset) * scale;
    current.SetRect(centre, drawSize, currentRotation, 0.0f, gfx::PackColor(red, green, blue, p * alpha));
    current.RenderRotated();
    previous.SetRect(centre, drawSize, previousRotation, 0.0f,
                     gfx::PackColor(red, green, blue, (1.0f - p) * alpha));
    return previous.RenderRotated();
}

// Avoids showing the same picture twice running. Numbers go from 1 to count, so with four pictures
// a repeated 2 becomes 3 and a repeated 4 wraps to 1; a set of one has to repeat.
int Smoke::NextTexture(int pick, int last, int count) {
    if (count < 1)
        return pick;
    return pick == last ? (last + 1) % count + 1 : pick;
}

// A count of 3 gives two cycles with a new picture and a last one that only fades the old picture
// out; the next call then marks the puff finished. A negative count is never reduced, so such a
// puff goes on without end.
void Smoke::Restart() {
    if (cyclesLeft == 0) {
        finished = true;
        return;
    }
    bool lastCycle = false;
    if (cyclesLeft >= 1) {
        lastCycle = cyclesLeft == 1;
        --cyclesLeft;
    }
    util::Random& random = util::Random::Instance();
    if (current.HasImage())
        previous.Setup(current.GetName(), {0.0f, 0.0f}, {1.0f, 1.0f}, false);
    else
        previous.Release();
    // The angle and spin go along with the picture, so it does not jump when it becomes the
    // previous one.
    previousRotation = currentRotation;
    previousSpin = currentSpin;
    if (!lastCycle) {
        currentRotation = random.Float(0.0f, 360.0f);
        currentSpin = random.Float(-maximumSpin, maximumSpin);
        // A set of no pictures has nothing to pick; the C run-time generator picks as it always did.
        if (textureCount >= 1) {
            const int n = NextTexture(util::Rand() % textureCount + 1, lastTexture, textureCount);
            char file[300];
            std::snprintf(file, sizeof file, "effects/%s_%i.png", textureSet.c_str(), n);
            current.Setup(file, {0.0f, 0.0f}, {1.0f, 1.0f}, false);
            naturalSize = math::Vec2(0.0f, 0.0f);
            current.GetSize(naturalSize, 1.0f);
            lastTexture = n;
            size = naturalSize;
        } else {
            ELOG(MSG_WARNING) << "Smoke set " << textureSet << " has no pictures";
            current.Release();
        }
    } else {
        // naturalSize is left alone here, because Render still needs it for the picture that is
        // fading out.
        current.Release();
    }
    // Each cycle draws its own length, so puffs do not change pictures in step.
    const float length = random.Float(minimumCycle, maximumCycle);
    cycleTimer.duration = length;
    cycleTimer.remaining = length;
}

SmokeGenerator::~SmokeGenerator() {
    puffs.clear();
}

// Affects only puffs released from now on; those already out keep their own settings.
void SmokeGenerator::Setup(float interval, int cycles, const std::string& setName, int textures) {
    textureSet = setName;
    emitTimer.duration = interval;
    emitTimer.remaining = interval;
    cyclesPerPuff = cycles;
    texturesPerSet = textures;
}

std::unique_ptr<Smoke> SmokeGenerator::CreatePuff() {
    return std::make_unique<Smoke>();
}

void SmokeGenerator::Tick(float dt) {
    emitTimer.Advance(dt);
    if (emitTimer.remaining < 0.0f) {
        emitTimer.remaining = emitTimer.duration;
        std::unique_ptr<Smoke> puff = CreatePuff();
        // Both counts go in before SetTextureSet, which runs Restart and reads them. With a cycle
        // count of 0 the puff is finished straight away and is removed by the loop below in this
        // same tick.
        puff->cyclesLeft = cyclesPerPuff;
        puff->textureCount = texturesPerSet;
        puff->SetTextureSet(textureSet);
        puff->position = emitPosition;
        puffs.push_back(std::move(puff));
    }
    for (size_t i = puffs.size(); i-- > 0;) {
        puffs[i]->Tick(dt);
        if (puffs[i]->finished)
            puffs.erase(puffs.begin() + std::ptrdiff_t(i));
    }
}

void SmokeGenerator::Render(const math::Vec2& offset, float scale) {
    // Runs from the newest puff to the oldest, so older puffs are drawn later.
    for (size_t i = puffs.size(); i-- > 0;)
        puffs[i]->Render(offset, scale);
}

} // namespace vfx
