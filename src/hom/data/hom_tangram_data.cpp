/*
 * Fills one record per table row and writes records out again, both through the same field list,
 * so a column added to that list is read and dumped alike.
 */
#include "hom/data/hom_tangram_data.h"

using hom::DataRow;
using hom::Field;
using hom::RecordDump;

namespace {

const Field<TangramInfo> kTangramFields[] = {
    {"Name", &TangramInfo::Name},
    {"File", &TangramInfo::File},
    {"BGScene", &TangramInfo::BGScene},
    {"Layer", &TangramInfo::Layer},
};

} // namespace

TangramData& TangramData::Instance() {
    return hom::TableInstance<TangramData>();
}

void TangramData::ResetForTests() {
    hom::TableSlot<TangramData>().reset();
}

TangramData::TangramData() : HOMDataTable("infos/tangram.lua", "TangramData") {}

void TangramData::ReadRow(const DataRow& row) {
    auto tangram = std::make_unique<TangramInfo>();
    hom::ReadFields<TangramInfo>(row, *tangram, kTangramFields);
    // Copied out first, so the key does not refer into the record that is handed to Store by
    // reference.
    const std::string name = tangram->Name;
    Store(name, tangram, row, "Name");
}

void TangramData::Dump(const TangramInfo& record, RecordDump& dump) const {
    hom::DumpFields<TangramInfo>(dump, record, kTangramFields);
}
