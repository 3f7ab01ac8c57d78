#pragma once
// The item animations a mini-game names in its record: growing, fading, spinning, flying in from the
// edges, wandering between waypoints, swapping along arcs, sliding pictures and recipe results.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "foundation/angles.h"
#include "foundation/counter.h"
#include "hom/minigame/hom_minigame_item_anim.h"
#include "ui/ui_sprite.h"

struct RecipeInfo;

namespace hom {

struct HOMLayoutWaypoint;

// Registers the built-in kinds, keeping any name already registered.
void RegisterItemAnimKinds(HOMMinigameItemAnimFactory& factory);

// 1 - remaining / duration, clamped to [0, 1]; 1 for a zero duration.
float ItemAnimProgress(const math::Counter& timer);

// Kinds with nothing to start, stop or wait for.
class HOMItemAnimPlain : public HOMMinigameItemAnim {
public:
    using HOMMinigameItemAnim::HOMMinigameItemAnim;
    void Start() override {}
    void Stop() override {}
    bool IsBusy() override { return false; }
};

// Runs an inline action on items as they come and go: "scale" grows and shrinks them, "fade" fades them.
class HOMItemAnimActions : public HOMItemAnimPlain {
public:
    HOMItemAnimActions(HOMMinigameBase* game, const std::string& args, const char* inKeyword,
                       const char* outKeyword);
    bool OnItemPlaced(HOMItem* item, int correct, int extra) override;
    bool OnItemRemoved(HOMItem* item, int flag, int extra) override;
    bool ShowItem(HOMItem* item, int flag) override;
    bool HideItem(HOMItem* item, int flag) override;

private:
    bool Run(HOMItem* item, const char* keyword);
    const char* inKeyword;
    const char* outKeyword;
};

class HOMItemAnimScale : public HOMItemAnimActions {
public:
    HOMItemAnimScale(HOMMinigameBase* game, const std::string& args)
        : HOMItemAnimActions(game, args, "GROW_ITEM", "SHRINK_ITEM") {}
};

class HOMItemAnimFade : public HOMItemAnimActions {
public:
    HOMItemAnimFade(HOMMinigameBase* game, const std::string& args)
        : HOMItemAnimActions(game, args, "SHOW_ITEM", "HIDE_ITEM") {}
};

// Sent items vanish in the effect the arguments name, together with their partner.
class HOMItemAnimExplodeFX : public HOMItemAnimPlain {
public:
    using HOMItemAnimPlain::HOMItemAnimPlain;
    bool SendItem(HOMItem* item, float x, float y, HOMItem* partner, int waypoint) override;
    bool CanReleaseItems() override { return false; }
};

// Several kinds at once, "a+b+c"; events are offered from the last child to the first.
class HOMItemAnimCombo : public HOMMinigameItemAnim {
public:
    using HOMMinigameItemAnim::HOMMinigameItemAnim;
    ~HOMItemAnimCombo() override;
    void Start() override;
    void Stop() override;
    bool IsBusy() override;
    bool IsAnimatingItem(HOMItem* item, int mode) override;
    void Tick(float dt) override;
    void RenderBack(const math::Vec2& offset, float zoom) override;
    void RenderFront(const math::Vec2& offset, float zoom) override;
    bool OnItemPlaced(HOMItem* item, int correct, int extra) override;
    bool OnItemRemoved(HOMItem* item, int flag, int extra) override;
    bool ShowItem(HOMItem* item, int flag) override;
    bool HideItem(HOMItem* item, int flag) override;
    bool SendItem(HOMItem* item, float x, float y, HOMItem* partner, int waypoint) override;
    bool OnCorrectItem(HOMItem* item, int flag) override;
    bool OnWrongItem(HOMItem* item, int flag) override;
    bool SwapItems(HOMItem* a, HOMItem* b, int flagA, int flagB, const math::Vec2& posA,
                   const math::Vec2& posB, int c, int d) override;
    bool ChangeImage(HOMItem* item, const std::string& image, int flag, int b) override;
    bool RotateItem(HOMItem* item, float from, float to, float cx, float cy, int flag, int b) override;
    bool Reserved7(int a, int b, int c, int d, int e, int f, int g) override;
    bool Reserved3(int a, int b, int c) override;
    void ResetItem(HOMItem* item, int flag) override;
    void OnLayoutChanged() override;
    void SetEffectsEnabled(bool on) override;
    void SetStarted(bool on) override;
    void SetSpareFlag(bool on) override;
    num::CallbackList<HOMItem*>* GetEvent(int which) override;

    const std::vector<HOMMinigameItemAnim*>& GetChildren() const { return children; }

private:
    template <typename F> bool Offer(F&& ask);
    std::vector<HOMMinigameItemAnim*> children;
};

// Items wander between the layout's type-0 waypoints; sent items fly to their found slot.
class HOMItemAnimMove : public HOMMinigameItemAnim {
public:
    struct Record {
        HOMItem* item = nullptr;
        math::Vec2 pos;
        math::AngleTracker heading;
        bool arrived = true;
        bool wandering = true;
        bool drawn = false;
        bool hideAtEnd = false;
        bool matchPending = false;
        HOMLayoutWaypoint* waypoint = nullptr;
        std::deque<math::Vec2> path;
        float speed = 0.0f;
        math::Counter pause{0.5f, -1.0f};
    };

    using HOMMinigameItemAnim::HOMMinigameItemAnim;
    void Start() override;
    void Stop() override;
    bool IsBusy() override { return busy; }
    void Tick(float dt) override;
    void RenderFront(const math::Vec2& offset, float zoom) override;
    bool OnItemPlaced(HOMItem* item, int correct, int extra) override;
    bool OnItemRemoved(HOMItem* item, int flag, int extra) override;
    bool HideItem(HOMItem* item, int flag) override;
    bool SendItem(HOMItem* item, float x, float y, HOMItem* partner, int waypoint) override;
    void OnLayoutChanged() override;
    void ResetItem(HOMItem* item, int flag) override;
    virtual void RemoveItem(HOMItem* item);

    const std::vector<std::unique_ptr<Record>>& GetRecords() const { return records; }
    const std::vector<HOMLayoutWaypoint*>& GetFreeWaypoints() const { return freeWaypoints; }

    float wanderSpeed = 0.1f;
    float foundSpeed = 0.6f;
    float turnRate = 90.0f;

private:
    Record* Find(HOMItem* item) const;
    void PickWaypoint(Record& record);

    std::vector<HOMLayoutWaypoint*> freeWaypoints;
    std::vector<std::unique_ptr<Record>> records;
    bool busy = false;
};

// Items fly in from a screen edge when they appear and out past the opposite one when they leave.
class HOMItemAnimFly : public HOMMinigameItemAnim {
public:
    enum Direction { kTop = 0, kBottom = 1, kLeft = 2, kRight = 3, kSurround = 4 };
    static constexpr float kStagger = 0.1f;
    static constexpr float kFlight = 0.5f;

    struct Record {
        HOMItem* item = nullptr;
        math::Vec2 start;
        math::Vec2 end;
        float delay = 0.0f;
        math::Counter flight{kFlight};
        float rotation = 0.0f;
        float spin = 1.0f;
    };

    HOMItemAnimFly(HOMMinigameBase* game, const std::string& args, int direction)
        : HOMMinigameItemAnim(game, args), direction(direction) {}
    void Start() override {}
    void Stop() override { records.clear(); }
    bool IsBusy() override { return !records.empty(); }
    bool IsAnimatingItem(HOMItem* item, int mode) override;
    void Tick(float dt) override;
    bool OnItemPlaced(HOMItem* item, int, int extra) override { return ShowItem(item, extra); }
    bool OnItemRemoved(HOMItem* item, int, int extra) override { return HideItem(item, extra); }
    bool ShowItem(HOMItem* item, int flag) override;
    bool HideItem(HOMItem* item, int flag) override;
    void ResetItem(HOMItem* item, int flag) override;

    // Where an item of that place and size starts or ends outside the screen.
    static math::Vec2 OutsidePoint(int direction, const math::Vec2& pos, const math::Vec2& size);
    static int Opposite(int direction);

    const std::vector<Record>& GetRecords() const { return records; }
    int GetDirection() const { return direction; }

private:
    bool Add(HOMItem* item, const math::Vec2& start, const math::Vec2& end);
    int direction;
    std::vector<Record> records;
};

// Swapped or moved items glide in straight lines at one screen unit a second.
class HOMItemAnimSimpleMove : public HOMItemAnimPlain {
public:
    struct Record {
        HOMItem* item = nullptr;
        math::Vec2 start;
        math::Vec2 end;
        math::Counter timer;
    };

    using HOMItemAnimPlain::HOMItemAnimPlain;
    bool IsAnimatingItem(HOMItem* item, int mode) override;
    void Tick(float dt) override;
    bool HideItem(HOMItem* item, int flag) override;
    bool SwapItems(HOMItem* a, HOMItem* b, int flagA, int flagB, const math::Vec2& posA,
                   const math::Vec2& posB, int c, int d) override;
    num::CallbackList<HOMItem*>* GetEvent(int which) override;
    virtual bool MoveItemTo(HOMItem* item, float x, float y);

    const std::vector<Record>& GetRecords() const { return records; }

private:
    std::vector<Record> records;
    num::CallbackList<HOMItem*> arrived;
};

// Two swapped pieces cross along arcs that bulge to opposite sides.
class HOMItemAnimPicSwap : public HOMMinigameItemAnim {
public:
    static constexpr float kDuration = 0.5f;
    struct Record {
        HOMItem* item1 = nullptr;
        HOMItem* item2 = nullptr;
        math::Vec2 a;
        math::Vec2 b;
        math::Vec2 bulge;
        math::Counter timer{kDuration};
        bool correct1 = false;
        bool correct2 = false;
    };

    using HOMMinigameItemAnim::HOMMinigameItemAnim;
    void Start() override {}
    void Stop() override;
    bool IsBusy() override { return !records.empty(); }
    bool IsAnimatingItem(HOMItem* item, int mode) override;
    void Tick(float dt) override;
    void RenderFront(const math::Vec2& offset, float zoom) override;
    bool SwapItems(HOMItem* a, HOMItem* b, int flagA, int flagB, const math::Vec2& posA,
                   const math::Vec2& posB, int c, int d) override;
    void ResetItem(HOMItem* item, int flag) override;
    virtual void OnSwapStarted(Record& /*record*/) {}
    virtual void OnSwapFinished(Record& /*record*/) {}
    virtual void OnItemLanded(HOMItem* /*item*/, bool /*correct*/) {}

    // Where each piece is drawn at progress p.
    static void PositionsAt(const Record& record, float p, math::Vec2& first, math::Vec2& second);
    const std::vector<std::unique_ptr<Record>>& GetRecords() const { return records; }

private:
    std::vector<std::unique_ptr<Record>> records;
};

// "picswap" with a fading flash on every piece that lands in its correct place.
class HOMItemAnimPicSwapLock : public HOMItemAnimPicSwap {
public:
    static constexpr float kFlash = 1.0f;
    struct Flash {
        std::unique_ptr<ui::UISprite> sprite;
        math::Counter timer{kFlash};
        math::Vec2 centre;
    };

    using HOMItemAnimPicSwap::HOMItemAnimPicSwap;
    ~HOMItemAnimPicSwapLock() override;
    void Tick(float dt) override;
    void RenderFront(const math::Vec2& offset, float zoom) override;
    void OnItemLanded(HOMItem* item, bool correct) override;

    // The flash's alpha (0..255) at progress p.
    static int FlashAlpha(float p) { return int((1.0f - p) * 191.25f); }
    const std::vector<Flash>& GetFlashes() const { return flashes; }

private:
    std::vector<Flash> flashes;
};

// A picture change shown as the old and the new picture sliding past each other.
class HOMItemAnimSwapImage : public HOMItemAnimPlain {
public:
    static constexpr float kDuration = 0.3f;
    struct Record {
        std::unique_ptr<ui::UISprite> oldSprite;
        std::unique_ptr<ui::UISprite> newSprite;
        math::Counter timer{kDuration};
        math::Vec2 pos;
        HOMItem* item = nullptr;
        bool followUp = false;
    };

    using HOMItemAnimPlain::HOMItemAnimPlain;
    ~HOMItemAnimSwapImage() override;
    void Stop() override;
    bool IsAnimatingItem(HOMItem* item, int mode) override;
    void Tick(float dt) override;
    void RenderFront(const math::Vec2& offset, float zoom) override;
    bool ChangeImage(HOMItem* item, const std::string& image, int flag, int b) override;
    void ResetItem(HOMItem* item, int flag) override;

    const std::vector<Record>& GetRecords() const { return records; }

private:
    std::vector<Record> records;
};

// Items spin while they grow in or shrink out.
class HOMItemAnimRotScale : public HOMItemAnimPlain {
public:
    static constexpr float kDuration = 1.0f;
    struct Record {
        HOMItem* item = nullptr;
        math::Counter timer{kDuration};
        float from = 0.0f;
        float to = 1.0f;
        int turns = 1;
    };

    using HOMItemAnimPlain::HOMItemAnimPlain;
    void Tick(float dt) override;
    bool OnItemPlaced(HOMItem* item, int, int) override { return Begin(item, 0.0f, 1.0f); }
    bool OnItemRemoved(HOMItem* item, int, int) override { return Begin(item, 1.0f, 0.0f); }
    bool ShowItem(HOMItem* item, int) override { return Begin(item, 0.0f, 1.0f); }
    bool HideItem(HOMItem* item, int) override { return Begin(item, 1.0f, 0.0f); }
    void ResetItem(HOMItem* item, int flag) override;

    // Turns asked for by the arguments; 1 for anything not above 0.
    int Turns() const;
    const std::vector<Record>& GetRecords() const { return records; }

private:
    bool Begin(HOMItem* item, float from, float to);
    std::vector<Record> records;
};

// Items grow in spinning and pop, or shrink out spinning the other way.
class HOMItemAnimPop : public HOMMinigameItemAnim {
public:
    struct Record {
        HOMItem* item = nullptr;
        float rotation = 0.0f;
        math::Counter timer;
        bool popped = false;
        bool showing = false;
    };

    using HOMMinigameItemAnim::HOMMinigameItemAnim;
    void Start() override;
    void Stop() override { records.clear(); }
    bool IsBusy() override { return !records.empty(); }
    bool IsAnimatingItem(HOMItem* item, int mode) override;
    void Tick(float dt) override;
    bool OnItemPlaced(HOMItem* item, int, int) override { return ShowItem(item, 0); }
    bool OnItemRemoved(HOMItem* item, int, int) override { return HideItem(item, 0); }
    bool ShowItem(HOMItem* item, int flag) override;
    bool HideItem(HOMItem* item, int flag) override;
    void ResetItem(HOMItem* item, int flag) override;

    float time = 0.5f;
    float pop = 0.2f;
    int spin = 0;
    bool startAnimated = true;

private:
    void Add(HOMItem* item, bool showing);
    bool firstShow = true;
    std::vector<Record> records;
};

// Runs a recipe's result once its items are all in place together, and its undo when the set breaks.
class HOMItemAnimRecipe : public HOMItemAnimPlain {
public:
    using HOMItemAnimPlain::HOMItemAnimPlain;
    void Start() override;
    void Stop() override;
    void Tick(float dt) override;
    bool OnItemPlaced(HOMItem* item, int correct, int extra) override;
    bool HideItem(HOMItem* item, int flag) override;
    bool OnCorrectItem(HOMItem* item, int flag) override;
    bool OnWrongItem(HOMItem* item, int flag) override;
    bool SwapItems(HOMItem* a, HOMItem* b, int flagA, int flagB, const math::Vec2& posA,
                   const math::Vec2& posB, int c, int d) override;

    const std::vector<HOMItem*>& GetPresent() const { return present; }
    const std::vector<const RecipeInfo*>& GetActive() const { return active; }

private:
    void Add(HOMItem* item);
    void Remove(HOMItem* item);
    void Evaluate();
    // On the named room items, or on the room when the target is empty.
    void RunOn(const std::string& action, const std::string& target);

    std::vector<HOMItem*> present;
    std::vector<const RecipeInfo*> active;
    bool dirty = false;
};

} // namespace hom
