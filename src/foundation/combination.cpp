/*
 * Models lock dials whose targets are reached by turning one way, stopping on the target and
 * turning back. A dial ignores turns until SetSequence has given it targets, and Reset then
 * chooses where it starts. Turn moves the position and walks an index through the targets, using
 * the direction of the previous turn to notice a reversal. CombinationSet builds dials from a
 * script table in that same order, owns them and also indexes them by name.
 */
#include "foundation/combination.h"

#include <atomic>
#include <cstdint>

#include "foundation/log.h"
#include "foundation/random.h"
#include "foundation/scripthelper.h"
#include "foundation/state_cache.h"

namespace num {

namespace {

// Atomic, so dials created on different threads still get distinct generated names.
std::atomic<int> generatedNames{0};

} // namespace

Combination::Combination(int positionCount, const std::string& name)
    // Fewer than two positions would make every turn and random start divide by nothing.
    : name(name), positionCount(positionCount < 2 ? 2 : positionCount) {
    if (this->name.empty()) {
        this->name = "combination_item_" + std::to_string(++generatedNames);
    }
}

// A second sequence is refused, and so is an empty one, which lets Turn index the last target
// without a further check.
bool Combination::SetSequence(const std::vector<int>& sequence) {
    if (!targets.empty()) {
        ELOG(MSG_WARNING) << "Combination already init!!";
        return false;
    }
    if (sequence.empty()) {
        ELOG(MSG_WARNING) << "Empty combination set!!";
        return false;
    }
    targets = sequence;
    index = 0;
    return true;
}

void Combination::Reset(int start) {
    // Direction 0 means no turn yet, so the next turn cannot count as a reversal whichever way it
    // goes.
    direction = 0;
    done = false;
    index = 0;
    position = 0;
    if (targets.empty()) {
        return;
    }
    if (start >= 0 && start < positionCount) {
        position = start;
    } else {
        position = util::Rand() % positionCount;
    }
}

// With 10 positions, targets {3, 7} and start 0, Turn(3) stops on 3 and gives kOnTarget. Turn(-6)
// then reverses there, moves the index to 1 and lands on 7, giving kDone; Turn(-1) instead would
// give kAdvanced at position 2.
int Combination::Turn(int steps) {
    if (targets.empty() || steps == 0) {
        return kMoved;
    }
    const int last = static_cast<int>(targets.size()) - 1;
    bool advanced = false;
    const bool reversal =
        (targets.size() >= 2 && direction == -1 && steps > 0) || (direction == 1 && steps < 0);
    if (reversal) {
        // A reversal counts only on the current target and with another target still to come.
        // Otherwise progress starts over from where the dial stands, and the steps of this turn
        // are not applied.
        if (position != targets[index] || index == last) {
            Reset(position);
            return kReset;
        }
        ++index;
        advanced = true;
    }

    // Same as adding or subtracting the count until in range, without the loop.
    int64_t moved = (static_cast<int64_t>(position) + steps) % positionCount;
    // The remainder keeps the sign of the dividend: from 3, five steps back on 10 positions give
    // -2, which becomes 8.
    if (moved < 0) {
        moved += positionCount;
    }
    position = static_cast<int>(moved);
    direction = steps > 0 ? 1 : -1;

    // Judged anew on each turn at the last target, so moving off it takes done away again. At
    // earlier targets a flag set through SetDone stays until Reset.
    if (index == last) {
        done = position == targets[last];
    }
    if (done) {
        return kDone;
    }
    if (advanced) {
        return kAdvanced;
    }
    return position == targets[index] ? kOnTarget : kMoved;
}

void Combination::SetPosition(int value) {
    position = value < 0 ? 0 : (value > positionCount - 1 ? positionCount - 1 : value);
}

void Combination::SetPositionCount(int count) {
    if (count < 2) {
        return;
    }
    // The position and the targets are both clamped to the new range, so every target stays
    // reachable: going from 10 positions to 6 turns a 9 into 5.
    positionCount = count;
    SetPosition(position);
    for (int& target : targets) {
        target = target < 0 ? 0 : (target > count - 1 ? count - 1 : target);
    }
}

int Combination::GetCurrentTarget() const {
    if (targets.empty() || index < 0 || index >= static_cast<int>(targets.size())) {
        return -1;
    }
    return targets[index];
}

Combination* CombinationSet::CreateCombination(int positionCount, const std::string& name) {
    if (positionCount < 2) {
        return nullptr;
    }
    dials.push_back(std::make_unique<Combination>(positionCount, name));
    Combination* dial = dials.back().get();
    // Indexed under the dial's own name, since an empty one was replaced by a generated name in
    // the constructor.
    byName.Add(dial->GetName(), dial);
    return dial;
}

bool CombinationSet::Load(const std::string& file) {
    script::StateCache& cache = script::StateCache::Instance();
    lua_State* state = cache.GetState(file);
    if (state == nullptr) {
        ELOG(MSG_ERROR) << "Could not load combination set from file " << file << " !!";
        return false;
    }

    bool result = true;
    script::LuaObject combinations;
    script::GetGlobal(combinations, state, "Combinations");
    if (!combinations.IsTable()) {
        ELOG(MSG_WARNING) << "Could not find table header 'Combinations' from file " << file << " !!";
        result = false;
    }

    const int count = combinations.IsTable() ? combinations.GetCount() : 0;
    for (int i = 1; i <= count; ++i) {
        script::LuaObject entry = combinations.GetByIndex(i);
        if (!entry.IsTable()) {
            continue;
        }
        std::string name;
        script::GetString(name, entry, "Name", std::string());
        const int positions = script::GetInt(entry, "Positions", 0);
        // A missing StartIdx becomes -1, which Reset answers with a random position.
        const int startIndex = script::GetInt(entry, "StartIdx", -1);

        std::vector<int> targets;
        script::LuaObject list;
        script::GetField(list, entry, "Combination");
        if (list.IsTable()) {
            const int listCount = list.GetCount();
            for (int k = 1; k <= listCount; ++k) {
                script::LuaObject value = list.GetByIndex(k);
                if (value.IsNumber()) {
                    targets.push_back(script::ToInt(value, 0));
                }
            }
        }

        if (positions > 1 && !targets.empty()) {
            Combination* dial = CreateCombination(positions, name);
            if (dial == nullptr) {
                ELOG(MSG_WARNING) << "Error creating combination index " << i << " !!";
                continue;
            }
            dial->SetSequence(targets);
            dial->Reset(startIndex);
            ELOG(MSG_COMMENT) << "Read combination index " << i << " with " << positions << " positions and "
                              << static_cast<int>(targets.size()) << " elements";
        } else {
            ELOG(MSG_WARNING) << "Could not read combination index " << i << " !!";
        }
    }

    // Handles into the state go before the state is given back.
    combinations.Reset();
    cache.ReleaseState(state);
    // Looks at the whole set, so dials from an earlier load also count here.
    if (dials.empty()) {
        ELOG(MSG_WARNING) << "No combinations loaded from file " << file << " !!";
        result = false;
    }
    return result;
}

void CombinationSet::ResetAll(bool keepPositions) {
    for (auto& dial : dials) {
        // A dial's own position is in range, so Reset keeps it; -1 asks for a random one.
        dial->Reset(keepPositions ? dial->GetPosition() : -1);
    }
}

void CombinationSet::MarkAllDone() {
    for (auto& dial : dials) {
        dial->SetDone(true);
    }
}

void CombinationSet::Clear() {
    // The index goes first because it refers to dials that the list owns.
    byName.Clear();
    dials.clear();
}

Combination* CombinationSet::GetAt(int index) const {
    if (index < 0 || index >= Count()) {
        return nullptr;
    }
    return dials[static_cast<size_t>(index)].get();
}

} // namespace num
