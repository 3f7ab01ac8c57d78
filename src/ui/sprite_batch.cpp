/*
 * Collects sprite quads and gathers neighbouring entries that share a surface into one draw call.
 * The Add methods fill the queue; Render walks it, appends vertices to the shared scratch array
 * and calls Flush when the surface changes or room runs out. An entry freezes position and
 * rotation when queued, while picture, size, texture coordinates and colour are read from the
 * sprite during Render.
 */
#include "ui/sprite_batch.h"

#include <algorithm>
#include <cstdint>

#include "graphics/graphics.h"
#include "graphics/image.h"
#include "ui/ui_sprite.h"

namespace ui {

namespace {

// Sort key: entries without a picture first, then by surface.
uintptr_t SurfaceKey(const SpriteBatch::Entry& e) {
    const Image* image = e.sprite ? e.sprite->GetImage() : nullptr;
    if (!image)
        return 0;
    // The set low bit gives a picture with a null surface the key 1, apart from the 0 of entries
    // without a picture.
    return reinterpret_cast<uintptr_t>(const_cast<Image*>(image)->GetSurface()) | 1u;
}

} // namespace

SpriteBatch::SpriteBatch() = default;

void SpriteBatch::Add(UISprite* sprite, const math::Vec2& pos) {
    if (!sprite || count >= kMaxEntries)
        return;
    Entry& e = entries[size_t(count++)];
    e.sprite = sprite;
    e.pos = pos;
    e.clipped = false;
    e.rotation = sprite->rotation;
    e.rotated = sprite->rotation != 0.0f;
}

void SpriteBatch::AddRotated(UISprite* sprite, float degrees) {
    if (!sprite)
        return;
    // Set before Add, which copies it into the entry. The sprite keeps the angle afterwards, and 0
    // degrees takes the unrotated path.
    sprite->rotation = degrees;
    Add(sprite, sprite->pos);
}

void SpriteBatch::AddClipped(UISprite* sprite, const math::Vec2& clipMin, const math::Vec2& clipMax) {
    if (!sprite || count >= kMaxEntries)
        return;
    Entry& e = entries[size_t(count++)];
    e.sprite = sprite;
    e.pos = sprite->pos;
    e.clipped = true;
    e.rotated = false;
    e.rotation = 0.0f;
    e.clipMin = clipMin;
    e.clipMax = clipMax;
}

void SpriteBatch::Flush() {
    if (pending > 0) {
        if (Graphics* graphics = Graphics::Instance())
            graphics->DrawPrimitive(gfx::ScratchVertices(), uint32_t(pending), gfx::kTriangleList);
        ++lastDrawCalls;
    }
    pending = 0;
}

void SpriteBatch::Render(const math::Vec2& offset, float scale, bool sort) {
    lastDrawCalls = 0;
    if (count == 0)
        return;
    Graphics* graphics = Graphics::Instance();
    // std::sort is not stable, so sprites of one surface may swap places too; sorting suits only
    // sprites whose overlap order does not matter.
    if (sort)
        std::sort(entries.begin(), entries.begin() + count,
                  [](const Entry& a, const Entry& b) { return SurfaceKey(a) < SurfaceKey(b); });
    Image* current = entries[0].sprite->GetImage();
    if (graphics)
        graphics->SetTexture(0, current);
    pending = 0;
    gfx::Vertex* scratch = gfx::ScratchVertices();
    for (int i = 0; i < count; ++i) {
        Entry& e = entries[size_t(i)];
        Image* image = e.sprite->GetImage();
        if (!image)
            continue;
        if (!current || current->GetSurface() != image->GetSurface()) {
            Flush();
            current = image;
            if (graphics)
                graphics->SetTexture(0, current);
        } else if (pending + 6 > kMaxVertices) {
            // 19994 pending vertices still leave room for a quad; from 19995 on they are drawn
            // first and the array is refilled from its start.
            Flush();
            if (graphics)
                graphics->SetTexture(0, current);
        }
        UISprite& s = *e.sprite;
        int written;
        if (e.clipped) {
            // The sprite itself moves; a clipped entry is not scaled.
            s.pos = e.pos - offset;
            written = s.BuildClippedQuad(e.clipMin, e.clipMax, scratch + pending);
        } else if (e.rotated) {
            written = gfx::BuildRotatedQuad((e.pos - offset) * scale, s.size * scale, e.rotation, s.uv1,
                                            s.uv2, s.color, scratch + pending);
        } else {
            written = gfx::BuildQuad((e.pos - offset) * scale, s.size * scale, s.uv1, s.uv2, s.color,
                                     scratch + pending);
        }
        pending += written;
    }
    Flush();
    count = 0;
}

} // namespace ui
