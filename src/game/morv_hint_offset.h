#pragma once
// Where the hint button's sparkles land for particular items: "infos/hintoffset.lua" moves the point
// away from the item's centre by screen pixels (the room divides by the screen size).
#include <string>

#include "foundation/vec2.h"
#include "hom/data/hom_data_table.h"

struct MORVHintOffsetNode {
    std::string Item;
    float HintOffsetX = 0.0f;
    float HintOffsetY = 0.0f;
};

class MORVHintOffsetData : public hom::HOMDataTable<MORVHintOffsetNode> {
public:
    static constexpr const char* kFile = "infos/hintoffset.lua";

    static MORVHintOffsetData& Instance();
    // Tests only: the next Instance reads the file again.
    static void ResetForTests();

    MORVHintOffsetData();

    // The offset of the item (letter case ignored); (0, 0) for an item the table does not list.
    math::Vec2 GetOffset(const std::string& itemName) const;

protected:
    void ReadRow(const hom::DataRow& row) override;
    void Dump(const MORVHintOffsetNode& record, hom::RecordDump& dump) const override;
};
