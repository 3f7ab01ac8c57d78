/*
 * Runs click-to-collect games on a board of slots, each tying a dealt item to a layout waypoint
 * and a tag. Load reads the record and waypoints, Start deals unless a saved state was restored,
 * and ClickItem asks IsMatch whether one slot or a pair counts. A match goes through MatchMade to
 * CollectItems, which marks the slots collected and may start a HOMCollectAnim flight. Tick
 * advances the flights and, once a pending redeal finds the board at rest, deals again. CheckDone
 * compares matchedCount with neededCount and holds the win back while IsBusy reports flights or
 * other work.
 */
#include "hom/minigame/hom_minigame_collection.h"

#include <algorithm>
#include <charconv>

#include "cutscene/tutorial.h"
#include "foundation/log.h"
#include "foundation/mouse.h"
#include "foundation/random.h"
#include "foundation/string_util.h"
#include "hom/data/hom_data.h"
#include "hom/minigame/hom_content_report.h"
#include "hom/minigame/hom_minigame_end_delay.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/minigame/hom_minigame_item_anim.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_layout.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_sys_opt.h"

namespace hom {

namespace {

// Waypoint types in the layout: type 0 fills slotWaypoints and type 1 foundWaypoints.
// ReadCustomSlotTypes can add further types to the first list.
constexpr int kSlotType = 0;
constexpr int kFoundType = 1;

// The whole text has to be a number: "12x" leaves ptr short of end and fails, and so does an empty
// text.
bool ParseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && ptr == end;
}

// Pieces between any of the separators, blanks trimmed; empty pieces count.
std::vector<std::string> SplitKeepingEmpty(const std::string& text, const std::string& separators) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        const size_t end = text.find_first_of(separators, start);
        // After the last separator end is npos, and npos - start exceeds what is left, so substr
        // runs to the end of the text.
        pieces.push_back(util::TrimLeft(util::TrimRight(text.substr(start, end - start))));
        // Returning here also keeps end + 1 from wrapping npos round to 0 and starting over.
        if (end == std::string::npos) {
            return pieces;
        }
        start = end + 1;
    }
}

std::string SmallIconName(const std::string& image) {
    HOMSysOpt* hooks = HOMSysOpt::Instance();
    // Without a HOMSysOpt instance, "apple" becomes "icon_apple_sm".
    return hooks ? hooks->GetSmallIconName(image) : "icon_" + image + "_sm";
}

float Clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}

} // namespace

// Flights -------------------------------------------------------------------------------------------

HOMCollectAnim::HOMCollectAnim(HOMMinigameCollection* owner, HOMItem* item, HOMLayoutWaypoint* target,
                               HOMLayoutWaypoint* origin, HOMLayoutWaypoint* partner)
    : owner(owner), item(item), target(target), origin(origin), partner(partner) {}

// CollectItems sets ownsItem only when no found waypoint was free and the item had already left
// the layout. In other cases the item still has a place there, and deleting it here would leave a
// dangling pointer.
HOMCollectAnim::~HOMCollectAnim() {
    if (ownsItem) {
        delete item;
    }
}

void HOMCollectAnim::SpawnFX(const std::string& suffix, const math::Vec2& position) {
    if (owner == nullptr || owner->record == nullptr || owner->room == nullptr || item == nullptr) {
        return;
    }
    owner->PlayEffect(suffix, item, position);
}

// Builds the paths for up to two phases: in phase 0 the two picked positions close in on their
// midpoint, in phase 1 the item travels to the target. Without a partner there is no phase 0 and
// the one path starts at the origin.
void HOMCollectAnim::Start() {
    if (item == nullptr) {
        return;
    }
    const math::Vec2 size = item->size;
    if (target != nullptr && origin != nullptr) {
        HOMCollectPath path;
        path.from = origin->GetTopLeft(size);
        path.to = target->GetTopLeft(size);
        path.rotationFrom = origin->Rot;
        path.rotationTo = target->Rot;
        path.phase = 1;
        paths.push_back(path);
        if (enableFX) {
            SpawnFX("_onbegin", path.from);
            SpawnFX("_onfollow", path.from);
        }
    }
    if (partner != nullptr && origin != nullptr) {
        const math::Vec2 p = origin->GetTopLeft(size);
        const math::Vec2 r = partner->GetTopLeft(size);
        const math::Vec2 mid = (p + r) * 0.5f;
        const float meanRotation = (origin->Rot + partner->Rot) * 0.5f;
        // The target path was stored with the origin as its start, but with a partner it has to
        // begin where the pair meets. For corners at (100, 40) and (300, 80) that is (200, 60).
        for (HOMCollectPath& path : paths) {
            path.from = mid;
        }
        // The meeting paths are added last because Tick reads the meeting point from paths.back().
        paths.push_back(HOMCollectPath{nullptr, p, mid, origin->Rot, meanRotation, 0});
        paths.push_back(HOMCollectPath{nullptr, r, mid, partner->Rot, meanRotation, 0});
        if (enableFX) {
            if (target == nullptr) {
                SpawnFX("_onbegin", p);
            }
            SpawnFX("_onbegin", r);
            SpawnFX("_onfollow", p);
            SpawnFX("_onfollow", r);
        }
    } else {
        // A negative remaining time marks a counter as over, so Render goes straight to phase 1
        // without waiting for a meeting.
        meet.remaining = -1.0f;
        pause.remaining = -1.0f;
    }
    // The flag stays set until Finish, except while Render draws the item along its paths.
    item->removed = true;
}

// The counters run in sequence, meet, pause, flight, and an early return holds the later ones back
// while an earlier one has time left. Without a target there is nowhere to fly, so the flight
// counter is ended by hand.
void HOMCollectAnim::Tick(float dt) {
    const bool meetWasRunning = meet.remaining >= 0.0f;
    meet.Tick(dt);
    if (meet.remaining >= 0.0f) {
        return;
    }
    // Holds only on the tick in which the meeting ends, so the effect plays once. A flight without
    // a partner starts with meet already over and skips it.
    if (meetWasRunning && enableFX && !paths.empty()) {
        SpawnFX("_onmatch", paths.back().to);
    }
    pause.Tick(dt);
    if (pause.remaining >= 0.0f) {
        return;
    }
    if (target != nullptr) {
        flight.Tick(dt);
    } else {
        flight.remaining = -1.0f;
    }
}

void HOMCollectAnim::Render(const math::Vec2& offset, float zoom) {
    if (item == nullptr) {
        return;
    }
    // During the pause the phase is already 1 but flight has not ticked yet, so an item with a
    // target waits at the start of its path. Without a target there is no phase 1 path and nothing
    // is drawn after the meeting.
    const uint8_t phase = meet.remaining < 0.0f ? 1 : 0;
    const math::Counter& clock = phase == 1 ? flight : meet;
    // Progress from 0 to 1: a duration of 2 with 0.5 remaining gives 0.75. A zero duration counts
    // as complete, which avoids dividing by it.
    const float t = clock.duration > 0.0f ? Clamp01(1.0f - clock.remaining / clock.duration) : 1.0f;
    item->removed = false;
    // In phase 0 the same item is drawn once per path, standing in for both partners.
    for (const HOMCollectPath& path : paths) {
        if (path.phase != phase) {
            continue;
        }
        const math::Vec2 position = path.from + (path.to - path.from) * t;
        // The spin comes on top of the turn between the two angles: at t = 0.5 with spinTurns 2 it
        // adds 360 degrees.
        item->rotation =
            path.rotationFrom + (path.rotationTo - path.rotationFrom) * t + t * float(spinTurns) * 360.0f;
        item->StoreRecord();
        item->RenderImage(position, offset, zoom);
    }
    item->removed = true;
}

// Tick calls this before it erases the flight, whose destructor may delete the item. Without a
// target only the removed flag is taken back; otherwise the item takes the target's position,
// rotation and layer, and a changed layer makes the room sort its items again.
void HOMCollectAnim::Finish() {
    if (item == nullptr) {
        return;
    }
    item->removed = false;
    if (target == nullptr) {
        return;
    }
    item->SetPos(target->GetTopLeft(item->size), true);
    item->rotation = target->Rot;
    item->StoreRecord();
    if (item->depth != target->Layer) {
        item->depth = target->Layer;
        if (item->room != nullptr) {
            item->room->SortItems(false);
        }
    }
    if (enableFX) {
        SpawnFX("_onend", item->GetPos(true));
    }
}

// The game ------------------------------------------------------------------------------------------

HOMMinigameCollection::HOMMinigameCollection(HOMRoom* room) : HOMMinigameBase(room) {
    kindCode = 4;
}

HOMMinigameCollection::~HOMMinigameCollection() {
    slots.clear();
    flights.clear();
    if (lockHeld) {
        HOMCursorManager::Instance().Unlock(kCursorLock);
    }
}

// Reads two waypoint types from the bracketed part of the custom data, written one higher than the
// layout's own numbers: "[3,4]" gives types 2 and 3. Text without brackets, a piece that is no
// number, or "[3,,4]" with its empty third piece leaves the types as they were. The layout must be
// loaded first, since it is used unchecked.
void HOMMinigameCollection::ReadCustomSlotTypes(const std::string& customData) {
    const size_t first = customData.find('[');
    const size_t last = customData.rfind(']');
    if (first == std::string::npos || last == std::string::npos || last <= first) {
        return;
    }
    const std::vector<std::string> pieces =
        SplitKeepingEmpty(customData.substr(first + 1, last - first - 1), ",;|");
    int a = 0;
    int b = 0;
    if (pieces.size() != 2 || !ParseInt(pieces[0], a) || !ParseInt(pieces[1], b) || a < 2 || b < 3) {
        return;
    }
    layout->GetWaypoints(slotWaypoints, a - 1);
    // With "[3,3]" both types are the same, and asking twice would list each waypoint twice,
    // letting two items land on one spot.
    if (b != a) {
        layout->GetWaypoints(slotWaypoints, b - 1);
    }
    customSlotType1 = a - 1;
    customSlotType2 = b - 1;
}

void HOMMinigameCollection::Load(const MinigameInfo* data) {
    HOMMinigameBase::Load(data);
    if (data == nullptr) {
        return;
    }
    itemList = nullptr;
    if (!data->ItemList.empty()) {
        itemList = ItemListData::Instance().Find(data->ItemList);
        if (itemList == nullptr) {
            ELOG(MSG_WARNING) << "Warning! Could not find itemlist " << data->ItemList << " for minigame "
                              << data->Name << " !!!";
        }
    }
    // A missing parameter reads as -1, which becomes 0 here, falls back to ItemC on the next line
    // and turns the switches below off.
    roundScaling = std::max(0, int(GetParam("RoundScaling", -1.0f)));
    maxScaling = std::max(data->ItemC, int(GetParam("MaxScaling", -1.0f)));
    useFoundIcon = GetParam("UseFoundIcon", -1.0f) > 0.0f;
    enableAnimation = GetParam("EnableAnimation", -1.0f) > 0.0f;
    shuffleIncorrect = GetParam("ShuffleIncorrect", -1.0f) > 0.0f;
    disableToggle = GetParam("DisableToggle", -1.0f) > 0.0f;
    enableFX = GetParam("EnableFX", -1.0f) > 0.0f;
    limitedSlots = GetParam("LimitedSlots", -1.0f) > 0.0f;

    // Emptied before the layout changes, so that no pointers into an earlier layout survive a
    // second Load.
    slotWaypoints.clear();
    foundWaypoints.clear();
    if (!data->Layout.empty()) {
        LoadLayout(data->Layout);
        if (layout) {
            layout->GetWaypoints(slotWaypoints, kSlotType);
            layout->GetWaypoints(foundWaypoints, kFoundType);
            if (!data->CustomData.empty()) {
                ReadCustomSlotTypes(data->CustomData);
            }
        }
    }
    if (!data->ItemAnim.empty()) {
        SetItemAnim(data->ItemAnim);
        if (itemAnim) {
            itemAnim->SetEffectsEnabled(enableFX);
        }
    }
    PrepareEndDelay(!AlwaysEndDelay());
    ValidateContent();
    // Start calls Deal only while firstStart is set, so clearing it keeps a restored board from
    // being dealt over.
    if (itemList != nullptr && LoadState(*data)) {
        firstStart = false;
    }
}

// Compares the waypoints of the custom slot types with ItemC: if the two calls return 7 and 4, the
// sum 11 falls short of an ItemC of 12 and is reported. Equal types are counted once.
void HOMMinigameCollection::ValidateContent() {
    if (record == nullptr || !layout) {
        return;
    }
    std::vector<HOMLayoutWaypoint*> counted;
    int count = layout->GetWaypoints(counted, customSlotType1);
    if (customSlotType2 != customSlotType1) {
        count += layout->GetWaypoints(counted, customSlotType2);
    }
    if (count >= record->ItemC) {
        return;
    }
    const std::string message = record->Name + " waypoints count is less than ItemC";
    // Logged always, so that a content author sees why a round holds fewer items.
    ELOG(MSG_WARNING) << message;
    if (HOMContentReport::CheckSwitch) {
        HOMContentReport::Instance().AddDataError(message);
    }
}

void HOMMinigameCollection::Start() {
    PrepareEndDelay(!AlwaysEndDelay());
    redealPending = false;
    if (firstStart) {
        Deal(false);
    }
    // lockHeld pairs each Lock with one Unlock: a repeated Start does not lock twice, and Stop and
    // the destructor release only a lock that is held.
    if (HoldsCursorLock() && !lockHeld) {
        HOMCursorManager::Instance().Lock(kCursorLock);
        lockHeld = true;
    }
    HOMMinigameBase::Start();
}

// selected, hovered and justDeselected point to objects that slots owns, so they have to be reset
// together with it.
void HOMMinigameCollection::ClearBoard() {
    slots.clear();
    selected = nullptr;
    hovered = nullptr;
    justDeselected = nullptr;
    redealPending = false;
    flights.clear();
    strayItems.clear();
}

void HOMMinigameCollection::ResetItems() {
    ClearBoard();
    if (layout) {
        // The item animation is reset while the layout can still list its placed items, so this
        // has to come before RemoveAllPlacements.
        if (itemAnim) {
            std::vector<HOMItem*> placed;
            layout->GetPlacedItems(placed, -1);
            for (HOMItem* item : placed) {
                itemAnim->ResetItem(item, false);
            }
        }
        layout->RemoveAllPlacements();
    }
}

void HOMMinigameCollection::Stop() {
    if (lockHeld) {
        HOMCursorManager::Instance().Unlock(kCursorLock);
        lockHeld = false;
    }
    ResetItems();
    HOMMinigameBase::Stop();
}

void HOMMinigameCollection::Highlight(HOMCollectionSlot* slot, bool on, bool notify) {
    if (slot != nullptr && slot->item != nullptr) {
        slot->item->SetSelected(on, notify, false);
    }
}

// Finds the first slot under the mouse, in dealing order, that is neither collected nor animating,
// and moves the hover highlight to it. The selected slot is left out because it carries its own
// highlight, which the hover change would switch off.
void HOMMinigameCollection::TrackHover() {
    const math::Vec2 mouse = input::Mouse::Instance().GetPosition();
    HOMCollectionSlot* candidate = nullptr;
    for (const auto& slot : slots) {
        if (slot->item != nullptr && !slot->collected && !IsItemAnimating(slot->item, false) &&
            slot->item->HitTest(mouse)) {
            candidate = slot.get();
            break;
        }
    }
    if (candidate == selected) {
        candidate = nullptr;
    }
    if (candidate != hovered) {
        Highlight(hovered, false, false);
        hovered = candidate;
        // An item that was just deselected stays plain while the pointer rests on it, so the click
        // has a visible effect. Leaving it clears justDeselected, and the next visit highlights it
        // again.
        if (hovered != justDeselected) {
            Highlight(hovered, true, false);
        }
    }
    if (justDeselected != nullptr && justDeselected != hovered) {
        justDeselected = nullptr;
    }
}

void HOMMinigameCollection::Tick(float dt) {
    // Walking backwards keeps the remaining indices valid when a finished flight is erased.
    for (size_t i = flights.size(); i-- > 0;) {
        flights[i]->Tick(dt);
        if (flights[i]->IsFlightDone()) {
            flights[i]->Finish();
            flights.erase(flights.begin() + long(i));
        }
    }
    if (!IsEnding()) {
        const bool busy = IsBusy();
        // A pending redeal waits until IsBusy is false and no uncollected item has actions left,
        // because dealing earlier would cut those animations short. Hover tracking stops once only
        // the actions are being waited for.
        if (!redealPending || busy) {
            TrackHover();
        } else {
            bool running = false;
            for (const auto& slot : slots) {
                if (slot->item != nullptr && !slot->collected && !slot->item->GetActions().empty()) {
                    running = true;
                    break;
                }
            }
            if (!running) {
                // The highlights and pointers are dropped before Deal, which may replace the slots
                // they refer to.
                Highlight(selected, false, false);
                Highlight(hovered, false, false);
                selected = nullptr;
                hovered = nullptr;
                justDeselected = nullptr;
                redealPending = false;
                Deal(true);
                RefreshUI();
            }
        }
    }
    HOMMinigameBase::Tick(dt);
}

// Polled for the end of the game. It first waits for enough matches, then for flights and other
// work to finish, then calls Win, and while an end delay runs it answers with that delay's state.
// A game without a record counts as done at once.
bool HOMMinigameCollection::CheckDone() {
    if (IsEnding()) {
        return IsEndDelayDone();
    }
    if (record == nullptr) {
        return true;
    }
    if (!done) {
        if (matchedCount >= neededCount && CompletesWhenMatched()) {
            Complete();
        }
        // Checked again because Complete above may have set done.
        if (!done) {
            return false;
        }
    }
    if (IsBusy() || !WinsWhenDone()) {
        return false;
    }
    Win(!AlwaysEndDelay());
    const int round = holder != nullptr ? holder->round : 0;
    // Rounds count from 0, and only the last one plays its end delay: with Rounds 3, round 1 gives
    // 2 < 3 and skips it, while round 2 gives 3 < 3 and lets it run.
    if (round + 1 < record->Rounds && IsEnding()) {
        SkipEndDelay(true);
    }
    return !IsEnding();
}

void HOMMinigameCollection::RefreshUI() {
    if (panel == nullptr) {
        return;
    }
    if (!panel->HasItemList()) {
        panel->OnRefresh();
        return;
    }
    listEntries.clear();
    listEntries.reserve(slots.size());
    for (const auto& slot : slots) {
        // Slots emptied by CollectItems have no item and drop out of the list; collected items
        // that keep their slot stay in it.
        if (slot->item == nullptr || slot->item->data == nullptr) {
            continue;
        }
        HOMItemListEntry entry;
        entry.text = util::ToWide(slot->item->name);
        entry.name = slot->item->data->Name;
        listEntries.push_back(entry);
    }
    panel->SetItemList(listEntries, int(listEntries.size()), false);
}

// Only raises the match count; the next CheckDone then completes the game if CompletesWhenMatched
// allows it. During the end delay it skips the delay instead.
void HOMMinigameCollection::Solve() {
    if (IsEnding()) {
        SkipEndDelay(true);
        return;
    }
    matchedCount = neededCount;
}

void HOMMinigameCollection::RenderFront(const math::Vec2& offset, float zoom) {
    for (const auto& flight : flights) {
        flight->Render(offset, zoom);
    }
    // The base draws the item animation's front layer first of all.
    HOMMinigameBase::RenderFront(offset, zoom);
}

// The item is reported as correct before CollectItems runs, because collecting may take it off the
// layout for good. matchedCount is already raised by then, so code reached from CollectItems sees
// the new total.
void HOMMinigameCollection::MatchMade(HOMCollectionSlot* first, HOMCollectionSlot* second, HOMItem* item) {
    OnCorrectItem(item, true);
    ++matchedCount;
    CollectItems(first, second);
    if (EndsRoundOnMatch()) {
        // With neededCount 3 the first two matches ask for a redeal, and the third ends the round
        // without one, provided WinsWhenDone agrees.
        const bool finished = matchedCount >= neededCount && WinsWhenDone();
        redealPending = !finished;
        EndRound(finished, true);
    }
}

// Leaves matchedCount alone: the player loses the current set, not the matches made so far.
void HOMMinigameCollection::WrongPick(HOMItem* item) {
    OnWrongItem(item);
    redealPending = true;
    EndRound(false, false);
}

// Returns kIgnored when the click is not for this game, kSwallowed when it is taken without
// touching the board, and kUsed when it was played. The order of checks matters: the end delay and
// running animations are handled before any slot is looked at.
int HOMMinigameCollection::ClickItem(HOMMinigameItem& gameItem) {
    HOMItem* item = gameItem.item;
    if (done || locked || HOMCursorManager::Instance().IsLocked(kClickLock)) {
        return kIgnored;
    }
    if (IsEnding()) {
        SkipEndDelay(false);
        return kSwallowed;
    }
    if (IsItemAnimating(item, false)) {
        return kSwallowed;
    }
    if (selected != nullptr && item != nullptr && selected->item == item) {
        if (disableToggle || !UsesSelection()) {
            return kIgnored;
        }
        Highlight(selected, false, false);
        Highlight(hovered, false, false);
        // Remembered so that TrackHover does not highlight the item again at once, with the
        // pointer still on it.
        justDeselected = selected;
        selected = nullptr;
        hovered = nullptr;
        RefreshUI();
        return kUsed;
    }
    HOMCollectionSlot* slot = nullptr;
    for (const auto& candidate : slots) {
        if (item != nullptr && candidate->item == item && !candidate->collected) {
            slot = candidate.get();
            break;
        }
    }
    if (slot == nullptr) {
        return kIgnored;
    }
    // Both highlights go off before the pick is judged, since a match may empty the slots and
    // Highlight does nothing for a slot without an item.
    Highlight(selected, false, false);
    Highlight(hovered, false, false);

    if (selected != nullptr) {
        if (IsMatch(selected, slot)) {
            MatchMade(selected, slot, item);
        } else if (!shuffleIncorrect) {
            // The slot under the pointer takes over; a pick without a pointer over it (a hint's click)
            // is the clicked slot.
            selected = hovered != nullptr ? hovered : slot;
            Highlight(selected, true, true);
            hovered = nullptr;
            RefreshUI();
            return kUsed;
        } else {
            WrongPick(item);
        }
        selected = nullptr;
        hovered = nullptr;
        RefreshUI();
        RefreshUI();
        return kUsed;
    }

    // A game matched by a single click answers true for a null second slot; a pair game answers
    // false, and the slot becomes the selection.
    if (IsMatch(slot, nullptr)) {
        MatchMade(slot, nullptr, item);
    } else if (UsesSelection() && CanSelect(slot)) {
        selected = slot;
        Highlight(selected, true, true);
        if (hovered == slot) {
            hovered = nullptr;
        }
    } else if (shuffleIncorrect) {
        // With shuffleIncorrect off, a wrong single click changes nothing on the board but still
        // counts as used.
        WrongPick(item);
    }
    RefreshUI();
    return kUsed;
}

void HOMMinigameCollection::OnClickOutside() {
    if (IsEnding()) {
        SkipEndDelay(true);
        return;
    }
    // A click outside asks to leave the game, unless the current tutorial blocks navigation.
    tutorial::Tutorial* tutorial = tutorial::Tutorial::Current();
    if (tutorial == nullptr || !tutorial->IsNavigationBlocked()) {
        exitRequested = true;
    }
}

void HOMMinigameCollection::EndRound(bool skip, bool roundWon) {
    if (itemAnim) {
        // Only items still in play are handed to the animation; collected ones were already dealt
        // with in CollectItems.
        for (const auto& slot : slots) {
            if (slot->item != nullptr && !slot->collected) {
                itemAnim->OnItemRemoved(slot->item, true, false);
            }
        }
    }
    HOMMinigameBase::EndRound(skip, roundWon);
}

bool HOMMinigameCollection::IsBusy() {
    // A flight in the air counts as work, which holds back both the win and the next deal until it
    // lands.
    return !flights.empty() || HOMMinigameBase::IsBusy();
}

// Appends the list entries that fit the current round, split into static and regular ones. Either
// output may be null; its entries are then left out, but OnEntryGathered still hears of them.
// Groups and external rows are skipped.
void HOMMinigameCollection::GatherEntries(std::vector<const ItemListRow*>* regular,
                                          std::vector<const ItemListRow*>* statics) {
    if (itemList == nullptr) {
        return;
    }
    for (const auto& row : itemList->Entries) {
        if (!row || row->IsGroup || row->IsExternal || !IsRoundInRange(row->RoundMin, row->RoundMax)) {
            continue;
        }
        if (row->IsStatic) {
            if (statics != nullptr) {
                statics->push_back(row.get());
            }
        } else if (regular != nullptr) {
            regular->push_back(row.get());
        }
        OnEntryGathered(row.get());
    }
}

// Puts up to count copies on random waypoints of the given type, or of any type when it is
// negative, and removes each used waypoint from the caller's list so that later calls cannot reuse
// it. With count 4 and two fitting waypoints, two copies stay on the board, a warning is logged
// and the result is false.
bool HOMMinigameCollection::DealEntryAs(const std::string& name, const std::string& text, int32_t tag,
                                        int count, std::vector<HOMLayoutWaypoint*>& waypoints, int type) {
    if (!layout) {
        return false;
    }
    bool all = true;
    for (int copy = 0; copy < count; ++copy) {
        std::vector<size_t> candidates;
        for (size_t i = 0; i < waypoints.size(); ++i) {
            if (type < 0 || waypoints[i]->Type == type) {
                candidates.push_back(i);
            }
        }
        if (candidates.empty()) {
            ELOG(MSG_WARNING) << "Minigame " << (record ? record->Name : std::string())
                              << " has no waypoint left for " << name << "; the round holds fewer items";
            return false;
        }
        // The cast comes before the modulo, so the index stays in range even for a negative random
        // number.
        const size_t index = candidates[size_t(util::Rand()) % candidates.size()];
        HOMLayoutWaypoint* waypoint = waypoints[index];
        auto slot = std::make_unique<HOMCollectionSlot>();
        slot->tag = tag;
        slot->waypoint = waypoint;
        slot->item = layout->CreateItemAtWaypoint(name, name, waypoint);
        // A failed creation uses up this copy but not the waypoint, which stays available for the
        // next one.
        if (slot->item == nullptr) {
            all = false;
            continue;
        }
        if (!text.empty()) {
            slot->item->name = text;
        }
        slot->item->SetActive(true);
        // Taken before the move, which leaves slot empty.
        HOMCollectionSlot* dealt = slot.get();
        slots.push_back(std::move(slot));
        waypoints.erase(waypoints.begin() + long(index));
        OnSlotDealt(dealt);
        if (itemAnim && dealt->item != nullptr) {
            itemAnim->OnItemPlaced(dealt->item, false, false);
        }
    }
    return all;
}

bool HOMMinigameCollection::DealEntry(const std::string& name, int32_t tag, int count,
                                      std::vector<HOMLayoutWaypoint*>& waypoints, int type) {
    return DealEntryAs(name, name, tag, count, waypoints, type);
}

// Takes one slot or a pair out of play. The first item may travel on to the found area; the second
// only serves as the partner it meets on the way. The slots themselves stay in the list, marked
// collected, even when their items are gone.
void HOMMinigameCollection::CollectItems(HOMCollectionSlot* first, HOMCollectionSlot* second) {
    if (first == nullptr) {
        return;
    }
    const bool moveToFound = MovesToFoundArea();
    // An item animation can veto freeing the slots, in which case the items keep their placements.
    const bool free = FreesSlotOnCollect() && (!itemAnim || itemAnim->CanReleaseItems());
    HOMLayoutWaypoint* found = moveToFound ? FindFreeFoundWaypoint() : nullptr;
    HOMItem* item = first->item;
    HOMItem* partner = nullptr;
    math::Vec2 partnerPos(0.0f, 0.0f);
    bool itemOffBoard = false;
    if (layout) {
        if (item != nullptr) {
            item->SetActive(false);
            if (!moveToFound && itemAnim) {
                itemAnim->ResetItem(item, false);
            }
            if (free) {
                // The second argument is false for an item bound for the found area, which is
                // still needed below; otherwise the local pointer is dropped along with the
                // placement.
                layout->RemovePlacement(first->waypoint, !moveToFound);
                first->item = nullptr;
                itemOffBoard = true;
                if (!moveToFound) {
                    item = nullptr;
                }
            }
        }
        if (second != nullptr && second->item != nullptr) {
            partner = second->item;
            partner->SetActive(false);
            // Read before the partner may be released, because SendItem below still needs the
            // position.
            partnerPos = partner->GetPos(true);
            if (itemAnim) {
                itemAnim->ResetItem(partner, false);
            }
            if (free) {
                layout->RemovePlacement(second->waypoint, true);
                second->item = nullptr;
                partner = nullptr;
            }
        }
    }
    if (layout && moveToFound && item != nullptr) {
        if (useFoundIcon) {
            const std::string icon = SmallIconName(item->GetImage());
            if (!itemAnim || !itemAnim->ChangeImage(item, icon, true, false)) {
                item->SetImage(icon);
            }
        }
        bool flies = false;
        if (enableAnimation) {
            // The item animation gets the first chance to move the item; the built-in flight is
            // used only if it declines.
            if (itemAnim && itemAnim->SendItem(item, partnerPos.x, partnerPos.y, partner,
                                               found != nullptr ? found->UID : -1)) {
                flies = true;
            } else {
                auto flight = std::make_unique<HOMCollectAnim>(
                    this, item, found, first->waypoint, second != nullptr ? second->waypoint : nullptr);
                // Only an item the room no longer holds may go with the flight.
                flight->ownsItem = found == nullptr && itemOffBoard;
                flight->enableFX = enableFX;
                flight->Start();
                flights.push_back(std::move(flight));
                flies = true;
            }
        }
        if (found != nullptr) {
            // The waypoint is filled at once, not on landing, so the next FindFreeFoundWaypoint
            // passes over it while the item is still in the air.
            layout->PlaceItem(item, found, !flies);
        } else if (!flies && itemOffBoard) {
            // Nothing takes it: it stays off the board and goes with the game's board.
            strayItems.emplace_back(item);
        }
    }
    first->collected = true;
    if (second != nullptr) {
        second->collected = true;
    }
    // A hovered slot that lost its item can no longer be hit, so the pointer is dropped.
    if (hovered != nullptr && hovered->item == nullptr) {
        hovered = nullptr;
    }
}

// Fills the found area in layout order; null means it is full or there is no layout, and
// CollectItems then has no target for the item.
HOMLayoutWaypoint* HOMMinigameCollection::FindFreeFoundWaypoint() {
    if (!layout) {
        return nullptr;
    }
    for (HOMLayoutWaypoint* waypoint : foundWaypoints) {
        if (layout->GetPlacedItem(waypoint) == nullptr) {
            return waypoint;
        }
    }
    return nullptr;
}

void HOMMinigameCollection::GetSlotWaypoints(std::vector<HOMLayoutWaypoint*>& out) {
    // With limitedSlots on, 12 waypoints and a slot count of 8, only the first 8 are offered. A
    // count of 0 or less, or one that reaches the list's size, gives the whole list.
    const int count = limitedSlots ? GetSlotCount() : 0;
    if (count > 0 && size_t(count) < slotWaypoints.size()) {
        out.assign(slotWaypoints.begin(), slotWaypoints.begin() + count);
    } else {
        out = slotWaypoints;
    }
}

} // namespace hom
