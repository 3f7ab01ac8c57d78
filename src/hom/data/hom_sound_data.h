#pragma once
// The tables that do more work while loading: per-event sounds expanded into numbered records, recipes
// with numbered ingredient ranges, and goals grouped for the journal's goal page.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hom/data/hom_data.h"
#include "hom/data/hom_data_table.h"

// The sounds of the 15 sound events of one item, room, mini-game, effect or event ("infos/sounds.lua"),
// stored under Name + "_" + the context's name.
struct SoundInfo {
    std::string Name;
    int Context = hom::kContextItem;
    std::array<std::string, hom::kSoundEventCount> Sounds;
    std::array<int, hom::kSoundEventCount> SoundTypes{};
};

class SoundData : public hom::HOMDataTable<SoundInfo> {
public:
    static SoundData& Instance();
    static void ResetForTests();

    SoundData();

    // The record of a name in a context, looked up as name + "_" + context name.
    SoundInfo* FindSound(const std::string& name, int context) const;
    // Stores the record under its Name + "_" + context name; false when that key is taken (the record
    // stays the caller's).
    bool AddSound(std::unique_ptr<SoundInfo>& record);
    // Changes whenever the records do (a load, a record added) and differs between tables, never 0: a
    // record found under a stamp is still the record of its key while the stamp stays.
    uint32_t GetStamp() const { return stamp; }

protected:
    void ReadRow(const hom::DataRow& row) override;
    void Dump(const SoundInfo& record, hom::RecordDump& dump) const override;
    void ClearDerived() override;

private:
    bool AddSound(std::unique_ptr<SoundInfo>& record, const hom::DataRow& row);
    static uint32_t NextStamp();

    uint32_t stamp = NextStamp();
};

// One row of a recipe ("infos/recipe.lua"): up to five ingredient texts, each a name or a name with
// numbered ranges such as "key[1-3,7]".
struct RecipeInfo {
    std::vector<std::string> Ingredients;
    std::string Result;
    std::string ResultAction;
    std::string ResultTarget;
    std::string UndoAction;
    std::string UndoTarget;
    // The upper-case name hash of each ingredient, beside Ingredients.
    std::vector<uint32_t> IngredientHashes;
    int IngredientCount = 0;

    // Adds the ingredient text, or one ingredient per number of its ranges (head + "%.3d"). False, adding
    // nothing, when the ranges would make more ingredients than the per-row expansion limit.
    bool AddIngredient(const std::string& text);
    // How many ingredients the text stands for.
    static long long CountIngredients(const std::string& text);
};

// Every recipe row of one Name, in file order.
struct RecipeGroup {
    std::string Name;
    std::vector<std::unique_ptr<RecipeInfo>> Rows;
};

class RecipeData : public hom::HOMDataTable<RecipeGroup> {
public:
    static RecipeData& Instance();
    static void ResetForTests();

    RecipeData();

protected:
    void ReadRow(const hom::DataRow& row) override;
    void Dump(const RecipeGroup& record, hom::RecordDump& dump) const override;
};

// A goal of the journal's goal page ("infos/goals.lua").
struct GoalInfo {
    std::string Name;
    std::string GroupName;
    std::string Image;
    // The game difficulty of the text ("easy" 0 .. "insane" 3); 4 when the text is empty.
    int Difficulty = 4;
    // 1 for every loaded goal; the goal page changes it.
    int State = 1;
    std::vector<std::string> IncludeKeywords;
    std::vector<std::string> ExcludeKeywords;
};

// The goals of one GroupName in file order; Index is the group's number in order of first appearance.
struct GoalGroup {
    std::string Name;
    int Index = 0;
    int State = 1;
    std::vector<std::unique_ptr<GoalInfo>> Goals;
};

class GoalData : public hom::HOMDataTable<GoalGroup> {
public:
    static GoalData& Instance();
    static void ResetForTests();

    GoalData();

protected:
    void ReadRow(const hom::DataRow& row) override;
    void Dump(const GoalGroup& record, hom::RecordDump& dump) const override;
    void ClearDerived() override { groupsMade = 0; }

private:
    int groupsMade = 0;
};
