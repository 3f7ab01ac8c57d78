/*
 * Turns the rows of nine data tables into typed records and prints stored records for inspection.
 * In each table ReadRow builds a record, fills it from the row and hands it to the base class's
 * Store with a key, except for help pages, which ReadRow adds to the record set itself. Most
 * tables list their plain fields once in a constant array that both ReadRow and Dump use; lists,
 * computed keys and nested rows are handled by hand next to it.
 */
#include "hom/data/hom_scene_data.h"

#include "foundation/log.h"
#include "foundation/string_util.h"

using hom::DataRow;
using hom::Field;
using hom::RecordDump;

namespace {

// Each entry pairs a row key with the member it fills, and the same array serves ReadRow and Dump,
// so a field added here is both read and printed. The numbered SFX texts are not listed because
// ReadRow packs them in a loop.
const Field<AmbientSFXInfo> kAmbientFields[] = {
    {"Name", &AmbientSFXInfo::Name},
    {"AmbientLoop", &AmbientSFXInfo::AmbientLoop},
    {"Footstep", &AmbientSFXInfo::Footstep},
    {"FootstepC", &AmbientSFXInfo::FootstepC},
    {"FootstepInterval", &AmbientSFXInfo::FootstepInterval},
    {"IntervalMin", &AmbientSFXInfo::IntervalMin},
    {"IntervalMax", &AmbientSFXInfo::IntervalMax},
};

const Field<EffectInfo> kEffectFields[] = {
    {"Name", &EffectInfo::Name},         {"Type", &EffectInfo::Type},       {"File", &EffectInfo::File},
    {"Duration", &EffectInfo::Duration}, {"OffsetX", &EffectInfo::OffsetX}, {"OffsetY", &EffectInfo::OffsetY},
};

const Field<TransitionInfo> kTransitionFields[] = {
    {"CustomTransitionName", &TransitionInfo::CustomTransitionName},
    {"Sound", &TransitionInfo::Sound},
    {"IntermediateSprite", &TransitionInfo::IntermediateSprite},
    {"Duration", &TransitionInfo::Duration},
    {"SpeedUp", &TransitionInfo::SpeedUp},
};

const Field<ItemAnimInfo> kItemAnimFields[] = {
    {"Name", &ItemAnimInfo::Name},
    {"RandomMoveSpeed", &ItemAnimInfo::RandomMoveSpeed},
    {"MoveToFoundSlotSpeed", &ItemAnimInfo::MoveToFoundSlotSpeed},
    {"RotationSpeed", &ItemAnimInfo::RotationSpeed},
};

const Field<GlobalHintInfo> kGlobalHintFields[] = {
    {"Hint", &GlobalHintInfo::Hint},
    {"Actions", &GlobalHintInfo::Actions},
};

const Field<HelpInfo> kHelpFields[] = {
    {"Title", &HelpInfo::Title},
    {"Text", &HelpInfo::Text},
    {"Image", &HelpInfo::Image},
};

const Field<ScrollLayerInfo> kScrollFields[] = {
    {"Name", &ScrollLayerInfo::Name},
    {"Image", &ScrollLayerInfo::Image},
    {"Speed", &ScrollLayerInfo::Speed},
    {"Duration", &ScrollLayerInfo::Duration},
    {"EndActions", &ScrollLayerInfo::EndActions},
};

const Field<ZoomInfo> kZoomFields[] = {
    {"Name", &ZoomInfo::Name},
    {"Mask", &ZoomInfo::Mask},
    {"Scale", &ZoomInfo::Scale},
};

// Splits a list text when it is not empty.
std::vector<std::string> ListOf(const DataRow& row, const char* key, const char* separators) {
    const std::string text = row.Text(key);
    // An empty text returns an empty list without reaching Split, so the result does not depend on
    // what Split makes of empty input.
    return text.empty() ? std::vector<std::string>() : util::Split(text, separators, true);
}

} // namespace

// Ambient sounds -------------------------------------------------------------------------------------

AmbientSFXData& AmbientSFXData::Instance() {
    return hom::TableInstance<AmbientSFXData>();
}

void AmbientSFXData::ResetForTests() {
    hom::TableSlot<AmbientSFXData>().reset();
}

AmbientSFXData::AmbientSFXData() : HOMDataTable("infos/ambientsfx.lua", "AmbientSFX") {}

void AmbientSFXData::ReadRow(const DataRow& row) {
    auto ambient = std::make_unique<AmbientSFXInfo>();
    hom::ReadFields<AmbientSFXInfo>(row, *ambient, kAmbientFields);
    // Missing or empty entries leave no gap: SFX_1 and SFX_5 become the first two.
    for (int j = 1; j <= AmbientSFXInfo::kMaxSFX; ++j) {
        const std::string sound = row.Text("SFX_" + std::to_string(j));
        if (!sound.empty()) {
            // The index stays in range because SFXCount starts at 0 and grows at most once in each
            // of the kMaxSFX passes.
            ambient->SFX[ambient->SFXCount++] = sound;
        }
    }
    // The key is a copy, so it does not depend on what Store does with the record it is handed.
    const std::string name = ambient->Name;
    Store(name, ambient, row, "Name");
}

void AmbientSFXData::Dump(const AmbientSFXInfo& record, RecordDump& dump) const {
    hom::DumpFields<AmbientSFXInfo>(dump, record, kAmbientFields);
    dump.Number("SFXCount", record.SFXCount);
    // Only the filled front part is printed; the slots from SFXCount on are still empty.
    dump.List("SFX", std::vector<std::string>(record.SFX.begin(), record.SFX.begin() + record.SFXCount));
}

// Effects --------------------------------------------------------------------------------------------

EffectData& EffectData::Instance() {
    return hom::TableInstance<EffectData>();
}

void EffectData::ResetForTests() {
    hom::TableSlot<EffectData>().reset();
}

EffectData::EffectData() : HOMDataTable("infos/effects.lua", "Effects") {}

void EffectData::ReadRow(const DataRow& row) {
    auto effect = std::make_unique<EffectInfo>();
    hom::ReadFields<EffectInfo>(row, *effect, kEffectFields);
    // Only a row with a Name is refused here for its missing Type. A row that lacks both goes on
    // to Store with an empty key, so it is not reported as lacking a Type.
    if (!effect->Name.empty() && effect->Type.empty()) {
        row.Report("not stored: no Type");
        return;
    }
    effect->Items = ListOf(row, "Items", ",;/|");
    const std::string name = effect->Name;
    Store(name, effect, row, "Name");
}

void EffectData::Dump(const EffectInfo& record, RecordDump& dump) const {
    hom::DumpFields<EffectInfo>(dump, record, kEffectFields);
    dump.List("Items", record.Items);
}

// Transitions ----------------------------------------------------------------------------------------

TransitionData& TransitionData::Instance() {
    return hom::TableInstance<TransitionData>();
}

void TransitionData::ResetForTests() {
    hom::TableSlot<TransitionData>().reset();
}

TransitionData::TransitionData() : HOMDataTable("infos/transitions.lua", "Transitions") {}

void TransitionData::ReadRow(const DataRow& row) {
    auto transition = std::make_unique<TransitionInfo>();
    // The two room names are joined without a separator, so different pairs can meet in one key; the
    // first row of such a key wins like any other.
    transition->Key = row.Text("RoomFrom") + row.Text("RoomTo");
    // The field array has no Key entry, so this call leaves the joined key as it was set above.
    hom::ReadFields<TransitionInfo>(row, *transition, kTransitionFields);
    const std::string key = transition->Key;
    // The key is empty only when both room texts are. A row with RoomFrom "hall" and no RoomTo
    // goes to Store under "hall" alone.
    Store(key, transition, row, "RoomFrom or RoomTo");
}

void TransitionData::Dump(const TransitionInfo& record, RecordDump& dump) const {
    dump.Text("Key", record.Key);
    hom::DumpFields<TransitionInfo>(dump, record, kTransitionFields);
}

// Item animations ------------------------------------------------------------------------------------

ItemAnimData& ItemAnimData::Instance() {
    return hom::TableInstance<ItemAnimData>();
}

void ItemAnimData::ResetForTests() {
    hom::TableSlot<ItemAnimData>().reset();
}

ItemAnimData::ItemAnimData() : HOMDataTable("infos/itemanim.lua", "ItemAnim") {}

void ItemAnimData::ReadRow(const DataRow& row) {
    auto anim = std::make_unique<ItemAnimInfo>();
    hom::ReadFields<ItemAnimInfo>(row, *anim, kItemAnimFields);
    const std::string name = anim->Name;
    Store(name, anim, row, "Name");
}

void ItemAnimData::Dump(const ItemAnimInfo& record, RecordDump& dump) const {
    hom::DumpFields<ItemAnimInfo>(dump, record, kItemAnimFields);
}

// Global hints ---------------------------------------------------------------------------------------

GlobalHintData& GlobalHintData::Instance() {
    return hom::TableInstance<GlobalHintData>();
}

void GlobalHintData::ResetForTests() {
    hom::TableSlot<GlobalHintData>().reset();
}

GlobalHintData::GlobalHintData() : HOMDataTable("infos/globalhints.lua", "GlobalHints") {}

void GlobalHintData::ReadRow(const DataRow& row) {
    auto hint = std::make_unique<GlobalHintInfo>();
    // Named by the array position, so a skipped entry still uses up its number.
    hint->Index = row.GetRow() - 1;
    // Row 1 gets Index 0 and Name "0". Name is not in the field array, so a Name text in the row
    // cannot replace the number, and the key passed to Store is never empty.
    hint->Name = std::to_string(hint->Index);
    hom::ReadFields<GlobalHintInfo>(row, *hint, kGlobalHintFields);
    hint->IncludeKeywords = ListOf(row, "IncludeKeywords", ",;|");
    hint->ExcludeKeywords = ListOf(row, "ExcludeKeywords", ",;|");
    const std::string name = hint->Name;
    Store(name, hint, row, "Name");
}

void GlobalHintData::Dump(const GlobalHintInfo& record, RecordDump& dump) const {
    dump.Text("Name", record.Name);
    hom::DumpFields<GlobalHintInfo>(dump, record, kGlobalHintFields);
    dump.Number("Index", record.Index);
    dump.List("IncludeKeywords", record.IncludeKeywords);
    dump.List("ExcludeKeywords", record.ExcludeKeywords);
}

// Help -----------------------------------------------------------------------------------------------

HelpData& HelpData::Instance() {
    return hom::TableInstance<HelpData>();
}

void HelpData::ResetForTests() {
    hom::TableSlot<HelpData>().reset();
}

HelpData::HelpData() : HOMDataTable("infos/help.lua", "Help") {}

// Returns null for a negative index or one at or past the page count. The page still belongs to
// the table, so the pointer must not be deleted or kept after the table is cleared.
const HelpInfo* HelpData::GetPage(int index) const {
    return index >= 0 && index < GetPageCount() ? pages[static_cast<size_t>(index)] : nullptr;
}

// The page list holds bare pointers to records owned by the set or by unnamedPages, so it must be
// emptied along with its owners or it would point at destroyed pages.
void HelpData::ClearDerived() {
    pages.clear();
    unnamedPages.clear();
}

void HelpData::ReadRow(const DataRow& row) {
    auto page = std::make_unique<HelpInfo>();
    hom::ReadFields<HelpInfo>(row, *page, kHelpFields);
    // Index counts rows, not shown pages: if only row 2 of three has no Title, the page of row 3
    // has Index 2 but stands at position 1 for GetPage.
    page->Index = row.GetRow() - 1;
    if (page->Title.empty()) {
        row.Report("not stored: no Title");
        return;
    }
    // Every titled page is shown in sequence; a repeated Title is only not found by name.
    pages.push_back(page.get());
    // Add is given the bare pointer while the unique_ptr still owns the page, so a refusal leaves
    // ownership here and the page can move to unnamedPages.
    if (!records.Add(page->Title, page.get())) {
        row.Report("found in the page list only: the Title " + hom::detail::KeyText(page->Title) +
                   " is taken by an earlier page (letter case ignored)");
        // Moving the unique_ptr does not move the page itself, so the pointer already in the page
        // list stays valid.
        unnamedPages.push_back(std::move(page));
        return;
    }
    // The set holds the page from here on. Without the release the page would be destroyed on
    // return, leaving dangling pointers in both the set and the page list.
    page.release();
}

void HelpData::Dump(const HelpInfo& record, RecordDump& dump) const {
    hom::DumpFields<HelpInfo>(dump, record, kHelpFields);
    dump.Number("Index", record.Index);
}

// Scroll layers --------------------------------------------------------------------------------------

ScrollLayerData& ScrollLayerData::Instance() {
    return hom::TableInstance<ScrollLayerData>();
}

void ScrollLayerData::ResetForTests() {
    hom::TableSlot<ScrollLayerData>().reset();
}

ScrollLayerData::ScrollLayerData() : HOMDataTable("infos/scroll.lua", "ScrollLayers") {}

void ScrollLayerData::ReadRow(const DataRow& row) {
    auto layer = std::make_unique<ScrollLayerInfo>();
    hom::ReadFields<ScrollLayerInfo>(row, *layer, kScrollFields);
    // Each nested entry becomes one action, appended in the order the entries are visited. Nothing
    // sorts them by Time.
    row.ForEachNestedRow("Actions", [&](const DataRow& entry) {
        ScrollLayerAction action;
        entry.Float("Time", action.Time);
        entry.Text("Actions", action.Actions);
        layer->Actions.push_back(std::move(action));
    });
    const std::string name = layer->Name;
    Store(name, layer, row, "Name");
}

void ScrollLayerData::Dump(const ScrollLayerInfo& record, RecordDump& dump) const {
    hom::DumpFields<ScrollLayerInfo>(dump, record, kScrollFields);
    for (const ScrollLayerAction& action : record.Actions) {
        // The %g format drops trailing zeros, so a Time of 2.0 prints as 2 and 1.5 as 1.5.
        dump.Line("Actions: at " + util::Format("%g", double(action.Time)) + " \"" + action.Actions + "\"");
    }
}

// Zoom -----------------------------------------------------------------------------------------------

ZoomData& ZoomData::Instance() {
    return hom::TableInstance<ZoomData>();
}

void ZoomData::ResetForTests() {
    hom::TableSlot<ZoomData>().reset();
}

ZoomData::ZoomData() : HOMDataTable("infos/zoom.lua", "Zoom") {}

void ZoomData::ReadRow(const DataRow& row) {
    auto zoom = std::make_unique<ZoomInfo>();
    hom::ReadFields<ZoomInfo>(row, *zoom, kZoomFields);
    const std::string name = zoom->Name;
    Store(name, zoom, row, "Name");
}

void ZoomData::Dump(const ZoomInfo& record, RecordDump& dump) const {
    hom::DumpFields<ZoomInfo>(dump, record, kZoomFields);
}

// Snow -----------------------------------------------------------------------------------------------

SnowData& SnowData::Instance() {
    return hom::TableInstance<SnowData>();
}

void SnowData::ResetForTests() {
    hom::TableSlot<SnowData>().reset();
}

SnowData::SnowData() : HOMDataTable("infos/snow.lua", "Snow") {}

// Filled by hand, without a field array: the sprites are a list, and the two halves of Wind come
// from separate keys. The sprite separators include the colon but not the semicolon, unlike the
// other lists of this file.
void SnowData::ReadRow(const DataRow& row) {
    auto snow = std::make_unique<SnowInfo>();
    row.Text("Name", snow->Name);
    snow->Sprites = ListOf(row, "Sprites", ":,|");
    row.Float("WindDirectionX", snow->Wind.x);
    row.Float("WindDirectionY", snow->Wind.y);
    row.Int("Intensity", snow->Intensity);
    const std::string name = snow->Name;
    Store(name, snow, row, "Name");
}

void SnowData::Dump(const SnowInfo& record, RecordDump& dump) const {
    dump.Text("Name", record.Name);
    dump.List("Sprites", record.Sprites);
    dump.Vec2("Wind", record.Wind);
    dump.Number("Intensity", record.Intensity);
}
