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
    // Each answers whether the animation took the event over; false leaves the plain reaction to the game.
    virtual bool OnItemPlaced(HOMItem* /*item*/, int /*correct*/, int /*extra*/) { return false; }
    virtual bool OnItemRemoved(HOMItem* /*item*/, int /*flag*/, int /*extra*/) { return false; }
    virtual bool ShowItem(HOMItem* /*item*/, int /*flag*/) { return false; }
    virtual bool HideItem(HOMItem* /*item*/, int /*flag*/) { return false; }
    // The waypoint is a layout waypoint's UID, or -1.
    virtual bool SendItem(HOMItem* /*item*/, float /*x*/, float /*y*/, HOMItem* /*partner*/,
                          int /*waypoint*/) {
        return false;
    }
    virtual bool OnCorrectItem(HOMItem* /*item*/, int /*flag*/) { return false; }
    virtual bool OnWrongItem(HOMItem* /*item*/, int /*flag*/) { return false; }
    // Places a at posA and b at posB when both are given; true in every case.
    virtual bool SwapItems(HOMItem* a, HOMItem* b, int flagA, int flagB, const math::Vec2& posA,
                           const math::Vec2& posB, int c, int d);
    // Sets the item's image when an item and a name are given; true in every case.
    virtual bool ChangeImage(HOMItem* item, const std::string& image, int flag, int b);
    virtual bool RotateItem(HOMItem* /*item*/, float /*from*/, float /*to*/, float /*cx*/, float /*cy*/,
                            int /*flag*/, int /*b*/) {
        return false;
    }
    // Kept so later operations keep their places; nothing calls them.
    virtual bool Reserved7(int, int, int, int, int, int, int) { return false; }
    virtual bool Reserved3(int, int, int) { return false; }
    virtual void ResetItem(HOMItem* /*item*/, int /*flag*/) {}
    // The game replaced its layout (a new round): whatever was taken from the old one is gone.
    virtual void OnLayoutChanged() {}
    virtual bool CanReleaseItems() { return true; }
    virtual void SetEffectsEnabled(bool on) { effectsEnabled = on; }
    virtual void SetStarted(bool on) { started = on; }
    virtual void SetSpareFlag(bool on) { spareFlag = on; }
    // Event 0: an item the animation has finished moving.
    virtual num::CallbackList<HOMItem*>* GetEvent(int /*which*/) { return nullptr; }

    HOMMinigameBase* game = nullptr;
    std::string args;
    // Set by a kind that cannot work: the game stops and drops it on its next tick.
    bool done = false;
    bool effectsEnabled = false;
    bool started = false;
    bool spareFlag = true;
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
