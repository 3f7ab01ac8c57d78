#pragma once
// Finds the recipes of the recipe table whose ingredients are all among a set of room items, for the
// recipe item animation.
#include <cstdint>
#include <string>
#include <vector>

struct RecipeInfo;

namespace hom {

class HOMItem;

class HOMRecipeMatcher {
public:
    static HOMRecipeMatcher& Instance();
    // Tests only: the next Instance() makes a fresh matcher.
    static void ResetForTests();

    // Appends, in the set's order, every recipe of the named set whose ingredients are all present;
    // returns how many it appended.
    int FindMatches(const std::string& setName, const std::vector<HOMItem*>& items,
                    std::vector<const RecipeInfo*>& out);
    // Whether the recipe's ingredients are all among the items; exact asks for no extra items.
    bool StillMatches(const RecipeInfo* recipe, const std::vector<HOMItem*>& items, bool exact);

    size_t GetCapacity() const { return hashes.size(); }

private:
    // Hashes the named items; returns how many hashes it stored.
    int HashItems(const std::vector<HOMItem*>& items);
    bool Contains(const RecipeInfo& recipe, int count) const;

    // Scratch space kept between calls; grown, never shrunk.
    std::vector<uint32_t> hashes;
};

} // namespace hom
