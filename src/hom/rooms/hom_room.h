#pragma once
// One playable scene: the layer items of the room's own Lua file, the items its layout places and those
// scripts add, its running action lists, room effects, ambient sounds and developer overlays. Rooms live
// in the room pool and are reused: Load, then Update, Render and input each frame, Exit when the player
// leaves, Unload when the pool takes the room back. A room wider or taller than the screen scrolls.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/counter.h"
#include "foundation/scrolling.h"
#include "foundation/vec2.h"
#include "hom/rooms/hom_object_list.h"

struct lua_State;
struct RoomInfo;
struct ItemInfo;
struct AmbientSFXInfo;
struct ItemListInfo;
struct CombinationInfo;

namespace background {
class BGScene;
}
namespace editor {
class Editor;
}

namespace hom {

class HOMItem;
class HOMLayout;
class HOMAction;
class HOMItemEffect;
class HOMEffectItem;
class HOMItemTransition;

class HOMRoom : public math::Scrolling {
public:
    using ItemList = HOMObjectList<HOMItem>;

    HOMRoom();
    ~HOMRoom() override;
    HOMRoom(const HOMRoom&) = delete;
    HOMRoom& operator=(const HOMRoom&) = delete;

    // Scrolling, as the room data says.
    bool IsScrollActive() override;
    bool CanEdgeScroll() override;
    float GetEdgeMargin() override;
    float GetEdgeSpeed() override;
    void GetBounds(math::Vec2& min, math::Vec2& max) override;

    virtual void Unload();
    virtual void Exit();
    virtual bool Load(const std::string& roomName);
    virtual bool OnLoadHook() { return true; }
    virtual void ResetItems();
    virtual void ShowPopup(const std::string& title, const std::string& body, const std::string& image);
    void Update(float dt) override;
    virtual void Render(const math::Vec2& viewOffset, float zoom);
    virtual void RenderExtra(const math::Vec2& /*viewOffset*/, float /*zoom*/) {}
    virtual bool IsEditorActive();
    virtual bool OnEditorHook() { return true; }
    virtual void OnKeyHeld(int key);
    virtual void OnKeyDown(int key);
    virtual void OnClick(int button, const math::Vec2& pos);
    virtual void OnRelease(int button, const math::Vec2& pos);
    virtual void OnReleaseOverUI(int button, const math::Vec2& pos);
    virtual void OnPress(int button, const math::Vec2& pos);
    virtual void OnMouseMove(const math::Vec2& previous, const math::Vec2& pos);
    virtual void OnWheel(int direction, const math::Vec2& pos);
    virtual void OnSceneClick(const math::Vec2& pos, bool rightButton);
    virtual void OnInventoryClick(const math::Vec2& pos, bool rightButton);
    virtual bool CombineItems(HOMItem* item, const ItemInfo* carried, bool clickThrough);
    // The carried item clicked onto another inventory item's slot; false when no rule joins the two.
    bool CombineInInventory(const ItemInfo* target, const ItemInfo* carried);
    virtual bool CheckCombination(HOMItem* item, const ItemInfo* carried);
    virtual bool OnCombine(HOMItem* /*item*/, const CombinationInfo* /*rule*/) { return true; }
    virtual bool OnCombineFailed(HOMItem* /*item*/, const CombinationInfo* /*rule*/) { return true; }
    virtual bool OnHook1(HOMItem* /*item*/) { return true; }
    virtual bool OnHook2(HOMItem* /*item*/) { return true; }
    virtual std::string GetHintText(const std::string& hintName);
    virtual void ShowHintText(const std::string& hintName, float seconds, HOMItem* item, int mode);
    // The game shows its message box; the framework shows nothing.
    virtual void ShowMessage(const std::string& /*textId*/, float /*seconds*/, int /*tag*/) {}
    virtual bool IsShowingMessage() { return false; }
    virtual bool ShowHint(int mode);
    virtual void HintItem(HOMItem* item, int mode);
    virtual void HintItems(const std::vector<HOMItem*>& list);
    virtual void SparkleRandomItem();
    virtual bool CanSparkle(HOMItem* item);
    virtual bool CanHintItem(HOMItem* /*item*/) { return true; }
    virtual void SparkleItem(HOMItem* item);
    virtual void ShowFindMessage(const std::string& itemName);
    virtual void ShowTooltip(const ItemInfo* itemInfo, HOMItem* item);
    virtual void SetItemList(const std::string& listName);
    virtual bool IsInItemList(const std::string& itemName);
    virtual std::string GetCombineFailedText() { return "DEFAULT_COMBINE_FAILED"; }
    // A way out of the room: a click on it while an item is carried puts the item back and is taken.
    virtual bool IsExit(const HOMItem& /*item*/) const { return false; }
    virtual std::string GetNeedCompleteSetText() { return "NEED_COMPLETE_SET"; }
    virtual std::string GetClickToContinueText() { return "CLICK_TO_CONTINUE"; }
    virtual void OnTransitionDone() {}
    virtual void OnRoomChanged() {}
    virtual void DumpDebugInfo();
    virtual void OnLoaded();
    virtual void LoadExtra(lua_State* /*script*/) {}
    virtual void OnExtraHook(int /*value*/) {}

    void LoadLayout(const std::string& layoutName);
    std::unique_ptr<HOMLayout> DetachLayout(bool removePlacements);
    void RunActions(const std::string& list, bool queue, const std::string& itemName);
    void SortItems(bool now);
    bool IsBusy(bool blockingOnly) const;
    bool HasBlockingAction() const;
    bool HasPendingActions() const { return !runningActions.empty() || !queuedActions.empty(); }
    void RefreshItems();
    void OnKeywordsChanged(int value);
    void StartAmbient(bool playLoop);
    void StopAmbient(bool stopSounds);
    HOMEffectItem* AddItemEffect(const std::string& effectKind, HOMItem* source, HOMItem* target,
                                 int depthOffset);
    HOMEffectItem* CreateEffectItem(const std::string& effectKind, HOMItem* source, int depthOffset);
    void StopItemEffect(const std::string& effectName, bool always);
    void DetachEffectItem(HOMItem* item);
    // Item effects of the whole room, by spec "kind[arguments]"; none for an unknown kind.
    HOMItemEffect* AddRoomEffect(const std::string& spec);
    // Starts an effect made elsewhere and keeps it as a room effect.
    HOMItemEffect* AdoptRoomEffect(std::unique_ptr<HOMItemEffect> effect);
    // The last effect of the kind (any kind when empty) driving the object (any when null).
    HOMItemEffect* FindRoomEffect(const std::string& kindName, const void* object) const;
    // Ends the effects gracefully, or at once (removed at the next update).
    void StopRoomEffects(const std::string& kindName, bool now);
    void StopRoomEffectOf(const void* object, bool now);
    HOMItemTransition* CreateItemTransition(HOMItem* item, const std::string& kind);
    HOMItemTransition* CreateInventoryTransition(const ItemInfo* itemInfo, const std::string& kind,
                                                 bool flag);
    void SetLinkedRoom(HOMRoom* room);
    background::BGScene* GetSelectedBGScene() const;
    void RemoveBGScene(background::BGScene* scene);
    void AddBGScene(background::BGScene* scene) { scenes.push_back(scene); }
    void ComputeBounds();
    int FindItems(const std::string& group, std::vector<HOMItem*>* out, bool onlyVisible,
                  bool firstGroupOnly);
    int PickRandomItems(const std::string& group, std::vector<HOMItem*>& out, int count, bool onlyVisible,
                        bool firstGroupOnly);
    int CountItemsGiving(const std::string& itemName, std::vector<HOMItem*>* out, bool onlyUsable);
    // Whether a carried inventory item can be used on the item now (the item's hint priority asks).
    bool CanTakeInventoryItem(const HOMItem* item);

    HOMLayout* GetLayout() const { return layout.get(); }
    const std::string& GetName() const { return name; }
    // The room in which an item requested a room change through its actions; cleared by the game state.
    std::string& RoomRequest() { return roomRequest; }
    const std::vector<background::BGScene*>& GetBGScenes() const { return scenes; }
    const std::vector<std::unique_ptr<HOMItemEffect>>& GetRoomEffects() const { return effects; }
    const std::vector<HOMAction*>& GetRunningActions() const { return runningActions; }
    const std::vector<std::pair<std::string, std::string>>& GetQueuedActions() const { return queuedActions; }

    ItemList items{true, 100};
    std::string name;
    std::string folder;
    const RoomInfo* info = nullptr;
    HOMRoom* linkedRoom = nullptr;
    HOMRoom* linkedFrom = nullptr;
    HOMItem* hoverItem = nullptr;
    const ItemListInfo* itemList = nullptr;
    int selectedScene = 0;
    ItemList deletedItems{true, 100};
    bool keywordsChanged = false;
    bool managesAssets = true;
    bool sortPending = false;
    bool inputBlocked = false;
    std::map<std::string, std::string> hintMemory;
    math::Counter ambientTimer{0.0f, 0.0f};
    const AmbientSFXInfo* ambientInfo = nullptr;
    math::Counter footstepTimer{0.5f, 0.5f};
    int footstepCount = 0;
    bool ambientStopped = false;
    float messageSeconds = 4.0f;
    int widthPx = 1024;
    int heightPx = 768;
    float invWidth = 1.0f / 1024.0f;
    float invHeight = 1.0f / 768.0f;
    float aspect = 1024.0f / 768.0f;
    math::Vec2 boundsMin{0.0f, 0.0f};
    math::Vec2 boundsMax{1.0f, 1.0f};
    bool showHintPriorities = false;
    bool showSceneInfo = false;
    bool loading = false;
    bool preserveAlpha = false;
    bool updatedThisFrame = false;
    bool refreshingItems = false;

protected:
    void UpdateHover(bool sceneRuns, bool active);
    void ForgetItem(HOMItem* item);

    std::unique_ptr<HOMLayout> layout;
    std::vector<background::BGScene*> scenes;
    std::vector<HOMAction*> runningActions;
    std::vector<std::pair<std::string, std::string>> queuedActions;
    std::vector<std::unique_ptr<HOMItemEffect>> effects;
    std::unique_ptr<editor::Editor> particleEditor;
    std::string roomRequest;
    bool listening = false;
};

} // namespace hom
