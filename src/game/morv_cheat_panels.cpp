#include "game/morv_cheat_panels.h"

#include <algorithm>
#include <memory>

#include "foundation/log.h"
#include "gameflow/ui_popup.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_item_data.h"
#include "hom/rooms/hom_inventory.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"
#include "ui/ui_listwidget.h"
#include "ui/ui_slider.h"
#include "ui/ui_widget.h"

namespace {
template <typename T> std::unique_ptr<T>& Holder() {
    static std::unique_ptr<T> instance;
    return instance;
}

template <typename T> T& InstanceOf() {
    if (!Holder<T>())
        Holder<T>() = std::make_unique<T>();
    return *Holder<T>();
}

// The row's first cell holds the index the panel gave it.
int RowIndexOf(ui::UIListWidget::Cell* cell) {
    if (!cell || !cell->row)
        return -1;
    return cell->row->first.data;
}

void OnChapterRow(ui::UIListWidget::Cell* cell, bool, ui::UIListWidget*, void* user) {
    static_cast<MORVChapterCheat*>(user)->Choose(RowIndexOf(cell));
}

void OnRecordRow(ui::UIListWidget::Cell* cell, bool, ui::UIListWidget*, void* user) {
    static_cast<MORVRecordCheat*>(user)->Choose(RowIndexOf(cell));
}

// Appends a row whose first cell keeps the index.
void AddIndexedRow(ui::UIListWidget& list, const std::string& text, int index) {
    const int row = list.AddRow(text, static_cast<int>(list.GetRows().size()));
    list.SetCellData(index, row, 0);
}

// A release that reaches the panel itself fell beside its frame (the frame takes its own): the popup of
// that name closes. The panel's name is the popup's, so nothing here outlives a panel object.
void OnBesideFrame(void*, int, ui::UIWidget* panel) {
    if (panel)
        hom::HOMPopupManager::Instance().ClosePopup(panel->name);
}

// The panel objects that exist, none made here.
template <typename Visit> void ForEachPanel(Visit&& visit) {
    for (MORVCheatPanel* panel : {static_cast<MORVCheatPanel*>(Holder<MORVChapterCheat>().get()),
                                  static_cast<MORVCheatPanel*>(Holder<MORVItemCheat>().get()),
                                  static_cast<MORVCheatPanel*>(Holder<MORVLevelCheat>().get()),
                                  static_cast<MORVCheatPanel*>(Holder<MORVMinigameCheat>().get())})
        if (panel && visit(*panel))
            return;
}

// One row up (direction 1) or down; through the scroll bar when the list has one, so that its thumb
// follows.
void ScrollRows(ui::UIListWidget& list, int direction) {
    const int rows = list.GetRowCount();
    const int shown = list.GetVisibleRowCount(list.firstVisibleRow);
    const int last = std::max(rows - shown, 0);
    const int first = std::clamp(list.firstVisibleRow - direction, 0, last);
    if (ui::UIVerSlider* bar = list.GetVertScrollBar(); bar && last > 0)
        bar->SetValue(float(first) / float(last));
    list.firstVisibleRow = first;
}
} // namespace

void MORVCheatPanel::Open(hom::HOMRoom* forRoom) {
    room = forRoom;
    ++openCount;
}

void MORVCheatPanel::Close() {
    if (panel)
        hom::HOMPopupManager::Instance().ClosePopup(popupName);
}

bool MORVCheatPanel::IsOpen() const {
    return panel && panel->IsShown();
}

void MORVCheatPanel::Register(const std::string& file, bool withList) {
    gameflow::UIPopup* popup =
        hom::HOMPopupManager::Instance().RegisterPopup(file, nullptr, nullptr, nullptr, 0);
    panel = popup ? popup->GetPanel() : nullptr;
    if (!panel)
        return;
    popupName = panel->name;
    panel->callbacks[ui::kEventLmbRelease] = {nullptr, &OnBesideFrame};
    if (withList)
        list = dynamic_cast<ui::UIListWidget*>(panel->FindList("list"));
}

bool CloseDeveloperPanel() {
    bool closed = false;
    ForEachPanel([&](MORVCheatPanel& panel) {
        if (panel.IsOpen()) {
            panel.Close();
            closed = true;
        }
        return closed;
    });
    return closed;
}

bool ScrollDeveloperList(int direction) {
    bool scrolled = false;
    ForEachPanel([&](MORVCheatPanel& panel) {
        if (panel.IsOpen() && panel.GetList()) {
            if (direction != 0)
                ScrollRows(*panel.GetList(), direction > 0 ? 1 : -1);
            scrolled = true;
        }
        return scrolled;
    });
    return scrolled;
}

// Chapter skip ----------------------------------------------------------------------------------------

MORVChapterCheat& MORVChapterCheat::Instance() {
    return InstanceOf<MORVChapterCheat>();
}

MORVChapterCheat::MORVChapterCheat() {
    chapters = {
        {"Chapter One: Manor, Scotland", "skip_to_chapter_one"},
        {"Chapter Two: Manor Grounds, Scotland", "skip_to_chapter_two"},
        {"Chapter Three: Village, Scotland", "skip_to_chapter_three"},
        {"Chapter Four: Ossmere Estate, England", "skip_to_chapter_four"},
        {"Chapter Five: Inside Ossmere Estate, England", "skip_to_chapter_five"},
        {"Chapter Six: Boutique Museum, France", "skip_to_chapter_six"},
        {"Chapter Seven: Brindle Cross", "skip_to_chapter_seven"},
        // The typographic apostrophe, in UTF-8 as every text of the game.
        {"Bonus Chapter: Collector\u2019s Edition", "skip_to_chapter_bonus"},
    };
    Register("ui/chapter_cheat.ui", true);
    if (!list)
        return;
    list->Clear();
    list->SetItemClickHandler(&OnChapterRow, this);
    // A chapter the game has no action for would lead nowhere: the list does not offer it.
    for (size_t i = 0; i < chapters.size(); ++i)
        if (ActionData::Instance().Find(chapters[i].action))
            AddIndexedRow(*list, chapters[i].title, static_cast<int>(i));
}

void MORVChapterCheat::Open(hom::HOMRoom* forRoom) {
    MORVCheatPanel::Open(forRoom);
    hom::HOMPopupManager::Instance().OpenPopup("chapter_cheat", true, 0);
}

void MORVChapterCheat::Choose(int chapter) {
    // The skip starts from an empty inventory, whatever the room.
    if (hom::HOMInventory* inventory = hom::HOMInventory::Instance()) {
        inventory->Clear(false);
        inventory->Refresh();
    }
    if (GetRoom() && chapter >= 0 && chapter < static_cast<int>(chapters.size())) {
        const std::string& action = chapters[size_t(chapter)].action;
        // A name the actions table lacks would otherwise pass in silence: most chapters are not in
        // the sample.
        if (!ActionData::Instance().Find(action))
            ELOG(MSG_WARNING) << "Unable to find an action " << action;
        else
            GetRoom()->RunActions(action, false, std::string());
    }
    hom::HOMPopupManager::Instance().CloseAll(true);
}

// Room and mini-game lists ----------------------------------------------------------------------------

MORVRecordCheat::MORVRecordCheat(const std::string& file, const std::string& popup) {
    Register(file, true);
    if (popupName.empty())
        popupName = popup;
}

void MORVRecordCheat::Open(hom::HOMRoom* forRoom) {
    MORVCheatPanel::Open(forRoom);
    if (!list || !hom::HOMPopupManager::Instance().OpenPopup(popupName, true, 0))
        return;
    list->Clear();
    list->SetItemClickHandler(&OnRecordRow, this);
    names = RecordNames();
    for (size_t i = 0; i < names.size(); ++i)
        AddIndexedRow(*list, names[i], static_cast<int>(i));
}

void MORVRecordCheat::Choose(int row) {
    if (row < 0 || row >= static_cast<int>(names.size()))
        return;
    if (GetRoom())
        Act(GetRoom(), names[size_t(row)]);
    hom::HOMPopupManager::Instance().CloseAll(true);
}

MORVLevelCheat& MORVLevelCheat::Instance() {
    return InstanceOf<MORVLevelCheat>();
}

MORVLevelCheat::MORVLevelCheat() : MORVRecordCheat("ui/levelcheat.ui", "levelcheat") {}

std::vector<std::string> MORVLevelCheat::RecordNames() const {
    std::vector<std::string> out;
    RoomData::Instance().records.ForEach([&](const RoomInfo* record) { out.push_back(record->Name); });
    return out;
}

void MORVLevelCheat::Act(hom::HOMRoom* room, const std::string& name) {
    // The game state takes the request on its next free update.
    room->RoomRequest() = name;
}

MORVMinigameCheat& MORVMinigameCheat::Instance() {
    return InstanceOf<MORVMinigameCheat>();
}

MORVMinigameCheat::MORVMinigameCheat() : MORVRecordCheat("ui/minigame_cheat.ui", "minigame_cheat") {}

std::vector<std::string> MORVMinigameCheat::RecordNames() const {
    std::vector<std::string> out;
    MinigameData::Instance().records.ForEach(
        [&](const MinigameInfo* record) { out.push_back(record->Name); });
    return out;
}

void MORVMinigameCheat::Act(hom::HOMRoom* room, const std::string& name) {
    room->RunActions("START_MINIGAME[" + name + "]", false, std::string());
}

// Item list: its own source file names it in the log.
MORVItemCheat& MORVItemCheat::Instance() {
    return InstanceOf<MORVItemCheat>();
}

void ResetCheatPanelsForTests() {
    Holder<MORVChapterCheat>().reset();
    Holder<MORVItemCheat>().reset();
    Holder<MORVLevelCheat>().reset();
    Holder<MORVMinigameCheat>().reset();
}
