/*
 * Loads a table of per-item shifts for the hint and looks them up by item name. ReadRow turns each
 * row of the file into a node and stores it under its item name, and GetOffset finds it there or
 * gives (0, 0). The table is shared through Instance.
 */
#include "game/morv_hint_offset.h"

#include <cmath>
#include <memory>

MORVHintOffsetData& MORVHintOffsetData::Instance() {
    return hom::TableInstance<MORVHintOffsetData>();
}

void MORVHintOffsetData::ResetForTests() {
    hom::TableSlot<MORVHintOffsetData>().reset();
}

MORVHintOffsetData::MORVHintOffsetData() : HOMDataTable(kFile, "HintOffset") {}

math::Vec2 MORVHintOffsetData::GetOffset(const std::string& itemName) const {
    const MORVHintOffsetNode* node = Find(itemName);
    return node ? math::Vec2(node->HintOffsetX, node->HintOffsetY) : math::Vec2(0.0f, 0.0f);
}

void MORVHintOffsetData::ReadRow(const hom::DataRow& row) {
    auto node = std::make_unique<MORVHintOffsetNode>();
    row.Text("Item", node->Item);
    row.Float("HintOffsetX", node->HintOffsetX);
    row.Float("HintOffsetY", node->HintOffsetY);
    // 1/0 in the file would send the sparkles off the screen for good.
    if (!std::isfinite(node->HintOffsetX))
        node->HintOffsetX = 0.0f;
    // Each axis is checked alone, so a row of (inf, 12) still gives (0, 12).
    if (!std::isfinite(node->HintOffsetY))
        node->HintOffsetY = 0.0f;
    const std::string key = node->Item;
    Store(key, node, row, "Item");
}

void MORVHintOffsetData::Dump(const MORVHintOffsetNode& record, hom::RecordDump& dump) const {
    dump.Text("Item", record.Item);
    dump.Number("HintOffsetX", record.HintOffsetX);
    dump.Number("HintOffsetY", record.HintOffsetY);
}
