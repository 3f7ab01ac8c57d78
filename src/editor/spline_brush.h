#pragma once
// The brushes several editors share: a spline clicked node by node into the scene and handed to the
// editor when the brush ends, and a colour picker of hue wheel, saturation-lightness square and alpha bar.
#include <memory>

#include "editor/editor_main.h"
#include "ui/ui_sprite.h"

namespace math {
class SplineCache2D;
}

namespace editor {

class SplineBrush : public EditorBrush {
public:
    explicit SplineBrush(EditorMain* editor);
    // Hands a spline of two or more nodes to the editor.
    ~SplineBrush() override;

    void Render(const math::Vec2& viewOffset, float zoom) override;
    void OnMouseUp() override;
    bool OnRightClick(const math::Vec2& pos) override;
    virtual void MoveNodeToCursor();

    math::SplineCache2D& GetSpline() { return *spline; }

    std::unique_ptr<math::SplineCache2D> spline;
    int selected = -1;
};

// HSL (all 0..1) to r, g, b.
void HslToRgb(float h, float s, float l, float& r, float& g, float& b);

class ColorPickerBrush : public EditorBrush {
public:
    explicit ColorPickerBrush(EditorMain* editor);

    void Render(const math::Vec2& viewOffset, float zoom) override;
    void OnMouseDown() override;
    void OnMouseUp() override;
    bool RepeatsWhileHeld() override { return true; }
    // The swatch was clicked.
    virtual void OnColorPicked(float /*r*/, float /*g*/, float /*b*/, float /*a*/) {}
    virtual void OnColorChanged(float /*r*/, float /*g*/, float /*b*/, float /*a*/) {}

    // Hue, saturation, lightness and alpha marker from the colour.
    void SyncFromColor();
    // Places the parts of the picker; Render does it every frame.
    void Layout();

    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float hue = 0.0f;
    float alphaMarker = 1.0f;
    // (saturation, 1 - lightness).
    math::Vec2 saturationLightness{0.0f, 0.0f};
    math::Vec2 pickerPos{0.1f, 0.15f};
    ui::UISprite wheel;
    ui::UISprite hueFill;
    ui::UISprite colourMask;
    ui::UISprite alphaBar;
    ui::UISprite swatch;
    ui::UISprite hueMarker;
    ui::UISprite slMarker;
    ui::UISprite alphaMarkerSprite;

protected:
    // The pointer in screen units, from the mouse state.
    virtual math::Vec2 Pointer() const;

private:
    void UpdateColour();
};

} // namespace editor
