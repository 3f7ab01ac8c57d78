#pragma once
// Dials of a combination lock. A dial holds a sequence of targets that the player reaches by turning
// to each one and then reversing direction; reaching the last target makes it done.
#include <memory>
#include <string>
#include <vector>

#include "foundation/named_set.h"

namespace num {

class Combination {
public:
    // Turn results, best first.
    enum TurnResult { kMoved = 0, kOnTarget = 1, kAdvanced = 2, kDone = 3, kReset = 4 };

    // An empty name becomes "combination_item_" + a process-wide counter (first one ends in 1).
    Combination(int positionCount, const std::string& name);

    // Gives the dial its targets, once.
    bool SetSequence(const std::vector<int>& targets);
    // A start outside [0, count - 1] picks a random position.
    void Reset(int start);
    int Turn(int steps);
    void SetPosition(int value);
    void SetPositionCount(int count);
    int GetCurrentTarget() const;

    const std::string& GetName() const { return name; }
    int GetPositionCount() const { return positionCount; }
    int GetPosition() const { return position; }
    int GetDirection() const { return direction; }
    bool IsDone() const { return done; }
    void SetDone(bool value) { done = value; }
    bool HasSequence() const { return !targets.empty(); }
    const std::vector<int>& GetSequence() const { return targets; }
    int GetIndex() const { return index; }

private:
    std::string name;
    int positionCount;
    int position = 0;
    int direction = 0;
    bool done = false;
    std::vector<int> targets;
    int index = -1;
};

// The dials of one lock. Every dial is owned by the creation-order list; the name index keeps the
// first dial of a name, so a later dial of the same name is reachable only through the list.
class CombinationSet {
public:
    CombinationSet() = default;
    CombinationSet(const CombinationSet&) = delete;
    CombinationSet& operator=(const CombinationSet&) = delete;

    // Null below 2 positions.
    Combination* CreateCombination(int positionCount, const std::string& name);
    // Reads the global table Combinations of a script file; dials read before a failure stay.
    bool Load(const std::string& file);
    void ResetAll(bool keepPositions);
    void MarkAllDone();
    void Clear();

    Combination* Find(const std::string& name) const { return byName.Find(name); }
    bool Has(const std::string& name) const { return byName.Has(name); }
    int Count() const { return static_cast<int>(dials.size()); }
    // In creation order; null outside 0 to count - 1.
    Combination* GetAt(int index) const;

private:
    NamedSet<Combination> byName{false, true};
    std::vector<std::unique_ptr<Combination>> dials;
};

} // namespace num
