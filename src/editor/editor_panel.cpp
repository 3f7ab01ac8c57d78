#include "editor/editor_panel.h"

#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace editor {

EditorPanelBase::EditorPanelBase(EditorBrush* listener, const std::string& title)
    : listener(listener), mode(title.empty() ? 0 : 1), title(title), savedUI(ui::UIManager::Instance().enabled) {}

EditorPanelBase::~EditorPanelBase() {
    ShowUI(false);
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
    if (ui::UIManager* manager = ui::UIManager::Current())
        manager->enabled = on ? true : savedUI;
}

bool EditorPanelBase::IsWidgetVisible() const {
    return widget && widget->visible;
}

} // namespace editor
