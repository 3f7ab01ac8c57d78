#pragma once
// The table of animated cursors read from "cursors/*.ani", by name without regard to case.
#include <memory>
#include <string>

#include "foundation/named_set.h"

namespace window {
class AnimatedCursor;
}

class WindowCursor {
public:
    struct CursorData {
        std::string name;
        std::unique_ptr<window::AnimatedCursor> cursor;
        CursorData();
        ~CursorData();
    };

    static WindowCursor& Instance();

    WindowCursor();
    ~WindowCursor();

    // Steps the current cursor's animation and makes it the system cursor again.
    void Update();
    void SetCursor(const std::string& name, bool force);
    CursorData* GetCurrent() const { return current; }
    int GetCount() const { return table.Count(); }

    CursorData* current = nullptr;
    num::NamedSet<CursorData> table{true, true};
    bool enabled = true;
};
