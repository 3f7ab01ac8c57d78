#pragma once
// The developer panels the game screen's keys open for a developer profile: the chapter skip, the item
// list, the room list and the mini-game list. Each is a popup registered once, on first use.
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
    int GetOpenCount() const { return openCount; }
    hom::HOMRoom* GetRoom() const { return room; }
    ui::UIWidget* GetPanel() const { return panel; }
    ui::UIListWidget* GetList() const { return list; }

protected:
    // Registers the popup's file and finds its list "list" when it has one.
    void Register(const std::string& file, bool withList);

    ui::UIWidget* panel = nullptr;
    ui::UIListWidget* list = nullptr;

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
    // What a click on the list's row does.
    void Choose(int row);
    const std::vector<Chapter>& GetChapters() const { return chapters; }

private:
    std::vector<Chapter> chapters;
};

class MORVItemCheat : public MORVCheatPanel {
public:
    static MORVItemCheat& Instance();
    MORVItemCheat();

    void Open(hom::HOMRoom* room) override;
    void Close();
    // Fills the slots with the inventory items of the current page.
    void Refresh();
    void PreviousPage();
    void NextPage();
    int GetPage() const { return page; }
    // The last page that shows an item (0 with none), known after a Refresh.
    int GetLastPage() const { return lastPage; }
    ui::UIWidget* GetEntries() const { return entries; }

private:
    ui::UIWidget* entries = nullptr;
    int page = 0;
    int lastPage = 0;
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
    std::string popup;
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

// Tests only: the next Instance() of each panel is a fresh one.
void ResetCheatPanelsForTests();
