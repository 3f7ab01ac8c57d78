#pragma once
// What the hidden-object scene benchmarks share: where to click next.
#include "foundation/vec2.h"
#include "hom/minigame/hom_minigame_ho.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"

namespace bench {

// A point of an unfound listed item that no item in front of it covers; false when no such item is left.
inline bool UncoveredTarget(const hom::HOMMinigameHO& game, hom::HOMRoom& room, math::Vec2& point) {
    for (const auto& entry : game.items) {
        hom::HOMItem* item = entry->item;
        if (entry->found || item == nullptr)
            continue;
        for (int gy = 0; gy < 8; ++gy)
            for (int gx = 0; gx < 8; ++gx) {
                const math::Vec2 p = item->position + math::Vec2(item->size.x * (float(gx) + 0.5f) / 8.0f,
                                                                 item->size.y * (float(gy) + 0.5f) / 8.0f);
                if (room.items.FindAt(p, 0, -1) == item) {
                    point = p;
                    return true;
                }
            }
    }
    return false;
}

} // namespace bench
