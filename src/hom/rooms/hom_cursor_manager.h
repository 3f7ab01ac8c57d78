#pragma once
// Decides once a frame which mouse cursor shows. Anything may request a cursor by id or name during the
// frame, plainly or strongly; the decision picks one request by a fixed priority and switches the cursor
// only when the choice changes. Also keeps the input-lock counters that keep the room or the UI from
// taking input while held.
#include <memory>
#include <string>
#include <vector>

#include "foundation/named_set.h"

namespace hom {

class HOMCursorManager {
public:
    static constexpr int kLockCount = 8;
    static constexpr int kSlotCount = 18;
    // The current id before the first decision.
    static constexpr int kNoCursor = 19;

    // Lock counters: 0 blocks the UI, 1 mouse events to the room, 2 keys to the room; rooms, mini-game
    // holders and items read 5, 6 and 7.
    enum Lock {
        kLockUI = 0,
        kLockMouse = 1,
        kLockKeyboard = 2,
        kLockHover = 5,
        kLockSceneClick = 6,
        kLockPickup = 7
    };

    // Cursor ids of the table.
    enum Id { kNormal = 0, kMagnify = 1, kText = 2, kUp = 3, kDown = 4, kLeft = 5, kRight = 6, kHand = 7 };

    struct CursorEntry {
        std::string name;
        std::string file;
        int id = 0;
    };

    static HOMCursorManager& Instance();
    // Tests only: the next Instance() makes a fresh manager.
    static void ResetForTests();

    HOMCursorManager();
    HOMCursorManager(const HOMCursorManager&) = delete;
    HOMCursorManager& operator=(const HOMCursorManager&) = delete;

    // Ignored when the name or file is empty or the name or id is taken.
    bool AddCursor(const std::string& name, const std::string& file, int id);
    void BuildCursorTable();
    // Plain (1) or strong (2) request for the frame's decision; with apply the decision runs at once.
    // Nothing while the table is empty.
    int RequestCursor(int id, bool strong, bool apply);
    // By name; a name the table lacks requests "normal".
    int SetCursorState(const std::string& name, bool strong, bool apply);
    // Without force the decision runs only when requests were made since the last one.
    void Apply(bool force);
    void SetSystemCursor(int id);

    void Lock(int index);
    void Unlock(int index);
    int GetLock(int index) const { return index >= 0 && index < kLockCount ? locks[index] : 0; }
    bool IsLocked(int index) const { return GetLock(index) > 0; }

    int GetCurrentId() const { return currentId; }
    int GetCursorCount() const { return cursorCount; }
    const CursorEntry* FindCursor(const std::string& name) const { return byName.Find(name); }
    const CursorEntry* GetCursor(int id) const;
    // The Win32 id of the last system cursor shown, 0 before any.
    int GetLastSystemCursor() const { return lastSystemCursor; }

    // The Win32 system cursor that stands for a cursor id.
    static int SystemCursorOf(int id);

private:
    void Decide(bool force);

    int locks[kLockCount] = {};
    int slots[kSlotCount] = {};
    int currentId = kNoCursor;
    bool requestsNoted = true;
    num::NamedSet<CursorEntry> byName{true, true};
    std::vector<CursorEntry*> byId;
    int cursorCount = 0;
    int lastSystemCursor = 0;
};

} // namespace hom
