#pragma once
// The base of every mini-game: the record it was made from, its room, play rectangle and layout, the item
// animation, the end delay and the win-round effect, the queue of solving steps, the completion flags and
// the reactions to correct, wrong and picked-up items. A holder runs it; the running-game registry knows
// it from construction to destruction.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/vec2.h"
#include "scene/game_base.h"

struct MinigameInfo;
struct ItemListInfo;
struct ItemListRow;
struct ItemInfo;

namespace editor {
class Editor;
}

namespace hom {

class HOMItem;
class HOMRoom;
class HOMLayout;
class HOMMinigameUIBase;
class HOMMinigameHolder;
class HOMMinigameItemAnim;
class HOMMinigameEndDelay;
class HOMMinigameStep;

// One line of the panel's item list.
struct HOMItemListEntry {
    std::wstring text;
    // Item or group name.
    std::string name;
    // ARGB; -1 takes the hooks object's default colour.
    int32_t color = -1;
    bool found = false;
    // Keeps the line shown in a one-column list even when found.
    bool keepShown = false;
    int32_t value = 0;
};

// The handle through which a room item reaches a game's item operations; lives on the caller's stack.
struct HOMMinigameItem {
    int flag = 0;
    HOMItem* item = nullptr;
};
struct HOMGameItem : HOMMinigameItem {
    explicit HOMGameItem(HOMItem* roomItem) {
        flag = 0;
        item = roomItem;
    }
};

class HOMMinigameBase : public editor::GameBase {
public:
    // Results of the item operations: 0 or less = not used (the room may take it), 1 = used, 3 = handled
    // without effect (try again later).
    static constexpr int kNotUsed = 0;
    static constexpr int kUsed = 1;
    static constexpr int kRetry = 3;

    explicit HOMMinigameBase(HOMRoom* room = nullptr);
    ~HOMMinigameBase() override;
    HOMMinigameBase(const HOMMinigameBase&) = delete;
    HOMMinigameBase& operator=(const HOMMinigameBase&) = delete;

    // The editors' file operations: mini-games save nothing unless a kind says otherwise.
    bool Save(const std::string& path) override;
    bool Load(const std::string& path) override;
    bool Reset() override;
    const char* GetTypeName() const override { return "gamebase"; }

    virtual bool IgnoresRoomItems() { return false; }
    virtual bool CoversScreen() { return coversScreen; }
    virtual bool PassesInputToRoom() { return !IsEnding(); }
    virtual bool CanCheatSolve() { return !IsEnding(); }
    virtual bool CanLeave() { return true; }
    // A non-empty result overrides the record's UIType.
    virtual std::string GetUIType() { return std::string(); }
    // Stores the record; with a record reads the kind's settings.
    virtual void Load(const MinigameInfo* data);
    virtual void ReadParams() {}
    virtual void Start();
    virtual void Stop();
    virtual void Tick(float dt);
    // Called instead of Tick while the panel is modal.
    virtual void TickWhileModal() {}
    // True when the current round is over.
    virtual bool CheckDone() { return false; }
    virtual bool IsSolved() { return false; }
    // Refills the panel from the game state.
    virtual void RefreshUI() {}
    // Puts the puzzle in its solved state (kinds usually queue steps).
    virtual void Solve() {}
    virtual void SolveAndFinish();
    virtual void RenderBack(const math::Vec2& offset, float zoom);
    virtual void RenderFront(const math::Vec2& offset, float zoom);
    virtual void RenderEditor(const math::Vec2& offset, float zoom);
    // False keeps the holder from advancing.
    virtual bool NextRound(int round);
    virtual bool IsRoundInRange(int min, int max);
    virtual void Restart();
    virtual void Complete();
    virtual void Abort();
    virtual bool LoadState(const MinigameInfo& data);
    virtual bool SaveState(const MinigameInfo& data);
    // Keeps a dragged item inside the play area; true when it moved.
    virtual bool ClampItem(HOMItem* item);
    virtual void Win(bool onlyConfigured);
    virtual bool IsInPlayArea(const math::Vec2& pos);
    virtual int ClickItem(HOMMinigameItem& /*item*/) { return kNotUsed; }
    // held: the inventory item carried on the cursor.
    virtual int UseItemOn(HOMMinigameItem& /*item*/, const ItemInfo* /*held*/) { return kNotUsed; }
    virtual int HoverItem(HOMMinigameItem& /*item*/, const ItemInfo* /*held*/) { return kNotUsed; }
    // Count of hints given; below 1 the holder asks the room.
    virtual int Hint(int /*mode*/) { return 0; }
    // Below 1 the holder lets the room sparkle an item.
    virtual int Glint(int /*mode*/) { return 0; }
    // A click on no item (the game's own penalty hooks in here).
    virtual void OnClickEmpty() {}
    virtual void OnClickOutside() {}
    virtual int AltClickItem(HOMMinigameItem& /*item*/) { return kNotUsed; }
    // The first queued step finished and was removed.
    virtual void OnAnimationDone() {}
    virtual void OnComplete();
    // The end delay started.
    virtual void OnWin() {}
    virtual void OnCorrectItem(HOMItem* item, bool playSound);
    virtual void OnWrongItem(HOMItem* item);
    virtual void OnPickupItem(HOMItem* item);
    virtual void OnChildClosed(HOMMinigameBase* child);
    virtual void OnChildOpened(HOMMinigameBase* /*child*/) {}
    virtual void EndRound(bool skip, bool won);
    // True when the game opened the next game itself.
    virtual bool HandleNextGame(const std::string& /*name*/, const std::string& /*args*/) { return false; }
    virtual bool OnKey(int /*key*/) { return false; }
    virtual void OnTriggerFailed(HOMItem* item);
    virtual bool CanExit(bool skipDelay);
    virtual bool IsBusy();
    // A press of the hint button waits while this holds: the puzzle is on its own move, with nothing to
    // show until it is done.
    virtual bool HintWaits() { return IsBusy(); }
    virtual bool IsItemAnimating(HOMItem* item, int flag);
    virtual bool IsCloseup() { return false; }
    virtual void ValidateContent() {}
    virtual void OpenEditor(bool /*toggle*/) {}
    virtual bool HasEditor() { return false; }
    virtual bool IsEditing() { return editor != nullptr; }
    virtual void OnEditorClosed() {}

    // What the saved records need of the game's room.
    virtual bool HasRoom() const { return room != nullptr; }
    // The room item of that name, or none.
    virtual HOMItem* FindRoomItem(const std::string& name) const;

    // An end delay exists and has started.
    bool IsEnding() const;
    bool IsEndDelayDone() const;
    bool SkipEndDelay(bool force);
    // A click outside the play area: skips the end delay while the game ends, else asks to leave unless
    // the tutorial holds the player.
    void SkipEndDelayOrLeave();
    void PrepareEndDelay(bool onlyIfConfigured);
    void PlayWinRoundFX();
    // The record's parameter, the default without a record or without that name.
    float GetParam(const std::string& name, float defaultValue) const;
    void SetItemAnim(const std::string& spec);
    // Takes the step; a null step is ignored; the step starts when it is the only one queued.
    void QueueAnimation(HOMMinigameStep* step);
    void ClearAnimations(bool stop);
    void ComputePlayArea();
    void LoadLayout(const std::string& name);
    virtual int PlayEffect(const std::string& suffix, HOMItem* item, const math::Vec2& pos);
    // The first entry of the item list that takes the name; false without an item list.
    bool FindListEntry(const std::string& name, const ItemListRow** outEntry) const;
    // An entry of the item list that a derived kind reads in its own way (a beam, a copy button, a display
    // slot): the base's reading of pieces passes it over without calling it faulty.
    virtual bool ReadsOwnEntry(const ItemListRow& /*entry*/) const { return false; }

    // Flags of ForEachListItem.
    static constexpr int kListGroups = 0x1;
    static constexpr int kListExternal = 0x2;
    static constexpr int kListExpandGroups = 0x8;
    static constexpr int kListRoundFilter = 0x10;
    static constexpr int kListAnyGroup = 0x20;
    using ListItemCallback = std::function<void(const std::string& name, const ItemListRow& entry)>;
    // Walks the list's entries in order: group and external entries only with their flags, the round
    // filter asks the game's IsRoundInRange; a group expanded into its visible room items, an entry with
    // variations into its numbered names, any other entry once under its Item name.
    static void ForEachListItem(HOMMinigameBase* game, const ItemListInfo* list,
                                const ListItemCallback& callback, int flags);

    HOMRoom* room = nullptr;
    std::unique_ptr<HOMLayout> layout;
    HOMMinigameUIBase* panel = nullptr;
    HOMMinigameHolder* holder = nullptr;
    std::unique_ptr<HOMMinigameItemAnim> itemAnim;
    std::unique_ptr<HOMMinigameEndDelay> endDelay;
    std::unique_ptr<HOMMinigameEndDelay> winRoundFx;
    std::unique_ptr<editor::Editor> editor;
    const MinigameInfo* record = nullptr;
    const ItemListInfo* itemList = nullptr;
    std::vector<HOMItemListEntry> listEntries;
    int32_t kindCode = 0;
    math::Vec2 renderOffset{0.0f, 0.0f};
    math::Vec2 playMin{0.0f, 0.0f};
    math::Vec2 playMax{0.0f, 0.0f};
    bool firstStart = true;
    // The mark of the save record this game was restored from (0: none): only the game a record
    // restored may keep what the record held beyond it.
    uint64_t restoredMark = 0;
    bool solveRequested = false;
    bool openEditorOnStart = false;
    // Played one at a time from the front.
    std::vector<std::unique_ptr<HOMMinigameStep>> steps;
    bool coversScreen = true;
    bool done = false;
    bool won = false;
    bool exitRequested = false;
    // Set by kinds on a content error: the game then takes no clicks and cannot be skipped, but the
    // player can still leave it.
    bool locked = false;
    float elapsed = 0.0f;
};

} // namespace hom
