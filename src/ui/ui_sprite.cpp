/*
 * Draws one textured quad and tests points against it. The picture comes from a sprite-set entry
 * or from an image held here, and GetImage settles which one every other method sees. Load or
 * SetupFrom picks the source, Finish sets size and texture rectangle, and Update then moves an
 * entry's animation on and refreshes uv1 and uv2 before the next drawing. Places and sizes are
 * fractions of the screen, so pixel work multiplies by the screen's width and height first. Hit
 * tests read a mask that exists only after BuildHitMask, and later loads rebuild it.
 */
#include "ui/ui_sprite.h"

#include <algorithm>
#include <cmath>

#include "foundation/geometry.h"
#include "foundation/log.h"
#include "foundation/resman.h"
#include "foundation/screen_values.h"
#include "graphics/graphics.h"
#include "graphics/image.h"
#include "graphics/surface.h"
#include "ui/sprite_set.h"

namespace ui {

// The turn is made in pixels because one unit across and one unit down differ in length on a
// screen that is not square. On 800 by 600, (0.1, 0) is 80 pixels; turned by a quarter it points
// 80 pixels down, which is (0, 0.133).
math::Vec2 RotateScreenVec(const math::Vec2& v, float radians) {
    const float W = screen::values.Width();
    const float H = screen::values.Height();
    const float x = v.x * W;
    const float y = v.y * H;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return math::Vec2((x * c - y * s) / W, (x * s + y * c) / H);
}

// Constructor and destructor stand here because the header only declares HitMask, and a unique_ptr
// needs the complete type to delete it.
UISprite::UISprite() = default;

UISprite::~UISprite() {
    Release();
}

// An entry wins over the own image. The result may be null even with an entry, when that entry has
// no image loaded.
Image* UISprite::GetImage() const {
    return entry ? entry->GetImage() : ownImage.get();
}

// Drops the picture and the mask but leaves the name, the place and the animation time as they
// were.
void UISprite::Release() {
    entry = nullptr;
    ownImage.reset();
    hitMask.reset();
}

// Looks the name up in the sprite set first and tries a file only when no entry has it. The name
// is stored at the very end, so a failed load leaves the former name with no picture.
void UISprite::Load(const std::string& newName) {
    if (newName.empty()) {
        Release();
        name.clear();
        localized = false;
        return;
    }
    // A sprite holds its own image or an entry, never both; the old own image goes now.
    ownImage.reset();
    entry = nullptr;
    if (SpriteInstance* found = SpriteSet::Instance().Find(newName)) {
        // The entry belongs to the sprite set; this sprite only points at it and keeps its own
        // time and cycle count, so several sprites can show one entry at different frames.
        found->LoadImage();
        entry = found;
        time = 0.0f;
        cycles = 0;
        localized = found->Has(SpriteInstance::kLocalized);
    } else {
        // A file name needs a dot before a three-letter ending and at least one character in
        // front: "a.png" passes, ".png" and "a.jpeg" do not. Such names end without a log line,
        // unlike a file that fails to load.
        const bool looksLikeFile = newName.size() >= 5 && newName[newName.size() - 4] == '.';
        if (!looksLikeFile) {
            Release();
            return;
        }
        Graphics* graphics = Graphics::Instance();
        if (graphics)
            ownImage.reset(graphics->LoadImage(newName));
        if (!ownImage) {
            Release();
            ELOG(MSG_ERROR) << "Unable to load image " << newName << " into the UI sprite";
            return;
        }
    }
    name = newName;
    // A mask is remade only if the sprite had one, since it describes the former picture. The
    // failing paths above have already dropped it through Release.
    if (hitMask)
        BuildHitMask();
}

// What every setup ends with once the picture is in place.
bool UISprite::Finish(const math::Vec2& newUv1, const math::Vec2& newUv2, bool isAdditive) {
    GetSize(size, 1.0f);
    uv1 = newUv1;
    uv2 = newUv2;
    additive = isAdditive;
    // A step of zero time lets an entry put its current frame's rectangle into uv1 and uv2, in
    // place of the one passed in. For an own image it does nothing.
    Update(0.0f);
    if (hitMask)
        BuildHitMask();
    return true;
}

// True means only that a name was given, since a failed Load still ends in Finish. HasImage tells
// whether there is a picture.
bool UISprite::Setup(const std::string& newName, const math::Vec2& newUv1, const math::Vec2& newUv2,
                     bool isAdditive) {
    if (newName.empty()) {
        Release();
        return false;
    }
    Load(newName);
    return Finish(newUv1, newUv2, isAdditive);
}

bool UISprite::SetupFrom(const UISprite& source, const math::Vec2& newUv1, const math::Vec2& newUv2,
                         bool isAdditive) {
    if (source.entry) {
        ownImage.reset();
        entry = source.entry;
        entry->LoadImage();
        time = 0.0f;
        cycles = 0;
        localized = entry->Has(SpriteInstance::kLocalized);
    } else {
        // This check comes before the first assignment, so a refused source leaves the sprite
        // unchanged.
        if (!source.ownImage || !source.ownImage->IsShareable())
            return false;
        entry = nullptr;
        ownImage = source.ownImage;
    }
    name = source.name;
    return Finish(newUv1, newUv2, isAdditive);
}

// Pos is the top left corner for the plain hit test and the clipped quad, but the centre for the
// rotated hit test. Rotation is in degrees.
void UISprite::SetRect(const math::Vec2& newPos, const math::Vec2& newSize, float newRotation, float,
                       uint32_t newColor) {
    pos = newPos;
    size = newSize;
    rotation = newRotation;
    color = newColor;
}

bool UISprite::Update(float dt) {
    if (!entry)
        return false;
    // Asked for on each update, so that an entry whose image UnloadImage made it forget can get it
    // back.
    entry->LoadImage();
    // The rectangle is read before the time advances, so the frame shown belongs to the time
    // before this step. A paused sprite still refreshes it but advances by zero.
    entry->GetFrameUV(time, uv1, uv2);
    return entry->Advance(cycles, time, paused ? 0.0f : dt, looping);
}

bool UISprite::BindTexture() {
    if (Graphics* graphics = Graphics::Instance())
        graphics->SetTexture(0, GetImage());
    return true;
}

namespace {

void Draw(gfx::Vertex* vertices, bool additive) {
    Graphics* graphics = Graphics::Instance();
    if (!graphics)
        return;
    if (additive)
        graphics->SetAdditiveBlend(true);
    // Six vertices make the two triangles of the quad. Additive blending is device state, so it is
    // switched off again afterwards or the next sprite would be drawn with it.
    graphics->DrawPrimitive(vertices, 6, gfx::kTriangleList);
    if (additive)
        graphics->SetAdditiveBlend(false);
}

} // namespace

bool UISprite::Render() {
    if (!GetImage())
        return false;
    // The flip swaps copies, because swapping uv1 and uv2 themselves would turn the picture round
    // again at every drawing.
    math::Vec2 a = uv1, b = uv2;
    if (flip)
        std::swap(a.x, b.x);
    gfx::Vertex* vertices = gfx::ScratchVertices();
    gfx::BuildOrientedQuad(orientation, pos, size, a, b, color, vertices);
    BindTexture();
    Draw(vertices, additive);
    return true;
}

bool UISprite::RenderRotated() {
    if (!GetImage())
        return false;
    gfx::Vertex* vertices = gfx::ScratchVertices();
    gfx::BuildRotatedQuad(pos, size, rotation, uv1, uv2, color, vertices);
    BindTexture();
    Draw(vertices, additive);
    return true;
}

// Cuts the quad to the clip rectangle and moves the texture coordinates with it, so that the
// picture is cropped and not squeezed. A sprite with a non-zero orientation is built whole.
int UISprite::BuildClippedQuad(const math::Vec2& clipMin, const math::Vec2& clipMax, gfx::Vertex* out) const {
    if (orientation != 0) {
        math::Vec2 a = uv1, b = uv2;
        if (flip)
            std::swap(a.x, b.x);
        return gfx::BuildOrientedQuad(orientation, pos, size, a, b, color, out);
    }
    const float m = std::max(size.x, size.y);
    if ((pos.x < clipMin.x && pos.x + m < clipMin.x) || pos.x > clipMax.x)
        return 0;
    if ((pos.y < clipMin.y && pos.y + m < clipMin.y) || pos.y > clipMax.y)
        return 0;
    if (size.x <= 0.0f || size.y <= 0.0f)
        return 0; // nothing to cut, and the fractions below would divide by zero
    const bool cutLeft = pos.x < clipMin.x;
    const bool cutTop = pos.y < clipMin.y;
    const bool cutRight = pos.x + size.x > clipMax.x;
    const bool cutBottom = pos.y + size.y > clipMax.y;
    // These are the fractions of the sprite where the visible part begins and ends. For pos.x 0.1,
    // size.x 0.4 and a clip from 0.2 to 0.4, fl is 0.1 / 0.4 = 0.25 and fr is 1 - 0.1 / 0.4 =
    // 0.75.
    const float fl = cutLeft ? (clipMin.x - pos.x) / size.x : 0.0f;
    const float fr = cutRight ? 1.0f - (pos.x + size.x - clipMax.x) / size.x : 1.0f;
    const float ft = cutTop ? (clipMin.y - pos.y) / size.y : 0.0f;
    const float fb = cutBottom ? 1.0f - (pos.y + size.y - clipMax.y) / size.y : 1.0f;
    math::Vec2 a, b;
    a.x = uv1.x + (uv2.x - uv1.x) * fl;
    // The far coordinate is taken from the already cut near one, as the drawing always did.
    b.x = a.x + (uv2.x - a.x) * fr;
    a.y = uv1.y + (uv2.y - uv1.y) * ft;
    b.y = a.y + (uv2.y - a.y) * fb;
    if (flip)
        std::swap(a.x, b.x);
    const math::Vec2 from(std::max(pos.x, clipMin.x), std::max(pos.y, clipMin.y));
    const math::Vec2 to(std::min(pos.x + size.x, clipMax.x), std::min(pos.y + size.y, clipMax.y));
    // The snap flag is global, so it is switched off for this one quad and put back before
    // returning; an early return in between would leave it off for everything drawn later.
    const bool snapWasOn = screen::values.pixelSnap;
    if ((cutLeft || cutTop) && snapWasOn)
        screen::values.pixelSnap = false;
    const int count = gfx::BuildQuad(from, to - from, a, b, color, out);
    screen::values.pixelSnap = snapWasOn;
    return count;
}

bool UISprite::RenderClipped(const math::Vec2& clipMin, const math::Vec2& clipMax) {
    if (!GetImage())
        return false;
    if (orientation != 0)
        return Render();
    gfx::Vertex* vertices = gfx::ScratchVertices();
    if (BuildClippedQuad(clipMin, clipMax, vertices) == 0)
        return false;
    BindTexture();
    Draw(vertices, false);
    return true;
}

// For an own image the size is that of the part uv1 to uv2 selects: half of a 256 pixel wide image
// on a 1024 pixel wide screen gives 128 / 1024 = 0.125. A mirrored rectangle gives a negative size
// here, while GetImageSize takes the absolute value.
void UISprite::GetSize(math::Vec2& out, float scale) const {
    if (entry) {
        if (!entry->GetImage())
            return;
        math::Vec2 frame = out;
        entry->GetFrameSize(frame);
        out = frame * scale;
        return;
    }
    if (!ownImage)
        return;
    out = math::Vec2((uv2.x - uv1.x) * float(ownImage->GetWidth()) * scale / screen::values.Width(),
                     (uv2.y - uv1.y) * float(ownImage->GetHeight()) * scale / screen::values.Height());
}

void UISprite::GetImageSize(math::Vec2& out) const {
    const Image* image = GetImage();
    if (!image) {
        out = math::Vec2(0.0f, 0.0f);
        return;
    }
    out = math::Vec2(std::fabs(uv2.x - uv1.x) * float(image->GetWidth()) / screen::values.Width(),
                     std::fabs(uv2.y - uv1.y) * float(image->GetHeight()) / screen::values.Height());
}

namespace {

bool InBounds(const math::Vec2& p, const math::Vec2& pos, const math::Vec2& size, float rotation,
              bool rotated) {
    if (!rotated)
        return pos.x <= p.x && p.x <= pos.x + size.x && pos.y <= p.y && p.y <= pos.y + size.y;
    // A cheap circle test goes before the exact one. Its radius is half the diagonal of a square
    // on the longer side: for 0.4 by 0.2, r is 0.2 and the radius about 0.283.
    const float r = std::max(size.x, size.y) * 0.5f;
    const math::Vec2 d = p - pos;
    if (d.x * d.x + d.y * d.y > 2.0f * r * r)
        return false;
    return math::PointInRotatedRect(p, pos, size, rotation, true);
}

} // namespace

bool UISprite::HitTestBounds(const math::Vec2& p, bool rotated) const {
    return InBounds(p, pos, size, rotation, rotated);
}

bool UISprite::HitTest(const math::Vec2& p, bool rotated, float radius) const {
    // A point outside the box misses before the probe's divisions.
    if (!hitMask || !HitTestBounds(p, rotated))
        return false;
    return MakeHitProbe(rotated, radius).Test(p);
}

// The probe keeps bare pointers to this sprite and its mask. It must be dropped before the sprite
// goes or its mask is rebuilt or freed, and it does not follow later changes of place, size or
// frame. Without a mask, or with a zero side, it stays empty and hits nothing.
UISprite::HitProbe UISprite::MakeHitProbe(bool rotated, float radius) const {
    HitProbe probe;
    if (!hitMask || size.x == 0.0f || size.y == 0.0f)
        return probe;
    probe.mask = hitMask.get();
    probe.sprite = this;
    probe.rotated = rotated;
    probe.pos = pos;
    probe.size = size;
    probe.rotation = rotation;
    probe.radius = radius;
    probe.width = screen::values.Width();
    probe.height = screen::values.Height();
    // GetSize leaves its argument alone without a picture, so starting from the drawn size gives a
    // ratio of 1. A sprite drawn at twice its natural size gets 0.5, which turns screen pixels
    // back into mask pixels.
    math::Vec2 natural = size;
    GetSize(natural, 1.0f);
    probe.rx = natural.x / size.x;
    probe.ry = natural.y / size.y;
    probe.halfNatural = math::Vec2(natural.x / 2.0f, natural.y / 2.0f);
    if (rotated) {
        const float a = rotation * math::kDegToRad;
        probe.cosA = std::cos(a);
        probe.sinA = std::sin(a);
    }
    // The mask covers the whole strip, so the current frame's corner must be added. On a strip 256
    // pixels wide, a frame starting at 0.25 gives frameX 64.
    if (entry && entry->frameCount >= 2) {
        math::Vec2 f1, f2;
        entry->GetFrameUV(time, f1, f2);
        probe.frameX = int(float(hitMask->width) * f1.x);
        probe.frameY = int(float(hitMask->height) * f1.y);
    }
    return probe;
}

bool UISprite::HitProbe::Test(const math::Vec2& p) const {
    if (!mask || !InBounds(p, pos, size, rotation, rotated))
        return false;
    const float W = width;
    const float H = height;
    float mx, my;
    if (!rotated) {
        mx = (p.x - pos.x) * W * rx;
        my = (p.y - pos.y) * H * ry;
    } else {
        math::Vec2 d = p - pos;
        if (d.x != 0.0f || d.y != 0.0f) {
            const float x = d.x * W;
            const float y = d.y * H;
            d = math::Vec2((x * cosA - y * sinA) / W, (x * sinA + y * cosA) / H);
        }
        mx = (d.x + halfNatural.x) * W * rx;
        my = (d.y + halfNatural.y) * H * ry;
    }
    // Converting a float outside the range of int is undefined, so such values miss. The limit of
    // 1e9 also leaves room for adding the frame's corner.
    if (!std::isfinite(mx) || !std::isfinite(my) || std::fabs(mx) > 1.0e9f || std::fabs(my) > 1.0e9f)
        return false;
    // The mask pixel is taken 2 pixels right of and below the point; content was tuned against it.
    const int x = frameX + int(mx) + 2;
    const int y = frameY + int(my) + 2;
    if (x < 0 || y < 0 || x >= mask->width || y >= mask->height)
        return false;
    // Most items have no click tolerance: one pixel, inline.
    return radius == 0.0f ? mask->Test(x, y) : sprite->TestMaskArea(x, y, radius);
}

// The radius is a fraction of the mask's sides: 0.125 on a 128 by 64 mask reaches 16 pixels
// sideways and 8 up and down. One set pixel in that area is a hit. The reach is held to the mask's
// size and the loops to its edges, so a huge radius still ends.
bool UISprite::TestMaskArea(int x, int y, float radius) const {
    if (!hitMask)
        return false;
    // Most items have no click tolerance: one pixel, without the square's setup.
    if (radius == 0.0f)
        return hitMask->Test(x, y);
    const float rw = radius * float(hitMask->width);
    const float rh = radius * float(hitMask->height);
    const int dx = std::isfinite(rw) ? int(std::clamp(rw, 0.0f, float(hitMask->width))) : 0;
    const int dy = std::isfinite(rh) ? int(std::clamp(rh, 0.0f, float(hitMask->height))) : 0;
    const int x0 = std::max(x - dx, 0), x1 = std::min(x + dx, hitMask->width - 1);
    const int y0 = std::max(y - dy, 0), y1 = std::min(y + dy, hitMask->height - 1);
    for (int yy = y0; yy <= y1; ++yy)
        for (int xx = x0; xx <= x1; ++xx)
            if (hitMask->Test(xx, yy))
                return true;
    return false;
}

// The old mask goes first, so after a failure there is none rather than one of another picture.
bool UISprite::BuildHitMask() {
    hitMask.reset();
    Image* source = GetImage();
    if (!source || !source->GetSurface())
        return false;
    hitMask.reset(source->GetSurface()->CreateHitMask());
    return hitMask != nullptr;
}

void UISprite::FreeHitMask() {
    hitMask.reset();
}

void UISprite::UnloadImage() {
    if (!entry) {
        if (ownImage)
            res::ResMan::Instance().UnloadResource(ownImage->GetName());
        return;
    }
    // An entry marked kForce keeps its image loaded.
    if (!entry->GetImage() || entry->Has(SpriteInstance::kForce))
        return;
    // The name is read from the image, so the unload must come before ForgetImage; the entry must
    // then forget the image so as not to point at something unloaded.
    res::ResMan::Instance().UnloadResource(entry->GetImage()->GetName());
    entry->ForgetImage();
}

void UISprite::ReloadLocalizedImage() {
    // Load gets a copy because it takes a reference and writes the name member itself.
    if (localized)
        Load(std::string(name));
}

int UISprite::GetFrameIndex() const {
    if (!entry || entry->frameCount <= 0)
        return 0;
    const float raw = float(entry->frameRate) * time;
    // Values that an int cannot hold count as frame 0. The remainder wraps the rest: with 4
    // frames, 9 gives 1, and -1 gives -1, which is lifted to 3.
    const int frame = std::isfinite(raw) && std::fabs(raw) < 2.0e9f ? int(raw) : 0;
    const int k = frame % entry->frameCount;
    return k < 0 ? k + entry->frameCount : k;
}

} // namespace ui
