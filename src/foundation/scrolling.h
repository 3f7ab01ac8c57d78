#pragma once
// The scrollable view offset that rooms and game states derive from: edge scrolling with the mouse,
// automatic scrolls driven by a counter, and clamping to the owner's bounds.
#include "foundation/counter.h"
#include "foundation/vec2.h"

namespace math {

// What edge scrolling reads of the outside world: the mouse's stored position (fractions of the screen)
// and the display flags of the application and the window handler. The default source gives the mouse's
// stored position with every flag clear; the application installs one that adds its display flags.
struct ScrollInput {
    Vec2 pointer{0.5f, 0.5f};
    bool fullscreen = false;
    bool desktopWidescreen = false;
    bool regularScreen = false;
};
using ScrollInputSource = ScrollInput (*)();

class Scrolling {
public:
    Scrolling() = default;
    virtual ~Scrolling() = default;

    virtual bool IsScrollActive() { return true; }
    virtual bool CanScroll() { return true; }
    virtual bool CanEdgeScroll() { return true; }
    virtual bool UseWideScreenMapping() { return true; }
    virtual float GetEdgeMargin() { return 0.1f; }
    virtual float GetEdgeSpeed() { return 1.5f; }
    virtual void GetBounds(Vec2& min, Vec2& max) = 0;
    virtual void Update(float dt);
    virtual bool EdgeScroll(float dt);
    virtual bool AutoScroll(float dt);
    virtual void OnScrollStopped() {}

    void SnapToEnd();
    static void ClampOffset(Vec2& offset, const Vec2& min, const Vec2& max, float zoom);

    // nullptr puts the default back.
    static void SetInputSource(ScrollInputSource source);

    Vec2 offset;
    float zoom = 1.0f;
    Counter scrollCounter{1.0f, -1.0f};
    Vec2 scrollStart;
    Vec2 scrollEnd;
    bool moved = false;
};

} // namespace math
