/*
 * Gives a brush two panels to pick a name from, one of text rows and one of images, both shown
 * through widgets that the UI manager finds or loads. The fill methods build the item list, and
 * Refresh copies the stretch of it that begins at the scroll position into the entry widgets. A
 * click on a filled entry hands its item to the listener and raises a flag, on which the next
 * Update closes the panel. Opening switches the whole UI on; closing puts back the state found
 * when the panel was constructed.
 */
#include "editor/editor_panel.h"

#include <algorithm>

extern "C" {
#include <lua.h>
}

#include "editor/editor_main.h"
#include "foundation/directory_list.h"
#include "foundation/log.h"
#include "foundation/scripthelper.h"
#include "ui/sprite_set.h"

#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace editor {

// The UI state is captured here, before Open turns the UI on, so a game UI that was off at
// construction goes off again on closing. The mode set from the title lasts until Open overwrites
// it.
EditorPanelBase::EditorPanelBase(EditorBrush* listener, const std::string& title)
    : listener(listener), mode(title.empty() ? 0 : 1), title(title),
      savedUI(ui::UIManager::Instance().enabled) {}

EditorPanelBase::~EditorPanelBase() {
    // A closed panel has already put the UI back; doing it again would undo what came since (the editor
    // switching the game's UI back on as it closes).
    if (IsWidgetVisible())
        ShowUI(false);
    // The widget is only hidden, never deleted: it came from the manager, and a later panel can
    // find it there by name.
    if (widget)
        widget->visible = false;
}

void EditorPanelBase::Open(int openMode) {
    mode = openMode;
    if (widget) {
        widget->visible = true;
        ui::UIManager::Instance().BringToFront(widget);
    }
    ShowUI(true);
}

void EditorPanelBase::Update(float /*dt*/) {
    // The flag is cleared before closing, so one choice closes the panel once and a reopened panel
    // stays open.
    if (chosen) {
        chosen = false;
        Close();
    }
}

void EditorPanelBase::Close() {
    ShowUI(false);
    if (widget)
        widget->visible = false;
}

void EditorPanelBase::ShowUI(bool on) {
    // This also runs from the destructor, so it asks for the current manager and does nothing when
    // there is none.
    if (ui::UIManager* manager = ui::UIManager::Current())
        manager->enabled = on ? true : savedUI;
}

bool EditorPanelBase::IsWidgetVisible() const {
    return widget && widget->visible;
}

namespace {

// A panel already known to the manager is reused, so the file is loaded only when the name is not
// found.
ui::UIWidget* TakePanel(const std::string& name, const std::string& file) {
    ui::UIManager& manager = ui::UIManager::Instance();
    if (ui::UIWidget* found = manager.FindPanel(name))
        return found;
    return manager.LoadPanel(file);
}

ui::UIWidget* Child(ui::UIWidget* panel, const std::string& name) {
    return panel ? panel->FindChild(name) : nullptr;
}

template <class Panel, void (Panel::*Method)(int, ui::UIWidget*)>
void Bind(ui::UIBindings& bindings, ui::UIWidget* widget, Panel* panel) {
    bindings.Bind(widget, ui::kEventLmbRelease, ui::UIWidget::EventHandler::Bind<Method>(panel));
}

// The last valid scroll leaves the final item in the last entry: 10 items with 8 shown allow 0 to
// 2. With 3 items the inner max turns -5 into 0, which keeps the upper bound from falling below
// the lower one.
int ClampScroll(int scroll, int count, int shown) {
    return std::clamp(scroll, 0, std::max(count - shown, 0));
}

} // namespace

// Selection panel ------------------------------------------------------------------------------------

SelectionPanel::SelectionPanel(EditorBrush* listener, const std::string& title)
    : EditorPanelBase(listener, title) {
    widget = TakePanel("editor_selection", "framework/editor_selection.ui");
    if (widget)
        widget->SetText(title);
}

SelectionPanel::~SelectionPanel() = default;

void SelectionPanel::Open(int openMode) {
    EditorPanelBase::Open(openMode);
    arrowUp = Child(widget, "ArrowUp");
    arrowDown = Child(widget, "ArrowDown");
    exitButton = Child(widget, "Exit");
    Bind<SelectionPanel, &SelectionPanel::OnArrow>(bindings, arrowUp, this);
    Bind<SelectionPanel, &SelectionPanel::OnArrow>(bindings, arrowDown, this);
    Bind<SelectionPanel, &SelectionPanel::OnExit>(bindings, exitButton, this);
    for (int i = 0; i < kEntries; ++i) {
        entries[i] = Child(widget, "Entry" + std::to_string(i + 1));
        Bind<SelectionPanel, &SelectionPanel::OnEntry>(bindings, entries[i], this);
    }
    // The rows are looked up only in this method, so items set before opening get their text here.
    Refresh();
    ShowUI(true);
}

void SelectionPanel::SetItems(const std::vector<std::string>& list) {
    Clear();
    items = list;
    Refresh();
}

void SelectionPanel::FillFromFolder(const std::string& pattern, bool baseNamesOnly) {
    Clear();
    util::DirectoryList listing;
    listing.Scan(pattern);
    for (int i = 0; i < listing.GetCount(); ++i)
        items.push_back(baseNamesOnly ? listing.GetBaseName(i) : listing.GetPath(i));
    Refresh();
}

void SelectionPanel::Refresh() {
    for (int i = 0; i < kEntries; ++i)
        if (entries[i]) {
            // Rows past the end get empty text, which also wipes what an earlier list or scroll
            // position left in them.
            const size_t at = size_t(scroll + i);
            entries[i]->SetText(scroll + i >= 0 && at < items.size() ? items[at] : std::string());
        }
}

void SelectionPanel::Scroll(int direction) {
    scroll = ClampScroll(scroll + (direction < 0 ? -1 : 1), int(items.size()), kEntries);
    Refresh();
}

void SelectionPanel::OnEntry(int /*event*/, ui::UIWidget* entry) {
    for (int i = 0; i < kEntries; ++i) {
        if (entries[i] != entry)
            continue;
        const size_t at = size_t(scroll + i);
        if (scroll + i < 0 || at >= items.size()) {
            // An empty row closes the panel and ends the brush.
            Exit();
            return;
        }
        // The name is copied and the flag raised before the callback, because the listener may
        // refill the list; no member is read after it returns.
        const std::string name = items[at];
        chosen = true;
        if (listener)
            listener->OnSelect(name);
        return;
    }
}

void SelectionPanel::OnArrow(int /*event*/, ui::UIWidget* arrow) {
    Scroll(arrow == arrowUp ? -1 : 1);
}

void SelectionPanel::OnExit(int /*event*/, ui::UIWidget* /*exit*/) {
    Exit();
}

// Leaving without a choice closes at once and marks the brush done, whereas a choice leaves the
// brush running.
void SelectionPanel::Exit() {
    Close();
    if (listener)
        listener->done = true;
}

// Image panel ----------------------------------------------------------------------------------------

ImagePanel::ImagePanel(EditorBrush* listener, const std::string& title) : EditorPanelBase(listener, title) {
    // Unlike the selection panel, the children are found and bound here, so the entries can show
    // images before Open and reopening does not bind them again.
    widget = TakePanel("editor_panel", "framework/editor_panel.ui");
    if (widget)
        ui::UIManager::Instance().BringToFront(widget);
    arrowUp = Child(widget, "ArrowUp");
    arrowDown = Child(widget, "ArrowDown");
    exitButton = Child(widget, "Exit");
    Bind<ImagePanel, &ImagePanel::OnArrow>(bindings, arrowUp, this);
    Bind<ImagePanel, &ImagePanel::OnArrow>(bindings, arrowDown, this);
    Bind<ImagePanel, &ImagePanel::OnExit>(bindings, exitButton, this);
    for (int i = 0; i < kEntries; ++i) {
        entries[i] = Child(widget, "Entry" + std::to_string(i + 1));
        Bind<ImagePanel, &ImagePanel::OnEntry>(bindings, entries[i], this);
    }
}

ImagePanel::~ImagePanel() = default;

void ImagePanel::Open(int openMode) {
    EditorPanelBase::Open(openMode);
}

void ImagePanel::FillFromSpriteSet() {
    Clear();
    ui::SpriteSet& sprites = ui::SpriteSet::Instance();
    // Null sprites are skipped, so an item's index can differ from the sprite's index in the set.
    for (int i = 0; i < sprites.GetCount(); ++i)
        if (const ui::SpriteInstance* sprite = sprites.GetAt(i))
            items.push_back(sprite->name);
    Refresh();
}

void ImagePanel::LoadSpriteList(const std::string& file, bool clear) {
    if (clear)
        Clear();
    // A sprite list is data: it runs without the standard libraries.
    lua_State* state = script::NewState(false);
    // On failure the list stays as the clear argument left it: emptied, or with its earlier items.
    if (!state || !script::DoFile(state, file)) {
        ELOG(MSG_ERROR) << "Unable to load Script from " << file << "!";
        if (state)
            script::CloseState(state);
        Refresh();
        return;
    }
    lua_getglobal(state, "Sprites");
    if (lua_istable(state, -1)) {
        const int count = int(lua_objlen(state, -1));
        for (int i = 1; i <= count; ++i) {
            lua_rawgeti(state, -1, i);
            std::string name;
            if (lua_istable(state, -1)) {
                lua_getfield(state, -1, "Name");
                // The exact type test rejects numbers, which lua_isstring would accept. The text
                // is copied before the pop, since Lua may free a string that is no longer on its
                // stack.
                if (lua_type(state, -1) == LUA_TSTRING)
                    name = lua_tostring(state, -1);
                lua_pop(state, 1);
            }
            lua_pop(state, 1);
            // An element without a usable name still adds an empty item, so positions match the
            // script's table.
            items.push_back(name);
        }
    }
    lua_pop(state, 1);
    script::CloseState(state);
    Refresh();
}

void ImagePanel::FillFromFolder(const std::string& pattern, bool clear) {
    if (clear)
        Clear();
    util::DirectoryList listing;
    listing.Scan(pattern);
    for (int i = 0; i < listing.GetCount(); ++i)
        items.push_back(listing.GetPath(i));
    Refresh();
}

void ImagePanel::Refresh() {
    for (int i = 0; i < kEntries; ++i) {
        const size_t at = size_t(scroll + i);
        // A blank entry is a single space, not an empty string; the array keeps what each entry
        // displays.
        shown[i] = scroll + i >= 0 && at < items.size() ? items[at] : std::string(" ");
        if (entries[i])
            entries[i]->SetStateImage(0, shown[i]);
    }
}

void ImagePanel::Scroll(int direction) {
    // A step moves a whole row, but the end is not rounded to one: if a row were 4 and 16 entries
    // were shown, 18 items would stop at 2, not 4.
    scroll = ClampScroll(scroll + (direction < 0 ? -kRow : kRow), int(items.size()), kEntries);
    Refresh();
}

void ImagePanel::OnEntry(int /*event*/, ui::UIWidget* entry) {
    for (int i = 0; i < kEntries; ++i) {
        if (entries[i] != entry)
            continue;
        const size_t at = size_t(scroll + i);
        // Past the end an entry does nothing.
        if (scroll + i < 0 || at >= items.size())
            return;
        const std::string name = shown[i];
        chosen = true;
        if (listener)
            listener->OnSelect(name);
        return;
    }
}

void ImagePanel::OnArrow(int /*event*/, ui::UIWidget* arrow) {
    Scroll(arrow == arrowUp ? -1 : 1);
}

void ImagePanel::OnExit(int /*event*/, ui::UIWidget* /*exit*/) {
    // Only the panel closes here; the listener is not marked done, so its brush stays active.
    Close();
}

} // namespace editor
