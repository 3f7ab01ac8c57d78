/*
 * Loads the cursor files when the object is built and keeps them in a table by base name. The
 * first one to load becomes current and is shown; SetCursor switches to another, and Update has to
 * be called repeatedly to keep the animation moving.
 */
#include "app/window_cursor.h"

#include <algorithm>

#include "foundation/directory_list.h"
#include "foundation/log.h"
#include "foundation/string_util.h"
#include "platform/os/clock.h"
#include "platform/window/animated_cursor.h"

// Defined here because the unique_ptr member needs the full AnimatedCursor type, which the header
// only declares.
WindowCursor::CursorData::CursorData() = default;
WindowCursor::CursorData::~CursorData() = default;

WindowCursor& WindowCursor::Instance() {
    static WindowCursor cursors;
    return cursors;
}

WindowCursor::WindowCursor() {
    util::DirectoryList list;
    list.Scan("cursors/*.ani");
    std::vector<int> order;
    for (int i = 0; i < list.GetCount(); ++i)
        order.push_back(i);
    // Listed without regard to case, as the game's own system lists a folder; two names that differ
    // only in case keep a fixed order, so the same file always wins.
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const std::string lowerA = util::ToLower(list.GetPath(a)), lowerB = util::ToLower(list.GetPath(b));
        return lowerA != lowerB ? lowerA < lowerB : list.GetPath(a) < list.GetPath(b);
    });
    for (int i : order) {
        const std::string name = list.GetBaseName(i);
        if (table.Find(name))
            continue;
        auto data = std::make_unique<CursorData>();
        data->name = name;
        data->cursor = std::make_unique<window::AnimatedCursor>();
        std::string error;
        // A failed file does not take up its name, so a later file with the same base name can
        // still fill it.
        if (!data->cursor->Load(list.GetPath(i), error)) {
            ELOG(MSG_WARNING) << "Unable to load cursor " << list.GetPath(i) << ": " << error;
            continue;
        }
        CursorData* added = data.get();
        if (table.Add(name, data) && !current)
            current = added;
    }
    if (current)
        current->cursor->Show(os::NowSeconds());
}

WindowCursor::~WindowCursor() = default;

void WindowCursor::Update() {
    if (!enabled || !current)
        return;
    current->cursor->Update(os::NowSeconds());
    current->cursor->Apply();
}

void WindowCursor::SetCursor(const std::string& name, bool force) {
    if (!enabled)
        return;
    CursorData* found = table.Find(name);
    // An unknown name keeps the present cursor. Naming the current one again does nothing without
    // force, so Show is not repeated.
    if (found && (found != current || force)) {
        current = found;
        current->cursor->Show(os::NowSeconds());
    }
}
