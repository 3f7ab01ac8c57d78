#pragma once
// The developer panels the game screen's keys open for a developer profile: the chapter skip, the item
// list, the room list and the mini-game list. Each is a popup registered once, on first use. Like every
// other list they close without a choice (Escape, or a click beside the panel) and the wheel scrolls them.
#include <cstdint>
#include <string>
#include <vector>

namespace hom {
class HOMRoom;
}
namespace ui {
class UIWidget;
class UIListWidget;
} // namespace ui

class MORVCheatPanel {
public:
    MORVCheatPanel() = default;
    MORVCheatPanel(const MORVCheatPanel&) = delete;
    MORVCheatPanel& operator=(const MORVCheatPanel&) = delete;
    virtual ~MORVCheatPanel() = default;

    // Remembers the room the panel's choice acts in.
    virtual void Open(hom::HOMRoom* room);
    // Closes the panel without a choice.
    void Close();
    bool IsOpen() const;
    int GetOpenCount() const { return openCount; }
    hom::HOMRoom* GetRoom() const { return room; }
    ui::UIWidget* GetPanel() const { return panel; }
    ui::UIListWidget* GetList() const { return list; }

protected:
    // Registers the popup's file and finds its list "list" when it has one. A release on the panel
    // itself, beside its frame, closes it.
    void Register(const std::string& file, bool withList);

    ui::UIWidget* panel = nullptr;
    ui::UIListWidget* list = nullptr;
    std::string popupName;

private:
    int openCount = 0;
    hom::HOMRoom* room = nullptr;
};

class MORVChapterCheat : public MORVCheatPanel {
public:
    struct Chapter {
        std::string title;
        std::string action;
    };

    static MORVChapterCheat& Instance();
    MORVChapterCheat();

    void Open(hom::HOMRoom* room) override;
    // What a click on the list's row does: the row's data is its chapter's index in the table.
    void Choose(int chapter);
    // The whole table; the list offers only the chapters whose action the game's actions table has.
    const std::vector<Chapter>& GetChapters() const { return chapters; }

private:
    std::vector<Chapter> chapters;
};

class MORVItemCheat : public MORVCheatPanel {
public:
    static MORVItemCheat& Instance();
    MORVItemCheat();

    void Open(hom::HOMRoom* room) override;
    // Fills the slots with the inventory items of the current page; an item the inventory holds as
    // many of as it can is shown greyed as full, and its name adds nothing.
    void Refresh();
    // Puts the named item into the inventory unless it is held in full already.
    void Give(const std::string& name);
    void PreviousPage();
    void NextPage();
    int GetPage() const { return page; }
    // The last page that shows an item (0 with none), known after a Refresh.
    int GetLastPage() const { return lastPage; }
    ui::UIWidget* GetEntries() const { return entries; }

private:
    struct SlotText {
        ui::UIWidget* widget;
        uint32_t colour;
    };

    ui::UIWidget* entries = nullptr;
    int page = 0;
    int lastPage = 0;
    // The slots' texts with the colours the panel file gives them, for rows that are not full.
    std::vector<SlotText> slotTexts;
};

// The room list and the mini-game list: rows of a data table's names; a choice acts in the room.
class MORVRecordCheat : public MORVCheatPanel {
public:
    void Open(hom::HOMRoom* room) override;
    void Choose(int row);
    const std::vector<std::string>& GetNames() const { return names; }

protected:
    MORVRecordCheat(const std::string& file, const std::string& popup);
    virtual std::vector<std::string> RecordNames() const = 0;
    virtual void Act(hom::HOMRoom* room, const std::string& name) = 0;

private:
    std::vector<std::string> names;
};

class MORVLevelCheat : public MORVRecordCheat {
public:
    static MORVLevelCheat& Instance();
    MORVLevelCheat();

protected:
    std::vector<std::string> RecordNames() const override;
    void Act(hom::HOMRoom* room, const std::string& name) override;
};

class MORVMinigameCheat : public MORVRecordCheat {
public:
    static MORVMinigameCheat& Instance();
    MORVMinigameCheat();

protected:
    std::vector<std::string> RecordNames() const override;
    void Act(hom::HOMRoom* room, const std::string& name) override;
};

// Escape: closes the developer panel that is open; false when none is.
bool CloseDeveloperPanel();
// The wheel scrolls the list of the open developer panel by a row a notch (direction 1: up), wherever the
// pointer is (the panel covers the screen); false when no developer list is open.
bool ScrollDeveloperList(int direction);

// Tests only: the next Instance() of each panel is a fresh one.
void ResetCheatPanelsForTests();
