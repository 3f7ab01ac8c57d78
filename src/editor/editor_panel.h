#pragma once
// The list panel an editor opens for its brush: a UI panel that shows a scrolling list of names and hands
// the chosen one to the listening brush.
#include <string>
#include <vector>

#include "ui/ui_bindings.h"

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

protected:
    // The buttons' handlers: the panel's widgets outlive the editor's panel object.
    ui::UIBindings bindings;
};

} // namespace editor

namespace editor {

// Up to 19 text rows from the panel "editor_selection" ("framework/editor_selection.ui").
class SelectionPanel : public EditorPanelBase {
public:
    static constexpr int kEntries = 19;

    SelectionPanel(EditorBrush* listener, const std::string& title);
    ~SelectionPanel() override;

    void Open(int openMode) override;
    void Scroll(int direction) override;

    void SetItems(const std::vector<std::string>& list);
    // Every disk file matching the pattern, as its path or, with baseNamesOnly, its bare name.
    void FillFromFolder(const std::string& pattern, bool baseNamesOnly);
    void Refresh();

private:
    void OnEntry(int event, ui::UIWidget* entry);
    void OnArrow(int event, ui::UIWidget* arrow);
    void OnExit(int event, ui::UIWidget* exit);
    void Exit();

    ui::UIWidget* entries[kEntries] = {};
    ui::UIWidget* arrowUp = nullptr;
    ui::UIWidget* arrowDown = nullptr;
    ui::UIWidget* exitButton = nullptr;
};

// A grid of 36 images in rows of 6 from the panel "editor_panel" ("framework/editor_panel.ui").
class ImagePanel : public EditorPanelBase {
public:
    static constexpr int kEntries = 36;
    static constexpr int kRow = 6;

    ImagePanel(EditorBrush* listener, const std::string& title);
    ~ImagePanel() override;

    void Open(int openMode) override;
    void Scroll(int direction) override;

    // Every sprite name of the sprite sets.
    void FillFromSpriteSet();
    // The "Name" of each entry of the file's global table "Sprites".
    void LoadSpriteList(const std::string& file, bool clear);
    void FillFromFolder(const std::string& pattern, bool clear);
    void Refresh();

private:
    void OnEntry(int event, ui::UIWidget* entry);
    void OnArrow(int event, ui::UIWidget* arrow);
    void OnExit(int event, ui::UIWidget* exit);

    ui::UIWidget* entries[kEntries] = {};
    std::string shown[kEntries];
    ui::UIWidget* arrowUp = nullptr;
    ui::UIWidget* arrowDown = nullptr;
    ui::UIWidget* exitButton = nullptr;
};

} // namespace editor
