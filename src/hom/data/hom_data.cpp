/*
 * Turns text into numbers and sound constants, and reads the journal, mini-game, item state and
 * item list tables from their Lua files. ReadRow gets one row at a time and makes a record of it,
 * kept under its name or ID; journal and item list rows that repeat a key add to the existing
 * record instead. Plain members are mapped by field tables that serve both reading and dumping,
 * while parameter texts, keyword pairs and numbered columns are handled in ReadRow itself.
 * Journal, mini-game and item list rows that lack a required column are reported and left out.
 */
#include "hom/data/hom_data.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>

#include "foundation/log.h"
#include "foundation/string_util.h"
#include "hom/rooms/hom_sys_opt.h"

using hom::DataRow;
using hom::Field;
using hom::RecordDump;

namespace hom {

namespace {

// A name's position is the value the parsers return, so the order must match the constants.
// ParseSoundType, ParseSoundContext and SoundContextName count to a literal 5, so a new type or
// context name needs that bound raised as well.
const char* const kSoundTypeNames[] = {"instant", "loop", "sting", "music", "set"};
const char* const kContextNames[] = {"item", "room", "minigame", "effect", "event"};
const char* const kEventNames[kSoundEventCount] = {
    "OnPickup",   "OnUse",        "OnInventory", "OnDrop",    "OnShow",  "OnHide",     "OnHint", "OnHover",
    "OnActivate", "OnDeactivate", "OnEndRound",  "OnCorrect", "OnWrong", "ActiveLoop", "OnEnter"};

// Only a to z change, so the result does not depend on the locale and the non-ASCII bytes of UTF-8
// text pass unaltered.
char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Length of the decimal number at the start of the text (after blanks and a sign), 0 when there is none.
size_t DecimalPrefix(const std::string& text, bool withFraction) {
    size_t i = 0;
    // The cast is needed because isspace and isdigit are undefined for negative values, which a
    // non-ASCII byte gives where char is signed.
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    size_t digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        ++i;
        ++digits;
    }
    if (withFraction && i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            ++digits;
        }
    }
    // Digits on either side of the point will do: with withFraction, both .5 and 5. count as
    // numbers, while a lone sign or point does not.
    if (digits == 0) {
        return 0;
    }
    if (withFraction && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t e = i + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) {
            ++e;
        }
        // An exponent counts only with a digit after it: 1.5e3 is taken whole, 5 characters, but
        // for 1.5em the length stays 3.
        if (e < text.size() && std::isdigit(static_cast<unsigned char>(text[e]))) {
            while (e < text.size() && std::isdigit(static_cast<unsigned char>(text[e]))) {
                ++e;
            }
            i = e;
        }
    }
    return i;
}

} // namespace

// The default is for empty text only; text that does not start with a number gives 0. So 12px
// gives 12, 3.7 gives 3 and abc gives 0 whatever def is.
int ToInt(const std::string& text, int def) {
    if (text.empty()) {
        return def;
    }
    const size_t length = DecimalPrefix(text, false);
    if (length == 0) {
        return 0;
    }
    const long long value = std::strtoll(text.substr(0, length).c_str(), nullptr, 10);
    // strtoll itself stops at the limits of long long, so even a very long number ends up clamped
    // here: 3000000000 becomes INT_MAX and does not wrap.
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

float ToFloat(const std::string& text, float def) {
    if (text.empty()) {
        return def;
    }
    // Only a decimal number counts: strtod alone would also take "inf", "nan" and hexadecimal.
    const size_t length = DecimalPrefix(text, true);
    if (length == 0) {
        return 0.0f;
    }
    // Cutting the text first keeps strtod from reading on: 0x10 has the prefix 0 and gives 0, not
    // 16.
    return static_cast<float>(std::strtod(text.substr(0, length).c_str(), nullptr));
}

bool EqualNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (Upper(a[i]) != Upper(b[i])) {
            return false;
        }
    }
    return true;
}

int ParseSoundType(const std::string& text) {
    for (int type = 0; type < 5; ++type) {
        if (EqualNoCase(text, kSoundTypeNames[type])) {
            return type;
        }
    }
    return kSoundInstant;
}

const char* SoundContextName(int context) {
    // A number out of range reads as item, in line with ParseSoundContext, which turns unknown
    // text into kContextItem. SoundEventName below answers invalid instead.
    return context >= 0 && context < 5 ? kContextNames[context] : kContextNames[0];
}

int ParseSoundContext(const std::string& text) {
    for (int context = 0; context < 5; ++context) {
        if (EqualNoCase(text, kContextNames[context])) {
            return context;
        }
    }
    return kContextItem;
}

const char* SoundEventName(int event) {
    return event >= 0 && event < kSoundEventCount ? kEventNames[event] : "invalid";
}

bool IsBipedIconType(const std::string& text) {
    return EqualNoCase(text, "biped");
}

} // namespace hom

namespace {

// Ties a column name to a member. ReadFields and DumpFields are given the same table, so a new
// plain member is both read and dumped once it is listed here. Params is not listed, because
// ReadRow fills it from several columns.
const Field<MinigameInfo> kMinigameFields[] = {
    {"Name", &MinigameInfo::Name},
    {"Type", &MinigameInfo::Type},
    {"Room", &MinigameInfo::Room},
    {"Layout", &MinigameInfo::Layout},
    {"UIType", &MinigameInfo::UIType},
    {"UIPanel", &MinigameInfo::UIPanel},
    {"ItemList", &MinigameInfo::ItemList},
    {"ItemC", &MinigameInfo::ItemC},
    {"Rounds", &MinigameInfo::Rounds},
    {"Parameters", &MinigameInfo::Parameters},
    {"StartAnim", &MinigameInfo::StartAnim},
    {"CloseAnim", &MinigameInfo::CloseAnim},
    {"ItemAnim", &MinigameInfo::ItemAnim},
    {"ShadowFX", &MinigameInfo::ShadowFX},
    {"RewardItem", &MinigameInfo::RewardItem},
    {"NextGame", &MinigameInfo::NextGame},
    {"OnStart", &MinigameInfo::OnStart},
    {"OnHint", &MinigameInfo::OnHint},
    {"OnComplete", &MinigameInfo::OnComplete},
    {"OnClose", &MinigameInfo::OnClose},
    {"ClearTooltip", &MinigameInfo::ClearTooltip},
    {"CompletionKeyword", &MinigameInfo::CompletionKeyword},
    {"CompletedMessage", &MinigameInfo::CompletedMessage},
    {"CompletedKeyword", &MinigameInfo::CompletedKeyword},
    {"HintID", &MinigameInfo::HintID},
    {"BlackList", &MinigameInfo::BlackList},
    {"CustomData", &MinigameInfo::CustomData},
    {"AppData", &MinigameInfo::AppData},
    {"EndDelayFX", &MinigameInfo::EndDelayFX},
    {"WinRoundFX", &MinigameInfo::WinRoundFX},
    {"WinDelay", &MinigameInfo::WinDelay},
    {"ClickContinue", &MinigameInfo::ClickContinue},
    {"FastSkip", &MinigameInfo::FastSkip},
    {"ClearMouseItem", &MinigameInfo::ClearMouseItem},
    {"TriggerItem", &MinigameInfo::TriggerItem},
    {"OnTriggerFailed", &MinigameInfo::OnTriggerFailed},
    {"ExitItem", &MinigameInfo::ExitItem},
    {"ExitCursor", &MinigameInfo::ExitCursor},
    {"LockMouseItem", &MinigameInfo::LockMouseItem},
};

const Field<ItemStateInfo> kItemStateFields[] = {
    {"Name", &ItemStateInfo::Name},
    {"Image", &ItemStateInfo::Image},
    {"Rotation", &ItemStateInfo::Rotation},
    {"OffsetX", &ItemStateInfo::OffsetX},
    {"OffsetY", &ItemStateInfo::OffsetY},
    {"Duration", &ItemStateInfo::Duration},
    {"IsCorrect", &ItemStateInfo::IsCorrect},
    {"CanDragX", &ItemStateInfo::CanDragX},
    {"CanDragY", &ItemStateInfo::CanDragY},
    {"LeftClick", &ItemStateInfo::LeftClick},
    {"RightClick", &ItemStateInfo::RightClick},
    {"AnimationEnd", &ItemStateInfo::AnimationEnd},
    {"OnLeftClick", &ItemStateInfo::OnLeftClick},
    {"OnChangeTo", &ItemStateInfo::OnChangeTo},
    {"OnDragDone", &ItemStateInfo::OnDragDone},
    {"OnAnimEnd", &ItemStateInfo::OnAnimEnd},
    {"PassiveState", &ItemStateInfo::PassiveState},
};

// Item is listed although ReadRow replaces it with the entry's own name afterwards; Dump then
// writes that final name.
const Field<ItemListRow> kItemListFields[] = {
    {"Item", &ItemListRow::Item},
    {"CustomData", &ItemListRow::CustomData},
    {"AppData", &ItemListRow::AppData},
    {"VariationC", &ItemListRow::VariationC},
    {"InitialVariation", &ItemListRow::InitialVariation},
    {"RoundMin", &ItemListRow::RoundMin},
    {"RoundMax", &ItemListRow::RoundMax},
    {"GroupC", &ItemListRow::GroupC},
    {"IsGroup", &ItemListRow::IsGroup},
    {"IsExternal", &ItemListRow::IsExternal},
    {"IsStatic", &ItemListRow::IsStatic},
    {"HideIfUnused", &ItemListRow::HideIfUnused},
};

// Writes only how many parameters there are, so two dumps do not reveal a changed value.
void DumpParams(RecordDump& dump, const std::string& key, const num::ParamSet& params) {
    dump.Line(key + " = " + std::to_string(params.Count()) + " parameters");
}

} // namespace

// Journal --------------------------------------------------------------------------------------------

JournalData& JournalData::Instance() {
    return hom::TableInstance<JournalData>();
}

void JournalData::ResetForTests() {
    hom::TableSlot<JournalData>().reset();
}

JournalData::JournalData() : HOMDataTable("infos/journal.lua", "Journal") {}

void JournalData::ReadRow(const DataRow& row) {
    const std::string id = row.Text("ID");
    // Checked before anything else, so a rejected row does not leave its layout name behind in
    // layouts.
    if (id.empty()) {
        row.Report("not stored: no ID");
        return;
    }
    JournalPage page;
    row.Text("Title", page.Title);
    row.Text("Body", page.Body);
    row.Text("Image", page.Image);
    row.Text("Caption", page.Caption);
    row.Text("Layout", page.Layout);
    row.Text("CustomData", page.CustomData);
    // Gathers the distinct layout names of the pages in order of first use, ignoring case: Left,
    // Right and left give Left and Right. It has to happen before the page is moved into its
    // entry, after which its strings can no longer be relied on.
    if (!page.Layout.empty()) {
        bool known = false;
        for (const std::string& layout : layouts) {
            known = known || hom::EqualNoCase(layout, page.Layout);
        }
        if (!known) {
            layouts.push_back(page.Layout);
        }
    }
    // Later rows of an ID add pages; the first row alone sets the entry's Type and Group.
    if (JournalInfo* entry = records.Find(id)) {
        entry->Pages.push_back(std::move(page));
        return;
    }
    auto entry = std::make_unique<JournalInfo>();
    entry->ID = id;
    row.Text("Type", entry->Type);
    row.Text("Group", entry->Group);
    entry->Pages.push_back(std::move(page));
    Store(id, entry, row, "ID");
}

void JournalData::Dump(const JournalInfo& record, RecordDump& dump) const {
    dump.Text("ID", record.ID);
    dump.Text("Type", record.Type);
    dump.Text("Group", record.Group);
    for (size_t i = 0; i < record.Pages.size(); ++i) {
        const JournalPage& page = record.Pages[i];
        dump.Line("Page " + std::to_string(i + 1) + ":");
        dump.Indent(true);
        dump.Text("Title", page.Title);
        dump.Text("Body", page.Body);
        dump.Text("Image", page.Image);
        dump.Text("Caption", page.Caption);
        dump.Text("Layout", page.Layout);
        dump.Text("CustomData", page.CustomData);
        dump.Indent(false);
    }
}

// Mini-games -----------------------------------------------------------------------------------------

MinigameData& MinigameData::Instance() {
    return hom::TableInstance<MinigameData>();
}

void MinigameData::ResetForTests() {
    hom::TableSlot<MinigameData>().reset();
}

MinigameData::MinigameData() : HOMDataTable("infos/minigames.lua", "Minigames") {}

void MinigameData::ReadRow(const DataRow& row) {
    auto game = std::make_unique<MinigameInfo>();
    hom::ReadFields<MinigameInfo>(row, *game, kMinigameFields);
    if (!game->Parameters.empty()) {
        game->Params.Parse(game->Parameters, true);
    }
    // Param1/Value1, Param2/Value2, ... up to the first missing name; the Parameters text wins a name.
    for (int i = 1;; ++i) {
        const std::string name = row.Text(util::Format("Param%i", i));
        // The numbering must have no gap: with Param1 and Param3 but no Param2, Param3 is not
        // read.
        if (name.empty()) {
            break;
        }
        // A Param without its Value column is stored as 0.
        float value = 0.0f;
        row.Float(util::Format("Value%i", i), value);
        game->Params.SetFloat(name, value, false);
    }
    // Type decides whether the row is kept. When Name is missing as well, the report mentions only
    // the Name.
    if (game->Type.empty()) {
        row.Report(game->Name.empty() ? "not stored: no Name" : "not stored: no Type");
        return;
    }
    // Copied out first, because Store is handed the record's pointer and the key must not depend
    // on the record it goes with.
    const std::string name = game->Name;
    Store(name, game, row, "Name");
}

void MinigameData::Dump(const MinigameInfo& record, RecordDump& dump) const {
    hom::DumpFields<MinigameInfo>(dump, record, kMinigameFields);
    DumpParams(dump, "Params", record.Params);
}

// Item states ----------------------------------------------------------------------------------------

ItemStateData& ItemStateData::Instance() {
    return hom::TableInstance<ItemStateData>();
}

void ItemStateData::ResetForTests() {
    hom::TableSlot<ItemStateData>().reset();
}

ItemStateData::ItemStateData() : HOMDataTable("infos/itemstates.lua", "ItemStates") {}

void ItemStateData::ReadRow(const DataRow& row) {
    auto state = std::make_unique<ItemStateInfo>();
    hom::ReadFields<ItemStateInfo>(row, *state, kItemStateFields);
    state->CanDragPath.Parse(row.Text("CanDragPath"), true);
    state->CanDragRotate.Parse(row.Text("CanDragRotate"), true);
    state->CanShake.Parse(row.Text("CanShake"), true);
    state->DragConstrains.Parse(row.Text("DragConstrains"), true);
    // The text hammer:broken,key:open yields two pairs, in that order. A piece that does not split
    // into exactly two parts, such as a:b:c, is warned about and skipped, while the others are
    // kept.
    for (const std::string& piece : util::Split(row.Text("Keywords"), ",", true)) {
        const std::vector<std::string> parts = util::Split(piece, ":", true);
        if (parts.size() != 2) {
            ELOG(MSG_WARNING) << "Invalid keyword-state set '" << piece << "' for ItemStateInfo "
                              << state->Name << " !!";
            continue;
        }
        state->Keywords.push_back({parts[0], parts[1]});
    }
    state->Children = util::Split(row.Text("Children"), ",", true);
    const std::string name = state->Name;
    Store(name, state, row, "Name");
}

void ItemStateData::Dump(const ItemStateInfo& record, RecordDump& dump) const {
    hom::DumpFields<ItemStateInfo>(dump, record, kItemStateFields);
    DumpParams(dump, "CanDragPath", record.CanDragPath);
    DumpParams(dump, "CanDragRotate", record.CanDragRotate);
    DumpParams(dump, "CanShake", record.CanShake);
    DumpParams(dump, "DragConstrains", record.DragConstrains);
    for (const ItemStateKeyword& pair : record.Keywords) {
        dump.Line("Keywords: \"" + pair.Keywords + "\" -> \"" + pair.State + "\"");
    }
    dump.List("Children", record.Children);
}

// Item lists -----------------------------------------------------------------------------------------

bool ItemListRow::Matches(const std::string& name) const {
    if (name.empty()) {
        return false;
    }
    // In a group row Item holds a group name, so the given item is looked up and its groups are
    // tested; a name unknown to ItemData does not match. This test comes first, so VariationC has
    // no effect on a group row.
    if (IsGroup) {
        const ItemInfo* item = ItemData::Instance().Find(name);
        return item != nullptr && item->HasGroup(Item);
    }
    // With VariationC at 3, the name must be one of the three formed with 1, 2 and 3; the plain
    // Item is not tried. It is compared only when VariationC is 0 or less.
    if (VariationC > 0) {
        for (int i = 1; i <= VariationC; ++i) {
            if (hom::EqualNoCase(name, hom::FormatIndexedName(Item, -1, i))) {
                return true;
            }
        }
        return false;
    }
    return hom::EqualNoCase(name, Item);
}

ItemListData& ItemListData::Instance() {
    return hom::TableInstance<ItemListData>();
}

void ItemListData::ResetForTests() {
    hom::TableSlot<ItemListData>().reset();
}

ItemListData::ItemListData() : HOMDataTable("infos/itemlist.lua", "ItemList") {}

void ItemListData::ReadRow(const DataRow& row) {
    const std::string name = row.Text("Name");
    const std::string item = row.Text("Item");
    if (name.empty() || item.empty()) {
        row.Report(name.empty() ? "not stored: no Name" : "not stored: no Item");
        return;
    }
    int from = -1;
    int to = -1;
    row.Int("FromIdx", from);
    row.Int("ToIdx", to);
    // Both ends must be given and in order: 1 to 3 makes three entries and 4 to 4 makes one
    // numbered entry, while a missing end or 5 to 2 falls back to a single entry with the plain
    // Item name.
    const bool numbered = from >= 0 && to >= from;
    // The count is worked out in long long, because 0 to INT_MAX has one entry more than an int
    // can hold. A refused row returns before its list is looked up, so it does not leave an empty
    // list behind.
    if (numbered && !AllowExpansion(static_cast<long long>(to) - from + 1, row)) {
        return;
    }
    const std::string params = row.Text("Params");
    bool variationsBounded = false;
    // Called once per entry, so that each gets a record of its own with the row's columns read
    // anew. The captured variationsBounded is shared by these calls.
    auto makeEntry = [&](const std::string& entryItem) {
        auto entry = std::make_unique<ItemListRow>();
        hom::ReadFields<ItemListRow>(row, *entry, kItemListFields);
        // The numbered entries of a row share its count: one warning for the row.
        if (!variationsBounded) {
            row.Bound("VariationC", entry->VariationC, ItemListRow::kMaxVariations);
            variationsBounded = true;
        }
        // Applied to each entry, since Bound runs only for the first. The cap also limits the loop
        // in Matches.
        entry->VariationC = std::min(entry->VariationC, ItemListRow::kMaxVariations);
        // Must follow ReadFields, which has just stored the row's unnumbered Item here.
        entry->Item = entryItem;
        entry->Params.SetSeparators("|");
        entry->Params.Parse(params, true);
        return entry;
    };
    // Rows with the same Name add their entries to one list, in the order they are read, so a
    // repeated name is no conflict here.
    ItemListInfo* list = records.Find(name);
    if (list == nullptr) {
        auto made = std::make_unique<ItemListInfo>();
        made->Name = name;
        // The raw pointer is taken before Add, because made is handed over there and may no longer
        // hold the list afterwards.
        list = made.get();
        records.Add(name, made);
    }
    if (!numbered) {
        list->Entries.push_back(makeEntry(item));
        return;
    }
    // One entry per index, named item001, item002, ... by the hooks object.
    for (long long j = from; j <= to; ++j) {
        list->Entries.push_back(makeEntry(hom::FormatIndexedName(item, static_cast<int>(j), -1)));
    }
}

void ItemListData::Dump(const ItemListInfo& record, RecordDump& dump) const {
    dump.Text("Name", record.Name);
    for (size_t i = 0; i < record.Entries.size(); ++i) {
        dump.Line("Entry " + std::to_string(i + 1) + ":");
        dump.Indent(true);
        hom::DumpFields<ItemListRow>(dump, *record.Entries[i], kItemListFields);
        DumpParams(dump, "Params", record.Entries[i]->Params);
        dump.Indent(false);
    }
}
