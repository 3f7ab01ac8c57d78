#pragma once
// The list panel an editor opens for its brush: a UI panel that shows a scrolling list of names and hands
// the chosen one to the listening brush.
#include <string>
#include <vector>

namespace ui {
class UIWidget;
}

namespace editor {

class EditorBrush;

class EditorPanelBase {
public:
    EditorPanelBase(EditorBrush* listener, const std::string& title);
    virtual ~EditorPanelBase();
    EditorPanelBase(const EditorPanelBase&) = delete;
    EditorPanelBase& operator=(const EditorPanelBase&) = delete;

    virtual void Open(int openMode);
    virtual void Clear() { items.clear(); }
    // Closes the panel at the first update after a choice.
    virtual void Update(float dt);
    virtual void Scroll(int /*direction*/) {}
    virtual void Close();
    virtual void SetListener(EditorBrush* brush) { listener = brush; }
    // On: the UI is switched on; off: back to what it was when the panel was built.
    void ShowUI(bool on);
    bool IsWidgetVisible() const;

    EditorBrush* listener;
    ui::UIWidget* widget = nullptr;
    int mode;
    std::string title;
    int scroll = 0;
    bool chosen = false;
    bool savedUI;
    std::vector<std::string> items;
};

} // namespace editor
