#pragma once
// The developer panels the game screen's keys open for a developer profile: the chapter skip, the item
// list, the room list and the mini-game list. Their panels come later; opening one is counted only.
namespace hom {
class HOMRoom;
}

class MORVCheatPanel {
public:
    virtual ~MORVCheatPanel() = default;
    virtual void Open(hom::HOMRoom* room);
    int GetOpenCount() const { return openCount; }
    hom::HOMRoom* GetRoom() const { return room; }

private:
    int openCount = 0;
    hom::HOMRoom* room = nullptr;
};

class MORVChapterCheat : public MORVCheatPanel {
public:
    static MORVChapterCheat& Instance();
};

class MORVItemCheat : public MORVCheatPanel {
public:
    static MORVItemCheat& Instance();
};

class MORVLevelCheat : public MORVCheatPanel {
public:
    static MORVLevelCheat& Instance();
};

class MORVMinigameCheat : public MORVCheatPanel {
public:
    static MORVMinigameCheat& Instance();
};

// Tests only: the next Instance() of each panel is a fresh one.
void ResetCheatPanelsForTests();
