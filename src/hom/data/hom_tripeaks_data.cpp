/*
 * Loads two separate tables, the card layouts and the card flights, each with one field list that
 * serves both reading and dumping. A layout is stored under its name and round together, a flight
 * under its name alone. The static lookups go through the shared instance, so callers need no
 * table object.
 */
#include "hom/data/hom_tripeaks_data.h"

namespace hom {

namespace {

const Field<HOMTripeaksInfo> kInfoFields[] = {
    {"Name", &HOMTripeaksInfo::Name},
    {"Round", &HOMTripeaksInfo::Round},
    {"File", &HOMTripeaksInfo::File},
    {"BGScene", &HOMTripeaksInfo::BGScene},
    {"Layer", &HOMTripeaksInfo::Layer},
    {"DeckC", &HOMTripeaksInfo::DeckC},
    {"PileC", &HOMTripeaksInfo::PileC},
    {"CardBack", &HOMTripeaksInfo::CardBack},
    {"CardFace", &HOMTripeaksInfo::CardFace},
    {"CardShadow", &HOMTripeaksInfo::CardShadow},
    {"CardSelection", &HOMTripeaksInfo::CardSelection},
    {"ShadowX", &HOMTripeaksInfo::ShadowX},
    {"ShadowY", &HOMTripeaksInfo::ShadowY},
    {"DeckOffsetX", &HOMTripeaksInfo::DeckOffsetX},
    {"DeckOffsetY", &HOMTripeaksInfo::DeckOffsetY},
    {"PileOffsetX", &HOMTripeaksInfo::PileOffsetX},
    {"PileOffsetY", &HOMTripeaksInfo::PileOffsetY},
    {"PileSpacing", &HOMTripeaksInfo::PileSpacing},
};

const Field<HOMTripeaksAnim> kAnimFields[] = {
    {"Name", &HOMTripeaksAnim::Name},
    {"Duration", &HOMTripeaksAnim::Duration},
    {"Delay", &HOMTripeaksAnim::Delay},
    {"RotateC", &HOMTripeaksAnim::RotateC},
    {"RenderDelay", &HOMTripeaksAnim::RenderDelay},
};

// Storing and finding both build their key here, so a change of format stays in step. Name "peaks"
// with round 2 gives "peaks_2".
std::string Key(const std::string& name, int round) {
    return name + "_" + std::to_string(round);
}

} // namespace

HOMTripeaksInfoData& HOMTripeaksInfoData::Instance() {
    return TableInstance<HOMTripeaksInfoData>();
}

void HOMTripeaksInfoData::ResetForTests() {
    TableSlot<HOMTripeaksInfoData>().reset();
}

// The round has to match exactly: asking for round 3 of a layout that has only rounds 1 and 2 does
// not fall back to another one.
const HOMTripeaksInfo* HOMTripeaksInfoData::Find(const std::string& name, int round) {
    return Instance().records.Find(Key(name, round));
}

HOMTripeaksInfoData::HOMTripeaksInfoData() : HOMDataTable("infos/tripeaks.lua", "Tripeaks") {}

void HOMTripeaksInfoData::ReadRow(const DataRow& row) {
    auto info = std::make_unique<HOMTripeaksInfo>();
    ReadFields<HOMTripeaksInfo>(row, *info, kInfoFields);
    // The counts are read by now and not yet stored, so this is the place for their limits. At 100
    // decks the shuffle bag holds 5200 cards.
    row.Bound("PileC", info->PileC, HOMTripeaksInfo::kMaxPiles);
    row.Bound("DeckC", info->DeckC, HOMTripeaksInfo::kMaxDecks);
    // An unnamed row keeps an empty key. Key would turn it into "_1" with the default round, and
    // Store could no longer see that the name is missing.
    const std::string key = info->Name.empty() ? std::string() : Key(info->Name, info->Round);
    Store(key, info, row, "Name");
}

void HOMTripeaksInfoData::Dump(const HOMTripeaksInfo& record, RecordDump& dump) const {
    DumpFields<HOMTripeaksInfo>(dump, record, kInfoFields);
}

HOMTripeaksAnimData& HOMTripeaksAnimData::Instance() {
    return TableInstance<HOMTripeaksAnimData>();
}

void HOMTripeaksAnimData::ResetForTests() {
    TableSlot<HOMTripeaksAnimData>().reset();
}

const HOMTripeaksAnim* HOMTripeaksAnimData::FindAnim(const std::string& name) {
    return Instance().records.Find(name);
}

HOMTripeaksAnimData::HOMTripeaksAnimData() : HOMDataTable("tripeaks/anim.lua", "Anim") {}

void HOMTripeaksAnimData::ReadRow(const DataRow& row) {
    auto anim = std::make_unique<HOMTripeaksAnim>();
    ReadFields<HOMTripeaksAnim>(row, *anim, kAnimFields);
    const std::string name = anim->Name;
    Store(name, anim, row, "Name");
}

void HOMTripeaksAnimData::Dump(const HOMTripeaksAnim& record, RecordDump& dump) const {
    DumpFields<HOMTripeaksAnim>(dump, record, kAnimFields);
}

} // namespace hom
