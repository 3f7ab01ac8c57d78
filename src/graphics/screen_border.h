#pragma once
// Decorated letterbox borders: made by the game layer, handed to the graphics object, which asks it
// to cover the margins around the design area instead of drawing black bars.
#include "graphics/graphics.h"

class ScreenBorder {
public:
    virtual ~ScreenBorder() = default;
    virtual void Update(float dt) { (void)dt; }
    // Places the border pictures over the four rectangles (all zero when not needed); false when a
    // picture is smaller than its rectangle, and Render then draws nothing.
    virtual bool Setup(const ScreenRect& left, const ScreenRect& right, const ScreenRect& top,
                       const ScreenRect& bottom) = 0;
    virtual void Render() = 0;
};
