/*
 * Turns rows of six script tables (items, groups, combinations, actions, rooms and hints) into
 * typed records and writes those records back out as text dumps. Each table's constructor names
 * its script and table. ReadRow then builds a fresh record from one row, works out the fields that
 * are not plain copies and hands the record over under a key, while Dump prints a finished record.
 * Except for hints, the field arrays at the top pair a script key with a member and drive both
 * directions, so reading and dumping cannot drift apart.
 */
#include "hom/data/hom_item_data.h"

#include "foundation/string_util.h"
#include "hom/data/hom_data.h"

using hom::DataRow;
using hom::Field;
using hom::RecordDump;

namespace {

// Columns copied as they stand; an entry added here is both read and dumped. IconType, Group,
// MetaData and Connections are left out because ReadRow has to convert them first.
const Field<ItemInfo> kItemFields[] = {
    {"Name", &ItemInfo::Name},
    {"Description", &ItemInfo::Description},
    {"IsInventory", &ItemInfo::IsInventory},
    {"IsMultiItem", &ItemInfo::IsMultiItem},
    {"UseIndexedIcon", &ItemInfo::UseIndexedIcon},
    {"MaxQuantity", &ItemInfo::MaxQuantity},
    {"ShowFindMessage", &ItemInfo::ShowFindMessage},
    {"IsGlowing", &ItemInfo::IsGlowing},
    {"ShowHint", &ItemInfo::ShowHint},
    {"ShowExplicitHint", &ItemInfo::ShowExplicitHint},
    {"IsVisible", &ItemInfo::IsVisible},
    {"IsActive", &ItemInfo::IsActive},
    {"ReuseQuantity", &ItemInfo::ReuseQuantity},
    {"IsSparkling", &ItemInfo::IsSparkling},
    {"CombinationClickThru", &ItemInfo::CombinationClickThru},
    {"DisableGenericSound", &ItemInfo::DisableGenericSound},
    {"Priority", &ItemInfo::Priority},
    {"IconOffsetX", &ItemInfo::IconOffsetX},
    {"IconOffsetY", &ItemInfo::IconOffsetY},
    {"ClickTolerance", &ItemInfo::ClickTolerance},
    {"AddInventory", &ItemInfo::AddInventory},
    {"Cursor", &ItemInfo::Cursor},
    {"OnPickup", &ItemInfo::OnPickup},
    {"OnUse", &ItemInfo::OnUse},
    {"OnDiscard", &ItemInfo::OnDiscard},
    {"OnDragAndDrop", &ItemInfo::OnDragAndDrop},
    {"CombineFailed", &ItemInfo::CombineFailed},
    {"HintFX", &ItemInfo::HintFX},
    {"SparkleFX", &ItemInfo::SparkleFX},
    {"FlyInFX", &ItemInfo::FlyInFX},
    {"GlowFX", &ItemInfo::GlowFX},
    {"SelectedFX", &ItemInfo::SelectedFX},
    {"Tooltip", &ItemInfo::Tooltip},
    {"State", &ItemInfo::State},
    {"Difficulty", &ItemInfo::Difficulty},
    {"HintID", &ItemInfo::HintID},
    {"Keyword_Visible", &ItemInfo::Keyword_Visible},
    {"Keyword_Hide", &ItemInfo::Keyword_Hide},
    {"Keyword_Done", &ItemInfo::Keyword_Done},
    {"Keyword_Delete", &ItemInfo::Keyword_Delete},
    {"Keyword_Hint", &ItemInfo::Keyword_Hint},
    {"Keyword_Unhint", &ItemInfo::Keyword_Unhint},
    {"Keyword_Sparkle", &ItemInfo::Keyword_Sparkle},
    {"Keyword_Unsparkle", &ItemInfo::Keyword_Unsparkle},
    {"Keyword_Active", &ItemInfo::Keyword_Active},
};

const Field<GroupInfo> kGroupFields[] = {
    {"Name", &GroupInfo::Name},         {"Description", &GroupInfo::Description},
    {"Singular", &GroupInfo::Singular}, {"Plural", &GroupInfo::Plural},
    {"Zero", &GroupInfo::Zero},
};

// ItemA and ItemB are ordinary fields here, but ReadRow also builds the record's key from them.
const Field<CombinationInfo> kCombinationFields[] = {
    {"ItemA", &CombinationInfo::ItemA},
    {"ItemB", &CombinationInfo::ItemB},
    {"Result", &CombinationInfo::Result},
    {"Prerequisite", &CombinationInfo::Prerequisite},
    {"RequisiteString", &CombinationInfo::RequisiteString},
    {"Journal", &CombinationInfo::Journal},
    {"PlayEffect", &CombinationInfo::PlayEffect},
    {"Action", &CombinationInfo::Action},
    {"DeleteA", &CombinationInfo::DeleteA},
    {"DeleteB", &CombinationInfo::DeleteB},
    {"KeepResultOnCursor", &CombinationInfo::KeepResultOnCursor},
};

// These describe a single row. Name repeats over the rows of one group and decides which group a
// row joins.
const Field<ActionInfo> kActionFields[] = {
    {"Name", &ActionInfo::Name},   {"Action", &ActionInfo::Action}, {"ItemID", &ActionInfo::ItemID},
    {"Delay", &ActionInfo::Delay}, {"Var1", &ActionInfo::Var1},     {"Var2", &ActionInfo::Var2},
    {"Var3", &ActionInfo::Var3},
};

const Field<RoomInfo> kRoomFields[] = {
    {"Name", &RoomInfo::Name},
    {"File", &RoomInfo::File},
    {"Layout", &RoomInfo::Layout},
    {"OnLoad", &RoomInfo::OnLoad},
    {"OnEnter", &RoomInfo::OnEnter},
    {"Music", &RoomInfo::Music},
    {"Ambient", &RoomInfo::Ambient},
    {"Footstep", &RoomInfo::Footstep},
    {"UnmanagedAssets", &RoomInfo::UnmanagedAssets},
    {"DisableGenericSound", &RoomInfo::DisableGenericSound},
    {"CanScroll", &RoomInfo::CanScroll},
    {"CanMouseScroll", &RoomInfo::CanMouseScroll},
    {"ScrollSpeed", &RoomInfo::ScrollSpeed},
    {"ScrollThreshold", &RoomInfo::ScrollThreshold},
};

// The four key arrays run in parallel and are indexed from 0 while the script counts from 1: index
// 1 stands for Keyword2, Desc2, Room2 and RoomDesc2. Their length of 3 must match the loop bounds
// in HintData::ReadRow, and the counts Dump loops over must not exceed it.
const char* const kHintKeywordKeys[3] = {"Keyword1", "Keyword2", "Keyword3"};
const char* const kHintDescKeys[3] = {"Desc1", "Desc2", "Desc3"};
const char* const kHintRoomKeys[3] = {"Room1", "Room2", "Room3"};
const char* const kHintRoomDescKeys[3] = {"RoomDesc1", "RoomDesc2", "RoomDesc3"};

} // namespace

// Items ----------------------------------------------------------------------------------------------

bool ItemInfo::HasGroup(const std::string& name) const {
    // Case is ignored. ReadRow puts the MetaData words into Groups as well, so this also answers
    // true for a word that came only from MetaData. An item without groups falls through to false.
    for (const std::string& group : Groups) {
        if (hom::EqualNoCase(group, name)) {
            return true;
        }
    }
    return false;
}

ItemData& ItemData::Instance() {
    return hom::TableInstance<ItemData>();
}

void ItemData::ResetForTests() {
    // Empties the slot that holds the shared table. A reference or record pointer obtained through
    // Instance before this call must not be used after it.
    hom::TableSlot<ItemData>().reset();
}

ItemData::ItemData() : HOMDataTable("infos/items.lua", "Items") {}

void ItemData::ReadRow(const DataRow& row) {
    auto item = std::make_unique<ItemInfo>();
    hom::ReadFields<ItemInfo>(row, *item, kItemFields);
    // The IconType text itself is not kept, only this 1 or 0, which Dump prints under the member's
    // name instead of the script's key.
    item->IconIsBiped = hom::IsBipedIconType(row.Text("IconType")) ? 1 : 0;
    const std::string group = row.Text("Group");
    const std::string meta = row.Text("MetaData");
    if (!group.empty() && !meta.empty()) {
        // The comma put between the two texts is itself a separator, so the last group and the
        // first metadata word stay apart. Group "tools" with MetaData "metal|sharp" becomes
        // "tools,metal|sharp" and gives tools, metal and sharp.
        item->Groups = util::Split(group + "," + meta, " ,.|", true);
    } else if (!group.empty() || !meta.empty()) {
        // With only one of the two texts present it is split alone, without a stray comma at
        // either end. With neither, Groups is left untouched.
        item->Groups = util::Split(group.empty() ? meta : group, " ,.|", true);
    }
    // The metadata words are kept a second time on their own, since once merged into Groups they
    // can no longer be told from real groups.
    if (!meta.empty())
        item->MetaData = util::Split(meta, " ,.|", true);
    const std::string connections = row.Text("Connections");
    if (!connections.empty()) {
        // The semicolon separates here but not in Group or MetaData: "a;b" makes two connections,
        // yet would stay one word as a group.
        item->Connections = util::Split(connections, " ,;.|", true);
    }
    // The name is copied out first, so the key does not refer into the record that is being handed
    // over with it.
    const std::string name = item->Name;
    Store(name, item, row, "Name");
}

void ItemData::Dump(const ItemInfo& record, RecordDump& dump) const {
    // The plain columns come first, then the values ReadRow derived. MetaData has no line of its
    // own; its words show up among the Groups.
    hom::DumpFields<ItemInfo>(dump, record, kItemFields);
    dump.Number("IconIsBiped", record.IconIsBiped);
    dump.List("Groups", record.Groups);
    dump.List("Connections", record.Connections);
}

// Groups ---------------------------------------------------------------------------------------------

GroupData& GroupData::Instance() {
    return hom::TableInstance<GroupData>();
}

void GroupData::ResetForTests() {
    hom::TableSlot<GroupData>().reset();
}

GroupData::GroupData() : HOMDataTable("infos/groups.lua", "Groups") {}

void GroupData::ReadRow(const DataRow& row) {
    auto group = std::make_unique<GroupInfo>();
    hom::ReadFields<GroupInfo>(row, *group, kGroupFields);
    const std::string name = group->Name;
    Store(name, group, row, "Name");
}

void GroupData::Dump(const GroupInfo& record, RecordDump& dump) const {
    hom::DumpFields<GroupInfo>(dump, record, kGroupFields);
}

// Combinations ---------------------------------------------------------------------------------------

CombinationData& CombinationData::Instance() {
    return hom::TableInstance<CombinationData>();
}

void CombinationData::ResetForTests() {
    hom::TableSlot<CombinationData>().reset();
}

CombinationData::CombinationData() : HOMDataTable("infos/combinations.lua", "Combinations") {}

CombinationInfo* CombinationData::FindPair(const std::string& itemA, const std::string& itemB) const {
    // The order asked for is tried first, so it wins if rules exist for both orders. A rule with
    // ItemA "rope" and ItemB "hook" is stored as "rope_hook"; asking for hook and rope misses on
    // "hook_rope" and hits on the second try. The returned rule keeps its own order, so a caller
    // must compare ItemA with its arguments before using fields that speak of A or B. Null means
    // neither order has a rule.
    if (CombinationInfo* rule = Find(itemA + "_" + itemB)) {
        return rule;
    }
    return Find(itemB + "_" + itemA);
}

void CombinationData::ReadRow(const DataRow& row) {
    auto rule = std::make_unique<CombinationInfo>();
    hom::ReadFields<CombinationInfo>(row, *rule, kCombinationFields);
    // Both halves are needed for a key; without this check a lone "hook" would be filed as
    // "_hook". When both are missing the report names only ItemA.
    if (rule->ItemA.empty() || rule->ItemB.empty()) {
        row.Report(std::string("not stored: no ") + (rule->ItemA.empty() ? "ItemA" : "ItemB"));
        return;
    }
    // One order is stored; FindPair makes the rule serve both.
    const std::string key = rule->ItemA + "_" + rule->ItemB;
    Store(key, rule, row, "ItemA");
}

void CombinationData::Dump(const CombinationInfo& record, RecordDump& dump) const {
    hom::DumpFields<CombinationInfo>(dump, record, kCombinationFields);
}

// Actions --------------------------------------------------------------------------------------------

ActionData& ActionData::Instance() {
    return hom::TableInstance<ActionData>();
}

void ActionData::ResetForTests() {
    hom::TableSlot<ActionData>().reset();
}

ActionData::ActionData() : HOMDataTable("infos/actions.lua", "Actions") {}

void ActionData::ReadRow(const DataRow& row) {
    auto action = std::make_unique<ActionInfo>();
    hom::ReadFields<ActionInfo>(row, *action, kActionFields);
    // The Name is what ties a row to its group, so a row without one is reported and dropped
    // before any group is looked up or made.
    if (action->Name.empty()) {
        row.Report("not stored: no Name");
        return;
    }
    // All rows of a Name, wherever they stand, form one group in file order.
    ActionGroup* group = records.Find(action->Name);
    // The first row of a Name creates the group and later ones extend it, so a repeated Name is
    // normal here. Rows named open, close, open give a group "open" with two rows and a group
    // "close" with one.
    if (group == nullptr) {
        auto made = std::make_unique<ActionGroup>();
        made->Name = action->Name;
        // The plain pointer is taken before made is passed to records, because made may no longer
        // own the group afterwards, and the row still has to be added through it.
        group = made.get();
        records.Add(action->Name, made);
    }
    // This comes last because it gives the row away: action is null from here on, and its Name was
    // needed above for the lookup and the new group.
    group->Rows.push_back(std::move(action));
}

void ActionData::Dump(const ActionGroup& record, RecordDump& dump) const {
    dump.Text("Name", record.Name);
    for (size_t i = 0; i < record.Rows.size(); ++i) {
        // Rows are numbered from 1 in the dump. Each row prints its own Name again, since that is
        // one of its fields.
        dump.Line("Row " + std::to_string(i + 1) + ":");
        dump.Indent(true);
        hom::DumpFields<ActionInfo>(dump, *record.Rows[i], kActionFields);
        // Undoes the indent set for this row; without it each further row would be set deeper than
        // the one before.
        dump.Indent(false);
    }
}

// Rooms ----------------------------------------------------------------------------------------------

RoomData& RoomData::Instance() {
    return hom::TableInstance<RoomData>();
}

void RoomData::ResetForTests() {
    hom::TableSlot<RoomData>().reset();
}

// The table name is singular here, unlike the other five, and has to match the script exactly.
RoomData::RoomData() : HOMDataTable("infos/room.lua", "Room") {}

void RoomData::ReadRow(const DataRow& row) {
    auto room = std::make_unique<RoomInfo>();
    hom::ReadFields<RoomInfo>(row, *room, kRoomFields);
    const std::string name = room->Name;
    Store(name, room, row, "Name");
}

void RoomData::Dump(const RoomInfo& record, RecordDump& dump) const {
    hom::DumpFields<RoomInfo>(dump, record, kRoomFields);
}

// Hints ----------------------------------------------------------------------------------------------

HintData& HintData::Instance() {
    return hom::TableInstance<HintData>();
}

void HintData::ResetForTests() {
    hom::TableSlot<HintData>().reset();
}

HintData::HintData() : HOMDataTable("infos/hints.lua", "Hints") {}

void HintData::ReadRow(const DataRow& row) {
    auto hint = std::make_unique<HintInfo>();
    row.Text("Name", hint->Name);
    row.Text("DefaultDesc", hint->DefaultDesc);
    // Each numbered run ends at its first gap: a Desc is read only beside its Keyword.
    for (int n = 0; n < 3; ++n) {
        row.Text(kHintKeywordKeys[n], hint->Keyword[n]);
        // With Keyword1 and Keyword3 filled but Keyword2 empty, the loop stops at n = 1:
        // KeywordCount is 1 and Keyword3 is never read.
        if (hint->Keyword[n].empty()) {
            break;
        }
        row.Text(kHintDescKeys[n], hint->Desc[n]);
        // Raised only once a pair has been read, so the slots below the count all have a keyword.
        // The Desc beside it may still be empty.
        hint->KeywordCount = n + 1;
    }
    // The rooms are a separate run with their own count: a hint may have no keywords and still
    // name three rooms.
    for (int n = 0; n < 3; ++n) {
        row.Text(kHintRoomKeys[n], hint->Room[n]);
        if (hint->Room[n].empty()) {
            break;
        }
        row.Text(kHintRoomDescKeys[n], hint->RoomDesc[n]);
        hint->RoomCount = n + 1;
    }
    const std::string name = hint->Name;
    Store(name, hint, row, "Name");
}

void HintData::Dump(const HintInfo& record, RecordDump& dump) const {
    dump.Text("Name", record.Name);
    dump.Text("DefaultDesc", record.DefaultDesc);
    // Only the slots counted by ReadRow are printed, under the same keys the script uses, so
    // unused slots leave no empty lines.
    for (int n = 0; n < record.KeywordCount; ++n) {
        dump.Text(kHintKeywordKeys[n], record.Keyword[n]);
        dump.Text(kHintDescKeys[n], record.Desc[n]);
    }
    for (int n = 0; n < record.RoomCount; ++n) {
        dump.Text(kHintRoomKeys[n], record.Room[n]);
        dump.Text(kHintRoomDescKeys[n], record.RoomDesc[n]);
    }
    // The counts are worked out while reading and are not script columns; printing them shows
    // where each run ended.
    dump.Number("KeywordCount", record.KeywordCount);
    dump.Number("RoomCount", record.RoomCount);
}
