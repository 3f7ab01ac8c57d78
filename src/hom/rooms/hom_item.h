#pragma once
// A room item: the base of every object that lives in a room. So far only what the data layer's item
// picking reads: the item's name and its items-table record.
#include <string>

struct ItemInfo;

namespace hom {

class HOMItem {
public:
    HOMItem() = default;
    virtual ~HOMItem() = default;
    HOMItem(const HOMItem&) = delete;
    HOMItem& operator=(const HOMItem&) = delete;

    // The items-table record whose Name equals the item's name; not owned; none for items without data.
    ItemInfo* data = nullptr;
    // Instance name; also the key into the items table.
    std::string name;
};

} // namespace hom
