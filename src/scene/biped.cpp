/*
 * Poses, draws and hit-tests a jointed figure whose sprites hang on the bones of a shared
 * animation. SetAnimation looks the animation up and ties parts to its bones by id; LoadImages
 * must follow to give the parts their images and draw order. Tick advances a running time in
 * frames, and PartTransform turns that time into a joint position and direction for one part.
 * Rendering, bounds and both hit tests build on that transform, so they follow the same pose,
 * scale and flip. Parts hold bare pointers into the animation's bone list, which must therefore
 * outlive them.
 */
#include "scene/biped.h"

#include <algorithm>
#include <cmath>

#include "foundation/angles.h"
#include "foundation/geometry.h"
#include "foundation/screen_values.h"
#include "foundation/string_util.h"
#include "foundation/vfs.h"
#include "graphics/graphics.h"
#include "scene/biped_library.h"

namespace bones {

namespace {

// A frame number as an int, defined for every time (a damaged step must not be undefined behaviour).
int WholeFrames(double frames) {
    // Written as a negated range test so that NaN, which fails every comparison, also ends up as
    // 0.
    if (!(frames > -2.0e9 && frames < 2.0e9))
        return 0;
    return int(frames);
}

// Past the last key a looping animation wraps and any other holds its final key: with 4 keys, k =
// 5 gives 1 or 3. Negative k gives 0. The count must be above zero.
int KeyIndex(int k, int count, bool looping) {
    if (k >= count)
        k = looping ? k % count : count - 1;
    return k < 0 ? 0 : k;
}

// Keys store twentieths of a pixel: y = 200 is 10 pixels, or 0.02 on a screen 500 high. The extra
// H / W on x is cancelled by RenderPart's W / H.
math::Vec2 KeyPosition(const BipedFrame& key) {
    const float W = screen::values.Width();
    const float H = screen::values.Height();
    return math::Vec2(float(key.x) * 0.05f * (H / W) / W, float(key.y) * 0.05f / H);
}

// Rotation is stored in eighths of an angle unit, so 720 stands for 90.
math::Vec2 KeyDirection(const BipedFrame& key) {
    return math::DirectionFromAngle(float(key.rotation) * 0.125f);
}

bool Drawable(const BipedPart& part) {
    return part.sprite.HasImage();
}

} // namespace

Biped::Biped() = default;

Biped::~Biped() {
    Clear();
}

void Biped::Clear() {
    animation = nullptr;
    animationName.clear();
    parts.clear();
    partsDirty = true;
}

// False means either that the same name, ignoring case, was already set and nothing changed, or
// that the library has no such animation.
bool Biped::SetAnimation(const std::string& name, bool force) {
    if (!force && util::ToLower(name) == util::ToLower(animationName))
        return false;
    animation = BipedLibrary::Instance().Find(vfs::GetBaseName(name));
    // The name is kept even when the lookup fails, so asking for it again does nothing unless
    // forced.
    animationName = name;
    time = 0.0f;
    RebuildParts();
    return animation != nullptr;
}

// Matches parts to bones by id, so a part whose bone exists in the new animation too keeps its
// sprite. Parts left without a bone stay in the list, but are neither posed nor drawn.
void Biped::RebuildParts() {
    if (!animation) {
        parts.clear();
        partsDirty = true;
        return;
    }
    // These pointers lead into the previous animation and must not survive the switch.
    for (auto& part : parts)
        if (part)
            part->bone = nullptr;
    // Pixel testing ends with the old animation; callers who want it must switch it on again.
    SetPixelHitTest(false, false);
    if (parts.size() < animation->bones.size())
        parts.resize(animation->bones.size());
    for (const BipedBone& bone : animation->bones) {
        BipedPart* part = nullptr;
        // Two bones with the same id share one part, and the later bone wins.
        for (auto& candidate : parts)
            if (candidate && candidate->id == bone.id) {
                part = candidate.get();
                break;
            }
        if (!part) {
            auto empty = std::find(parts.begin(), parts.end(), nullptr);
            if (empty == parts.end())
                continue; // every slot is taken: this bone gets no part
            *empty = std::make_unique<BipedPart>();
            part = empty->get();
        }
        if (!bone.name.empty())
            part->name = bone.name;
        part->id = bone.id;
        part->bone = &bone;
    }
    partsDirty = true;
}

// Succeeds with three drawable parts, or with fewer if that is all of them: 2 of 2 passes, 2 of 5
// fails. An empty list passes as well.
bool Biped::LoadImages() {
    for (auto& part : parts)
        if (part)
            part->sprite.Release();
    int loaded = 0;
    for (auto& part : parts) {
        if (!part || !part->bone)
            continue;
        if (!part->bone->image.empty()) {
            part->sprite.Setup(part->bone->image, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
            if (Drawable(*part))
                ++loaded;
        }
        // The sort keys must be copied before SortParts, which compares the parts' own copies.
        part->sortLeft = part->bone->sortLeft;
        part->sortRight = part->bone->sortRight;
    }
    time = 0.0f;
    SortParts();
    // SortParts has dropped empty slots by now when the list was dirty, so they don't count
    // against the total.
    return loaded >= 3 || loaded == int(parts.size());
}

void Biped::SortParts() {
    if (!partsDirty)
        return;
    // Empty slots go first because the comparison below dereferences both sides.
    parts.erase(std::remove(parts.begin(), parts.end(), nullptr), parts.end());
    const bool byRight = flipped;
    std::sort(parts.begin(), parts.end(), [byRight](const auto& a, const auto& b) {
        return byRight ? a->sortRight < b->sortRight : a->sortLeft < b->sortLeft;
    });
    partsDirty = false;
}

int Biped::GetFrameIndex() const {
    if (!animation || animation->frameCount <= 0)
        return 0;
    return WholeFrames(time) % animation->frameCount;
}

// Returns false on the step where the frame index falls back. With 10 frames, going from 9.5 to
// 10.2 takes the index from 9 to 0 and the loop from 0 to 1. A step of exactly one loop, 2 to 12,
// fires the callback but returns true.
bool Biped::Tick(float dt) {
    // An animation without frames plays like none at all.
    if (!animation || animation->frameCount <= 0)
        return true;
    const int frames = animation->frameCount;
    const int previousIndex = WholeFrames(time) % frames;
    const int previousLoop = WholeFrames(double(time) / frames);
    time += dt * kFrameRate;
    const int index = WholeFrames(time) % frames;
    const int loop = WholeFrames(double(time) / frames);
    for (auto& part : parts)
        if (part)
            part->sprite.Update(dt);
    // One call is made per step, however many loops it spans. Only local values are read
    // afterwards, so the callback may change the animation.
    if (loop != previousLoop && loopCallback.function)
        loopCallback.function(this, animation, loopCallback.context);
    return !(index < previousIndex);
}

// Gives the joint relative to the figure's own position, blended between two neighbouring keys,
// then scaled and mirrored. On false the outputs are left untouched.
bool Biped::PartTransform(const BipedPart& part, math::Vec2& position, math::Vec2& direction) const {
    // Bones without keys are skipped: there is nothing to sample.
    if (!part.bone || part.bone->frames.empty())
        return false;
    const std::vector<BipedFrame>& frames = part.bone->frames;
    const int count = int(frames.size());
    const int i = WholeFrames(time);
    const float f = time - float(i);
    // With 4 keys at time 3.25, looping blends a quarter of the way from key 3 to key 0; otherwise
    // both indices are 3 and the pose holds.
    const BipedFrame& a = frames[size_t(KeyIndex(i, count, looping))];
    const BipedFrame& b = frames[size_t(KeyIndex(i + 1, count, looping))];
    const math::Vec2 pa = KeyPosition(a), pb = KeyPosition(b);
    const math::Vec2 da = KeyDirection(a), db = KeyDirection(b);
    position = pa + (pb - pa) * f;
    // Directions are blended as vectors, not as angles: keys half a turn apart meet in a zero vector
    // halfway, which stays zero (the part is then drawn as a point).
    direction = da + (db - da) * f;
    // Blending shortens the vector, and callers multiply it by the sprite's length, so it needs
    // unit length again.
    direction.Normalize();
    position *= scale;
    if (flipped) {
        position.x = -position.x;
        direction.x = -direction.x;
    }
    return true;
}

bool Biped::Render(const math::Vec2& camera) {
    if (!animation)
        return false;
    if (trackBounds) {
        // Inverted limits let the first vertex replace them; they stay inverted if nothing is
        // drawn.
        boundsMin = math::Vec2(1e11f, 1e11f);
        boundsMax = math::Vec2(-1e11f, -1e11f);
    }
    for (auto& part : parts)
        if (part)
            RenderPart(*part, camera);
    return true;
}

void Biped::RenderPart(BipedPart& part, const math::Vec2& camera) {
    if (!part.bone || !Drawable(part) || part.bone->frames.empty())
        return;
    const std::vector<BipedFrame>& frames = part.bone->frames;
    // Visibility is switched, not blended. The emptiness check above keeps this modulo from
    // dividing by zero.
    if (!(frames[size_t(WholeFrames(time) % int(frames.size()))].flags & BipedFrame::kVisible))
        return;
    math::Vec2 p, d;
    // The result can be ignored: both reasons for failure were ruled out above.
    PartTransform(part, p, d);
    const float W = screen::values.Width();
    const float H = screen::values.Height();
    // Lengths are fractions of screen height, so x is rescaled to keep the angle and length on a
    // screen that isn't square.
    d.x *= H / W;
    p.x *= W / H;
    const math::Vec2 start = position - camera + p;
    const math::Vec2 end = start + d * (part.sprite.size.y * scale);
    Graphics* graphics = Graphics::Instance();
    if (!graphics)
        return;
    if (additive)
        graphics->SetAdditiveBlend(true);
    math::Vec2 a = part.sprite.uv1, b = part.sprite.uv2;
    // PartTransform mirrors only the geometry; swapping the horizontal texture coordinates mirrors
    // the picture with it.
    if (flipped)
        std::swap(a.x, b.x);
    gfx::Vertex* vertices = gfx::ScratchVertices();
    const int count =
        gfx::BuildThickLine(start, end, scale * part.sprite.size.x * 0.5f, color, color, a, b, vertices);
    if (part.sprite.GetImage())
        part.sprite.BindTexture();
    graphics->DrawPrimitive(vertices, uint32_t(count), gfx::kTriangleList);
    if (trackBounds) {
        // Vertices are in pixels including the screen offset; the bounds are kept as fractions of
        // the screen.
        const float ox = float(screen::values.offsetX), oy = float(screen::values.offsetY);
        for (int i = 0; i < count; ++i) {
            const math::Vec2 v((std::floor(vertices[i].x) - ox) / W, (std::floor(vertices[i].y) - oy) / H);
            boundsMin.x = std::min(boundsMin.x, v.x);
            boundsMin.y = std::min(boundsMin.y, v.y);
            boundsMax.x = std::max(boundsMax.x, v.x);
            boundsMax.y = std::max(boundsMax.y, v.y);
        }
    }
    if (additive)
        graphics->SetAdditiveBlend(false);
}

void Biped::SetFlipped(bool on) {
    if (on == flipped)
        return;
    flipped = on;
    // Each facing has its own sort key, so the draw order must be rebuilt at once.
    partsDirty = true;
    SortParts();
}

// Force repeats the work even if the setting is unchanged, for instance to build masks for newly
// loaded images.
void Biped::SetPixelHitTest(bool on, bool force) {
    if (!force && on == pixelHitTest)
        return;
    pixelHitTest = on;
    for (auto& part : parts) {
        if (!part || !Drawable(*part))
            continue;
        if (on)
            part->sprite.BuildHitMask();
        else
            part->sprite.FreeHitMask();
    }
}

// Bounds are relative to the figure's position. False means no part could be measured and the
// animation's stored extents were used; without an animation even those are absent and the
// inverted start values remain.
bool Biped::GetBounds(math::Vec2& min, math::Vec2& max) const {
    min = math::Vec2(1000.0f, 1000.0f);
    max = math::Vec2(-1000.0f, -1000.0f);
    bool any = false;
    for (const auto& part : parts) {
        math::Vec2 p, d;
        if (!part || !Drawable(*part) || !PartTransform(*part, p, d))
            continue;
        any = true;
        const math::Vec2 size = part->sprite.size;
        const math::Vec2 e = p + d * (size.y * scale);
        // A margin around the bone's far end stands in for the sprite's width at any angle: a size
        // of 0.1 by 0.3 gives 0.1.
        const float r = (size.x + size.y) * 0.25f;
        min.x = std::min({min.x, e.x - r, p.x});
        min.y = std::min({min.y, e.y - r, p.y});
        max.x = std::max({max.x, e.x + r, p.x});
        max.y = std::max({max.y, e.y + r, p.y});
    }
    if (!any) {
        GetAnimationBounds(min, max);
        return false;
    }
    return true;
}

bool Biped::GetAnimationBounds(math::Vec2& min, math::Vec2& max) const {
    if (!animation)
        return false;
    const float W = screen::values.Width();
    const float H = screen::values.Height();
    min = math::Vec2(animation->extentMin.x / W, animation->extentMin.y / H);
    max = math::Vec2(animation->extentMax.x / W, animation->extentMax.y / H);
    return true;
}

int Biped::GetFrameCount() const {
    return animation ? animation->frameCount : 0;
}

// Without an animation this is 1, whereas the frame count is 0.
float Biped::GetDuration() const {
    return animation ? animation->duration : 1.0f;
}

// The camera isn't subtracted here, so the point must be in the same space as the figure's
// position. Where parts overlap, the one drawn first is returned.
BipedPart* Biped::HitTest(const math::Vec2& point, float tolerance) {
    const math::Vec2 q = point - position;
    for (auto& part : parts) {
        math::Vec2 p, d;
        if (!part || !Drawable(*part) || !PartTransform(*part, p, d))
            continue;
        const math::Vec2 size = part->sprite.size * scale;
        const math::Vec2 n(d.y, -d.x);
        math::Vec2 corners[4];
        // The joint lies in the middle of one short edge. With d = (0, 1), n is (1, 0) and the
        // corners run from half a width right of the joint, along the length, across and back.
        corners[0] = p + n * (size.x * 0.5f);
        corners[1] = corners[0] + d * size.y;
        corners[2] = corners[1] - n * size.x;
        corners[3] = corners[2] - d * size.y;
        if (!math::PointInPolygon(q, corners, 4))
            continue;
        if (!pixelHitTest)
            return part.get();
        const math::Vec2 centre = position + p + d * (0.5f * size.y);
        // The point is turned about the quad's centre, then shifted by half the size so that it
        // counts from the sprite's corner.
        math::Vec2 local = point - centre;
        local.Rotate(math::VectorAngle(d));
        local += size * 0.5f;
        // The sprite is laid out at the origin with the quad's size; the test is made unrotated.
        part->sprite.SetRect(math::Vec2(0.0f, 0.0f), size, 0.0f, 0.0f, color);
        if (part->sprite.HitTest(local, false, tolerance))
            return part.get();
    }
    return nullptr;
}

// Tests bone segments instead of sprites, so it also finds parts that have no image.
BipedPart* Biped::HitTestBones(const math::Vec2& point) const {
    const math::Vec2 q = point - position;
    math::Vec2 min, max;
    if (!GetAnimationBounds(min, max))
        return nullptr;
    // This cheap test against the extents of the whole animation comes before any bone is posed.
    if (q.x < min.x || q.y < min.y || q.x > max.x || q.y > max.y)
        return nullptr;
    const float W = screen::values.Width();
    const float H = screen::values.Height();
    // Ten pixels as a fraction of the width: 0.01 on a screen 1000 wide.
    const float radius = 10.0f / W;
    for (const auto& part : parts) {
        math::Vec2 p, d;
        if (!part || !PartTransform(*part, p, d))
            continue;
        const math::Vec2 e = p + d * (part->bone->height / H);
        float depth = 0.0f;
        math::Vec2 normal;
        if (math::CircleSegmentContact(q, radius, p, e, radius, depth, normal))
            return part.get();
    }
    return nullptr;
}

} // namespace bones
