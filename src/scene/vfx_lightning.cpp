/*
 * Turns a strike between two points into runs of short textured quads and plays them as repeated,
 * fading flashes. AddStrike creates the bolts, Shape fills their segments through Subdivide, Tick
 * takes a bolt from waiting to fading and then rebuilds or erases it, and Render draws the
 * segments of the bolts whose wait is over. The order of the segments matters, because Render
 * blends a segment's normal with those of its neighbours in the list.
 */
#include "scene/vfx_lightning.h"

#include <algorithm>

#include "foundation/log.h"
#include "foundation/random.h"
#include "foundation/screen_values.h"
#include "graphics/graphics.h"

namespace vfx {

Lightning::Lightning(uint32_t tag_) : SFXSet(tag_) {
    sprite.Setup("effects/lightning.png", {0.0f, 0.0f}, {1.0f, 1.0f}, false);
}

Lightning::~Lightning() {
    bolts.clear();
    sprite.Release();
}

// Each level halves the line, so depth n ends in 2^n segments: a length of 0.15 gives depth 4 and
// 16 segments, while 0.4 or more gives depth 6 and 64.
int Lightning::DepthForLength(float length) {
    if (length < 0.1f)
        return 3;
    if (length < 0.2f)
        return 4;
    if (length < 0.4f)
        return 5;
    return 6;
}

void Lightning::Subdivide(Bolt& bolt, const math::Vec2& from, const math::Vec2& to, float j, int depth,
                          float alpha) {
    const math::Vec2 d = to - from;
    if (depth <= 0) {
        Segment s;
        s.from = from;
        s.to = to;
        s.normal = math::Vec2(-d.y, d.x);
        s.normal.Normalize();
        s.alpha = alpha;
        s.jitter = j;
        bolt.segments.push_back(s);
        return;
    }
    // Not normalised: the displacement grows with the segment's length.
    const math::Vec2 side(-d.y, d.x);
    const float reduced = j * jitterReduction;
    const float f = util::Random::Instance().Float(-j, j);
    const math::Vec2 mid = from + d * 0.5f + side * f;
    // The half nearer the start goes first, so the segments enter the list in order along the
    // line.
    Subdivide(bolt, from, mid, reduced, depth - 1, alpha);
    Subdivide(bolt, mid, to, reduced, depth - 1, alpha);
    // Branches take the C run-time generator, as the original strikes did.
    if (util::Rand() % 100 < branchProbability) {
        float dev = branchDeviation;
        if (util::Rand() % 2 == 1)
            dev = -dev;
        // A branch is queued rather than subdivided here, as its segments would otherwise land in
        // the middle of the parent line's run. It carries on along the first half and leans to one
        // side by a share of the whole piece's length.
        Branch b;
        b.from = mid;
        b.to = mid + (mid - from) * branchLength + side * dev;
        b.jitter = reduced;
        b.alpha = alpha * branchAlpha;
        b.depth = depth - 1;
        bolt.branchQueue.push_back(b);
    }
}

void Lightning::Shape(Bolt& bolt) {
    Subdivide(bolt, bolt.from, bolt.to, jitter, DepthForLength((bolt.to - bolt.from).Length()), 1.0f);
    // Working on a branch can queue further ones, but the loop ends: a branch has one level less
    // than the piece it left, and depth 0 queues nothing.
    while (!bolt.branchQueue.empty()) {
        const Branch b = bolt.branchQueue.front();
        Subdivide(bolt, b.from, b.to, b.jitter, b.depth, b.alpha);
        bolt.branchQueue.pop_front();
    }
}

Lightning::Bolt* Lightning::CreateBolt(const math::Vec2& from, const math::Vec2& to) {
    auto bolt = std::make_unique<Bolt>();
    bolt->wait = math::Counter(duration * 0.5f, duration * 0.5f);
    bolt->fade = math::Counter(duration, duration);
    bolt->repeats = repeatCount;
    bolt->main = true;
    bolt->from = from;
    bolt->to = to;
    Shape(*bolt);
    bolts.push_back(std::move(bolt));
    // The bolt is held by pointer, so this address survives growth of the list and is good until
    // Tick erases the bolt.
    return bolts.back().get();
}

Lightning::Bolt* Lightning::AddStrike(const math::Vec2& from, const math::Vec2& to, FlashCallback callback,
                                      void* context) {
    if ((to - from).Length() == 0.0f) {
        ELOG(MSG_WARNING) << "Lightning strike of no length ignored";
        return nullptr;
    }
    Bolt* first = CreateBolt(from, to);
    Bolt* second = CreateBolt(from, to);
    first->callback = second->callback = callback;
    first->context = second->context = context;
    // The first bolt skips its wait and shows at once; the second keeps the wait of half a
    // duration.
    first->wait.remaining = -1.0f;
    // Tick reports flashes for main bolts only, so the owner gets one call per flash and not two.
    second->main = false;
    return second;
}

// The first pass counts and reports finished flashes, the second moves the bolts on. With three
// repeats the callback sees 1, 2 and 3; the first two rebuild the bolt and the third erases it in
// the same tick. Only the fade is rewound, so later flashes follow without a new wait.
void Lightning::Tick(float dt) {
    for (size_t i = bolts.size(); i-- > 0;) {
        Bolt& b = *bolts[i];
        if (b.wait.IsDone() && b.fade.IsDone()) {
            ++b.repeatsDone;
            if (b.main && b.callback)
                b.callback(b.from, b.to, b.repeatsDone, b.context);
        }
    }
    for (size_t i = bolts.size(); i-- > 0;) {
        Bolt& b = *bolts[i];
        if (!b.wait.IsDone()) {
            b.wait.Advance(dt);
        } else if (!b.fade.IsDone()) {
            b.fade.Advance(dt);
        } else if (b.repeatsDone < b.repeats) {
            b.segments.clear();
            b.fade.remaining = b.fade.duration;
            Shape(b);
        } else {
            bolts.erase(bolts.begin() + std::ptrdiff_t(i));
        }
    }
}

void Lightning::Render(const math::Vec2& offset, float scale) {
    Graphics* g = Graphics::Instance();
    if (bolts.empty() || !g)
        return;
    const float W = screen::values.Width();
    const float H = screen::values.Height();
    // Both components come from one range, [2s/W, 2s/H], as the strikes always shook.
    util::Random& random = util::Random::Instance();
    const float shakeX = random.Float(2.0f * scale / W, 2.0f * scale / H);
    const float shakeY = random.Float(2.0f * scale / W, 2.0f * scale / H);
    const math::Vec2 shake(shakeX, shakeY);
    g->SetTexture(0, sprite.GetImage());
    const math::Vec2 uvs[4] = {{sprite.uv1.x, sprite.uv1.y},
                               {sprite.uv2.x, sprite.uv1.y},
                               {sprite.uv1.x, sprite.uv2.y},
                               {sprite.uv2.x, sprite.uv2.y}};
    const float h = rayWidth / W;
    gfx::Vertex* v = gfx::ScratchVertices();
    int n = 0;
    for (const auto& bolt : bolts) {
        if (!bolt->wait.IsDone())
            continue;
        const float p = std::clamp(bolt->fade.GetProgress(), 0.0f, 1.0f);
        const auto& segs = bolt->segments;
        for (size_t i = 0; i < segs.size(); ++i) {
            const Segment& s = segs[i];
            const math::Vec2 start = (s.from + shake - offset) * scale;
            const math::Vec2 end = (s.to + shake - offset) * scale;
            const uint32_t c = gfx::PackColor(color.r, color.g, color.b, (1.0f - p) * s.alpha * color.a);
            // Where one segment runs on into the next, both average the same two normals, so their
            // quads share an edge and the bend shows no gap.
            const math::Vec2 sideStart = i > 0 ? (s.normal + segs[i - 1].normal) * 0.5f * h : s.normal * h;
            const math::Vec2 sideEnd =
                i + 1 < segs.size() ? (s.normal + segs[i + 1].normal) * 0.5f * h : s.normal * h;
            const math::Vec2 corners[4] = {start - sideStart, start + sideStart, end - sideEnd,
                                           end + sideEnd};
            const uint32_t colors[4] = {c, c, c, c};
            // Quads gather in one scratch buffer; when 12 more vertices would pass the limit, the
            // batch is drawn and filling starts again from the front.
            if (n + 12 > 19999 && n > 0) {
                g->DrawPrimitive(v, uint32_t(n), gfx::kTriangleList);
                n = 0;
            }
            n += gfx::BuildCornerQuad(v + n, corners, uvs, colors);
        }
    }
    if (n > 0)
        g->DrawPrimitive(v, uint32_t(n), gfx::kTriangleList);
}

} // namespace vfx
