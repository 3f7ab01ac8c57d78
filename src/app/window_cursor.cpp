#include "app/window_cursor.h"

#include <algorithm>

#include "foundation/directory_list.h"
#include "foundation/log.h"
#include "foundation/string_util.h"
#include "platform/os/clock.h"
#include "platform/window/animated_cursor.h"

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
    // A fixed order, so that the first of two names that differ only in case is always the same file.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return util::ToLower(list.GetPath(a)) < util::ToLower(list.GetPath(b));
    });
    for (int i : order) {
        const std::string name = list.GetBaseName(i);
        if (table.Find(name))
            continue;
        auto data = std::make_unique<CursorData>();
        data->name = name;
        data->cursor = std::make_unique<window::AnimatedCursor>();
        std::string error;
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
    if (found && (found != current || force)) {
        current = found;
        current->cursor->Show(os::NowSeconds());
    }
}
