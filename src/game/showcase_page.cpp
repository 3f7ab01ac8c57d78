/*
 * Keeps one list of page makers for the whole program, in the order they registered, and sorts
 * only copies of it. Names match without regard to case, so "Snow" and "snow" are the same page.
 * An index from IndexOf fits List as long as no page is added or removed in between.
 */
#include "game/showcase_page.h"

#include <algorithm>

#include "foundation/string_util.h"

namespace showcase {

std::vector<PageRegistry::Entry>& PageRegistry::Entries() {
    // Pages register from static initialisers in other files: the list must exist before them.
    static std::vector<Entry> entries;
    return entries;
}

bool PageRegistry::Add(int order, const std::string& name, PageMaker make) {
    if (name.empty() || !make)
        return false;
    std::vector<Entry>& entries = Entries();
    for (const Entry& entry : entries)
        if (util::ToLower(entry.name) == util::ToLower(name))
            return false;
    entries.push_back(Entry{order, name, std::move(make)});
    return true;
}

std::vector<PageRegistry::Entry> PageRegistry::List() {
    std::vector<Entry> sorted = Entries();
    std::stable_sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) {
        // Order 10 comes before 11 whatever the names; the names, compared with case here, only
        // settle equal orders.
        return a.order != b.order ? a.order < b.order : a.name < b.name;
    });
    return sorted;
}

int PageRegistry::IndexOf(const std::string& name) {
    const std::vector<Entry> sorted = List();
    for (size_t i = 0; i < sorted.size(); ++i)
        if (util::ToLower(sorted[i].name) == util::ToLower(name))
            return int(i);
    return -1;
}

void PageRegistry::RemoveForTests(const std::string& name) {
    std::vector<Entry>& entries = Entries();
    // An unknown name leaves the list as it was.
    entries.erase(
        std::remove_if(entries.begin(), entries.end(),
                       [&](const Entry& e) { return util::ToLower(e.name) == util::ToLower(name); }),
        entries.end());
}

} // namespace showcase
