/*
 * Runs a board game inside a room by wrapping its board in a single screen-sized room item. Load
 * creates that item, asks the kind for a board and then restores a saved state or sets up from
 * data. From there the item's Update ticks the board and finds the hovered object, ClickItem
 * passes clicks to ClickBoard, and CheckDone polls CheckOutcome to start the ending. The game and
 * the room share the item pointer, which is cleared when the room is released.
 */
#pragma once
// The mini-game frame of board games: one room item carries the game's board, ticks and draws it at
// its own room layer and keeps the board object under the pointer; clicks on it go to the game. Its
// one kind is tripeaks.
#include <memory>
#include <string>

#include "hom/minigame/hom_minigame_base.h"
#include "hom/rooms/hom_item.h"

namespace table {
class TableBoard;
class TableObject;
} // namespace table

namespace hom {

struct HOMTripeaksInfo;
class HOMMinigameTableTop;
class HOMMinigameTripeaks;
class HOMTripeaksTable;

// Owns the board, so deleting the item destroys the board and the objects pointers to it rely on.
class HOMTableTopItem : public HOMItem {
public:
    HOMTableTopItem(HOMRoom* room, HOMMinigameTableTop* owner, std::unique_ptr<table::TableBoard> board);
    ~HOMTableTopItem() override;

    void Update(float dt) override;
    void RenderImage(const math::Vec2& position, const math::Vec2& offset, float zoom) override;
    bool HitTest(const math::Vec2& point) override;

    table::TableBoard* GetBoard() const { return board.get(); }
    table::TableObject* GetHovered() const { return hovered; }

private:
    [[maybe_unused]] HOMMinigameTableTop* owner;
    std::unique_ptr<table::TableBoard> board;
    // Borrowed from the board and refreshed by Update; do not keep it across frames.
    table::TableObject* hovered = nullptr;
};

class HOMMinigameTableTop : public HOMMinigameBase {
public:
    static constexpr int kKindCode = 9;

    explicit HOMMinigameTableTop(HOMRoom* room = nullptr);
    ~HOMMinigameTableTop() override;

    using HOMMinigameBase::Load;
    void Load(const MinigameInfo* data) override;
    void Start() override;
    bool CheckDone() override;
    void Solve() override;
    int ClickItem(HOMMinigameItem& gameItem) override;
    void OnClickEmpty() override;
    void OnClickOutside() override;
    void RefreshUI() override {}

    // Called by Load only when there is a room; the table item takes ownership of the result.
    virtual std::unique_ptr<table::TableBoard> CreateBoard() = 0;
    // Called at the end of Load unless a saved state was restored. GetBoard() may be null here.
    virtual void SetupFromData() = 0;
    virtual void OnFirstStart() = 0;
    // Returning true starts the win. It is not polled during the ending.
    virtual bool CheckOutcome() = 0;
    virtual bool ClickBoard() = 0;

    table::TableBoard* GetBoard() const;
    table::TableObject* GetHoverObject() const;
    table::TableObject* GetHintObject() const;
    void SetLayer(int layer);
    HOMTableTopItem* GetTableItem() const { return tableItem; }

private:
    void RemoveTableItem();
    static void OnRoomReleased(HOMRoom* released, int64_t, intptr_t value);

    // A plain pointer, because the room's list holds the item; RemoveTableItem and OnRoomReleased
    // set it to null.
    HOMTableTopItem* tableItem = nullptr;
};

class HOMMinigameTripeaks : public HOMMinigameTableTop {
public:
    explicit HOMMinigameTripeaks(HOMRoom* room = nullptr);
    ~HOMMinigameTripeaks() override;

    const char* GetTypeName() const override { return "tripeaks"; }
    int Hint(int mode) override;
    void ValidateContent() override;
    void OpenEditor(bool toggle) override;
    bool HasEditor() override { return true; }

    std::unique_ptr<table::TableBoard> CreateBoard() override;
    void SetupFromData() override;
    void OnFirstStart() override {}
    bool CheckOutcome() override;
    bool ClickBoard() override;

    const HOMTripeaksInfo* GetInfo() const { return info; }
    HOMTripeaksTable* GetTable() const;
    // How often a stalled table was dealt again.
    int GetRedealCount() const { return redeals; }

private:
    // Borrowed from the tripeaks data; null until SetupFromData finds a layout.
    const HOMTripeaksInfo* info = nullptr;
    int redeals = 0;
};

} // namespace hom
