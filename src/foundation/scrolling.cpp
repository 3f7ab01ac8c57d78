#include "foundation/scrolling.h"

#include <algorithm>

#include "foundation/mouse.h"

namespace math {

namespace {

ScrollInput MouseOnly() {
    ScrollInput state;
    state.pointer = input::Mouse::Instance().GetPosition();
    return state;
}

ScrollInputSource inputSource = &MouseOnly;

} // namespace

void Scrolling::SetInputSource(ScrollInputSource source) {
    inputSource = source ? source : &MouseOnly;
}

void Scrolling::Update(float dt) {
    if (!IsScrollActive())
        return;
    const bool movedBefore = moved;
    if (!AutoScroll(dt))
        EdgeScroll(dt);
    if (moved) {
        Vec2 min, max;
        GetBounds(min, max);
        ClampOffset(offset, min, max, zoom);
    } else if (movedBefore) {
        OnScrollStopped();
    }
}

void Scrolling::ClampOffset(Vec2& offset, const Vec2& min, const Vec2& max, float zoom) {
    if (zoom <= 0.0f)
        return;
    // Lowered first, then raised: when the bounds cross, the minimum wins.
    offset.x = std::min(offset.x, max.x * zoom - 1.0f / zoom);
    offset.y = std::min(offset.y, max.y * zoom - 1.0f / zoom);
    offset.x = std::max(offset.x, min.x);
    offset.y = std::max(offset.y, min.y);
}

bool Scrolling::AutoScroll(float dt) {
    moved = false;
    if (scrollCounter.remaining < 0.0f)
        return false;
    scrollCounter.Advance(dt);
    if (scrollCounter.remaining < 0.0f) {
        offset = scrollEnd;
        scrollCounter.remaining = -1.0f;
    } else {
        offset = scrollStart + (scrollEnd - scrollStart) * scrollCounter.GetProgress();
    }
    moved = true;
    return true;
}

bool Scrolling::EdgeScroll(float dt) {
    moved = false;
    if (!CanEdgeScroll())
        return false;
    const float m = GetEdgeMargin();
    const float k = GetEdgeSpeed();
    const ScrollInput state = inputSource();
    float x = state.pointer.x;
    const float y = state.pointer.y;
    // A 4:3 picture shown in the middle of a wide screen: map its central three quarters to the view.
    if (UseWideScreenMapping() && state.fullscreen && !state.desktopWidescreen && state.regularScreen)
        x = std::clamp((x - 0.12500001f) * 1.3333334f, 0.0f, 1.0f);

    auto speed = [dt, k, m](float p) {
        if (p < m)
            return -dt * k * (m - p);
        if (p > 1.0f - m)
            return dt * k * (m + p - 1.0f);
        return 0.0f;
    };
    const Vec2 v{speed(x), speed(y)};
    if (v.x == 0.0f && v.y == 0.0f)
        return false;
    offset += v * zoom;
    moved = true;
    return true;
}

void Scrolling::SnapToEnd() {
    // The end of the last scroll outlives it: a view at rest, moved since by the pointer, keeps its place.
    if (scrollCounter.remaining >= 0.0f)
        offset = scrollEnd;
    scrollCounter.remaining = -1.0f;
}

} // namespace math
