#pragma once
// The goal tracker: the state of every goal and goal group of "infos/goals.lua" worked out from the save
// store's keywords (0 left out, 1 listed, 2 started, 3 done), with four callbacks that tell the game when
// goals and groups start or are done.
#include <vector>

struct GoalInfo;
struct GoalGroup;

namespace hom {

class HOMGoalTracker {
public:
    static constexpr int kLeftOut = 0;
    static constexpr int kListed = 1;
    static constexpr int kStarted = 2;
    static constexpr int kDone = 3;

    template <typename T> struct Callback {
        void (*function)(T* item, void* user) = nullptr;
        void* user = nullptr;
    };

    // Made through the hooks object on first use.
    static HOMGoalTracker* Instance();
    static void ResetForTests();

    virtual ~HOMGoalTracker() = default;

    // Works the states out again from the keywords and fires the callbacks of the rises.
    virtual void Update();
    // Called when the game state is entered: Rebuild, then Update, so only rises since then fire.
    virtual void Reset();
    // The states from the keywords without any callback.
    virtual void Rebuild();
    virtual void FireGoalStarted(GoalInfo* goal);
    virtual void FireGroupStarted(GoalGroup* group);
    virtual void FireGoalDone(GoalInfo* goal);
    virtual void FireGroupDone(GoalGroup* group);

    bool IncludeMet(const GoalInfo* goal) const;
    bool DoneMet(const GoalInfo* goal) const;
    bool AllGoalsDone(const GoalGroup* group) const;
    // Groups started (done with doneOnly) from the highest index down, at most max of them.
    void Collect(std::vector<GoalGroup*>& out, bool doneOnly, int max) const;
    // The group at that index, or none.
    GoalGroup* GroupAt(int index) const;

    Callback<GoalInfo> goalStarted;
    Callback<GoalInfo> goalDone;
    Callback<GoalGroup> groupStarted;
    Callback<GoalGroup> groupDone;

    std::vector<GoalGroup*> groupsByIndex;
    std::vector<GoalGroup*> activeGroups;
    std::vector<GoalInfo*> activeGoals;

private:
    void FillGroupsByIndex();
};

} // namespace hom
