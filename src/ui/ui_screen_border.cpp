/*
 * Covers the bars around the game's picture with images. Setup compares each bar with its image
 * and stores the bar's rectangle and the part of the image to show; Render later draws each stored
 * piece as two triangles. Setup must run before Render draws anything, and a false result tells
 * the caller that the images can't cover the bars.
 */
#include "ui/ui_screen_border.h"

#include <cmath>

#include "foundation/screen_values.h"
#include "graphics/graphics.h"

namespace ui {

UIScreenBorder::UIScreenBorder(const std::string& left, const std::string& right, const std::string& top,
                               const std::string& bottom) {
    const math::Vec2 uv1(0.0f, 0.0f), uv2(1.0f, 1.0f);
    pieces[kLeft].sprite.Setup(left, uv1, uv2, false);
    pieces[kRight].sprite.Setup(right, uv1, uv2, false);
    // A top or bottom without a name keeps its sprite without an image, which SetupPiece accepts
    // only while that bar has no area.
    if (!top.empty())
        pieces[kTop].sprite.Setup(top, uv1, uv2, false);
    if (!bottom.empty())
        pieces[kBottom].sprite.Setup(bottom, uv1, uv2, false);
}

void UIScreenBorder::Update(float dt) {
    for (Piece& piece : pieces)
        if (piece.sprite.HasImage())
            piece.sprite.Update(dt);
}

bool UIScreenBorder::SetupPiece(int index, const ScreenRect& rect) {
    Piece& piece = pieces[index];
    // A bar that is needed and has no picture would leave whatever is drawn there in view: the caller
    // blacks the bars out instead.
    if (!piece.sprite.HasImage())
        return rect.width <= 0 || rect.height <= 0;
    math::Vec2 natural(0.0f, 0.0f);
    piece.sprite.GetSize(natural, 1.0f);
    // The natural size comes as a fraction of the screen and is turned into pixels. Rounding up
    // keeps a float result such as 199.9999 from failing against a bar of 200.
    const float pw = std::ceil(natural.x * screen::values.Width());
    const float ph = std::ceil(natural.y * screen::values.Height());
    // An image smaller than its bar on either axis is refused. The zero tests also protect the
    // divisions by pw and ph below.
    if (pw < float(rect.width) || ph < float(rect.height) || pw <= 0.0f || ph <= 0.0f)
        return false;
    piece.rect = rect;
    const math::Vec2& uv1 = piece.sprite.uv1;
    const math::Vec2& uv2 = piece.sprite.uv2;
    const float rw = float(rect.width);
    const float rh = float(rect.height);
    piece.left = uv1.x;
    piece.right = uv2.x;
    piece.top = uv1.y;
    piece.bottom = uv2.y;
    // The part next to the game's picture shows: the inner columns or rows of each image.
    switch (index) {
    // Only one axis is cut; along the other the whole image is fitted to the bar. For an image 400
    // pixels wide and a bar of 100, the left piece shows u from 0.75 to 1 and the right piece 0 to
    // 0.25. Scaling by uv2 alone relies on uv1 being zero, as the constructor sets it.
    case kLeft:
        piece.left = (pw - rw) / pw * uv2.x;
        break;
    case kRight:
        piece.right = uv2.x * rw / pw;
        break;
    case kTop:
        piece.top = (ph - rh) / ph * uv2.y;
        break;
    default:
        piece.bottom = uv2.y * rh / ph;
        break;
    }
    enabled = true;
    return true;
}

bool UIScreenBorder::Setup(const ScreenRect& left, const ScreenRect& right, const ScreenRect& top,
                           const ScreenRect& bottom) {
    enabled = false;
    // The order matches kLeft, kRight, kTop and kBottom, since the loop index picks both the piece
    // and its case in SetupPiece.
    const ScreenRect* rects[4] = {&left, &right, &top, &bottom};
    for (int i = 0; i < 4; ++i)
        if (!SetupPiece(i, *rects[i]))
            return false;
    return true;
}

void UIScreenBorder::Render() {
    Graphics* graphics = Graphics::Instance();
    if (!enabled || !graphics)
        return;
    graphics->SetDefaultRenderStates();
    for (Piece& piece : pieces) {
        if (!piece.sprite.GetImage())
            continue;
        const float x0 = float(piece.rect.x), y0 = float(piece.rect.y);
        const float x1 = x0 + float(piece.rect.width), y1 = y0 + float(piece.rect.height);
        // Positions are in pixels, unlike the screen fractions used by widgets. Opaque white
        // leaves the texture's colours unchanged.
        const gfx::Vertex tl{x0, y0, 0.0f, 1.0f, 0xFFFFFFFFu, piece.left, piece.top};
        const gfx::Vertex tr{x1, y0, 0.0f, 1.0f, 0xFFFFFFFFu, piece.right, piece.top};
        const gfx::Vertex br{x1, y1, 0.0f, 1.0f, 0xFFFFFFFFu, piece.right, piece.bottom};
        const gfx::Vertex bl{x0, y1, 0.0f, 1.0f, 0xFFFFFFFFu, piece.left, piece.bottom};
        // Two triangles share the diagonal from top left to bottom right. They are drawn before
        // the next piece asks for the scratch vertices again.
        gfx::Vertex* v = gfx::ScratchVertices();
        v[0] = tl;
        v[1] = tr;
        v[2] = br;
        v[3] = tl;
        v[4] = br;
        v[5] = bl;
        piece.sprite.BindTexture();
        graphics->DrawPrimitive(v, 6, gfx::kTriangleList);
    }
}

} // namespace ui
