/*
 * Keeps a matrix of shares, one row per game difficulty and one column per item class, and draws
 * random items in those proportions. Both ways of loading zero the matrix, read the rows and
 * normalise them, in that order. PickItems filters the candidates into a buffer of indexes, Choose
 * turns the shares into quotas and draws indexes, and PickItems maps these back to items. The
 * buffers are members reused by each pick, so a filter must not start another pick on the same
 * instance.
 */
#include "hom/data/hom_difficulty.h"

#include <cmath>
#include <cstdlib>

#include "hom/data/hom_data.h"
#include "hom/data/hom_data_table.h"
#include "hom/data/hom_item_data.h"
#include "hom/rooms/hom_item.h"

namespace {

// The first three names also serve as the Lua keys of the item classes, through GetClassKey, so a
// renamed entry changes which keys are read from the file.
const char* const kDifficultyNames[DifficultyData::kDifficulties] = {"easy", "medium", "hard", "insane"};
const std::string kFile = "infos/difficulty.lua";

std::unique_ptr<DifficultyData>& Slot() {
    static std::unique_ptr<DifficultyData> slot;
    return slot;
}

} // namespace

DifficultyData& DifficultyData::Instance() {
    std::unique_ptr<DifficultyData>& slot = Slot();
    if (!slot) {
        slot = std::make_unique<DifficultyData>();
    }
    return *slot;
}

void DifficultyData::ResetForTests() {
    Slot().reset();
}

DifficultyData::DifficultyData() {
    DifficultyData::LoadData();
}

void DifficultyData::LoadData() {
    for (auto& row : shares) {
        for (float& share : row) {
            share = 0.0f;
        }
    }
    if (LoadScript(kFile)) {
        ReadShares(state);
    }
    // Runs even when the script did not load: the zeroed rows then become equal shares, so a pick
    // still works without the file.
    Normalise();
    CloseState();
}

void DifficultyData::LoadFromState(lua_State* source) {
    for (auto& row : shares) {
        for (float& share : row) {
            share = 0.0f;
        }
    }
    ReadShares(source);
    Normalise();
}

void DifficultyData::ReadShares(lua_State* source) {
    hom::detail::ReadGlobalArray(source, kFile, "Difficulty", [this](const hom::DataRow& row) {
        const std::string name = row.Text("Difficulty");
        if (name.empty()) {
            row.Report("not stored: no Difficulty");
            return;
        }
        // Another name counts as "easy"; a later row for a difficulty overwrites an earlier one.
        float* target = shares[FindDifficulty(name)];
        for (int itemClass = 0; itemClass < kClasses; ++itemClass) {
            // Starts at 0 for each class because Float leaves its output alone when the key is
            // missing or is not a number.
            float value = 0.0f;
            row.Float(GetClassKey(itemClass), value);
            // Negative shares count as none, and so do infinite and undefined ones, which would turn
            // every quota into nonsense.
            target[itemClass] = std::isfinite(value) && value > 0.0f ? value : 0.0f;
        }
    });
}

// Shares of 2, 1 and 1 add up to 4 and become 0.5, 0.25 and 0.25. A row with almost no sum gets a
// third for each class instead of being divided by something close to zero.
void DifficultyData::Normalise() {
    for (auto& row : shares) {
        float sum = 0.0f;
        for (float share : row) {
            sum += share;
        }
        if (sum < 1e-6f) {
            for (float& share : row) {
                share = 1.0f / 3.0f;
            }
        } else if (sum != 1.0f) {
            for (float& share : row) {
                share /= sum;
            }
        }
    }
}

float DifficultyData::GetShare(int difficulty, int itemClass) const {
    if (difficulty < 0 || difficulty >= kDifficulties || itemClass < 0 || itemClass >= kClasses) {
        return 0.0f;
    }
    return shares[difficulty][itemClass];
}

const char* DifficultyData::GetDifficultyName(int index) {
    return index >= 0 && index < kDifficulties ? kDifficultyNames[index] : kDifficultyNames[0];
}

int DifficultyData::FindDifficulty(const std::string& name) {
    for (int index = 0; index < kDifficulties; ++index) {
        if (hom::EqualNoCase(name, kDifficultyNames[index])) {
            return index;
        }
    }
    return 0;
}

const char* DifficultyData::GetClassKey(int itemClass) {
    return itemClass >= 0 && itemClass < kClasses ? kDifficultyNames[itemClass] : kDifficultyNames[0];
}

int DifficultyData::PickItems(std::vector<hom::HOMItem*>& out, const std::vector<hom::HOMItem*>& candidates,
                              int count, int difficulty, Filter filter, void* user) {
    candidateBuffer.clear();
    resultBuffer.clear();
    if (candidates.empty()) {
        return 0;
    }
    for (size_t i = 0; i < candidates.size(); ++i) {
        hom::HOMItem* item = candidates[i];
        if (item == nullptr || item->data == nullptr) {
            continue;
        }
        // A filter replaces the visibility test altogether, so it can also admit items whose
        // IsVisible is false.
        const bool taken = filter != nullptr ? filter(item, user) : item->data->IsVisible;
        if (taken) {
            candidateBuffer.push_back({static_cast<int>(i), item->data->Difficulty});
        }
    }
    if (candidateBuffer.empty()) {
        return 0;
    }
    Choose(count, difficulty);
    for (int index : resultBuffer) {
        out.push_back(candidates[static_cast<size_t>(index)]);
    }
    return static_cast<int>(resultBuffer.size());
}

void DifficultyData::Choose(int count, int difficulty) {
    if (count < 1 || difficulty < 0 || difficulty >= kDifficulties) {
        return;
    }
    const float* row = shares[difficulty];
    int quota[kClasses];
    // Rounds half up: a count of 5 with shares 0.5, 0.25 and 0.25 gives 3 and 1, and the last
    // class takes the remaining 1.
    quota[0] = static_cast<int>(std::floor(static_cast<double>(count) * row[0] + 0.5));
    quota[1] = static_cast<int>(std::floor(static_cast<double>(count) * row[1] + 0.5));
    quota[2] = count - quota[0] - quota[1];
    // With a count of 1 and shares 0.5, 0.5 and 0, both rounded quotas are 1 and the remainder is
    // -1.
    if (quota[2] < 0) {
        quota[2] = 0;
    }
    for (auto& bucket : buckets) {
        bucket.clear();
    }
    for (const Candidate& candidate : candidateBuffer) {
        // A class outside 0 to 2 moves to the nearest valid one, since it is used as an index into
        // the buckets.
        const int itemClass = candidate.itemClass < 0 ? 0 : candidate.itemClass > 2 ? 2 : candidate.itemClass;
        buckets[itemClass].push_back(candidate.index);
    }
    const size_t wanted = static_cast<size_t>(count);
    // A random member of the bucket; the specified source is the C run-time rand().
    auto takeFrom = [&](std::vector<int>& bucket) {
        const size_t at = static_cast<size_t>(std::rand()) % bucket.size();
        resultBuffer.push_back(bucket[at]);
        // The index leaves the bucket, so one pick cannot draw the same candidate twice. Callers
        // check that the bucket is not empty, as the modulo above needs.
        bucket.erase(bucket.begin() + static_cast<std::ptrdiff_t>(at));
    };
    // What one class leaves unfilled goes to the next. The rounded quotas can add up to more than the
    // count (shares 0.5 and 0.5 of an odd count); the pick still never exceeds the count.
    int carried = 0;
    for (int itemClass = 0; itemClass < kClasses; ++itemClass) {
        // With quotas 3, 1 and 1 and a single easy candidate, the easy class takes 1 and carries
        // 2, so the medium class may take up to 3.
        int left = quota[itemClass] + (carried > 0 ? carried : 0);
        std::vector<int>& bucket = buckets[itemClass];
        while (left > 0 && !bucket.empty() && resultBuffer.size() < wanted) {
            takeFrom(bucket);
            --left;
        }
        carried = left;
    }
    // A shortfall in the last class has no next class to go to, so what is still wanted comes from
    // the buckets that have candidates left, beginning with easy. The result is shorter than the
    // count only when the candidates run out.
    for (auto& bucket : buckets) {
        while (resultBuffer.size() < wanted && !bucket.empty()) {
            takeFrom(bucket);
        }
    }
}
