/*
 * Carries one inventory item under the mouse and flies released items back to their slots. Pick
 * marks the inventory entry as carried and loads a picture for it; Release either drops the item
 * or lets StartReturn add a flight to the list. Update counts the flights down, and a finished one
 * clears the carried mark, so the unit stays out of its slot while in the air. Render draws the
 * flights and then the carried item, both placed by GetDrawPos. The remaining functions find the
 * room item to use it on and the inventory item that may be picked up.
 */
#include "hom/rooms/hom_drag_item.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/log.h"
#include "foundation/mouse.h"
#include "foundation/screen_values.h"
#include "hom/data/hom_item_data.h"
#include "hom/rooms/hom_game_state.h"
#include "hom/rooms/hom_inventory.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_sys_opt.h"

namespace hom {

namespace {

std::unique_ptr<HOMDragItem>& Slot() {
    static std::unique_ptr<HOMDragItem> drag;
    return drag;
}

// The alpha goes into the top byte: 128 gives 0x80FFFFFF. Clamping keeps values outside 0 to 255
// from wrapping round.
uint32_t WhiteWithAlpha(int alpha) {
    return (uint32_t(std::clamp(alpha, 0, 255)) << 24) | 0x00FFFFFFu;
}

// Projects the point onto the line and clamps to the segment's ends. For a (0, 0), b (2, 0) and p
// (3, 1), t is 6 / 4 = 1.5, clamped to 1, so the distance is measured to b and is about 1.41. The
// variable length holds the squared length; when it is zero, the distance to a is used.
float DistanceToSegment(const math::Vec2& p, const math::Vec2& a, const math::Vec2& b) {
    const math::Vec2 ab = b - a;
    const float length = ab.x * ab.x + ab.y * ab.y;
    float t = length > 0.0f ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / length : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const math::Vec2 d = p - (a + ab * t);
    return std::sqrt(d.x * d.x + d.y * d.y);
}

// The shortest distance from the point to the four edges of the item's rectangle.
float DistanceToEdges(const math::Vec2& p, const HOMItem& item) {
    const math::Vec2 corners[4] = {item.position, item.position + math::Vec2(item.size.x, 0.0f),
                                   item.position + item.size, item.position + math::Vec2(0.0f, item.size.y)};
    float best = std::numeric_limits<float>::max();
    for (int i = 0; i < 4; ++i)
        best = std::min(best, DistanceToSegment(p, corners[i], corners[(i + 1) % 4]));
    return best;
}

bool BipedHasParts(const bones::Biped& biped) {
    return !biped.GetParts().empty();
}

math::Vec2 BipedSize(const bones::Biped& biped) {
    math::Vec2 min;
    math::Vec2 max;
    if (!biped.GetBounds(min, max))
        return math::Vec2(0.0f, 0.0f);
    return max - min;
}

} // namespace

void HOMDragItem::RETURN_ITEM_SPRITE::Render(const math::Vec2& position, float rotationDegrees, float scaleBy,
                                             int alpha) {
    math::Vec2 natural = size;
    picture.GetSize(natural, scaleBy);
    picture.SetRect(position, natural, rotationDegrees, 0.0f, WhiteWithAlpha(alpha));
    picture.RenderRotated();
}

// The rotation is ignored, so a skeletal picture flies back without spinning.
void HOMDragItem::RETURN_ITEM_BIPED::Render(const math::Vec2& position, float, float scaleBy, int alpha) {
    const math::Vec2 bounds = BipedSize(picture);
    picture.position = position + bounds * 0.5f;
    picture.scale = scaleBy;
    picture.color = WhiteWithAlpha(alpha);
    picture.Render(math::Vec2(0.0f, 0.0f));
}

// Returns null as long as there is no HOMSysOpt to create the object, and tries again at the next
// call, so callers have to check the result. The slot owns what CreateDragItem returns.
HOMDragItem* HOMDragItem::Instance() {
    if (!Slot())
        if (HOMSysOpt* hooks = HOMSysOpt::Instance())
            Slot().reset(hooks->CreateDragItem());
    return Slot().get();
}

void HOMDragItem::ResetForTests() {
    Slot().reset();
}

HOMDragItem::HOMDragItem() = default;
HOMDragItem::~HOMDragItem() = default;

bool HOMDragItem::HasPicture() const {
    return picture.HasImage() || BipedHasParts(skeletal);
}

math::Vec2 HOMDragItem::GetPictureSize() const {
    math::Vec2 size(0.0f, 0.0f);
    if (picture.HasImage())
        picture.GetSize(size, 1.0f);
    else if (BipedHasParts(skeletal))
        size = BipedSize(skeletal);
    return size;
}

void HOMDragItem::Clear() {
    returns.clear();
    locked = false;
}

void HOMDragItem::ReturnToInventory() {
    Release(true, true);
    Clear();
}

bool HOMDragItem::Pick(const ItemInfo* item) {
    HOMInventory* inventory = HOMInventory::Instance();
    if (!inventory || !item)
        return false;
    if (item == carried)
        return true;
    // Unlocked first, because a locked Release would return early and the old item would be
    // overwritten below without going back.
    locked = false;
    if (carried)
        Release(true, true);
    carried = item;
    HOMSysOpt* hooks = HOMSysOpt::Instance();
    const std::string icon = hooks ? hooks->GetInfoLargeIconName(item) : "icon_" + item->Name + "_lg";
    // One kind of picture is loaded and the other emptied. This has to stay so: most functions
    // here test the sprite first, but StartReturn tests the skeletal picture first.
    if (item->IconIsBiped) {
        skeletal.SetAnimation(icon, true);
        skeletal.LoadImages();
        picture.Release();
    } else {
        skeletal.Clear();
        picture.Setup(icon, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
        // An item held with no picture is held unseen: the bar's picture stands in for a missing one.
        if (!picture.HasImage()) {
            std::string small = hooks ? hooks->GetInfoSmallIconName(item) : "icon_" + item->Name + "_sm";
            const HOMInventoryEntry* held = inventory->FindEntry(item->Name);
            // An indexed icon has the held count in its name: without hooks, three units of an
            // item named Key give "icon_Key_sm_3".
            if (item->UseIndexedIcon && held)
                small += "_" + std::to_string(held->count);
            ELOG(MSG_WARNING) << "Item " << item->Name << " has no cursor picture " << icon << ", using "
                              << small;
            picture.Setup(small, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
        }
    }
    HOMInventoryEntry* entry = inventory->FindEntry(item->Name);
    if (!entry)
        return false;
    entry->carried = true;
    inventory->Refresh();
    return true;
}

void HOMDragItem::Release(bool returnToInventory, bool argument) {
    if (!carried)
        return;
    // A lock blocks the release as long as the inventory reports having the item, and also when
    // there is no inventory to ask. Once the item is gone from it, the lock opens by itself.
    if (locked) {
        HOMInventory* inventory = HOMInventory::Instance();
        if (inventory && !inventory->HasItem(carried->Name, true, true))
            locked = false;
        if (locked)
            return;
    }
    // StartReturn returns nothing, so comparing the list's size before and after shows whether a
    // flight was made.
    const size_t flights = returns.size();
    if (returnToInventory)
        StartReturn(argument);
    // Without a flight (dropped, or no picture to fly) the unit shows in its slot again at once.
    if (returns.size() == flights)
        if (HOMInventory* inventory = HOMInventory::Instance())
            inventory->ClearCarried(carried->Name);
    // Cleared last, because StartReturn and ClearCarried above still read it.
    carried = nullptr;
}

void HOMDragItem::StartReturn(bool) {
    HOMInventory* inventory = HOMInventory::Instance();
    if (!inventory || !HasPicture())
        return;
    // The flight loads a picture of its own, so the next Pick can replace the cursor's picture
    // while this one is still in the air.
    std::unique_ptr<RETURN_ITEM> flight;
    if (BipedHasParts(skeletal)) {
        auto biped = std::make_unique<RETURN_ITEM_BIPED>();
        biped->picture.SetAnimation(skeletal.GetAnimationName(), true);
        biped->picture.LoadImages();
        flight = std::move(biped);
    } else {
        auto sprite = std::make_unique<RETURN_ITEM_SPRITE>();
        sprite->picture.Setup(picture.GetName(), math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
        flight = std::move(sprite);
    }
    flight->size = GetPictureSize();
    flight->item = carried;
    math::Vec2 target(0.0f, 0.0f);
    const bool shown = inventory->GetItemPosition(target, carried, true, nullptr);
    const math::Vec2 mouse = input::Mouse::Instance().GetPosition();
    // Each end uses the size at that end's scale, so a centred picture stays centred while it
    // shrinks or grows: a width of 0.2 with an end scale of 0.5 puts the left edge 0.05 left of
    // the target.
    GetDrawPos(flight->from, mouse, flight->size * flight->startScale, anchor);
    GetDrawPos(flight->to, target, flight->size * flight->endScale, anchor);
    flight->timer = math::Counter(GetReturnTime(), GetReturnTime());
    // Close means less than half the picture's width, such as 0.05 for a width of 0.1. The timer
    // is then set below zero, which is what UpdateReturns takes as finished.
    const math::Vec2 d = flight->to - flight->from;
    // Close to its slot, or with no slot showing it, the unit is back at the next update.
    if (!shown || std::sqrt(d.x * d.x + d.y * d.y) < flight->size.x * 0.5f)
        flight->timer.remaining = -1.0f;
    returns.push_back(std::move(flight));
}

void HOMDragItem::RestoreEntry(RETURN_ITEM& flight) {
    if (!flight.item)
        return;
    if (HOMInventory* inventory = HOMInventory::Instance())
        inventory->ClearCarried(flight.item->Name);
}

void HOMDragItem::TickReturn(RETURN_ITEM& flight, float dt) {
    flight.timer.remaining -= dt;
}

void HOMDragItem::UpdateReturns(float dt) {
    // Runs backwards so that erasing one flight does not shift those still to be visited. The
    // entry is restored before the erase, which destroys the flight that the reference points to.
    for (size_t i = returns.size(); i-- > 0;) {
        RETURN_ITEM& flight = *returns[i];
        TickReturn(flight, dt);
        if (flight.timer.remaining < 0.0f) {
            RestoreEntry(flight);
            returns.erase(returns.begin() + long(i));
        }
    }
}

void HOMDragItem::RenderReturn(RETURN_ITEM& flight) {
    // Turns the remaining time into progress from 0 to 1: with 0.1 of 0.4 left, t is 0.75. A
    // duration of zero counts as arrived, which avoids the division, and a timer forced to -1
    // clamps to 1.
    const float t = flight.timer.duration > 0.0f
                        ? std::clamp(1.0f - flight.timer.remaining / flight.timer.duration, 0.0f, 1.0f)
                        : 1.0f;
    const math::Vec2 position = flight.from + (flight.to - flight.from) * t;
    const float rotationDegrees = GetReturnSpin() * float(flight.turns) * t;
    const float scaleBy = flight.startScale + t * (flight.endScale - flight.startScale);
    // Scales the fraction to a byte value, cutting off decimals: 0.5 becomes 127.
    const int alpha = int((flight.startAlpha + t * (flight.endAlpha - flight.startAlpha)) * 255.0f);
    flight.Render(position, rotationDegrees, scaleBy, alpha);
}

void HOMDragItem::RenderReturns() {
    for (const auto& flight : returns)
        RenderReturn(*flight);
}

// Flights advance whether or not an item is carried.
void HOMDragItem::Update(float dt) {
    UpdateReturns(dt);
    if (carried) {
        if (picture.HasImage())
            picture.Update(dt);
        else if (BipedHasParts(skeletal))
            skeletal.Tick(dt);
    }
    // Release returns before its lock test when nothing is carried, so a leftover lock is cleared
    // here.
    if (locked && !carried)
        locked = false;
}

void HOMDragItem::Render() {
    // Drawn first so that the carried item lies over the flights.
    RenderReturns();
    if (!carried)
        return;
    const math::Vec2 size = GetPictureSize();
    math::Vec2 at;
    GetDrawPos(at, input::Mouse::Instance().GetPosition(), size, anchor);
    // The offsets are divided by the screen size to match positions, which are screen fractions:
    // 10 on a screen 1000 wide moves the picture by 0.01.
    at += math::Vec2(carried->IconOffsetX / screen::values.Width(),
                     carried->IconOffsetY / screen::values.Height());
    if (picture.HasImage()) {
        picture.SetRect(at, size, 0.0f, 0.0f, 0xFFFFFFFFu);
        picture.Render();
    } else if (BipedHasParts(skeletal)) {
        // The skeletal picture is placed by its centre while at is the top-left corner, hence the
        // half size.
        skeletal.position = at + size * 0.5f;
        skeletal.Render(math::Vec2(0.0f, 0.0f));
    }
}

// Mode 1 puts the top-left corner on the point and any other value centres the picture: for the
// point (0.5, 0.5) and size (0.2, 0.1) the corner is (0.4, 0.45).
void HOMDragItem::GetDrawPos(math::Vec2& out, const math::Vec2& point, const math::Vec2& size,
                             int anchorMode) {
    out = anchorMode == 1 ? point : point - size * 0.5f;
}

HOMItem* HOMDragItem::FindTarget(const math::Vec2& point, HOMRoom* room, bool resolve) {
    if (!room)
        return nullptr;
    HOMItem* item = room->items.FindAt(point, 0, -1);
    if (item && resolve)
        return ResolveTarget(point, item);
    return item;
}

// Passes a drop on an item with connections to one of the connected items. The first usable one in
// list order that is hit wins at once; otherwise the one with the nearest edge is taken, the
// earlier on a tie. When none is active and visible, the item itself is the target.
HOMItem* HOMDragItem::ResolveTarget(const math::Vec2& point, HOMItem* item) {
    if (!item || !item->data || item->data->Connections.empty() || !item->room)
        return item;
    HOMItem* nearest = nullptr;
    float nearestDistance = 0.0f;
    HOMRoom* room = item->room;
    // The distances are measured against item rectangles in room coordinates, so the point is
    // converted for them, while HitTest gets the point as it came.
    const math::Vec2 roomPoint = HOMGameState::ToViewPosition(point, room->offset, room->zoom);
    for (const std::string& name : item->data->Connections) {
        HOMItem* connected = room->items.FindByName(name);
        if (!connected || !connected->IsActive() || !connected->IsVisible())
            continue;
        if (connected->HitTest(point))
            return connected;
        const float distance = DistanceToEdges(roomPoint, *connected);
        if (!nearest || distance < nearestDistance) {
            nearest = connected;
            nearestDistance = distance;
        }
    }
    return nearest ? nearest : item;
}

bool HOMDragItem::IsFlying(const ItemInfo* item) const {
    return std::any_of(returns.begin(), returns.end(),
                       [item](const auto& flight) { return flight->item == item; });
}

const ItemInfo* HOMDragItem::FindPickableItem(const math::Vec2& point, HOMInventoryEntry** outEntry) {
    HOMInventory* inventory = HOMInventory::Instance();
    HOMInventoryEntry* entry = inventory ? inventory->GetEntryAt(point) : nullptr;
    if (!entry || !entry->item)
        return nullptr;
    // One unit must be left besides the carried one: a count of 2 with one carried passes, a count
    // of 1 does not. Pending units are taken off as well, so 3 with 3 pending fails. While a unit
    // of the item is flying back, none can be picked, whatever the count.
    if (entry->count < 1 || (entry->carried && entry->count < 2) || entry->count - entry->pendingCount < 1 ||
        IsFlying(entry->item))
        return nullptr;
    // Written only on success, so a caller's pointer keeps its old value when null is returned.
    if (outEntry)
        *outEntry = entry;
    return entry->item;
}

} // namespace hom
