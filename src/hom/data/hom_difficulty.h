#pragma once
// The difficulty table ("infos/difficulty.lua"): for each game difficulty, which share of the items a
// hidden-object scene picks should come from each item class (0 easy, 1 medium, 2 hard), and the pick.
#include <memory>
#include <string>
#include <vector>

#include "foundation/state_holder.h"

struct lua_State;

namespace hom {
class HOMItem;
}

class DifficultyData : public script::StateHolder {
public:
    static constexpr int kDifficulties = 4;
    static constexpr int kClasses = 3;

    using Filter = bool (*)(hom::HOMItem* item, void* user);

    static DifficultyData& Instance();
    // Tests only: the next Instance reads the file again.
    static void ResetForTests();

    DifficultyData();

    // Zero shares, then the rows of the file, then every row normalised to a sum of 1.
    void LoadData() override;
    // The same from a state the caller ran the file in (the fuzz target); the state stays the caller's.
    void LoadFromState(lua_State* source);

    // Appends to out up to count of the candidates, chosen by the class shares of the game difficulty
    // (the save store's, which this game always leaves at 0, easy), and returns how many it appended. A
    // candidate takes part when it has item data and the filter (or, without one, the data's IsVisible flag)
    // accepts it.
    int PickItems(std::vector<hom::HOMItem*>& out, const std::vector<hom::HOMItem*>& candidates, int count,
                  int difficulty, Filter filter, void* user);

    float GetShare(int difficulty, int itemClass) const;

    // "easy", "medium", "hard", "insane"; "easy" for any other index.
    static const char* GetDifficultyName(int index);
    // The index of the name in any letter case; 0 for an unknown name.
    static int FindDifficulty(const std::string& name);
    // "easy", "medium", "hard" for the item classes; "easy" for any other.
    static const char* GetClassKey(int itemClass);

private:
    void ReadShares(lua_State* source);
    void Normalise();
    // Fills result with candidate indexes chosen from the candidate buffer.
    void Choose(int count, int difficulty);

    float shares[kDifficulties][kClasses] = {};

    struct Candidate {
        int index;
        int itemClass;
    };
    std::vector<Candidate> candidateBuffer;
    std::vector<int> resultBuffer;
    std::vector<int> buckets[kClasses];
};
