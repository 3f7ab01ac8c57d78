#pragma once
// How a mini-game's items move, appear and leave. The base animates nothing and answers as a game that
// places its items itself expects; animated kinds are made by name through the registry.
#include <string>

#include "foundation/callback_list.h"
#include "foundation/creator_set.h"
#include "foundation/vec2.h"

namespace hom {

class HOMItem;
class HOMMinigameBase;

class HOMMinigameItemAnim {
public:
    HOMMinigameItemAnim(HOMMinigameBase* game, const std::string& args) : game(game), args(args) {}
    virtual ~HOMMinigameItemAnim() = default;
    HOMMinigameItemAnim(const HOMMinigameItemAnim&) = delete;
    HOMMinigameItemAnim& operator=(const HOMMinigameItemAnim&) = delete;

    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual bool IsBusy() = 0;
    virtual bool IsAnimatingItem(HOMItem* /*item*/, int /*mode*/) { return false; }
    virtual void Tick(float /*dt*/) {}
    virtual void RenderBack(const math::Vec2& /*offset*/, float /*zoom*/) {}
    virtual void RenderFront(const math::Vec2& /*offset*/, float /*zoom*/) {}
    virtual bool ActivateItem(HOMItem* /*item*/, int /*a*/, int /*b*/) { return false; }
    virtual bool DeactivateItem(HOMItem* /*item*/, int /*a*/, int /*b*/) { return false; }
    virtual bool OnItemMatched(HOMItem* /*item*/, int /*flag*/) { return false; }
    virtual bool OnItemDone(HOMItem* /*item*/, int /*flag*/) { return false; }
    virtual bool MoveItemTo(HOMItem* /*item*/, float /*x*/, float /*y*/, HOMItem* /*partner*/,
                            int /*waypoint*/) {
        return false;
    }
    virtual bool OnCorrectItem(HOMItem* /*item*/, int /*flag*/) { return false; }
    virtual bool OnWrongItem(HOMItem* /*item*/, int /*flag*/) { return false; }
    // Places a at posA and b at posB when both are given; true in every case.
    virtual bool SwapItems(HOMItem* a, HOMItem* b, int flagA, int flagB, const math::Vec2& posA,
                           const math::Vec2& posB, int c, int d);
    // Sets the item's image when an item and a name are given; true in every case.
    virtual bool SetItemImage(HOMItem* item, const std::string& image, int flag, int b);
    virtual bool RotateItem(HOMItem* /*item*/, float /*from*/, float /*to*/, float /*cx*/, float /*cy*/,
                            int /*flag*/, int /*b*/) {
        return false;
    }
    virtual void ResetItem(HOMItem* /*item*/, int /*flag*/) {}
    virtual bool FreesSlots() { return true; }
    virtual void SetFlag1(bool on) { flag1 = on; }
    virtual void SetFlag2(bool on) { flag2 = on; }
    virtual void SetFlag3(bool on) { flag3 = on; }
    // Listeners called with an item the animation has finished moving.
    virtual num::CallbackList<HOMItem*>* GetMoveCallbacks(int /*index*/) { return nullptr; }

    // Switched on by the game's Start.
    void SetGameRunning(bool on) { gameRunning = on; }

    HOMMinigameBase* game = nullptr;
    std::string args;
    bool gameRunning = false;
    bool finished = false;
    bool flag1 = false;
    bool flag2 = false;
    bool flag3 = true;
};

class HOMMinigameItemAnimFactory {
public:
    using Creator = HOMMinigameItemAnim* (*)(HOMMinigameBase* game, const std::string& args);

    static HOMMinigameItemAnimFactory& Instance();

    void Register(const std::string& name, Creator creator, bool replace);
    // Null for an unregistered kind.
    HOMMinigameItemAnim* Create(const std::string& spec, HOMMinigameBase* game);

private:
    HOMMinigameItemAnimFactory() = default;

    num::CreatorSet<Creator> creators;
};

} // namespace hom
