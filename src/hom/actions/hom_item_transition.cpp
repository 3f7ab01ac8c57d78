/*
 * Runs the short animations that carry an item's picture: the flight to the inventory, the pop of
 * a found item and the slide to a waypoint. The manager asks the factory for a transition by kind,
 * fills in its arguments and target, calls Start and only then lists it. Each manager tick
 * advances the listed ones; one whose time is up runs Finish, is marked done and is destroyed by
 * Purge. Adds and removals requested while the list is walked wait in pending lists until
 * EndIteration.
 */
#include "hom/actions/hom_item_transition.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <typeinfo>

#include "foundation/log.h"
#include "foundation/mouse.h"
#include "foundation/string_util.h"
#include "hom/actions/hom_audio_manager.h"
#include "hom/data/hom_item_data.h"
#include "hom/data/hom_item_save_data.h"
#include "hom/data/hom_profile_data.h"
#include "hom/rooms/hom_inventory.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_layout.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_sys_opt.h"
#include "hom/rooms/kinds/hom_sprite_item.h"

namespace hom {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kPulse = 0.7f;
constexpr float kFlight = 0.7f;
// Where a flight ends when the inventory gives no position for the entry.
const math::Vec2 kInventoryFallback{0.5f, 0.96f};

std::unique_ptr<HOMItemTransitionManager>& Slot() {
    static std::unique_ptr<HOMItemTransitionManager> manager;
    return manager;
}

// Lower bound first: a picture wider than the screen is centred on the bound rather than undefined.
float Keep(float value, float lo, float hi) {
    // A picture 1.2 wide gives lo 0.6 and hi 0.4: the min yields at most 0.4 and the max then
    // returns 0.6 for every value.
    return std::max(lo, std::min(hi, value));
}

void ProgrammerAssert(const char* file, int line) {
    util::LogEntry(util::MSG_FATAL, file, line) << "--- PROGRAMMER ASSERT!!! ---";
}

// The picture a sprite item loaded from the path its image names; none for other kinds or pictures.
const ui::UISprite* LoadedPicture(HOMItem* item) {
    // The exact type is compared, so a class derived from HOMSpriteItem is turned away too. The
    // null test must come first, because typeid of a dereferenced null pointer throws.
    if (!item || typeid(*item) != typeid(HOMSpriteItem))
        return nullptr;
    const ui::UISprite& sprite = static_cast<HOMSpriteItem*>(item)->GetSprite();
    return sprite.HasImage() && item->IsImagePath(sprite.GetName()) ? &sprite : nullptr;
}

// The record stays null here; HOMItemTransitionInventory::Start takes it from the item.
template <typename T> HOMItemTransition* MakeForItem(HOMItem* item, HOMRoom* room) {
    return new T(item, room, nullptr);
}
// A found item's pop, made in the storage of a finished one where there is one: a find makes one each time.
template <> HOMItemTransition* MakeForItem<HOMItemTransitionFound>(HOMItem* item, HOMRoom* room) {
    // The spare is raw memory whose former object has been destroyed, so placement new is enough;
    // the new object then owns it until Destroy takes it back.
    if (void* storage = HOMItemTransitionManager::Instance().TakeSpareFound())
        return new (storage) HOMItemTransitionFound(item, room, nullptr);
    return new HOMItemTransitionFound(item, room, nullptr);
}
template <typename T> HOMItemTransition* MakeForData(const ItemInfo* itemData, HOMRoom* room) {
    return new T(nullptr, room, itemData);
}
// Each find makes one, into storage gone cold since the last: it stays within four cache lines.
static_assert(sizeof(HOMItemTransitionFound) <= 256);

// The waypoint constructor takes no record, so it does not fit the MakeForItem template.
HOMItemTransition* MakeWaypoint(HOMItem* item, HOMRoom* room) {
    return new HOMItemTransitionWaypoint(item, room);
}
} // namespace

// ---------------------------------------------------------------------------------------------------------

HOMItemTransition::HOMItemTransition(HOMItem* carried, HOMRoom* owner, const ItemInfo* record)
    : item(carried), room(owner), itemData(record) {}

void HOMItemTransition::Tick(float dt) {
    if (done)
        return;
    counter.Advance(dt);
    // The test is strict: a counter that lands exactly on zero lasts one more tick.
    if (counter.remaining < 0.0f) {
        Finish();
        done = true;
    }
}

// ---------------------------------------------------------------------------------------------------------

void HOMItemTransitionFly::SetClocks(const math::Vec2& fromPoint, const math::Vec2& toPoint, float delay,
                                     float duration) {
    from = fromPoint;
    to = toPoint;
    hasDelay = delay > 0.0f;
    if (hasDelay)
        delayCounter = math::Counter(delay, delay);
    // A duration of zero or less means no flight: Tick ends the transition once the delay is over.
    // The found item's pop uses this with -1.
    flies = duration > 0.0f;
    if (flies)
        counter = math::Counter(duration, duration);
}

void HOMItemTransitionFly::FitPicture() {
    // The sprite's set-up has just measured it at scale 1 (a fresh sprite, whole picture): not again.
    const math::Vec2 natural = sprite.size;
    // The item's box replaces the picture's size only when both natural sides are positive, since
    // they are divisors below.
    if (item && FitsItemSize() && natural.x > 0.0f && natural.y > 0.0f) {
        sprite.size = item->size;
        // Scales the texture range with the box so the picture is cut, not squeezed: a box 0.05
        // wide on a picture 0.1 wide shows its left half, with uv2.x at 0.5.
        sprite.uv2 = math::Vec2(item->size.x / natural.x, item->size.y / natural.y);
    }
    // The end point is the picture's centre, so it stays half a picture from each edge: a width of
    // 0.2 limits to.x to 0.1 through 0.9.
    if (KeepsOnScreen()) {
        to.x = Keep(to.x, natural.x * 0.5f, 1.0f - natural.x * 0.5f);
        to.y = Keep(to.y, natural.y * 0.5f, 1.0f - natural.y * 0.5f);
    }
}

void HOMItemTransitionFly::Setup(const std::string& image, const math::Vec2& fromPoint,
                                 const math::Vec2& toPoint, float delay, float duration) {
    // The clocks are set before the image is tried, so a transition without a picture still runs
    // its time and reaches Finish.
    SetClocks(fromPoint, toPoint, delay, duration);
    if (image.empty() || !sprite.Setup(image, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false))
        return;
    FitPicture();
}

bool HOMItemTransitionFly::SetupFrom(const ui::UISprite& picture, const math::Vec2& fromPoint,
                                     const math::Vec2& toPoint, float delay, float duration) {
    // A failure returns before the clocks are touched, which leaves the caller free to fall back
    // on Setup with a path.
    if (!sprite.SetupFrom(picture, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false))
        return false;
    SetClocks(fromPoint, toPoint, delay, duration);
    FitPicture();
    return true;
}

void HOMItemTransitionFly::Tick(float dt) {
    if (done)
        return;
    // The delay runs out first. The tick that takes it below zero does not move the flight as
    // well; that starts on the next tick.
    if (hasDelay && delayCounter.remaining >= 0.0f) {
        delayCounter.Advance(dt);
    } else {
        // Without a flight the counter is forced below zero, so Finish runs on the first tick
        // after the delay.
        if (!flies)
            counter.remaining = -1.0f;
        counter.Advance(dt);
        if (counter.remaining < 0.0f) {
            Finish();
            done = true;
        }
    }
    if (sprite.HasImage())
        sprite.Update(dt);
}

void HOMItemTransitionFly::Render(const math::Vec2& cameraOffset, float zoom) {
    if (!sprite.HasImage() || counter.remaining < 0.0f)
        return;
    math::Vec2 p = from;
    math::Vec2 arc(0.0f, 0.0f);
    float s = 0.0f;
    float angle = 0.0f;
    // Two phases: during the delay the picture stays at its start and only pulses; after it the
    // picture travels, with the pulse, spin and arc all driven by the flight's progress.
    if (flies && (!hasDelay || delayCounter.remaining < 0.0f)) {
        const float t = counter.GetProgress();
        p = from + (to - from) * t;
        s = std::sin(kPi * t);
        // Whole turns over the flight, so it lands upright: with 2 spins, a quarter of the way
        // gives 2 * 0.25 * 360 = 180 degrees.
        if (GetSpinCount() > 0)
            angle = float(GetSpinCount()) * t * 360.0f;
        const math::Vec2 d = to - from;
        // Bends the path sideways, most at half way and not at all at the ends. The height is a
        // fraction of the distance: for d = (0.3, 0.4) the length is 0.5 and the normal (0.8,
        // -0.6), so a height of 0.2 peaks at 0.1 along it, or (0.08, -0.06), which is subtracted
        // from the position below.
        if (std::fabs(GetArcHeight()) > 0.001f) {
            float length = std::sqrt(d.x * d.x + d.y * d.y);
            // Start and end may coincide; dividing by 1 then gives a zero arc instead of 0/0.
            const float unit = length > 0.0f ? length : 1.0f;
            arc = math::Vec2(d.y / unit, -d.x / unit) * (GetArcHeight() * length * s);
        }
    } else {
        // Half a sine wave over the delay: the picture swells and returns to its size before it
        // leaves.
        s = std::sin(kPi * delayCounter.GetProgress());
    }
    // The base size is the natural one, or the item's box when the picture was fitted to it.
    const math::Vec2 base = sprite.size;
    // The pulse is added to the zoom, not multiplied by it: zoom 1 with an amplitude of 0.5 peaks
    // at 1.5 times the base size.
    sprite.size = base * (zoom + GetPulseAmplitude() * s);
    sprite.pos = (p - arc - cameraOffset) * zoom;
    sprite.rotation = angle;
    sprite.RenderRotated();
    // The scaled size served this draw only; left in place, it would be the next frame's base and
    // the scaling would compound.
    sprite.size = base;
}

// ---------------------------------------------------------------------------------------------------------

HOMItemTransitionInventory::HOMItemTransitionInventory(HOMItem* carried, HOMRoom* owner,
                                                       const ItemInfo* record)
    : HOMItemTransitionFly(carried, owner, record) {
    // The flag is read once, at creation; a later change of the option does not reach a flight
    // under way.
    HOMSysOpt* hooks = HOMSysOpt::Instance();
    blocksInput = hooks && hooks->FlyToInventoryFlag();
}

// The order matters: the position and picture are read from the item and the inventory slot is
// found before the pickup action runs, as that action may hide or change the item.
void HOMItemTransitionInventory::Start() {
    HOMSysOpt* hooks = HOMSysOpt::Instance();
    math::Vec2 start;
    if (item) {
        start = item->GetPos(true) + item->size * 0.5f;
        itemData = item->data;
    } else {
        // A transition made from a record has no item on screen, so it leaves from the mouse.
        start = input::Mouse::Instance().position;
    }
    math::Vec2 end = kInventoryFallback;
    // A record can hand over another item than itself: with Name "box" and AddInventory "key", the
    // inventory receives "key". Finish uses the same name for the sound, the pending unit and the
    // message.
    if (itemData)
        itemName = itemData->AddInventory.empty() ? itemData->Name : itemData->AddInventory;

    // A picture given in the arguments beats those chosen below.
    std::string picture = args;
    if (picture.empty()) {
        // With the icon option off, an item in a room flies as its own image, cut to its box;
        // otherwise the large icon is used.
        if (room && item && hooks && !hooks->FlyInventoryIcon()) {
            bool isSprite = false;
            picture = item->GetImagePath(isSprite);
            fitsItemSize = true;
        } else if (itemData && hooks) {
            // This local hides the member of the same name and only picks the icon: the added
            // item's if the option asks for it, else the record's own.
            const bool added = !itemData->AddInventory.empty() && hooks->FlyAddedItemIcon();
            picture = hooks->GetLargeIconName(added ? itemData->AddInventory : itemData->Name);
        }
    }

    if (HOMInventory* inventory = HOMInventory::Instance()) {
        // The unit enters the inventory now, not on landing, because the entry has to exist before
        // its position can be asked for. The member remembers whether it was accepted, for Finish.
        added = !itemName.empty() && inventory->AddItem(itemName, false, count);
        if (added) {
            math::Vec2 slot;
            if (const HOMInventoryEntry* entry = inventory->FindEntry(itemName))
                if (inventory->GetEntryPosition(slot, entry, true, nullptr))
                    end = slot;
        }
    }
    Setup(picture, start, end, kPulse, kFlight);
    if (!item)
        return;
    item->RunActions(hooks ? hooks->GetPickupActionName() : std::string("HIDE_ITEM"));
    // The pickup action mostly hides the item, which writes its record already: the record is only
    // marked hidden where it does not say so yet.
    if (HOMItemSaveData* records = HOMProfileData::Instance().GetItemSaveData()) {
        // A missing record counts as not yet hidden, so the request is sent in that case as well.
        const HOMItemSaveRecord* record = item->KeepsState() ? records->Find(item->GetSaveKey()) : nullptr;
        if (!record || record->visible) {
            HOMItemFlagRequest hide;
            hide.item = item;
            hide.visible = 0;
            records->SetFlags(hide);
        }
    }
}

void HOMItemTransitionInventory::Finish() {
    HOMInventory* inventory = HOMInventory::Instance();
    if (inventory) {
        HOMAudioManager::Instance().PlayItemDataEvent(ItemData::Instance().Find(itemName), kSoundOnInventory);
        // A flight whose unit was refused holds none back, so it must not show another flight's unit.
        if (added)
            inventory->SetPending(itemName, true, false);
    }
    if (room)
        room->ShowFindMessage(itemName);
}

// ---------------------------------------------------------------------------------------------------------

void HOMItemTransitionFound::Start() {
    // The picture is centred on the item; the base position is its top left corner, hence the half
    // size.
    const math::Vec2 centre = item ? item->GetPos(true) + item->size * 0.5f : math::Vec2();
    // The item's own picture was resolved when its room loaded: a find takes it from there, not by name.
    const ui::UISprite* loaded = args.empty() ? LoadedPicture(item) : nullptr;
    // The duration of -1 means no flight, so the end point (0.5, 0.5) is never travelled to: the
    // picture pulses at the item's place for 0.7 seconds. If the loaded picture is missing or
    // cannot be taken over, the path is tried instead.
    if (!loaded || !SetupFrom(*loaded, centre, math::Vec2(0.5f, 0.5f), kPulse, -1.0f)) {
        std::string picture = args;
        if (picture.empty() && item) {
            bool isSprite = false;
            picture = item->GetImagePath(isSprite);
        }
        Setup(picture, centre, math::Vec2(0.5f, 0.5f), kPulse, -1.0f);
    }
    // Hidden last, once the picture has been taken from the item; from here on the transition's
    // own sprite stands in for it.
    if (item)
        item->SetVisible(false);
}

// ---------------------------------------------------------------------------------------------------------

HOMItemTransitionWaypoint::HOMItemTransitionWaypoint(HOMItem* carried, HOMRoom* owner)
    : HOMItemTransition(carried, owner, nullptr) {
    counter = math::Counter(0.7f, 0.7f);
}

void HOMItemTransitionWaypoint::Start() {
    if (!target || !item) {
        ELOG(MSG_WARNING) << "HOMItemTransitionWaypoint needs a valid waypoint!!!";
        // Marked done at once, so Tick returns before it touches the missing item or target, and
        // Purge removes it without a call to Finish.
        done = true;
        return;
    }
    from = item->GetPos(true);
    // The waypoint's position is asked for as a top left corner for this item's size, to match
    // what GetPos and SetPos work with.
    to = target->GetTopLeft(item->size);
    startLayer = item->depth;
    endLayer = target->Layer;
    startRotation = item->rotation;
    endRotation = target->Rot;
}

void HOMItemTransitionWaypoint::Tick(float dt) {
    if (done)
        return;
    counter.Advance(dt);
    // The last step is left to Finish, which sets the exact end position and layer rather than an
    // interpolated one.
    if (counter.remaining < 0.0f) {
        Finish();
        done = true;
        return;
    }
    const float t = counter.GetProgress();
    item->SetPos(from + (to - from) * t, true);
    item->SetRotation(startRotation + t * (endRotation - startRotation));
    item->StoreRecord();
    // The cast drops the fraction, so the layer lags towards the start: from 2 to 5 at half way, 3
    // * 0.5 = 1.5 becomes 1 and the layer is 3.
    const int layer = startLayer + int(float(endLayer - startLayer) * t);
    // The room is sorted again only when the whole layer number changes, not on every tick.
    if (layer != item->depth) {
        item->depth = layer;
        if (room)
            room->SortItems(false);
    }
}

// Cancel can call this at any point of the slide; the item then jumps straight to the end.
void HOMItemTransitionWaypoint::Finish() {
    if (!item || !target)
        return;
    item->SetPos(to, true);
    if (item->depth != endLayer) {
        item->depth = endLayer;
        if (room)
            room->SortItems(false);
    }
}

// ---------------------------------------------------------------------------------------------------------

HOMItemTransitionFactory& HOMItemTransitionFactory::Instance() {
    static HOMItemTransitionFactory factory;
    return factory;
}

HOMItemTransitionFactory::HOMItemTransitionFactory() {
    // A kind with a null data creator needs a real item; CreateForData then looks for one in the
    // room. The "default" entry also serves every kind that is not registered.
    Register("default", MakeForItem<HOMItemTransitionInventory>, MakeForData<HOMItemTransitionInventory>,
             false);
    Register("go_inv", MakeForItem<HOMItemTransitionInventory>, MakeForData<HOMItemTransitionInventory>,
             false);
    Register("found_item", MakeForItem<HOMItemTransitionFound>, nullptr, false);
    Register("go_waypoint", MakeWaypoint, nullptr, false);
}

void HOMItemTransitionFactory::Register(const std::string& name, ItemCreator itemCreator,
                                        DataCreator dataCreator, bool replace) {
    // A new name may change what the remembered kind resolves to, for example one that had fallen
    // back to "default", so the memory is dropped.
    lastFound = nullptr;
    if (Creators* present = creators.Find(name)) {
        if (replace) {
            present->itemCreator = itemCreator;
            present->dataCreator = dataCreator;
        }
        return;
    }
    auto record = std::make_unique<Creators>();
    record->name = name;
    record->itemCreator = itemCreator;
    record->dataCreator = dataCreator;
    creators.Add(name, record);
}

const HOMItemTransitionFactory::Creators* HOMItemTransitionFactory::Lookup(const std::string& kind) const {
    // Remembers the last answer, the "default" fallback included, so a run of equal kinds costs
    // one string comparison. A null result is not remembered and is searched for again.
    if (lastFound && kind == lastKind)
        return lastFound;
    const Creators* found = creators.Find(kind);
    if (!found)
        found = creators.Find("default");
    lastKind = kind;
    lastFound = found;
    return found;
}

HOMItemTransition* HOMItemTransitionFactory::CreateForItem(const std::string& kind, HOMItem* item,
                                                           HOMRoom* room) {
    if (!item) {
        ProgrammerAssert(__FILE__, __LINE__);
        return nullptr;
    }
    const Creators* record = Lookup(kind);
    if (!record)
        return nullptr;
    if (record->itemCreator)
        return record->itemCreator(item, room);
    // A kind that only works from a record can still serve an item that has one.
    if (record->dataCreator && item->data)
        return record->dataCreator(item->data, room);
    return nullptr;
}

HOMItemTransition* HOMItemTransitionFactory::CreateForData(const std::string& kind, const ItemInfo* itemData,
                                                           HOMRoom* room) {
    if (!itemData) {
        ProgrammerAssert(__FILE__, __LINE__);
        return nullptr;
    }
    const Creators* record = Lookup(kind);
    if (!record)
        return nullptr;
    if (record->dataCreator)
        return record->dataCreator(itemData, room);
    if (!room || !record->itemCreator)
        return nullptr;
    // The kind needs an item, so the record's name is looked up in the room; one that is hidden or
    // deleted is not animated.
    HOMItem* item = room->items.FindByName(itemData->Name);
    if (!item || !item->IsVisible() || item->IsDeleted())
        return nullptr;
    return record->itemCreator(item, room);
}

// ---------------------------------------------------------------------------------------------------------

HOMItemTransitionManager& HOMItemTransitionManager::Instance() {
    if (!Slot())
        Slot() = std::make_unique<HOMItemTransitionManager>();
    return *Slot();
}

void HOMItemTransitionManager::ResetForTests() {
    Slot().reset();
}

void HOMItemTransitionManager::SetInstanceForTests(std::unique_ptr<HOMItemTransitionManager> manager) {
    Slot() = std::move(manager);
}

HOMItemTransitionManager::HOMItemTransitionManager() {
    transitions.reserve(100);
}

HOMItemTransitionManager::~HOMItemTransitionManager() {
    // Clear comes first, because destroying found pops adds to the spares. These hold no live
    // objects, so only their memory is released below.
    Clear();
    for (void* storage : spareFound)
        ::operator delete(storage);
}

HOMItemTransition* HOMItemTransitionManager::Create(const std::string& spec, HOMItem* item, HOMRoom* room,
                                                    const HOMLayoutWaypoint* target) {
    HOMItemTransitionFactory& factory = HOMItemTransitionFactory::Instance();
    HOMItemTransition* transition = nullptr;
    // A spec is a kind with optional arguments in brackets: "go_inv[pic]" gives the kind "go_inv"
    // and the arguments "pic".
    if (spec.find('[') == std::string::npos) {
        // A plain kind, as each found item's: nothing to split.
        transition = factory.CreateForItem(spec, item, room);
    } else {
        std::string kind, args;
        util::SplitEnclosed(spec, kind, args, '[', ']');
        transition = factory.CreateForItem(kind, item, room);
        if (transition)
            transition->args = args;
    }
    if (!transition)
        return nullptr;
    // Target and arguments must be in place before Start, which reads them. The manager owns the
    // result, so the returned pointer lasts only until the transition is purged or removed.
    transition->target = target;
    transition->Start();
    Add(transition);
    return transition;
}

HOMItemTransition* HOMItemTransitionManager::CreateForData(const std::string& spec, const ItemInfo* itemData,
                                                           HOMRoom* room, const HOMLayoutWaypoint* target,
                                                           int count) {
    std::string kind, args;
    util::SplitEnclosed(spec, kind, args, '[', ']');
    HOMItemTransition* transition = HOMItemTransitionFactory::Instance().CreateForData(kind, itemData, room);
    if (!transition)
        return nullptr;
    transition->args = args;
    transition->target = target;
    // Set before Start as well, since the inventory flight passes it to AddItem there.
    transition->count = count;
    transition->Start();
    Add(transition);
    return transition;
}

HOMItemTransition* HOMItemTransitionManager::CreateForRecord(const std::string& spec, const ItemInfo* record,
                                                             HOMRoom* room, bool) {
    return CreateForData(spec, record, room, nullptr, 1);
}

void HOMItemTransitionManager::Add(HOMItemTransition* transition) {
    if (!transition)
        return;
    // Cancel and RenderAll walk the vector with iterators, which a push_back could invalidate, so
    // additions wait while iterating is set.
    if (iterating)
        pendingAdds.push_back(transition);
    else
        transitions.push_back(transition);
    // The highest number alive at once, waiting ones included; Destroy uses it to limit the
    // spares.
    peakCount = std::max(peakCount, transitions.size() + pendingAdds.size());
}

void HOMItemTransitionManager::RemoveNow(HOMItemTransition* transition, bool destroy) {
    // Only pointers are compared, so a second request for a transition already gone finds nothing
    // and does not touch it. Without destroy, ownership passes to the caller.
    auto it = std::find(transitions.begin(), transitions.end(), transition);
    if (it == transitions.end())
        return;
    transitions.erase(it);
    if (destroy)
        Destroy(transition);
}

void HOMItemTransitionManager::Remove(HOMItemTransition* transition, bool destroy) {
    if (!transition)
        return;
    if (iterating)
        pendingRemovals.push_back(PendingRemoval{transition, destroy});
    else
        RemoveNow(transition, destroy);
}

void HOMItemTransitionManager::EndIteration() {
    iterating = false;
    // Additions go in before removals, so a transition both made and removed during one walk is
    // found. The lists are swapped out first, which leaves the members empty for requests made
    // meanwhile.
    std::vector<HOMItemTransition*> adds;
    adds.swap(pendingAdds);
    for (HOMItemTransition* transition : adds)
        transitions.push_back(transition);
    std::vector<PendingRemoval> removals;
    removals.swap(pendingRemovals);
    for (const PendingRemoval& removal : removals)
        RemoveNow(removal.transition, removal.destroy);
}

void HOMItemTransitionManager::Purge() {
    BeginIteration();
    // Backwards, so an erase does not shift entries still to be visited. Each one leaves the list
    // before it is destroyed.
    for (size_t i = transitions.size(); i-- > 0;) {
        HOMItemTransition* transition = transitions[i];
        if (!transition->done)
            continue;
        transitions.erase(transitions.begin() + long(i));
        Destroy(transition);
    }
    EndIteration();
}

void HOMItemTransitionManager::Clear() {
    // Everything is destroyed without Finish, so no end effects run; Cancel is the way to complete
    // them.
    for (HOMItemTransition* transition : pendingAdds)
        Destroy(transition);
    pendingAdds.clear();
    pendingRemovals.clear();
    std::vector<HOMItemTransition*> all;
    // The list is already empty while the transitions are destroyed, so none can be found there
    // half gone.
    all.swap(transitions);
    for (HOMItemTransition* transition : all)
        Destroy(transition);
    // The list keeps its storage for the next ones, as Purge leaves it.
    if (transitions.empty()) {
        all.clear();
        transitions.swap(all);
    }
}

void HOMItemTransitionManager::Destroy(HOMItemTransition* transition) {
    // A found item's pop leaves its storage for the next one, up to as many as have been alive at once:
    // the spares never hold more than the flights once did.
    if (typeid(*transition) == typeid(HOMItemTransitionFound) && spareFound.size() < peakCount) {
        // The cast to void* yields the start of the complete object, which is the address to reuse
        // or free. It needs a live object, so it comes before the destructor call.
        void* storage = dynamic_cast<void*>(transition);
        transition->~HOMItemTransition();
        spareFound.push_back(storage);
        return;
    }
    delete transition;
}

// Hands the memory over: the caller must build an object in it or release it. Each block came from
// a HOMItemTransitionFound, so it fits another.
void* HOMItemTransitionManager::TakeSpareFound() {
    if (spareFound.empty())
        return nullptr;
    void* storage = spareFound.back();
    spareFound.pop_back();
    return storage;
}

// A null room or item matches anything, so two nulls complete every listed transition that is not
// done yet.
void HOMItemTransitionManager::Cancel(const HOMRoom* room, const HOMItem* item) {
    ++cancelCount;
    // Finish may make further transitions; they join the list after this walk and are left running.
    BeginIteration();
    for (HOMItemTransition* transition : transitions) {
        if ((room && transition->room != room) || (item && transition->item != item) || transition->done)
            continue;
        // Finish runs as at a normal end, so a cancelled flight still releases its inventory unit
        // and shows its message.
        transition->Finish();
        transition->done = true;
    }
    EndIteration();
    Purge();
}

bool HOMItemTransitionManager::IsBlocking() const {
    for (const HOMItemTransition* transition : transitions)
        if (transition->BlocksInput())
            return true;
    return false;
}

bool HOMItemTransitionManager::Contains(const HOMItemTransition* transition) const {
    return transition && std::find(transitions.begin(), transitions.end(), transition) != transitions.end();
}

bool HOMItemTransitionManager::HasTransitionFor(const HOMItem* item, const ItemInfo* itemData) const {
    if (!item && !itemData)
        return false;
    // One match is enough. An inventory flight made for an item takes over its record in Start, so
    // it is found by either.
    for (const HOMItemTransition* transition : transitions)
        if ((item && transition->item == item) || (itemData && transition->itemData == itemData))
            return true;
    return false;
}

bool HOMItemTransitionManager::PopupOpen() const {
    return HOMPopupManager::Instance().openPopupCount > 0;
}

void HOMItemTransitionManager::Tick(float dt) {
    // Read once, so a popup opened by one of these ticks freezes the others from the next tick on.
    // A frozen transition keeps its remaining time.
    const bool frozen = PopupOpen();
    BeginIteration();
    // The index loop reads the size afresh at each step; finished entries stay listed until Purge,
    // so no index shifts during the walk.
    for (size_t i = 0; i < transitions.size(); ++i)
        if (!frozen || transitions[i]->runsOverPopups)
            transitions[i]->Tick(dt);
    EndIteration();
    Purge();
}

void HOMItemTransitionManager::RenderAll(const math::Vec2& cameraOffset, float zoom) {
    const bool frozen = PopupOpen();
    // A frozen transition is not drawn either, so it disappears under a popup and resumes where it
    // stopped.
    for (HOMItemTransition* transition : transitions)
        if (!frozen || transition->runsOverPopups)
            transition->Render(cameraOffset, zoom);
}

} // namespace hom
