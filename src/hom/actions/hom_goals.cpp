/*
 * Tracks the progress of goals and their groups by testing keywords from the game's keyword store.
 * Rebuild works the states out from scratch and calls nobody, while Update compares them with the
 * previous states and then fires the started and done callbacks. Both first take the groups from
 * the goal table again and refill the lists of active goals and groups. Goals and groups marked
 * kLeftOut are passed over throughout. One tracker is shared through Instance, which depends on
 * the system hooks to create it.
 */
#include "hom/actions/hom_goals.h"

#include <memory>
#include <string>

#include "hom/data/hom_game_rms.h"
#include "hom/data/hom_sound_data.h"
#include "hom/rooms/hom_sys_opt.h"

namespace hom {

namespace {

std::unique_ptr<HOMGoalTracker>& TrackerSlot() {
    static std::unique_ptr<HOMGoalTracker> slot;
    return slot;
}

bool AllSet(const std::vector<std::string>& keywords) {
    HOMGameRMS* store = HOMGameRMS::Instance();
    // An empty list counts as met, and so does a missing store. A goal without include keywords is
    // therefore included from the start.
    if (keywords.empty() || store == nullptr)
        return true;
    for (const std::string& keyword : keywords)
        if (!store->TestKeywords(keyword))
            return false;
    return true;
}

} // namespace

HOMGoalTracker* HOMGoalTracker::Instance() {
    std::unique_ptr<HOMGoalTracker>& slot = TrackerSlot();
    // Created on first use. While there are no hooks the result is null and the next call tries
    // again, so callers must be ready for null.
    if (!slot)
        if (HOMSysOpt* hooks = HOMSysOpt::Instance())
            slot.reset(hooks->CreateGoalTracker());
    return slot.get();
}

void HOMGoalTracker::ResetForTests() {
    // Deletes the tracker, so pointers taken from Instance earlier are no longer valid; the next
    // Instance call makes a new one.
    TrackerSlot().reset();
}

bool HOMGoalTracker::IncludeMet(const GoalInfo* goal) const {
    if (goal == nullptr || goal->State == kLeftOut)
        return false;
    return AllSet(goal->IncludeKeywords);
}

bool HOMGoalTracker::DoneMet(const GoalInfo* goal) const {
    if (goal == nullptr || goal->State == kLeftOut)
        return false;
    // ExcludeKeywords are the keywords that complete a goal. Whether the goal is included is not
    // looked at here; Update combines the two answers.
    return AllSet(goal->ExcludeKeywords);
}

bool HOMGoalTracker::AllGoalsDone(const GoalGroup* group) const {
    if (group == nullptr)
        return false;
    // The keywords are tested afresh instead of trusting the stored State. A group with no goals,
    // or only left-out ones, counts as done.
    for (const auto& goal : group->Goals)
        if (goal->State != kLeftOut && !DoneMet(goal.get()))
            return false;
    return true;
}

GoalGroup* HOMGoalTracker::GroupAt(int index) const {
    if (index < 0 || index >= static_cast<int>(groupsByIndex.size()))
        return nullptr;
    return groupsByIndex[static_cast<size_t>(index)];
}

void HOMGoalTracker::Collect(std::vector<GoalGroup*>& out, bool doneOnly, int max) const {
    const int least = doneOnly ? kDone : kStarted;
    // Runs from the highest index down, so the latest groups come first. Because out is not
    // emptied, max limits its whole size: with 2 entries already in it and a max of 5, at most 3
    // are added.
    for (size_t i = groupsByIndex.size(); i-- > 0;) {
        if (static_cast<int>(out.size()) >= max)
            return;
        GoalGroup* group = groupsByIndex[i];
        if (group != nullptr && group->State != kLeftOut && group->State >= least)
            out.push_back(group);
    }
}

void HOMGoalTracker::FillGroupsByIndex() {
    GoalData& table = GoalData::Instance();
    groupsByIndex.assign(static_cast<size_t>(table.GetRecordCount()), nullptr);
    for (const auto& each : table.records) {
        GoalGroup* group = each.second;
        // There are as many slots as records, so an index beyond that is skipped. Three records
        // with indices 0, 1 and 5 fill slots 0 and 1 and leave slot 2 null, which is why the loops
        // over this list test for null.
        if (group->Index >= 0 && group->Index < static_cast<int>(groupsByIndex.size()))
            groupsByIndex[static_cast<size_t>(group->Index)] = group;
    }
}

void HOMGoalTracker::Rebuild() {
    // Emptied here too, so that a second Rebuild does not list the same goals twice.
    activeGroups.clear();
    activeGoals.clear();
    FillGroupsByIndex();
    for (GoalGroup* group : groupsByIndex) {
        if (group == nullptr || group->State == kLeftOut)
            continue;
        bool allDone = true;
        bool allStarted = true;
        for (const auto& goal : group->Goals) {
            if (goal->State == kLeftOut)
                continue;
            goal->State = kListed;
            if (IncludeMet(goal.get()))
                goal->State = kStarted;
            // Tested after the include keywords and on its own, so done wins here even for a goal
            // that is not included.
            if (DoneMet(goal.get()))
                goal->State = kDone;
            if (goal->State == kStarted)
                activeGoals.push_back(goal.get());
            allDone = allDone && goal->State == kDone;
            allStarted = allStarted && goal->State >= kStarted;
        }
        // Here a group is started only when all its counted goals are at least started, whereas
        // Update needs just one included goal.
        group->State = allDone ? kDone : allStarted ? kStarted : kListed;
    }
    for (GoalGroup* group : groupsByIndex)
        if (group != nullptr && group->State == kStarted)
            activeGroups.push_back(group);
}

void HOMGoalTracker::Update() {
    activeGoals.clear();
    activeGroups.clear();
    // Taken from the table again: a reloaded table leaves no group behind that no longer exists.
    FillGroupsByIndex();
    std::vector<GoalInfo*> goalsStarted;
    std::vector<GoalInfo*> goalsDone;
    std::vector<GoalGroup*> groupsStarted;
    std::vector<GoalGroup*> groupsDone;
    for (GoalGroup* group : groupsByIndex) {
        if (group == nullptr || group->State == kLeftOut)
            continue;
        const int oldGroup = group->State;
        bool started = false;
        bool allDone = true;
        for (const auto& goal : group->Goals) {
            if (goal->State == kLeftOut)
                continue;
            // The old state is kept so that only a step upwards is reported. A goal that goes from
            // listed straight to done lands in both lists and fires both callbacks.
            const int old = goal->State;
            const bool inc = IncludeMet(goal.get());
            const bool done = DoneMet(goal.get());
            goal->State = inc && done ? kDone : inc ? kStarted : kListed;
            if (goal->State == kStarted)
                activeGoals.push_back(goal.get());
            if (old < kStarted && goal->State >= kStarted)
                goalsStarted.push_back(goal.get());
            if (old < kDone && goal->State == kDone)
                goalsDone.push_back(goal.get());
            started = started || inc;
            allDone = allDone && done;
        }
        // One included goal starts the group; for done, the done keywords of all counted goals
        // must be set as well.
        group->State = started && allDone ? kDone : started ? kStarted : kListed;
        if (oldGroup < kStarted && group->State > kListed)
            groupsStarted.push_back(group);
        if (oldGroup < kDone && group->State == kDone)
            groupsDone.push_back(group);
        if (group->State == kStarted)
            activeGroups.push_back(group);
    }
    // Fired only after all states and active lists are complete, so a callback never sees a
    // half-updated tracker. Goals come before groups, and started before done.
    for (GoalInfo* goal : goalsStarted)
        FireGoalStarted(goal);
    for (GoalInfo* goal : goalsDone)
        FireGoalDone(goal);
    for (GoalGroup* group : groupsStarted)
        FireGroupStarted(group);
    for (GoalGroup* group : groupsDone)
        FireGroupDone(group);
}

void HOMGoalTracker::Reset() {
    groupsByIndex.clear();
    activeGroups.clear();
    activeGoals.clear();
    // Rebuild sets the states silently, so Update reports only what it rates higher. With one of
    // two goals included and neither done, the group is listed after Rebuild and started after
    // Update, which fires its callback.
    Rebuild();
    Update();
}

void HOMGoalTracker::FireGoalStarted(GoalInfo* goal) {
    // The callback is optional, and its user pointer is handed back unchanged.
    if (goalStarted.function)
        goalStarted.function(goal, goalStarted.user);
}

void HOMGoalTracker::FireGroupStarted(GoalGroup* group) {
    if (groupStarted.function)
        groupStarted.function(group, groupStarted.user);
}

void HOMGoalTracker::FireGoalDone(GoalInfo* goal) {
    if (goalDone.function)
        goalDone.function(goal, goalDone.user);
}

void HOMGoalTracker::FireGroupDone(GoalGroup* group) {
    if (groupDone.function)
        groupDone.function(group, groupDone.user);
}

} // namespace hom
