/*
 * Matches room items against recipes by comparing name hashes. Both public queries first fill the
 * shared scratch array through HashItems and then pass the number of valid entries to Contains.
 * Each query overwrites the array, so a count holds only until the next one.
 */
#include "hom/actions/hom_recipe_matcher.h"

#include <algorithm>
#include <memory>

#include "foundation/hash.h"
#include "hom/data/hom_item_data.h"
#include "hom/data/hom_sound_data.h"
#include "hom/rooms/hom_item.h"

namespace hom {

namespace {
std::unique_ptr<HOMRecipeMatcher>& Slot() {
    static std::unique_ptr<HOMRecipeMatcher> matcher;
    return matcher;
}
} // namespace

HOMRecipeMatcher& HOMRecipeMatcher::Instance() {
    if (!Slot())
        Slot() = std::make_unique<HOMRecipeMatcher>();
    return *Slot();
}

void HOMRecipeMatcher::ResetForTests() {
    Slot().reset();
}

int HOMRecipeMatcher::HashItems(const std::vector<HOMItem*>& items) {
    // Ten spare places save growing again for slightly larger sets: 5 items make 15 places, and
    // the next growth comes at 16 items. Old hashes need no keeping, because filling restarts at
    // index 0.
    if (hashes.size() < items.size())
        hashes.assign(items.size() + 10, 0u);
    int count = 0;
    for (const HOMItem* item : items) {
        if (!item)
            continue;
        // Copies of a thing share its record, so the record's name is the one recipes know.
        const std::string& name = item->data ? item->data->Name : item->name;
        if (name.empty())
            continue;
        // Skipped items leave no gap, so the valid hashes are the first count entries; later ones
        // may be left from an earlier call.
        hashes[size_t(count++)] = util::HashName(name, true);
    }
    return count;
}

bool HOMRecipeMatcher::Contains(const RecipeInfo& recipe, int count) const {
    if (recipe.IngredientCount <= 0)
        return true;
    // The search stops at count to keep stale hashes out of the match.
    const auto end = hashes.begin() + count;
    for (int i = 0; i < recipe.IngredientCount && size_t(i) < recipe.IngredientHashes.size(); ++i) {
        if (std::find(hashes.begin(), end, recipe.IngredientHashes[size_t(i)]) == end)
            return false;
    }
    return true;
}

// Matches are added to out without clearing it. The pointers refer to the table's own rows, so the
// caller must not delete them.
int HOMRecipeMatcher::FindMatches(const std::string& setName, const std::vector<HOMItem*>& items,
                                  std::vector<const RecipeInfo*>& out) {
    if (setName.empty() || items.empty())
        return 0;
    const int count = HashItems(items);
    if (count == 0)
        return 0;
    const RecipeGroup* group = RecipeData::Instance().Find(setName);
    if (!group)
        return 0;
    int found = 0;
    for (const auto& recipe : group->Rows) {
        if (recipe && count >= recipe->IngredientCount && Contains(*recipe, count)) {
            out.push_back(recipe.get());
            ++found;
        }
    }
    return found;
}

bool HOMRecipeMatcher::StillMatches(const RecipeInfo* recipe, const std::vector<HOMItem*>& items,
                                    bool exact) {
    if (!recipe || items.empty())
        return false;
    const int needed = recipe->IngredientCount;
    const int given = int(items.size());
    // A cheap test on the raw list before hashing. It still counts null and nameless items, hence
    // the second test: with 2 needed, an item and a null pass here but give a count of 1 and fail
    // below.
    if (exact ? given != needed : given < needed)
        return false;
    const int count = HashItems(items);
    if (count == 0)
        return false;
    if (exact ? count != needed : count < needed)
        return false;
    return Contains(*recipe, count);
}

} // namespace hom
