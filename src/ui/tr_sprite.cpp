/*
 * Draws a textured quad from four corners given as fractions of the screen. Load takes the image
 * from a sprite-set entry when one has the name, otherwise from an image file that the sprite then
 * owns. The setters fill corners, colours and texture coordinates, and Render or RenderPerspective
 * chooses the per-corner depth weights before both go through Draw. Nothing is drawn while the
 * sprite is hidden or has no image.
 */
#include "ui/tr_sprite.h"

#include "foundation/log.h"
#include "foundation/screen_values.h"
#include "graphics/graphics.h"
#include "graphics/image.h"
#include "ui/sprite_set.h"
#include "ui/ui_manager.h"

namespace ui {

TrSprite::TrSprite() = default;

TrSprite::~TrSprite() {
    Release();
}

Image* TrSprite::GetImage() const {
    return entry ? entry->GetImage() : ownImage.get();
}

// The entry belongs to the sprite set, so only the pointer is dropped; an own image is freed.
void TrSprite::Release() {
    entry = nullptr;
    ownImage.reset();
}

void TrSprite::Load(const std::string& newName) {
    Release();
    if (newName.empty()) {
        name.clear();
        return;
    }
    std::string path = newName;
    const size_t marker = newName.find("###");
    // Only the first marker is replaced: with language "en", "ui/###/a.png" becomes "ui/en/a.png".
    if (marker != std::string::npos)
        path = newName.substr(0, marker) + UIManager::Instance().language + newName.substr(marker + 3);
    if (SpriteInstance* found = SpriteSet::Instance().Find(path)) {
        // A found entry is kept even if its image fails to load; there is no fallback to the file,
        // and Draw then returns false.
        found->LoadImage();
        entry = found;
        found->GetFrameSize(naturalSize);
    } else {
        Graphics* graphics = Graphics::Instance();
        if (graphics)
            ownImage.reset(graphics->LoadImage(path));
        if (!ownImage) {
            ELOG(MSG_ERROR) << "Unable to load image " << path << " into the TrSprite";
            return;
        }
        // Natural size is a fraction of the screen: an image 256 wide on a screen 1024 wide gives
        // 0.25.
        naturalSize = math::Vec2(float(ownImage->GetWidth()) / screen::values.Width(),
                                 float(ownImage->GetHeight()) / screen::values.Height());
    }
    // Keeps the name with its marker, so loading it again picks the language current at that time.
    name = newName;
}

void TrSprite::Setup(const std::string& newName, const math::Vec2& newUv1, const math::Vec2& newUv2,
                     bool isAdditive, bool mip, bool isVisible, bool test, uint32_t color) {
    Load(newName);
    additive = isAdditive;
    mipFilter = mip;
    visible = isVisible;
    alphaTest = test;
    SetColor(color);
    uv1 = newUv1;
    uv2 = newUv2;
}

void TrSprite::SetColor(uint32_t color) {
    for (uint32_t& c : colors)
        c = color;
}

void TrSprite::SetRectCorners(const math::Vec2& a, const math::Vec2& b) {
    corners[kTopLeft] = a;
    corners[kTopRight] = math::Vec2(b.x, a.y);
    corners[kBottomRight] = b;
    corners[kBottomLeft] = math::Vec2(a.x, b.y);
}

void TrSprite::SetPosSize(const math::Vec2& size, const math::Vec2& pos) {
    corners[kTopLeft] = pos;
    corners[kTopRight] = pos + math::Vec2(size.x, 0.0f);
    corners[kBottomRight] = pos + size;
    corners[kBottomLeft] = pos + math::Vec2(0.0f, size.y);
}

void TrSprite::SetCentred(const math::Vec2& half, const math::Vec2& centre) {
    corners[kTopLeft] = centre - half;
    corners[kTopRight] = centre + math::Vec2(half.x, -half.y);
    corners[kBottomRight] = centre + half;
    corners[kBottomLeft] = centre + math::Vec2(-half.x, half.y);
}

bool TrSprite::Draw(const float rhw[4]) {
    Graphics* graphics = Graphics::Instance();
    Image* image = GetImage();
    if (!visible || !image)
        return false;
    const float W = screen::values.Width();
    const float H = screen::values.Height();
    const float ox = float(screen::values.offsetX);
    const float oy = float(screen::values.offsetY);
    const math::Vec2 uvs[4] = {uv1, {uv2.x, uv1.y}, uv2, {uv1.x, uv2.y}};
    // Turns a corner into pixels, shifted by half a pixel and the screen offset: x 0.25 at width
    // 1024 and offset 0 gives 255.5.
    auto vertex = [&](int c) {
        return gfx::Vertex{corners[c].x * W - 0.5f + ox,
                           corners[c].y * H - 0.5f + oy,
                           0.0f,
                           rhw[c],
                           colors[c],
                           uvs[c].x,
                           uvs[c].y};
    };
    gfx::Vertex* v = gfx::ScratchVertices();
    // Two triangles share the diagonal from bottom left to top right, so those two corners appear
    // twice.
    v[0] = vertex(kBottomLeft);
    v[1] = vertex(kTopLeft);
    v[2] = vertex(kTopRight);
    v[3] = vertex(kTopRight);
    v[4] = vertex(kBottomRight);
    v[5] = vertex(kBottomLeft);
    if (!graphics)
        return true;
    graphics->SetTexture(0, image);
    if (additive)
        graphics->SetAdditiveBlend(true);
    if (mipFilter)
        graphics->SetStageOp(0, gfx::kMipFilter, 10);
    graphics->SetRenderState(gfx::kRsAlphaTest, alphaTest ? 1 : 0);
    graphics->DrawPrimitive(v, 6, gfx::kTriangleList);
    // Blending and the mip filter are set again after drawing so they do not carry over to later
    // draws; the alpha test is set on each draw instead.
    if (additive)
        graphics->SetAdditiveBlend(false);
    if (mipFilter)
        graphics->SetStageOp(0, gfx::kMipFilter, 11);
    return true;
}

bool TrSprite::Render() {
    const float rhw[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    return Draw(rhw);
}

// Takes each side's height as its weight, so the taller side looks nearer. Heights 0.4 left and
// 0.2 right at depth 1 give weights 0.4, 0.2, 0.2, 0.4 in corner order. Equal heights give no
// foreshortening, and a depth of 0 counts as 1 to avoid dividing by zero.
bool TrSprite::RenderPerspective(float depth) {
    if (depth == 0.0f)
        depth = 1.0f;
    const float leftEdge = (corners[kBottomLeft].y - corners[kTopLeft].y) / depth;
    const float rightEdge = (corners[kBottomRight].y - corners[kTopRight].y) / depth;
    const float rhw[4] = {leftEdge, rightEdge, rightEdge, leftEdge};
    return Draw(rhw);
}

} // namespace ui
