/*
 * Moves layers of flakes under a wind that gusts and calms. SetDirection sets the strengths,
 * VFXSnowWind::Tick turns them into a current wind, and each layer reads that both when it moves
 * flakes and when SpawnFlake picks their entry edge. VFXSnow owns the wind and lends it to its
 * layers, so it advances the wind before them and frees it after them. Clearing spawning lets the
 * snow run out, after which IsFinished turns true.
 */
#include "scene/vfx_snow.h"

#include <algorithm>
#include <cmath>

#include "foundation/frame_timer.h"
#include "foundation/random.h"

namespace vfx {

// Calm strength changes at once, but the new direction and mean wait for the next gust. For (0.3,
// 0.4) the length is 0.5, calm 0.25, variation 0.1 and direction (0.6, 0.8); a zero vector is
// divided by 1 and stays zero.
void VFXSnowWind::SetDirection(float x, float y) {
    const float length = std::sqrt(x * x + y * y);
    meanStrength = length;
    calmStrength = length * 0.5f;
    const float divisor = length == 0.0f ? 1.0f : length;
    direction = math::Vec2(x / divisor, y / divisor);
    strengthVariation = length * 0.2f;
}

void VFXSnowWind::Tick(float dt) {
    gustTimer.Advance(dt);
    util::Random& random = util::Random::Instance();
    if (gustTimer.remaining < 0.0f) {
        const float length = random.Float(gustInterval * 0.5f, gustInterval * 2.0f);
        gustTimer.duration = length;
        gustTimer.remaining = length;
        gustStrength = random.Float(-strengthVariation, strengthVariation) + meanStrength;
        spread = std::clamp(spread, 0.0f, 1.0f);
        gustDirection = direction;
        gustDirection.Rotate(random.Float(-spread, spread) * 180.0f);
        gustDirection.Normalize();
        return;
    }
    const float p = std::clamp(gustTimer.GetProgress(), 0.0f, 1.0f);
    // Ramps from 0 to 1 over the first tenth of a gust and back over the last: p = 0.05 gives 0.5,
    // p = 0.1 gives 1. Both ends sit at calm strength, so a new gust's strength brings no jump.
    const float e = std::clamp((0.5f - std::fabs(p - 0.5f)) * 10.0f, 0.0f, 1.0f);
    currentWind = gustDirection * ((1.0f - e) * calmStrength + e * gustStrength);
}

VFXSnowPart::VFXSnowPart(int count_) : CyclicFX(count_) {
    spawnFunction = &VFXSnowPart::SpawnFlake;
    spawnContext = this;
    Load("img/snow.png");
    cycle = 40.0f;
    SetupColours();
    ownWind = std::make_unique<VFXSnowWind>();
    wind = ownWind.get();
}

VFXSnowPart::~VFXSnowPart() = default;

void VFXSnowPart::ShareWind(VFXSnowWind* shared) {
    wind = shared;
    ownWind.reset();
}

void VFXSnowPart::SetupColours() {
    ClearColours();
    AddColourKey(1.0f, 1.0f, 1.0f, 1.0f, 0.0f);
    AddColourKey(0.5f, 0.5f, 1.0f, 1.0f, 0.75f);
    AddColourKey(0.0f, 0.0f, 1.0f, 0.0f, 1.0f);
    BuildColours();
}

void VFXSnowPart::Tick(float dt) {
    if (dt < 0.00001f)
        return;
    // Recounted on each full tick; the early return above leaves the last count standing.
    live = 0;
    const math::Vec2 w = wind ? wind->GetWind() : math::Vec2();
    for (int i = 0; i < count; ++i) {
        Particle& p = particles[size_t(i)];
        if (!p.IsAlive())
            continue;
        const float hx = naturalSize.x * p.size * 0.5f;
        const float hy = naturalSize.y * p.size * 0.5f;
        p.timer.Advance(dt);
        // Only the side the wind blows toward kills; a flake blown back over the other edge lives on.
        if ((w.x > 0.0f && p.position.x - hx > 1.0f) || (w.x < 0.0f && p.position.x + hx < 0.0f) ||
            p.position.y - hy > 1.0f) {
            p.timer.remaining = -1.0f;
            continue;
        }
        ++live;
        const float progress = std::clamp(p.timer.GetProgress(), 0.0f, 1.0f);
        p.position += p.velocity * dt;
        p.position.x += p.size * std::sin(progress * p.size * 40.0f) * 0.00015f;
        if (wind)
            p.position += w * p.size * dt;
        p.rotation += p.rotationSpeed * dt;
    }
}

void VFXSnowPart::SpawnFlake(Particle& p, void* context) {
    auto* layer = static_cast<VFXSnowPart*>(context);
    util::Random& random = util::Random::Instance();
    const math::Vec2 w = layer && layer->wind ? layer->wind->GetWind() : math::Vec2();
    const float wx = std::fabs(w.x);
    // A stronger side wind sends more flakes in from the side: 0.5 gives a chance of 0.5 * 0.6 +
    // 0.2 = 0.5.
    if (wx > 0.001f && random.Float(0.0f, 1.0f) < wx * 0.6f + 0.2f) {
        p.position.y = random.Float(0.0f, 1.0f);
        p.position.x = w.x > 0.0f ? 0.0f : 1.0f;
    } else {
        p.position.x = random.Float(0.0f, 1.0f);
        p.position.y = 0.0f;
    }
    p.size = random.Float(0.2f, 1.0f);
    // Small flakes live longer and fall slower: with a cycle of 40, size 1 lives 40 and falls at
    // 0.1 to 0.15, size 0.5 lives 80 and falls half as fast.
    p.life = (layer ? layer->cycle : 40.0f) / p.size;
    p.rotationSpeed = p.size * 90.0f;
    if (random.NextU32() % 2 == 0)
        p.rotationSpeed = -p.rotationSpeed;
    p.velocity.y = random.Float(4.0f, 6.0f) / p.life;
    p.birthTime = util::FrameTimer::Instance().GetTotalTime();
    p.timer.duration = p.life;
    p.timer.remaining = p.life;
}

VFXSnow::VFXSnow() : wind(std::make_unique<VFXSnowWind>()) {}

// Layers hold raw pointers to the wind, and the members' own reverse order would destroy the wind
// first.
VFXSnow::~VFXSnow() {
    layers.clear();
    wind.reset();
}

void VFXSnow::AddLayer(const std::string& imageName) {
    if (imageName.empty())
        return;
    auto layer = std::make_unique<VFXSnowPart>(flakesPerLayer);
    layer->ShareWind(wind.get());
    layer->Load(imageName);
    layers.push_back(std::move(layer));
}

void VFXSnow::SetWind(const math::Vec2& vector) {
    wind->SetDirection(vector.x, vector.y);
}

void VFXSnow::Tick(float dt) {
    wind->Tick(dt);
    for (auto& layer : layers) {
        layer->Tick(dt);
        if (spawning)
            layer->Spawn(dt);
    }
}

void VFXSnow::Render(const math::Vec2& offset, float scale) {
    for (auto& layer : layers)
        layer->Render(offset, scale);
}

bool VFXSnow::IsFinished() const {
    if (spawning)
        return false;
    return std::none_of(layers.begin(), layers.end(), [](const auto& l) { return l->GetLive() > 0; });
}

} // namespace vfx
