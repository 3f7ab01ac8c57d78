#pragma once
// The framework hooks object: the one object through which the hidden-object framework reaches the
// concrete game. Every framework object a game may replace is made through one of its factories, and
// every widget name, colour, switch, key and tuning number the framework does not hard-wire is asked of
// it. The game derives its own class and creates exactly one instance before anything of the framework
// runs.
#include <memory>
#include <string>
#include <vector>

#include "foundation/color.h"

struct ItemInfo;
class HOMGameState;

namespace audio {
class MusicSource;
}
namespace tutorial {
struct TutorialInfo;
}

namespace hom {

class HOMRoom;
class HOMItem;
class HOMMinigameHolder;
class HOMJournalUI;
class HOMHelpUI;
class HOMGoalTracker;
class HOMInventorySlot;
class HOMDragItem;
class HOMDialogOverlay;
class HOMTutorial;

class HOMSysOpt {
public:
    // The recorded instance; none before one is constructed or after it is destroyed.
    static HOMSysOpt* Instance();

    HOMSysOpt();
    virtual ~HOMSysOpt();
    HOMSysOpt(const HOMSysOpt&) = delete;
    HOMSysOpt& operator=(const HOMSysOpt&) = delete;

    // Called once right after construction.
    virtual void Init();
    // Called once while the application starts: the sound map, the cursor table and the first cursor.
    virtual void LoadAssets();
    // Called once while content loads; games add their own registrations after the base.
    virtual void RegisterTypes();
    // Called once before the object is deleted.
    virtual void Shutdown();

    virtual HOMRoom* CreateRoom();
    // The framework's holder; a game may run mini-games through a holder of its own.
    virtual HOMMinigameHolder* CreateMinigameHolder(HOMRoom* room);
    virtual audio::MusicSource* CreateSoundBank(const std::string& path);
    virtual HOMJournalUI* CreateJournalUI();
    virtual HOMHelpUI* CreateHelpUI();
    virtual HOMGoalTracker* CreateGoalTracker();
    // The inventory bar's slots; a game may make slots of its own kind.
    virtual std::vector<std::unique_ptr<HOMInventorySlot>> CreateInventorySlots(int count);
    virtual HOMDragItem* CreateDragItem();
    virtual HOMDialogOverlay* CreateDialogOverlay(HOMRoom* owner, const std::string& afterActions);
    virtual HOMTutorial* CreateTutorial(HOMGameState* state);

    virtual std::string GetSmallIconName(const std::string& itemName) const;
    virtual std::string GetLargeIconName(const std::string& itemName) const;
    // Numbered data names: name, name + "_" + b ("%.3i"), name + a ("%.3i"), or name + a + "_" + b, by
    // which of a and b are not negative.
    virtual std::string FormatIndexedName(const std::string& name, int a, int b) const;
    virtual std::string FormatQuantity(int count, int max, bool withMax) const;
    // The sub-game a new profile starts in.
    virtual std::string GetMainSubGameName() const;
    virtual bool UseRotatorItem() const { return false; }
    virtual bool ClickRotatesPieces() const { return true; }
    // The over and click names are filled only when asked for.
    virtual bool GetRotateIconNames(std::string& off, std::string* over, std::string* click) const;
    virtual std::string GetInventoryLeftArrowName() const { return "inv_left_arrow"; }
    virtual std::string GetInventoryRightArrowName() const { return "inv_right_arrow"; }
    virtual std::string GetInventorySlotName() const { return "inv_slot%i"; }
    virtual std::string GetInventorySlotQuantityName() const { return "inv_slot%i_quantity"; }
    virtual std::string GetInventorySlotIconName() const { return "inv_slot%i_icon"; }
    virtual std::string GetHOListName() const { return "ho_list"; }
    virtual std::string GetHOLeaveName() const { return "ho_leave"; }
    virtual std::string GetHOList2Name() const { return "ho_list2"; }
    virtual std::string GetHOLeave2Name() const { return "ho_leave2"; }
    virtual std::string GetHintButtonName() const { return "hintbtn"; }
    virtual std::string GetMinigameCloseName() const { return "minigame_close"; }
    virtual std::string GetMinigameSkipName() const { return "minigame_skip"; }
    virtual std::string GetMinigamePanelName() const { return "panel_minigame"; }
    virtual std::string GetActiveAreaName() const { return "active_area"; }
    virtual math::Color GetListTextColor() const { return math::Color(1.0f, 1.0f, 1.0f, 1.0f); }
    virtual math::Color GetListFoundColor() const { return math::Color(0.5f, 0.5f, 0.5f, 1.0f); }
    virtual math::Color GetListHighlightColor() const { return math::Color(0.75f, 0.75f, 0.0f, 1.0f); }
    virtual void ClearItemHighlights(HOMItem* item);
    virtual void SetItemDarkened(HOMItem* item, bool dark);
    virtual bool FlyInventoryIcon() const { return true; }
    // A picked-up item that gives another one flies the given item's icon.
    virtual bool FlyAddedItemIcon() const { return true; }
    virtual bool UseIndexedIcons() const { return true; }
    virtual bool FlyToInventoryFlag() const { return false; }
    virtual bool ActivateMinigamePanel() const { return false; }
    virtual int GetHintPriority3() const { return 3; }
    virtual int GetHintPriority2() const { return 2; }
    virtual int GetHintPriority1() const { return 1; }
    virtual bool ReturnItemOnEmptyClick() const { return true; }
    virtual float GetEndDelayTime() const { return 2.0f; }
    virtual float GetPieceSnapDistance() const { return 10.0f; }
    virtual float GetDifficultyFactor(int difficulty) const;
    virtual std::string GetPickupActionName() const { return "HIDE_ITEM"; }
    virtual std::string GetWebLink() const;
    virtual bool ShowHintPriorityHelp() const { return false; }
    virtual bool HasGoalsTab() const { return false; }
    virtual std::string GetTutorialMessage(const tutorial::TutorialInfo* step) const;
    virtual bool UseScriptStateCache() const { return false; }
    virtual bool ScaleItemsByRoom() const { return true; }
    virtual bool FitItemsToScreenAspect() const { return true; }
    virtual bool DialogOverUI() const { return false; }
    virtual int GetRoomEditorKey() const { return 112; }
    virtual int GetMinigameEditorKey() const { return 112; }
    virtual int GetMinigameCheatKey() const { return 32; }
    virtual bool IsEditorEnabled() const;
    virtual bool IsCheatEnabled() const;

    std::string GetInfoSmallIconName(const ItemInfo* record) const;
    std::string GetInfoLargeIconName(const ItemInfo* record) const;

    // The base class's numbering, for callers that may run before the game has made its hooks object
    // (the data tools and tests).
    static std::string DefaultIndexedName(const std::string& name, int a, int b);

    // Raised by a game's Init once its journal exists; until then there is no journal UI and a new
    // sub-game record makes no journal data.
    static bool IsJournalReady();
    static void SetJournalReady(bool ready);
};

// The hooks object's numbering, or the base one while there is no hooks object.
std::string FormatIndexedName(const std::string& name, int a, int b);

} // namespace hom
