#pragma once
// Services rooms and game states call at load and room change: the per-room image bookkeeping, the
// custom room transitions, rewards handed out on leaving, the story player, the goal tracker and the
// journal UI. Each comes with its own tables; until then they keep nothing and start nothing.
#include <memory>
#include <string>

#include "foundation/vec2.h"

struct TransitionInfo;

namespace gameflow {
class GameTransition;
}

class HOMGameState;

namespace hom {

class HOMRoom;

class HOMRoomAssets {
public:
    static HOMRoomAssets& Instance();
    static void ResetForTests();

    void AddRoom(HOMRoom* /*room*/) {}
    void AddAsset(const std::string& /*name*/, HOMRoom* /*room*/, int /*flags*/) {}
    void ReleaseOld(HOMRoom* /*room*/) {}
    void ReleaseOthers(HOMRoom* /*room*/) { ++releaseOthersCalls; }

    int releaseOthersCalls = 0;
};

class HOMRoomTransitions {
public:
    static HOMRoomTransitions& Instance();
    static void ResetForTests();

    // True when the record's own transition pair was made into the two slots.
    bool Start(const TransitionInfo* record, const std::string& fromRoom, const std::string& toRoom,
               HOMGameState* state, gameflow::GameTransition*& roomTransition,
               gameflow::GameTransition*& screenTransition);
};

class HOMRewardPopup {
public:
    static HOMRewardPopup& Instance();
    static void ResetForTests();

    // Hands the pending reward items to the inventory at once.
    void GiveAllPending() {}
};

class HOMStoryPlayer {
public:
    static HOMStoryPlayer& Instance();
    static void ResetForTests();

    void DropStory() {}
};

class HOMGoalTracker {
public:
    // Made through the hooks object on first use.
    static HOMGoalTracker* Instance();
    static void ResetForTests();

    virtual ~HOMGoalTracker() = default;
    virtual void Refresh() { ++refreshes; }
    virtual void Reset() { ++resets; }

    int refreshes = 0;
    int resets = 0;
};

class HOMJournalUI {
public:
    // None until the journal-ready flag is raised; then made through the hooks object on first use.
    static HOMJournalUI* Instance();
    static void ResetForTests();

    virtual ~HOMJournalUI() = default;
    virtual void RenderBack(const math::Vec2& /*offset*/, float /*zoom*/) {}
    virtual void RenderFront(const math::Vec2& /*offset*/, float /*zoom*/) {}
};

} // namespace hom
