/*
 * Shows the carried item and its way back to the inventory. StartReturn builds a flight and adds
 * it to returns; RenderReturn first lets Swing use up the flight's turns and then moves it toward
 * the slot. RenderReturn is given no time of its own, so Update keeps the frame's step for it.
 */
#include "game/morv_drag_item.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/mouse.h"
#include "hom/data/hom_item_data.h"
#include "hom/rooms/hom_inventory.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

void MORVDragItem::Update(float step) {
    HOMDragItem::Update(step);
    lastStep = step;
}

// The count picks the direction: 4 and 2 rise to +30, 3 falls to -30, and 1 goes back to 0. From
// rest, 4 swings cover 30 + 60 + 60 + 30 = 180 degrees, about 0.36 seconds at 500 degrees a
// second. Each end is clamped, so a long frame can't overshoot it.
void MORVDragItem::Swing(float& angle, int& swings, float step) {
    if (swings <= 0)
        return;
    if (swings % 2 == 0) {
        angle += step;
        if (angle >= kSwingAngle) {
            angle = kSwingAngle;
            --swings;
        }
    } else if (swings > 1) {
        angle -= step;
        if (angle <= -kSwingAngle) {
            angle = -kSwingAngle;
            --swings;
        }
    } else if (angle > 0.0f) {
        angle -= step;
        if (angle <= 0.0f) {
            angle = 0.0f;
            swings = 0;
        }
    } else {
        // The last swing can also start at or below zero, and then it rises to rest.
        angle += step;
        if (angle >= 0.0f) {
            angle = 0.0f;
            swings = 0;
        }
    }
}

math::Vec2 MORVDragItem::GetPictureSize() const {
    const math::Vec2 size = HOMDragItem::GetPictureSize();
    ui::UIWidget* screen = ui::UIManager::Instance().FindPanel("game_screen");
    const ui::UIWidget* icon = screen ? screen->FindChild("inv_slot1_icon") : nullptr;
    if (!icon || size.x <= 0.0f || size.y <= 0.0f)
        return size;
    const math::Vec2 room = icon->GetSize();
    // The smaller ratio keeps the picture's proportions, and the 1.0 keeps a small picture from
    // growing: 120 x 60 in a 60 x 60 icon is scaled by 0.5 to 60 x 30.
    const float scale = std::min({1.0f, room.x / size.x, room.y / size.y});
    return size * scale;
}

void MORVDragItem::StartReturn(bool refused) {
    hom::HOMInventory* inventory = hom::HOMInventory::Instance();
    // A biped-animated item has no picture to fly.
    if (!inventory || !carried || !picture.HasImage())
        return;
    auto flight = std::make_unique<RETURN_ITEM_SPRITE>();
    flight->picture.Setup(picture.GetName(), math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
    flight->item = carried;
    flight->turns = refused ? kRefusedSwings : 0;
    flight->size = GetPictureSize();
    math::Vec2 slot(0.0f, 0.0f);
    const bool shown = inventory->GetItemPosition(slot, carried, true, nullptr);
    // Each end is placed with the size the picture has there, since the scale changes on the way.
    GetDrawPos(flight->from, input::Mouse::Instance().GetPosition(), flight->size * flight->startScale,
               anchor);
    GetDrawPos(flight->to, slot, flight->size * flight->endScale, anchor);
    flight->timer = math::Counter(GetReturnTime(), GetReturnTime());
    const math::Vec2 d = flight->to - flight->from;
    // With no slot position, or one nearer than half the picture's width, the timer starts already
    // spent: a picture 80 wide needs at least 40 to fly.
    if (!shown || std::sqrt(d.x * d.x + d.y * d.y) < flight->size.x * 0.5f)
        flight->timer.remaining = -1.0f;
    returns.push_back(std::move(flight));
}

void MORVDragItem::RenderReturn(RETURN_ITEM& flight) {
    auto* sprite = dynamic_cast<RETURN_ITEM_SPRITE*>(&flight);
    if (!sprite) {
        HOMDragItem::RenderReturn(flight);
        return;
    }
    float angle = sprite->picture.rotation;
    // Swing changes this local copy, not the sprite's rotation; the new angle goes on through
    // Render below. A step of 0.02 seconds turns it by 10 degrees.
    Swing(angle, flight.turns, lastStep * kSwingSpeed);
    // The item stays where it was dropped until the swinging ends, then flies.
    if (flight.turns > 0)
        flight.timer.remaining = flight.timer.duration;
    // A flight without a duration counts as arrived, which also avoids dividing by zero.
    const float t = flight.timer.duration > 0.0f
                        ? std::clamp(1.0f - flight.timer.remaining / flight.timer.duration, 0.0f, 1.0f)
                        : 1.0f;
    const math::Vec2 position = flight.from + (flight.to - flight.from) * t;
    const float scaleBy = flight.startScale + t * (flight.endScale - flight.startScale);
    const int alpha = int((flight.startAlpha + t * (flight.endAlpha - flight.startAlpha)) * 255.0f);
    flight.Render(position, angle, scaleBy, alpha);
}
