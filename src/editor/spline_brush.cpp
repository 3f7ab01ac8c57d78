/*
 * Holds a brush that draws a spline node by node and one that picks a colour. In the spline brush
 * the node under the pointer is moved by Render, a click fixes it, and the destructor passes the
 * result to the editor. The picker keeps hue, saturation and lightness as its real state and
 * recomputes red, green and blue from them on every Render, so code that writes the colour itself
 * must call SyncFromColor afterwards. Clicks are tested against the positions that Layout sets.
 */
#include "editor/spline_brush.h"

#include <cmath>

#include "foundation/mouse.h"
#include "foundation/screen_values.h"
#include "foundation/spline2d.h"
#include "graphics/debug_draw.h"
#include "graphics/font_manager.h"

namespace editor {

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr float kSplineSpacing = 0.001f;
// The single-precision values of 0.33333 and 0.66666, as the colours were always computed.
constexpr float kThird = 0.33333f;
constexpr float kTwoThirds = 0.66666f;

// One colour channel at hue t, in turns: it climbs from p to q over the first sixth, stays at q up
// to a half, falls back to p by two thirds and rests there. The single wrap is enough because
// callers shift a 0..1 hue by a third at most.
float HueChannel(float p, float q, float t) {
    if (t < 0.0f)
        t += 1.0f;
    if (t > 1.0f)
        t -= 1.0f;
    if (6.0f * t < 1.0f)
        return p + (q - p) * 6.0f * t;
    if (2.0f * t < 1.0f)
        return q;
    if (3.0f * t < 2.0f)
        return p + (q - p) * (kTwoThirds - t) * 6.0f;
    return p;
}

// Packs 0..1 channels as 0xAARRGGBB, clamped and rounded: (1, 1, 0.5, 0) gives 0xFFFF8000, as
// 127.5 rounds to 128.
uint32_t Argb(float a, float r, float g, float b) {
    auto byte = [](float v) { return uint32_t(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f)); };
    return (byte(a) << 24) | (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

bool Inside(const ui::UISprite& sprite, const math::Vec2& q) {
    return q.x >= sprite.pos.x && q.y >= sprite.pos.y && q.x <= sprite.pos.x + sprite.size.x &&
           q.y <= sprite.pos.y + sprite.size.y;
}

void SetupSprite(ui::UISprite& sprite, const char* image) {
    sprite.Setup(image, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
    sprite.GetSize(sprite.size, 1.0f);
}

} // namespace

// Spline brush ---------------------------------------------------------------------------------------

SplineBrush::SplineBrush(EditorMain* editor)
    : EditorBrush(editor), spline(std::make_unique<math::SplineCache2D>(kSplineSpacing)) {
    helpText = "Spline Editor\t\t\t\t\t\nLMB to create a spline node\t\nRMB to delete a node\t\t\t\nSpace to exit and "
               "add spline\t\n";
}

// The node still following the pointer counts too: one click leaves two nodes and so a path, no
// click leaves one and nothing is added. The editor must still be alive here.
SplineBrush::~SplineBrush() {
    if (spline->GetPointCount() >= 2)
        editor->AddSpline(*spline);
}

// Also does the editing: it creates the first node and moves the floating one, so a click relies
// on a frame having been drawn.
void SplineBrush::Render(const math::Vec2& offset, float zoom) {
    const math::Vec2 p = GetCursorScenePos();
    if (spline->GetPointCount() == 0)
        spline->AddPoint(p);
    // The picked node, or else the last one, follows the pointer until a click fixes it.
    if (selected >= 0 && selected < spline->GetPointCount())
        spline->SetPoint(selected, p);
    else
        spline->SetPoint(spline->GetPointCount() - 1, p);
    // Each change of the nodes ends with this, or the curve would be drawn from samples of the old
    // shape.
    spline->FreeSamples();
    dd::DebugDraw& debug = dd::DebugDraw::Instance();
    debug.AddSpline(spline.get(), 0.01f, kWhite, false, offset, zoom);
    const math::Vec2 centre = (p - offset) * zoom;
    // On a screen 1000 wide this is 0.005 at zoom 1 and 0.01 at zoom 2, so the box grows with the
    // scene.
    const math::Vec2 half(5.0f * zoom / screen::values.Width(), 5.0f * zoom / screen::values.Height());
    debug.AddBox2D(centre - half, centre + half, kRed, false);
}

void SplineBrush::OnMouseUp() {
    const math::Vec2 p = GetCursorScenePos();
    if (selected != -1) {
        // The release only lets the moved node go.
        selected = -1;
        return;
    }
    int picked = -1;
    const int last = spline->GetPointCount() - 1;
    // The last node floats under the pointer and would be picked again and again, so it is
    // excluded, as is the first. With nodes 0 to 4 only 1 to 3 can be taken up; elsewhere the
    // click adds a node.
    if (spline->PickPoint(p, picked, spline->pickRadius) && picked > 0 && picked < last) {
        selected = picked;
        return;
    }
    spline->AddPoint(p);
    spline->FreeSamples();
}

// Removes the node being moved, else one within the pick radius; false if there is none. The list
// may become empty, as the next Render starts a new node.
bool SplineBrush::OnRightClick(const math::Vec2& /*pos*/) {
    int index = selected;
    if (index < 0 || index >= spline->GetPointCount()) {
        if (!spline->PickPoint(GetCursorScenePos(), index, spline->pickRadius))
            return false;
    }
    spline->RemovePoint(index);
    spline->FreeSamples();
    selected = -1;
    return true;
}

void SplineBrush::MoveNodeToCursor() {
    const int count = spline->GetPointCount();
    if (count == 0)
        return;
    // The first node moves only when it is the sole one; with none selected the last one moves.
    const int index = selected < 1 || selected >= count ? count - 1 : selected;
    spline->SetPoint(index, GetCursorScenePos());
    spline->FreeSamples();
}

// Colour picker --------------------------------------------------------------------------------------

void HslToRgb(float h, float s, float l, float& r, float& g, float& b) {
    // q is the strongest channel and p the weakest. Hue 0, saturation 1, lightness 0.5 gives q = 1
    // and p = 0, and the three shifted lookups return 1, 0, 0: pure red.
    const float q = l <= 0.5f ? l * (s + 1.0f) : l + s - l * s;
    const float p = 2.0f * l - q;
    r = HueChannel(p, q, h + kThird);
    g = HueChannel(p, q, h);
    b = HueChannel(p, q, h - kThird);
}

ColorPickerBrush::ColorPickerBrush(EditorMain* editor) : EditorBrush(editor) {
    SetupSprite(wheel, "framework/color_wheel.png");
    SetupSprite(hueFill, "framework/color_current.png");
    SetupSprite(colourMask, "framework/color_mask.png");
    SetupSprite(alphaBar, "framework/alpha_mask.png");
    SetupSprite(swatch, "framework/color_current.png");
    SetupSprite(hueMarker, "framework/color_marker.png");
    SetupSprite(slMarker, "framework/color_marker.png");
    SetupSprite(alphaMarkerSprite, "framework/color_marker.png");
    // The wheel is hit through its picture rather than its rectangle; OnMouseDown ignores it
    // without this mask.
    wheel.BuildHitMask();
}

math::Vec2 ColorPickerBrush::Pointer() const {
    return input::Mouse::Instance().GetPosition();
}

void ColorPickerBrush::Layout() {
    const float w = screen::values.Width();
    const float h = screen::values.Height();
    wheel.pos = pickerPos;
    colourMask.pos = pickerPos + (wheel.size - colourMask.size) * 0.5f;
    hueFill.pos = colourMask.pos;
    hueFill.size = colourMask.size;
    float r = 0.0f, g = 0.0f, b = 0.0f;
    // Full saturation at half lightness is the pure hue, which the mask is then drawn over.
    HslToRgb(hue, 1.0f, 0.5f, r, g, b);
    hueFill.color = Argb(1.0f, r, g, b);
    alphaBar.pos = pickerPos + math::Vec2(wheel.size.x + 10.0f / h, 0.0f);
    swatch.pos = pickerPos + math::Vec2(0.0f, wheel.size.y + 10.0f / h);
    swatch.size.x = 200.0f / w;
    swatch.color = Argb(colour[3], colour[0], colour[1], colour[2]);
    const math::Vec2 centre = wheel.pos + wheel.size * 0.5f;
    // Clockwise from straight up.
    const float radians = hue * 360.0f * 3.14159265f / 180.0f;
    // A fraction of the screen width, so the vertical part is scaled by w / h to keep the circle
    // round: at 1600 by 900 it is 0.054 across and 0.097 down. Hue 0.25 puts the marker straight
    // to the right.
    const float reach = 87.0f / w;
    hueMarker.pos = centre + math::Vec2(std::sin(radians) * reach, -std::cos(radians) * reach * (w / h)) -
                    hueMarker.size * 0.5f;
    slMarker.pos = colourMask.pos +
                   math::Vec2(saturationLightness.x * colourMask.size.x, saturationLightness.y * colourMask.size.y) -
                   slMarker.size * 0.5f;
    alphaMarkerSprite.pos = math::Vec2(alphaBar.pos.x + alphaBar.size.x * 0.5f, alphaBar.pos.y + alphaMarker * alphaBar.size.y) -
                            alphaMarkerSprite.size * 0.5f;
}

// Leaves alpha alone. The square's y grows downwards while lightness falls, so its top edge is
// white.
void ColorPickerBrush::UpdateColour() {
    HslToRgb(hue, saturationLightness.x, 1.0f - saturationLightness.y, colour[0], colour[1], colour[2]);
}

void ColorPickerBrush::Render(const math::Vec2& /*viewOffset*/, float /*zoom*/) {
    Layout();
    UpdateColour();
    wheel.Render();
    hueFill.Render();
    colourMask.Render();
    alphaBar.Render();
    swatch.Render();
    FontManager::Instance().Print(swatch.pos, "%s", "Click to select");
    hueMarker.RenderRotated();
    slMarker.RenderRotated();
    alphaMarkerSprite.RenderRotated();
    dd::DebugDraw::Instance().AddBox2D(alphaBar.pos, alphaBar.pos + alphaBar.size, kWhite, false);
}

// Repeats while the button is held, so dragging works. The square lies in the middle of the wheel
// and is tested before it. OnColorChanged is called even when the press hits no part of the
// picker.
void ColorPickerBrush::OnMouseDown() {
    Layout();
    const math::Vec2 q = Pointer();
    if (Inside(alphaBar, q) && alphaBar.size.y > 0.0f) {
        // Alpha is 0 at the top of the bar and 1 at the bottom; a quarter of the way down gives
        // 0.25.
        alphaMarker = (q.y - alphaBar.pos.y) / alphaBar.size.y;
        colour[3] = alphaMarker;
    } else if (Inside(colourMask, q) && colourMask.size.x > 0.0f && colourMask.size.y > 0.0f) {
        saturationLightness.x = (q.x - colourMask.pos.x) / colourMask.size.x;
        saturationLightness.y = (q.y - colourMask.pos.y) / colourMask.size.y;
    } else if (wheel.HasHitMask() && wheel.HitTest(q, false, 0.0f)) {
        // Points from the pointer to the centre. A pointer straight above gives hue 0, to the
        // right about 0.25, and to the left about -0.25, which wraps to 0.75.
        math::Vec2 d = wheel.pos + wheel.size * 0.5f - q;
        const float length = d.Length();
        if (length > 0.0f)
            d = d * (1.0f / length);
        // Divided by 6.28, as the wheel's picture was made for.
        hue = std::atan2(-d.x, d.y) * 0.15923566878980891f;
        if (hue < 0.0f)
            hue += 1.0f;
    }
    UpdateColour();
    OnColorChanged(colour[0], colour[1], colour[2], colour[3]);
}

// Picks on release, since the press repeats while held and would pick the same colour many times.
void ColorPickerBrush::OnMouseUp() {
    if (Inside(swatch, Pointer()))
        OnColorPicked(colour[0], colour[1], colour[2], colour[3]);
}

// The inverse of HslToRgb: (0, 0.5, 0.5) has lightness 0.25, saturation 1 and h = 3 sixths, so hue
// 0.5.
void ColorPickerBrush::SyncFromColor() {
    const float r = colour[0], g = colour[1], b = colour[2];
    const float high = std::fmax(r, std::fmax(g, b));
    const float low = std::fmin(r, std::fmin(g, b));
    const float l = (high + low) / 2.0f;
    float h = 0.0f;
    float s = 0.0f;
    // Near-greys keep hue and saturation 0, which also avoids dividing by zero for black and
    // white.
    if (high - low > 0.01f) {
        const float range = high - low;
        s = l < 0.5f ? range / (high + low) : range / (2.0f - high - low);
        if (std::fabs(r - high) <= 0.01f)
            h = (g - b) / range;
        else if (std::fabs(g - high) <= 0.01f)
            h = (b - r) / range + 2.0f;
        else
            h = (r - g) / range + 4.0f;
    }
    hue = h / 6.0f;
    // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.083, wrapped to 0.917.
    if (hue < 0.0f)
        hue += 1.0f;
    saturationLightness = math::Vec2(s, 1.0f - l);
    alphaMarker = colour[3];
}

} // namespace editor
