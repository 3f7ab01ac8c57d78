/*
 * Collects cursor requests in one slot per cursor id and, when the decision runs, picks the
 * highest id among the strong requests or, failing those, among the plain ones. The table has to
 * be filled first, as requests are ignored while it is empty. The choice is shown as a system
 * cursor or as an image cursor, depending on a stored setting, and the slots are then emptied for
 * the next round. A separate set of counters switches the UI's input on and off.
 */
#include "hom/rooms/hom_cursor_manager.h"

#include <algorithm>

#include "app/game_rms.h"
#include "app/window_cursor.h"
#include "platform/window/system_cursor.h"
#include "ui/ui_manager.h"

namespace hom {

namespace {
std::unique_ptr<HOMCursorManager>& Slot() {
    static std::unique_ptr<HOMCursorManager> manager;
    return manager;
}

constexpr int kIdcArrow = 32512;
constexpr int kIdcHelp = 32651;
constexpr int kIdcUpArrow = 32516;
constexpr int kIdcSizeNS = 32645;
constexpr int kIdcSizeWE = 32644;
constexpr int kIdcHand = 32649;
} // namespace

HOMCursorManager& HOMCursorManager::Instance() {
    if (!Slot())
        Slot() = std::make_unique<HOMCursorManager>();
    return *Slot();
}

void HOMCursorManager::ResetForTests() {
    Slot().reset();
}

HOMCursorManager::HOMCursorManager() = default;

bool HOMCursorManager::AddCursor(const std::string& name, const std::string& file, int id) {
    if (name.empty() || file.empty() || id < 0 || byName.Find(name) || GetCursor(id))
        return false;
    auto entry = std::make_unique<CursorEntry>(CursorEntry{name, file, id});
    CursorEntry* added = entry.get();
    if (!byName.Add(name, entry))
        return false;
    // Gaps between ids are filled with null, which GetCursor returns for an unused id. Adding id 7
    // first makes eight places, and cursorCount becomes 8: it is the highest id plus one, not the
    // number of entries.
    if (byId.size() <= size_t(id))
        byId.resize(size_t(id) + 1, nullptr);
    byId[size_t(id)] = added;
    if (cursorCount < id + 1)
        cursorCount = id + 1;
    return true;
}

const HOMCursorManager::CursorEntry* HOMCursorManager::GetCursor(int id) const {
    return id >= 0 && size_t(id) < byId.size() ? byId[size_t(id)] : nullptr;
}

void HOMCursorManager::BuildCursorTable() {
    AddCursor("normal", "cursor_01", kNormal);
    AddCursor("magnify", "cursor_02", kMagnify);
    AddCursor("up", "cursor_05", kUp);
    AddCursor("down", "cursor_03", kDown);
    AddCursor("left", "cursor_06", kLeft);
    AddCursor("right", "cursor_07", kRight);
    AddCursor("text", "cursor_12", kText);
    AddCursor("hand", "cursor_04", kHand);
}

int HOMCursorManager::RequestCursor(int id, bool strong, bool apply) {
    if (cursorCount == 0 || id < 0 || id >= kSlotCount)
        return 0;
    // The latest request for an id replaces its earlier strength. A request with apply counts as
    // strong and returns 0, as Decide has emptied the slots by then.
    slots[id] = (strong || apply) ? 2 : 1;
    requestsNoted = true;
    if (!apply)
        return slots[id];
    Decide(false);
    return 0;
}

int HOMCursorManager::SetCursorState(const std::string& name, bool strong, bool apply) {
    if (cursorCount == 0)
        return 0;
    const CursorEntry* entry = byName.Find(name);
    return RequestCursor(entry ? entry->id : kNormal, strong, apply);
}

void HOMCursorManager::Apply(bool force) {
    if (!force && !requestsNoted)
        return;
    Decide(force);
}

void HOMCursorManager::Decide(bool force) {
    int winner = -1;
    // Strength comes before id: a strong kUp (3) beats a plain kHand (7), while of two strong
    // requests the higher id wins.
    const int top = std::min(cursorCount, kSlotCount) - 1;
    for (int id = top; id >= 0 && winner < 0; --id)
        if (slots[id] == 2)
            winner = id;
    for (int id = top; id >= 0 && winner < 0; --id)
        if (slots[id] == 1)
            winner = id;
    // With no request the winner is -1, which differs from the current id, so the current cursor
    // is kept and set again; before any choice it becomes kNormal.
    if (force || winner != currentId) {
        if (winner >= 0)
            currentId = winner;
        else if (currentId == kNoCursor)
            currentId = kNormal;
        if (const CursorEntry* entry = GetCursor(currentId)) {
            GameRMS* store = GameRMS::Instance();
            if (store && store->header.systemCursor != 0)
                SetSystemCursor(currentId);
            else
                WindowCursor::Instance().SetCursor(entry->file, false);
        }
    }
    for (int& slot : slots)
        slot = 0;
    requestsNoted = false;
}

int HOMCursorManager::SystemCursorOf(int id) {
    switch (id) {
    case kMagnify:
    case kText:
        return kIdcHelp;
    case kUp:
        return kIdcUpArrow;
    case kDown:
        return kIdcSizeNS;
    case kLeft:
    case kRight:
        return kIdcSizeWE;
    case kHand:
        return kIdcHand;
    default:
        return kIdcArrow;
    }
}

void HOMCursorManager::SetSystemCursor(int id) {
    lastSystemCursor = SystemCursorOf(id);
    window::ShowSystemCursor(lastSystemCursor);
}

// Locks are counted, so two calls need two Unlocks. The UI is told only when a counter leaves or
// reaches zero, and it gets the state of kLockUI whichever index changed.
void HOMCursorManager::Lock(int index) {
    if (index < 0 || index >= kLockCount)
        return;
    if (++locks[index] == 1)
        ui::UIManager::Instance().SetInputEnabled(locks[kLockUI] == 0);
}

void HOMCursorManager::Unlock(int index) {
    if (index < 0 || index >= kLockCount || locks[index] == 0)
        return;
    if (--locks[index] == 0)
        ui::UIManager::Instance().SetInputEnabled(locks[kLockUI] == 0);
}

} // namespace hom
