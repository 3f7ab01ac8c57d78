#pragma once
// The hidden-object scene: from the mini-game's item list it chooses the things to find among its room's
// items, lists them in the panel, takes a clicked listed item out of the scene, hints one that can still
// be found and keeps its progress in the profile so that a scene left half done goes on where it was.
#include <memory>
#include <string>
#include <vector>

#include "hom/minigame/hom_minigame_base.h"

struct GroupInfo;
struct ItemInfo;

namespace hom {

class HOMItemTransition;

struct HOMHOItemEntry {
    // None for an item that is not in the room.
    HOMItem* item = nullptr;
    ItemInfo* info = nullptr;
    bool found = false;
    // The list's text for the entry, info's Name widened: made once, as the list is written on every find.
    std::wstring listText;
};

struct HOMHOGroupEntry {
    GroupInfo* group = nullptr;
    int found = 0;
    int count = 0;
    int roomCount = 0;
    // Empty: any room item of the group may be hinted.
    std::vector<HOMItem*> members;

    bool IsComplete() const { return found >= count; }
};

// An item-list entry by its Item name.
struct HOMHOListRef {
    std::string name;
    const ItemListRow* entry = nullptr;
};

class HOMMinigameHO : public HOMMinigameBase {
public:
    // One choice of the subset kind: an item entry or a group entry.
    struct ChosenPair {
        HOMHOItemEntry* item = nullptr;
        HOMHOGroupEntry* group = nullptr;
    };

    static constexpr int kKindCode = 1;

    explicit HOMMinigameHO(HOMRoom* room = nullptr);
    ~HOMMinigameHO() override;

    void Load(const MinigameInfo* data) override;
    using HOMMinigameBase::Load;
    void ReadParams() override;
    void Start() override;
    void Stop() override;
    bool CheckDone() override;
    bool IsSolved() override;
    void RefreshUI() override;
    void Solve() override;
    int ClickItem(HOMMinigameItem& gameItem) override;
    // Hints a findable item in the room; 2 when it did, 0 without a candidate.
    int Hint(int mode) override;
    void OnClickOutside() override;
    bool OnKey(int key) override;
    HOMItem* FindRoomItem(const std::string& name) const override;

    virtual void AddItems(const std::vector<HOMItem*>& chosen);
    virtual void AddExternalItems(const std::vector<HOMHOListRef>& refs);
    virtual void AddGroups(const std::vector<HOMHOListRef>& refs);
    virtual void AddExternalGroups(const std::vector<HOMHOListRef>& refs);
    virtual void BuildItemSet();
    // After the rows are filled, before they go to the panel.
    virtual void OnListBuilt(int& /*rowCount*/) {}
    // Shows an item of the set again.
    virtual void ShowItem(HOMItem* item);
    // Takes a found item out of the scene.
    virtual void CollectItem(HOMItem* item, HOMHOGroupEntry* group);
    // Whether a room item may be put into the set; says why not.
    virtual bool IsValidItem(HOMItem* item);
    virtual bool CanFind(HOMItem* item);
    virtual bool ShowsInList(const HOMHOItemEntry* /*item*/, const HOMHOGroupEntry* /*group*/) {
        return true;
    }
    virtual bool AlwaysEndDelay() { return false; }
    // True hands the clicked item to OnWrongItem on a wrong click.
    virtual bool ReportsWrongItems() { return false; }
    // True takes every list item that is not in the set out of the scene at Start.
    virtual bool HidesUnlistedItems() { return false; }
    // A reference: each find asks for it.
    virtual const std::string& GetFoundTransition();
    virtual void AdjustItemSet(std::vector<HOMItem*>& /*pool*/, std::vector<HOMItem*>& /*statics*/,
                               std::vector<HOMHOListRef>& /*externals*/,
                               std::vector<HOMHOListRef>& /*groups*/,
                               std::vector<HOMHOListRef>& /*externalGroups*/, int& /*remaining*/,
                               HOMItem*& /*reward*/) {}
    virtual void OnFoundTransition(HOMItemTransition* /*transition*/) {}
    virtual void FilterHintCandidates(std::vector<HOMItem*>& /*candidates*/) {}
    // The hint's choice: with a place the target goes there and nothing is shown; else the room hints it.
    virtual int HintTarget(std::unique_ptr<HOMGameItem>* target);
    // A found item leaves the scene again when its progress is restored.
    virtual void HideFoundItem(HOMItem* item);

    // Some item entry (unfound ones only when asked) has this room item or its data.
    bool IsListedItem(HOMItem* item, bool unfoundOnly) const;
    bool IsListedGroupMember(HOMItem* item, bool incompleteOnly) const;
    // The group entry the keyword listener refreshes through.
    static void OnKeywordsChanged(void* object, const std::string& keyword, int value);

    std::vector<std::unique_ptr<HOMHOItemEntry>> items;
    std::vector<std::unique_ptr<HOMHOGroupEntry>> groups;
    int kindCounter = 0;
    int externalItemCount = 0;
    int groupCount = 0;
    int listedGroupCount = 0;
    bool alwaysReset = false;
    bool multigroup = false;
    std::vector<ChosenPair> chosenFirst;
    std::vector<ChosenPair> chosenSecond;

protected:
    // What every click checks first (done, locked, ending, animating, no data): the result, or -1 to go on.
    int PrecheckClick(HOMItem* item);
    // The room's visible items of the group, first group only unless multigroup.
    std::vector<HOMItem*> VisibleGroupItems(const std::string& group);
    // The entry's display text: the group's Plural with the count, its Singular or its Zero.
    static std::wstring GroupText(const HOMHOGroupEntry& entry, int left);

private:
    // The record whose name and text each line of listEntries holds (none: to be written).
    std::vector<const ItemInfo*> lineSources;
};

} // namespace hom
