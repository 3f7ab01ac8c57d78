#pragma once
// Queues up to 1000 sprite draws of one frame and renders them in as few draw calls as it can: one run
// per texture, optionally sorted by texture first. It owns nothing: queued sprites must live until the
// batch is rendered.
#include <array>

#include "foundation/vec2.h"

namespace ui {

class UISprite;

class SpriteBatch {
public:
    static constexpr int kMaxEntries = 1000;
    static constexpr int kMaxVertices = 20000;

    struct Entry {
        UISprite* sprite = nullptr;
        math::Vec2 pos;
        bool clipped = false;
        bool rotated = false;
        math::Vec2 clipMin;
        math::Vec2 clipMax;
        float rotation = 0.0f;
    };

    SpriteBatch();

    void Add(UISprite* sprite, const math::Vec2& pos);
    void AddRotated(UISprite* sprite, float degrees);
    void AddClipped(UISprite* sprite, const math::Vec2& clipMin, const math::Vec2& clipMax);
    // Draws and empties the queue; a point p is drawn at (p - offset) x scale.
    void Render(const math::Vec2& offset, float scale, bool sort);

    int GetCount() const { return count; }
    // Draw calls made by the last Render.
    int GetLastDrawCalls() const { return lastDrawCalls; }

private:
    void Flush();

    std::array<Entry, kMaxEntries> entries;
    int count = 0;
    int pending = 0;
    int lastDrawCalls = 0;
};

} // namespace ui
