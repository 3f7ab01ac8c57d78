/*
 * Runs a ring of sprite particles with a fixed number of slots. Spawn hands slots in turn to the
 * owner's spawn function, Tick moves those whose timer still runs, and Render draws them in
 * batches using colours from EvaluateColour. The curves are filled by AddColourKey but read as
 * samples, so BuildColours has to follow any change of keys.
 */
#include "scene/vfx_cyclic.h"

#include <algorithm>

#include "foundation/log.h"
#include "graphics/graphics.h"
#include "ui/sprite_set.h"

namespace vfx {

namespace {

// The texture corners of frame k (wrapping) of a sprite-set strip.
void FrameCorners(const ui::SpriteInstance& entry, int k, math::Vec2& uv1, math::Vec2& uv2) {
    // A frame count of zero is taken as one, which keeps the remainder and the divisions below
    // defined.
    const int n = std::max(entry.frameCount, 1);
    k %= n;
    // The remainder of a negative number is negative in C++: frame -1 of 4 becomes 3.
    if (k < 0)
        k += n;
    const float du = entry.right - entry.left;
    const float dv = entry.bottom - entry.top;
    const float kf = float(k), nf = float(n);
    if (entry.Has(ui::SpriteInstance::kVertical)) {
        uv1 = math::Vec2(entry.left, entry.top + dv * kf / nf);
        uv2 = math::Vec2(entry.right, entry.top + dv * (kf + 1.0f) / nf);
    } else {
        uv1 = math::Vec2(entry.left + du * kf / nf, entry.top);
        uv2 = math::Vec2(entry.left + du * (kf + 1.0f) / nf, entry.bottom);
    }
}

} // namespace

CyclicFX::CyclicFX(int count_) : count(std::max(count_, 0)) {
    if (count_ < 1)
        ELOG(MSG_WARNING) << "A particle ring of " << count_ << " particles spawns nothing";
    particles = std::make_unique<Particle[]>(size_t(count));
    // Value 1 at times 0 and 1 on every channel makes particles opaque white by default. These
    // keys stay until ClearColours removes them.
    for (math::CurveTable* curve : {&red, &green, &blue, &alpha}) {
        curve->AddPoint(1.0f, 0.0f);
        curve->AddPoint(1.0f, 1.0f);
        curve->Build();
    }
}

CyclicFX::~CyclicFX() {
    sprite.Release();
}

void CyclicFX::Load(const std::string& imageName) {
    sprite.Setup(imageName, {0.0f, 0.0f}, {1.0f, 1.0f}, false);
    // Zeroed first, so the size of an earlier picture cannot linger if GetSize writes nothing.
    naturalSize = math::Vec2(0.0f, 0.0f);
    sprite.GetSize(naturalSize, 1.0f);
}

void CyclicFX::Spawn(float dt) {
    spawnAccumulator += dt;
    // No particles: the interval is endless and nothing spawns.
    if (count < 1)
        return;
    const float interval = cycle / float(count);
    // An interval of zero would keep the loop below from ever ending.
    if (!(interval > 0.0f))
        return;
    // With a cycle of 2 seconds and 100 particles the interval is 0.02, so a step of 0.05 spawns
    // two and carries 0.01 over. A slot is reused when its turn comes even if its particle is
    // still alive.
    while (spawnAccumulator > interval) {
        if (spawnFunction)
            spawnFunction(particles[size_t(next)], spawnContext);
        next = (next + 1) % count;
        spawnAccumulator -= interval;
    }
}

void CyclicFX::Tick(float dt) {
    live = 0;
    for (int i = 0; i < count; ++i) {
        Particle& p = particles[size_t(i)];
        if (!p.IsAlive())
            continue;
        // The test comes before the timer moves, so a particle that expires in this step is still
        // moved and counted once more.
        p.timer.Advance(dt);
        ++live;
        p.velocity.y += gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += p.rotationSpeed * dt;
    }
}

uint32_t CyclicFX::EvaluateColour(float t) const {
    // Progress 0.5 picks sample 128; the clamp keeps progress 1 on the last sample.
    const int i = std::clamp(int(t * 256.0f), 0, math::CurveTable::kSamples - 1);
    const auto channel = [i](const math::CurveTable& c) {
        // The mask wraps instead of saturating: 1.01 gives 257 and ends up as 1, so key values
        // belong between 0 and 1.
        return uint32_t(int(c.GetSamples()[size_t(i)] * 255.0f)) & 0xFFu;
    };
    return channel(alpha) << 24 | channel(red) << 16 | channel(green) << 8 | channel(blue);
}

void CyclicFX::AddColourKey(float r, float g, float b, float a, float time) {
    red.AddPoint(r, time);
    green.AddPoint(g, time);
    blue.AddPoint(b, time);
    alpha.AddPoint(a, time);
}

void CyclicFX::BuildColours() {
    red.Build();
    green.Build();
    blue.Build();
    alpha.Build();
}

void CyclicFX::ClearColours() {
    red.Clear();
    green.Clear();
    blue.Clear();
    alpha.Clear();
}

void CyclicFX::Render(const math::Vec2& offset, float scale) {
    Graphics* g = Graphics::Instance();
    if (!g)
        return;
    gfx::Vertex* v = gfx::ScratchVertices();
    int n = 0;
    const auto flush = [&] {
        if (n == 0)
            return;
        g->SetTexture(0, sprite.GetImage());
        g->DrawPrimitive(v, uint32_t(n), gfx::kTriangleList);
        n = 0;
    };
    ui::SpriteInstance* entry = sprite.GetEntry();
    for (int i = 0; i < count; ++i) {
        const Particle& p = particles[size_t(i)];
        if (!p.IsAlive())
            continue;
        const float progress = std::clamp(p.timer.GetProgress(), 0.0f, 1.0f);
        const uint32_t colour = EvaluateColour(progress);
        const math::Vec2 centre = (origin + p.position - offset) * scale;
        const math::Vec2 size = naturalSize * (scale * p.size);
        math::Vec2 uv1 = sprite.uv1, uv2 = sprite.uv2;
        // Multiplying progress by life gives the age in seconds: a quarter of 2 seconds at 8
        // frames per second is frame 4. FrameCorners wraps it, so the strip loops.
        if (entry && entry->GetImage())
            FrameCorners(*entry, int(progress * p.life * float(entry->frameRate)), uv1, uv2);
        n += gfx::BuildRotatedQuad(centre, size, p.rotation, uv1, uv2, colour, v + n);
        // Flushing with twelve vertices of headroom leaves space for the next quad before it is
        // written.
        if (n + 12 >= gfx::kScratchVertices)
            flush();
    }
    flush();
}

} // namespace vfx
