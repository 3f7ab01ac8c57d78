/*
 * Loads sounds, recipes and goals from their data tables into records found by name, and prints
 * them. A sound row becomes one record, or one for each number and variation in its range, stored
 * under its name joined with its context; every add or clear takes a new stamp. Recipe rows with
 * the same name, and goals with the same group name, are gathered in one group record that owns
 * them. Numbered ranges are checked against the expansion limits before they are expanded.
 */
#include "hom/data/hom_sound_data.h"

#include <atomic>

#include "foundation/log.h"
#include "foundation/string_util.h"
#include "hom/data/hom_difficulty.h"
#include "hom/rooms/hom_sys_opt.h"

using hom::DataRow;
using hom::Field;
using hom::RecordDump;

namespace {

const Field<RecipeInfo> kRecipeFields[] = {
    {"Result", &RecipeInfo::Result},
    {"ResultAction", &RecipeInfo::ResultAction},
    {"ResultTarget", &RecipeInfo::ResultTarget},
    {"UndoAction", &RecipeInfo::UndoAction},
    {"UndoTarget", &RecipeInfo::UndoTarget},
};

// Only Dump uses this array. GoalData::ReadRow reads its texts by hand, because State is fixed at
// 1 and Difficulty comes from a lookup.
const Field<GoalInfo> kGoalFields[] = {
    {"Name", &GoalInfo::Name},   {"GroupName", &GoalInfo::GroupName},
    {"Image", &GoalInfo::Image}, {"Difficulty", &GoalInfo::Difficulty},
    {"State", &GoalInfo::State},
};

const char* const kRecipeItemKeys[] = {"Item1", "Item2", "Item3", "Item4", "Item5"};

// The keys of the sound events and of their play types ("OnPickup", "OnPickup_Type", ...).
struct EventKeys {
    EventKeys() {
        for (int e = 0; e < hom::kSoundEventCount; ++e) {
            sound[e] = hom::SoundEventName(e);
            type[e] = sound[e] + "_Type";
        }
    }
    std::string sound[hom::kSoundEventCount];
    std::string type[hom::kSoundEventCount];
};

// Built once on first use, so rows do not join the key texts again. C++ makes the initialization
// of a local static thread-safe, which matters for tables loading off the main thread.
const EventKeys& Keys() {
    static const EventKeys keys;
    return keys;
}

std::vector<std::string> ListOf(const DataRow& row, const char* key, const char* separators) {
    const std::string text = row.Text(key);
    return text.empty() ? std::vector<std::string>() : util::Split(text, separators, true);
}

// FindSound hashes the same three pieces in the same order without calling this, so a change here
// must be made there too.
std::string SoundKey(const SoundInfo& record) {
    return record.Name + "_" + hom::SoundContextName(record.Context);
}

} // namespace

// Sounds ---------------------------------------------------------------------------------------------

SoundData& SoundData::Instance() {
    return hom::TableInstance<SoundData>();
}

void SoundData::ResetForTests() {
    hom::TableSlot<SoundData>().reset();
}

SoundData::SoundData() : HOMDataTable("infos/sounds.lua", "Sounds") {}

SoundInfo* SoundData::FindSound(const std::string& name, int context) const {
    // The key's hash taken without making the key: every item event of a scene looks one up.
    const uint32_t key =
        records.HashOn(records.HashOn(records.Hash(name), "_"), hom::SoundContextName(context));
    return records.FindHashed(key);
}

// The stamp changes even when the record is null or refused. The null test comes first because
// SoundKey dereferences the record.
bool SoundData::AddSound(std::unique_ptr<SoundInfo>& record) {
    stamp = NextStamp();
    return record != nullptr && records.Add(SoundKey(*record), record);
}

bool SoundData::AddSound(std::unique_ptr<SoundInfo>& record, const DataRow& row) {
    stamp = NextStamp();
    const std::string key = SoundKey(*record);
    return Store(key, record, row, "Name");
}

void SoundData::ClearDerived() {
    stamp = NextStamp();
}

uint32_t SoundData::NextStamp() {
    // Tables may load off the main thread.
    static std::atomic<uint32_t> last{0};
    // Each increment is atomic, so two threads do not get the same number. After 4294967295 the
    // counter wraps to 0, which the loop skips, so 0 is never handed out.
    uint32_t next = ++last;
    while (next == 0)
        next = ++last;
    return next;
}

void SoundData::ReadRow(const DataRow& row) {
    auto sound = std::make_unique<SoundInfo>();
    row.Text("Name", sound->Name);
    // Checked before any numbering, because numbering would give an empty base a name and hide the
    // missing one.
    if (sound->Name.empty()) {
        row.Report("not stored: no Name");
        return;
    }
    sound->Context = hom::ParseSoundContext(row.Text("Type"));
    const EventKeys& keys = Keys();
    for (int e = 0; e < hom::kSoundEventCount; ++e) {
        row.Text(keys.sound[e], sound->Sounds[e]);
        sound->SoundTypes[e] = hom::ParseSoundType(row.Text(keys.type[e]));
    }
    // Both start at -1, so a row that sets neither is added once under its plain name. So is a
    // range that runs backwards, such as 5 to 3.
    int from = -1;
    int to = -1;
    int variations = 0;
    row.Int("FromIdx", from);
    row.Int("ToIdx", to);
    row.Int("Variation", variations);
    if (from < 0 || to < from) {
        AddSound(sound, row);
        return;
    }
    // The cast comes before the subtraction because 0 to 2147483647 spans 2147483648 numbers, one
    // more than a 32-bit int holds. Numbers 1 to 3 with 2 variations ask for 3 * 2 = 6 records; a
    // refused row stores none, not even its base name.
    const long long span = static_cast<long long>(to) - from + 1;
    if (!AllowExpansion(span * (variations < 1 ? 1 : variations), row)) {
        return;
    }
    // Every numbered record carries the whole row; only its name differs: door001, or door001_001 with
    // variations.
    const std::string base = sound->Name;
    // The counter is wider than int so that the loop can end when the last number is the largest
    // int.
    for (long long i = from; i <= to; ++i) {
        // Without variations this runs once with -1, which yields the short name; with 2
        // variations it runs for 1 and 2.
        for (int j = variations < 1 ? -1 : 1; j <= (variations < 1 ? -1 : variations); ++j) {
            auto copy = std::make_unique<SoundInfo>(*sound);
            copy->Name = hom::FormatIndexedName(base, static_cast<int>(i), j);
            AddSound(copy, row);
        }
    }
}

void SoundData::Dump(const SoundInfo& record, RecordDump& dump) const {
    dump.Text("Name", record.Name);
    dump.Text("Type", hom::SoundContextName(record.Context));
    const char* const typeNames[] = {"instant", "loop", "sting", "music", "set"};
    const EventKeys& keys = Keys();
    for (int e = 0; e < hom::kSoundEventCount; ++e) {
        // An event without a sound still prints if its type is not instant. A type outside 0 to 4
        // prints as a question mark.
        if (!record.Sounds[e].empty() || record.SoundTypes[e] != hom::kSoundInstant) {
            const int type = record.SoundTypes[e];
            dump.Line(keys.sound[e] + " = \"" + record.Sounds[e] + "\" (" +
                      (type >= 0 && type < 5 ? typeNames[type] : "?") + ")");
        }
    }
}

// Recipes --------------------------------------------------------------------------------------------

long long RecipeInfo::CountIngredients(const std::string& text) {
    // Text without brackets counts as one. Ranges 1 to 3 and 7 to 7 count 3 + 1 = 4, found without
    // building any names, so the limit can be tested first.
    std::string head;
    std::string inner;
    util::SplitEnclosed(text, head, inner, '[', ']');
    if (inner.empty()) {
        return 1;
    }
    long long count = 0;
    for (const auto& range : util::ParseIntRanges(inner)) {
        count += static_cast<long long>(range.second) - range.first + 1;
    }
    return count;
}

bool RecipeInfo::AddIngredient(const std::string& text) {
    if (CountIngredients(text) > hom::GetExpansionLimits().perRow) {
        return false;
    }
    std::string head;
    std::string inner;
    util::SplitEnclosed(text, head, inner, '[', ']');
    // Keeps the names, their hashes and the count in step, so the same index serves both lists.
    auto add = [this](const std::string& name) {
        Ingredients.push_back(name);
        IngredientHashes.push_back(util::HashName(name, true));
        ++IngredientCount;
    };
    if (inner.empty()) {
        // No brackets, or nothing between them: the text itself.
        add(text);
        return true;
    }
    for (const auto& range : util::ParseIntRanges(inner)) {
        for (long long j = range.first; j <= range.second; ++j) {
            add(head + util::Format("%.3d", static_cast<int>(j)));
        }
    }
    return true;
}

RecipeData& RecipeData::Instance() {
    return hom::TableInstance<RecipeData>();
}

void RecipeData::ResetForTests() {
    hom::TableSlot<RecipeData>().reset();
}

RecipeData::RecipeData() : HOMDataTable("infos/recipe.lua", "Recipe") {}

void RecipeData::ReadRow(const DataRow& row) {
    const std::string name = row.Text("Name");
    if (name.empty()) {
        row.Report("not stored: no Name");
        return;
    }
    auto recipe = std::make_unique<RecipeInfo>();
    hom::ReadFields<RecipeInfo>(row, *recipe, kRecipeFields);
    // Stops at the first empty key: with Item1 and Item3 set but no Item2, only Item1 is read.
    for (const char* key : kRecipeItemKeys) {
        const std::string text = row.Text(key);
        if (text.empty()) {
            break;
        }
        // An ingredient over the limit is left out, but the recipe is kept and the later keys are
        // still read.
        if (AllowExpansion(RecipeInfo::CountIngredients(text), row)) {
            recipe->AddIngredient(text);
        }
    }
    RecipeGroup* group = records.Find(name);
    if (group == nullptr) {
        auto made = std::make_unique<RecipeGroup>();
        made->Name = name;
        group = made.get();
        records.Add(name, made);
    }
    group->Rows.push_back(std::move(recipe));
}

void RecipeData::Dump(const RecipeGroup& record, RecordDump& dump) const {
    dump.Text("Name", record.Name);
    for (size_t i = 0; i < record.Rows.size(); ++i) {
        const RecipeInfo& recipe = *record.Rows[i];
        dump.Line("Row " + std::to_string(i + 1) + ":");
        dump.Indent(true);
        dump.List("Ingredients", recipe.Ingredients);
        dump.Number("IngredientCount", recipe.IngredientCount);
        hom::DumpFields<RecipeInfo>(dump, recipe, kRecipeFields);
        dump.Indent(false);
    }
}

// Goals ----------------------------------------------------------------------------------------------

GoalData& GoalData::Instance() {
    return hom::TableInstance<GoalData>();
}

void GoalData::ResetForTests() {
    hom::TableSlot<GoalData>().reset();
}

GoalData::GoalData() : HOMDataTable("infos/goals.lua", "Goals") {}

void GoalData::ReadRow(const DataRow& row) {
    auto goal = std::make_unique<GoalInfo>();
    row.Text("GroupName", goal->GroupName);
    row.Text("Name", goal->Name);
    row.Text("Image", goal->Image);
    goal->State = 1;
    // As specified, a goal without a Difficulty text gets 4, one past the last game difficulty.
    const std::string difficulty = row.Text("Difficulty");
    goal->Difficulty = difficulty.empty() ? 4 : DifficultyData::FindDifficulty(difficulty);
    goal->IncludeKeywords = ListOf(row, "IncludeKeywords", ",;|");
    goal->ExcludeKeywords = ListOf(row, "ExcludeKeywords", ",;|");
    // Tested before the group lookup, so a nameless goal neither creates an empty group nor uses
    // up a group Index.
    if (goal->Name.empty()) {
        row.Report("not stored: no Name");
        return;
    }
    GoalGroup* group = records.Find(goal->GroupName);
    if (group == nullptr) {
        auto made = std::make_unique<GoalGroup>();
        made->Name = goal->GroupName;
        made->Index = groupsMade++;
        made->State = 1;
        group = made.get();
        records.Add(goal->GroupName, made);
    }
    // The goal is moved last because the lookup, the group's name and the Add above still read its
    // GroupName.
    group->Goals.push_back(std::move(goal));
}

void GoalData::Dump(const GoalGroup& record, RecordDump& dump) const {
    dump.Text("Name", record.Name);
    dump.Number("Index", record.Index);
    dump.Number("State", record.State);
    for (const auto& goal : record.Goals) {
        dump.Line("Goal:");
        dump.Indent(true);
        hom::DumpFields<GoalInfo>(dump, *goal, kGoalFields);
        dump.List("IncludeKeywords", goal->IncludeKeywords);
        dump.List("ExcludeKeywords", goal->ExcludeKeywords);
        dump.Indent(false);
    }
}
