/*
 * Fills a rectangle with a repeating picture that slides as time passes. The item owns one layer
 * and forwards updates, drawing and hit tests to it; without a layer it draws nothing and takes no
 * hits. Setup must succeed before a layer can move or draw, and Start must be called before Update
 * does anything, though a stopped layer still draws. Update moves the grid start and wraps it to
 * within one tile before the origin, and Render relies on that to cover the rectangle's left and
 * top edges.
 */
#include "hom/rooms/kinds/hom_scroll_item.h"

#include <algorithm>
#include <cmath>

#include "hom/data/hom_scene_data.h"
#include "hom/rooms/hom_room.h"

namespace hom {

namespace {

// Brings the grid start back within one tile before the origin along one axis. A whole number of tiles
// at once: a long frame or a fast layer must not loop tile by tile, and a tile of no size cannot wrap.
float Wrap(float start, float origin, float tile) {
    if (!(tile > 0.0f) || !std::isfinite(start) || !std::isfinite(origin))
        return origin;
    // With origin 0 and tile 10, a start of 25 gives ceil(2.5) = 3 tiles back, so -5.
    if (start > origin)
        start -= std::ceil((start - origin) / tile) * tile;
    // One tile fewer than the rounded-up distance keeps the first tile touching the origin: with
    // tile 10, a start of -37 moves by ceil(3.7) - 1 = 3 tiles to -7.
    if (start + tile < origin)
        start += (std::ceil((origin - start) / tile) - 1.0f) * tile;
    // Rounding can leave the start a hair outside the band; one step puts it back.
    if (start > origin)
        start -= tile;
    else if (start + tile < origin)
        start += tile;
    return start;
}

// Tiles drawn along one axis of a frame; a layer that would need more draws the first ones only.
constexpr int kMaxTilesPerAxis = 512;

} // namespace

HOMScrollLayer::HOMScrollLayer(HOMRoom* layerRoom) : room(layerRoom) {}

HOMScrollLayer::~HOMScrollLayer() = default;

// The running flag is not touched here, so giving a running layer another record keeps it sliding.
// On failure the layer may already point at the new record, so callers drop it.
bool HOMScrollLayer::Setup(const std::string& name) {
    info = ScrollLayerData::Instance().Find(name);
    if (!info)
        return false;
    Restart();
    picture.Setup(info->Image, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
    if (!picture.HasImage())
        return false;
    picture.Update(0.0f);
    events.clear();
    for (const ScrollLayerAction& part : info->Actions)
        events.push_back(Event{part.Time, part.Actions, false});
    return true;
}

void HOMScrollLayer::Restart() {
    if (info && info->Duration > 0.0f)
        runTimer = math::Counter(info->Duration);
    for (Event& event : events)
        event.fired = false;
    gridStart = origin;
}

void HOMScrollLayer::Finish() {
    // Cleared before the actions run, so an end action that starts the layer again leaves it
    // running.
    running = false;
    if (room && info && !info->EndActions.empty())
        room->RunActions(info->EndActions, false, std::string());
}

void HOMScrollLayer::SetOrigin(const math::Vec2& point) {
    // Shifting by the same amount keeps the slide where it was: a grid 0.2 before the origin is
    // still 0.2 before it after the move.
    gridStart += point - origin;
    origin = point;
}

math::Vec2 HOMScrollLayer::GetTileSize() const {
    math::Vec2 tile;
    picture.GetSize(tile, 1.0f);
    return tile;
}

void HOMScrollLayer::Update(float dt) {
    if (!running || !info)
        return;
    if (info->Duration > 0.0f) {
        // Tested before the timer advances, so the layer ends on the update after the one that ran
        // the time out, and that last step can still fire its timed actions. A duration of zero or
        // less skips this block: no end and no timed actions.
        if (runTimer.remaining < 0.0f) {
            Finish();
            return;
        }
        runTimer.Advance(dt);
        if (room) {
            const float elapsed = runTimer.duration - runTimer.remaining;
            // Actions may finish or restart this layer; the list is walked by index.
            for (size_t i = 0; i < events.size(); ++i) {
                if (events[i].fired || !(events[i].time < elapsed))
                    continue;
                // Marked before the actions run, so a restart made by them clears the mark and it
                // stays cleared.
                events[i].fired = true;
                room->RunActions(events[i].actions, false, std::string());
            }
        }
    }
    gridStart += info->Speed * dt;
    const math::Vec2 tile = GetTileSize();
    gridStart.x = Wrap(gridStart.x, origin.x, tile.x);
    gridStart.y = Wrap(gridStart.y, origin.y, tile.y);
}

void HOMScrollLayer::Render(const math::Vec2&, const math::Vec2& offset, float zoom) {
    if (!info || !picture.HasImage())
        return;
    const math::Vec2 tile = GetTileSize();
    if (!(tile.x > 0.0f) || !(tile.y > 0.0f))
        return;
    const math::Vec2 drawn = tile * (scale * zoom);
    const math::Vec2 end = origin + size;
    int columns = 0;
    for (float x = gridStart.x; x < end.x && columns < kMaxTilesPerAxis; x += tile.x, ++columns) {
        int rows = 0;
        for (float y = gridStart.y; y < end.y && rows < kMaxTilesPerAxis; y += tile.y, ++rows) {
            picture.size = drawn;
            // Tiles are spaced by their unscaled size and each shrinks about its own centre: a 0.2
            // tile at scale 0.5 is drawn 0.1 wide, 0.05 in from its cell's edge.
            picture.pos = (math::Vec2(x, y) - offset + tile * ((1.0f - scale) * 0.5f)) * zoom;
            const math::Vec2 clipMin(std::max(origin.x, picture.pos.x), std::max(origin.y, picture.pos.y));
            const math::Vec2 clipMax(std::min(end.x, picture.pos.x + drawn.x),
                                     std::min(end.y, picture.pos.y + drawn.y));
            picture.RenderClipped(clipMin, clipMax);
            picture.size = tile;
        }
    }
}

HOMScrollItem::HOMScrollItem(HOMRoom* itemRoom) : HOMItem(itemRoom) {}

HOMScrollItem::~HOMScrollItem() = default;

void HOMScrollItem::Init(const std::string& itemName, const std::string& imageName, int x, int y, int width,
                         int height, int itemDepth, const std::string& itemExtra) {
    HOMItem::Init(itemName, imageName, x, y, width, height, itemDepth, itemExtra);
    if (itemExtra.empty())
        return;
    layer.reset();
    auto made = std::make_unique<HOMScrollLayer>(room);
    if (!made->Setup(itemExtra)) {
        LogWarning("Scroll item " + itemName + ": no usable scroll layer " + itemExtra);
        return;
    }
    layer = std::move(made);
    // Setup left the grid at the layer's zero origin, so this moves both to the item's place.
    layer->SetOrigin(GetPos(true));
    layer->size = size;
    layer->scale = scale;
}

void HOMScrollItem::Update(float dt) {
    if (layer)
        layer->Update(dt);
}

void HOMScrollItem::RenderImage(const math::Vec2& itemPosition, const math::Vec2& offset, float zoom) {
    if (layer)
        layer->Render(itemPosition, offset, zoom);
}

void HOMScrollItem::RenderFront(const math::Vec2& itemPosition, const math::Vec2& offset, float zoom) {
    if (layer)
        layer->RenderFront(itemPosition, offset, zoom);
}

bool HOMScrollItem::HitTest(const math::Vec2& point) {
    return layer ? layer->HitTest(point) : false;
}

// A layer made here keeps its default origin, size and scale, while an existing one keeps the
// values it had. A name that cannot be set up removes the layer, and the item then shows nothing.
void HOMScrollItem::SetImage(const std::string& imageName) {
    if (!layer)
        layer = std::make_unique<HOMScrollLayer>(room);
    if (!layer->Setup(imageName))
        layer.reset();
}

} // namespace hom
