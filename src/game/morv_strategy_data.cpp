/*
 * Turns the rows of two Lua tables into records in memory. Menu rows become one record each, keyed
 * by their numeric place, while step rows that share an ID are gathered into one group. A row that
 * cannot be kept is reported or refused inside ReadRow and leaves the rows already stored as they
 * were.
 */
#include "game/morv_strategy_data.h"

#include <cstdint>

StrategyMenuData& StrategyMenuData::Instance() {
    return hom::TableInstance<StrategyMenuData>();
}

void StrategyMenuData::ResetForTests() {
    hom::TableSlot<StrategyMenuData>().reset();
}

StrategyMenuData::StrategyMenuData() : HOMDataTable(kFile, "StrategyGuideMenu") {}

StrategyMenuInfo* StrategyMenuData::FindBySortID(int sortID) const {
    // The place is used as the hash itself, with the same cast as in ReadRow; the two must stay
    // alike or lookups miss.
    return records.FindHashed(static_cast<uint32_t>(sortID));
}

void StrategyMenuData::ReadRow(const hom::DataRow& row) {
    auto record = std::make_unique<StrategyMenuInfo>();
    row.Text("ID", record->ID);
    row.Text("Title", record->Title);
    row.Text("Text", record->Text);
    row.Text("Image", record->Image);
    row.Int("SortID", record->SortID);
    if (record->ID.empty()) {
        row.Report("not stored: no ID");
        return;
    }
    // Keyed by the place itself, not by a name: the first record of a place stays.
    if (!records.AddHashed(static_cast<uint32_t>(record->SortID), record.get())) {
        row.Report("not stored: SortID " + std::to_string(record->SortID) + " is taken");
        return;
    }
    // Let go only once the table has accepted the pointer: on the early returns above, the
    // unique_ptr still frees the record.
    record.release();
}

void StrategyMenuData::Dump(const StrategyMenuInfo& record, hom::RecordDump& dump) const {
    dump.Text("ID", record.ID);
    dump.Text("Title", record.Title);
    dump.Text("Text", record.Text);
    dump.Text("Image", record.Image);
    dump.Number("SortID", record.SortID);
}

StrategyStepsData& StrategyStepsData::Instance() {
    return hom::TableInstance<StrategyStepsData>();
}

void StrategyStepsData::ResetForTests() {
    hom::TableSlot<StrategyStepsData>().reset();
}

StrategyStepsData::StrategyStepsData() : HOMDataTable(kFile, "StrategyGuideSteps") {}

void StrategyStepsData::ReadRow(const hom::DataRow& row) {
    auto step = std::make_unique<StrategyStepInfo>();
    row.Text("ID", step->ID);
    row.Text("Type", step->Type);
    row.Text("Value", step->Value);
    row.Int("Page", step->Page);
    if (step->ID.empty()) {
        row.Report("not stored: no ID");
        return;
    }
    // Three rows with the same ID end as one group of three steps: the first makes the group, the
    // others find it.
    StrategyStepsGroup* group = Find(step->ID);
    if (!group) {
        auto made = std::make_unique<StrategyStepsGroup>();
        made->ID = step->ID;
        // The plain pointer is needed after Store has been handed the unique_ptr.
        group = made.get();
        if (!Store(made->ID, made, row, "ID"))
            return;
    }
    group->steps.push_back(std::move(step));
}

void StrategyStepsData::Dump(const StrategyStepsGroup& record, hom::RecordDump& dump) const {
    dump.Text("ID", record.ID);
    for (const auto& step : record.steps)
        dump.Line(step->Type + " page " + std::to_string(step->Page) + ": " + step->Value);
}
