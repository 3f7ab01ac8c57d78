#pragma once
// A room item: the base of every object that lives in a room (hidden objects, background layers,
// animated decorations, characters, effects, the auxiliary objects of puzzles). It binds the item to its
// items-table record, keeps its flags in step with the story keywords, drives its state machine, glows
// and attached actions, moves its children with it and records its visible state in the profile.
// Positions are room space, in fractions of the screen; the position is the item's top-left corner.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/color.h"
#include "foundation/vec2.h"
#include "hom/data/hom_item_save_data.h"

struct ItemInfo;
struct GroupInfo;
struct SoundInfo;

namespace hom {

class HOMRoom;
class HOMItemState;
class HOMItemGlow;
class HOMAction;

// Hit tests of many points while neither the item nor its room changes: an edge shape's trace tests
// thousands.
class HOMItemHitProbe {
public:
    virtual ~HOMItemHitProbe() = default;
    // The item's HitTest of this screen point.
    virtual bool Test(const math::Vec2& point) = 0;
};

class HOMItem : public HOMSaveableItem {
public:
    explicit HOMItem(HOMRoom* room = nullptr);
    virtual ~HOMItem();
    HOMItem(const HOMItem&) = delete;
    HOMItem& operator=(const HOMItem&) = delete;

    // Pixels in; see the placement rules in the source.
    virtual void Init(const std::string& name, const std::string& image, int x, int y, int width, int height,
                      int depth, const std::string& extra);
    virtual void Reset();
    virtual void Update(float dt);
    virtual void RenderDebugText(const math::Vec2& offset, float zoom);
    virtual void PrepareRender(const math::Vec2& /*offset*/, float /*zoom*/) {}
    // Every kind draws its own image.
    virtual void RenderImage(const math::Vec2& /*position*/, const math::Vec2& /*offset*/, float /*zoom*/) {}
    virtual void RenderFront(const math::Vec2& /*position*/, const math::Vec2& /*offset*/, float /*zoom*/) {}
    // A screen point.
    virtual bool HitTest(const math::Vec2& point);
    // The default asks HitTest for every point; kinds whose test has set-up to spare do it once.
    virtual std::unique_ptr<HOMItemHitProbe> MakeHitProbe();
    virtual void OnHover(int value);
    virtual void OnClick(int value);
    // Told after the visible or removed flag changed.
    virtual void ApplyState() {}
    virtual void SetPos(const math::Vec2& position, bool absolute);
    virtual void SetActive(bool on);
    virtual void SetImage(const std::string& imageName);
    virtual bool TestHint(int mode);
    virtual bool CanBeHinted();
    virtual std::string GetKindName() const { return std::string(); }
    virtual void* GetKindData() { return nullptr; }
    virtual void DumpDebugInfo();

    // The room's drawing entry.
    void Render(const math::Vec2& offset, float zoom);
    math::Vec2 GetPos(bool absolute) const;
    math::Vec2 GetCenter(bool absolute) const;
    math::Vec2 GetRotatedSize() const;
    // Visible and not removed, for the item and every parent up the chain.
    bool IsVisible() const {
        for (const HOMItem* item = this; item; item = item->parent)
            if (!item->visible || item->removed)
                return false;
        return true;
    }
    void SetVisible(bool on);
    void SetDeleted(bool on);
    void SetRotation(float degrees);
    void SetSelected(bool on, bool addToSelection, bool keepGlowActions);
    bool IsSelected() const;
    void SetRegistrySelected(bool on);
    void SetState(const std::string& stateName, bool immediate);
    void ApplyKeywords();
    // The saved records of the current profile: the item's save key, room and flags.
    std::string GetSaveKey() const override;
    bool KeepsState() const override { return persistent; }
    std::string GetSaveRoomName() const override;
    bool IsRoomLoading() const override;
    void CopyToRecord(HOMItemSaveRecord& record) const override;
    void ApplySavedRecord(const HOMItemSaveRecord& record) override;
    std::string GetImagePath(bool& isSprite) const;
    // Whether GetImagePath gives this path; asked without making the path.
    bool IsImagePath(const std::string& path) const;
    const std::string& GetCursorName() const { return cursorName; }
    std::string GetDescription() const;
    float GetClickTolerance() const;
    bool IsInventoryItem() const;
    bool HasGroups() const;
    std::string GetGroupName(int index) const;
    bool HasGroupName(const std::string& group, bool firstOnly) const;
    bool IsInGroup(const GroupInfo* group, bool firstOnly) const;
    int GetHintPriority() const;
    bool HasActiveEffect() const;
    void RunActions(const std::string& list);
    void AttachAction(HOMAction* action, bool start, bool recompute);
    void UpdateActions(float dt);
    void FinishActions();
    void AttachChild(HOMItem* child);
    void RemoveChild(HOMItem* child);
    void RemoveAllChildren();
    bool HasChild(const HOMItem* child) const;

    // What the object lists ask of their objects.
    const std::string& GetName() const { return name; }
    bool IsDeleted() const { return deleted; }
    bool IsActive() const { return active; }
    int GetInputGroup() const { return 0; }

    const std::string& GetImage() const { return image; }
    const std::string& GetExtra() const { return extra; }
    HOMItemState* GetStateMachine() const { return stateMachine.get(); }
    HOMItemGlow* GetCurrentGlow() const { return currentGlow; }
    const std::vector<HOMItem*>& GetChildren() const { return children; }
    HOMItem* GetParent() const { return parent; }
    const std::vector<HOMAction*>& GetActions() const { return actions; }
    // The record of the item's visible state in the current profile: stored, applied, dropped.
    void StoreRecord();
    void RestoreRecord();
    void ForgetRecord();

    HOMRoom* room = nullptr;
    // The items-table record whose Name equals the item's name; not owned; none for items without data.
    ItemInfo* data = nullptr;
    math::Vec2 initialPosition;
    math::Vec2 position;
    math::Vec2 size;
    // The hit test's fields lie together with the place, ahead of the drawing's.
    float rotation = 0.0f;
    bool removed = false;
    bool visible = true;
    bool active = true;
    bool deleted = false;
    bool hint = false;
    bool glint = false;
    bool glow = false;
    bool persistent = true;
    bool keywordsIgnored = false;
    bool frozen = false;
    math::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    int depth = 0;
    // Instance name; also the key into the items table.
    std::string name;
    // The sounds table's record of the name, kept by the sound-event manager while the table and the
    // name stay as they were when it was looked up.
    struct SoundLookup {
        const SoundInfo* record = nullptr;
        uint32_t stamp = 0;
        std::string name;
    };
    mutable SoundLookup soundLookup;
    std::string image;
    std::string extra;
    std::string cursorName;
    // 0 normal, 1 additive.
    int blendMode = 0;
    float alpha = 1.0f;
    float scale = 1.0f;
    int hintPriority = -1;
    bool selected = false;

protected:
    // A turn within kTurnEpsilon of 0 is none; an item fainter than kMinAlpha is neither drawn nor hit.
    static constexpr float kTurnEpsilon = 1e-6f;
    static constexpr float kMinAlpha = 0.001f;

    // The base hit test of a point already in room space: the item's box, turned with the item, holds it
    // and the item takes hits. Inline for the kinds that test their picture after it, and small enough to
    // stay inline: a room's hover test asks every item from the front until one answers.
    bool HitsRoomPoint(const math::Vec2& p) const {
        // The place is tested before the flags: most items of a room lie nowhere near the point.
        if (std::fabs(rotation) <= kTurnEpsilon)
            return position.x <= p.x && p.x <= position.x + size.x && position.y <= p.y &&
                   p.y <= position.y + size.y && TakesHits();
        return HitsTurnedRoomPoint(p);
    }
    // HitsRoomPoint of a turned item: its box turned about its centre by the item's rotation holds p.
    bool HitsTurnedRoomPoint(const math::Vec2& p) const;
    bool TakesHits() const { return !removed && visible && active && alpha >= kMinAlpha; }
    // A content warning of the items, logged at the items' own source position.
    static void LogWarning(const std::string& text);
    // Highlighted: selected, or under the cursor with its glow flag set.
    bool IsHighlighted() const;
    void UpdateGlow(float dt);
    void CreateStateMachine();

    std::unique_ptr<HOMItemState> stateMachine;
    HOMItemGlow* currentGlow = nullptr;
    std::unique_ptr<HOMItemGlow> normalGlow;
    std::unique_ptr<HOMItemGlow> selectedGlow;
    HOMItem* parent = nullptr;
    std::vector<HOMItem*> children;
    std::vector<HOMAction*> actions;
    // Set while the list is walked: a list run from inside the walk is walked by it, not by a second one.
    bool walkingActions = false;
};

} // namespace hom
