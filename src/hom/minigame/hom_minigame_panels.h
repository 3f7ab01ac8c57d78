#pragma once
// The framework's mini-game panels: the generic panel with close and skip buttons and the play area, the
// hidden-object list as text or as a row of pictures, and the generic panel with an OK prompt.
#include <cstdint>
#include <string>
#include <vector>

#include "hom/minigame/hom_minigame_base.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "ui/ui_listwidget.h"

namespace hom {

// Close and skip buttons, the panel widget and the active area that gives the play area.
class HOMGenUI : public HOMMinigameUIBase {
public:
    using HOMMinigameUIBase::HOMMinigameUIBase;

    void Init() override;
    void Show() override;
    void Hide() override;
    void LockButtons(bool locked) override;

    // The buttons' handlers, bound from Show to Hide (and no longer than the panel lives). Also reached
    // by games that offer the same actions elsewhere.
    void OnCloseButton();
    void OnSkipButton();

    ui::UIWidget* closeButton = nullptr;
    ui::UIWidget* skipButton = nullptr;
    ui::UIWidget* panelWidget = nullptr;
    ui::UIWidget* activeArea = nullptr;
};

// The hidden-object text list: ColumnC columns, found entries shown only with ShowFound.
class HOMHOUI : public HOMGenUI {
public:
    using HOMGenUI::HOMGenUI;

    void Init() override;
    void Show() override;
    void Hide() override;
    void Tick(float dt) override;
    bool HasItemList() override { return true; }
    void SetItemList(std::vector<HOMItemListEntry>& entries, int count, bool sort) override;
    bool HasItem(const std::string& name) override;

    void OnLeaveButton();

    ui::UIListWidget* list = nullptr;
    ui::UIWidget* leaveButton = nullptr;
    bool rowFitPending = true;
    bool showFound = false;

protected:
    // The names of the entries the cells show (a cell's data is an index here); kept until the next list.
    std::vector<std::string> shown;
    // The hooks object's colour of a found or an unfound entry's text, packed.
    static uint32_t HookTextColor(bool found);
    uint32_t EntryColor(const HOMItemListEntry& entry) const;
    // Writes the entry at the row (column 0 adds the row); the row actually used, or -1.
    int WriteEntry(const HOMItemListEntry& entry, int row, int column);

private:
    // A list laid out as a grid is written again whole.
    void WriteGridList(std::vector<HOMItemListEntry>& entries, int count, bool sort);

    std::vector<ui::UIListWidget::CellFill> fills;
};

// The same list as a row of small pictures.
class HOMHOSpriteUI : public HOMHOUI {
public:
    using HOMHOUI::HOMHOUI;

    void SetItemList(std::vector<HOMItemListEntry>& entries, int count, bool sort) override;

    // The cell size for n columns on the list, made square on the screen.
    static math::Vec2 CellSize(const ui::UIListWidget& list, int columns);
};

// The generic panel with an OK prompt for the game's messages.
class HOMSimonSaysUI : public HOMGenUI {
public:
    using HOMGenUI::HOMGenUI;

    bool HasMessageBox() override { return true; }
    void ShowMessage(const std::string& a, const std::string& b) override;
};

} // namespace hom
