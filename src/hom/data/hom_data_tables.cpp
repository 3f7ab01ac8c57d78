/*
 * Finds a data table by name and turns one record of it into lines of text. A search first maps a
 * class name to the table's base name and then looks for the entry of that name; it touches no
 * table, because an entry holds only function pointers. Calling the entry's instance pointer is
 * what builds the table and loads it on first use. The console command takes the same path and
 * sends the lines to the log.
 */
#include "hom/data/hom_data_tables.h"

#include <lua.hpp>

#include "foundation/log.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_difficulty.h"
#include "hom/data/hom_item_data.h"
#include "hom/data/hom_scene_data.h"
#include "hom/data/hom_sound_data.h"
#include "hom/data/hom_tangram_data.h"
#include "hom/data/hom_tripeaks_data.h"

namespace hom {

namespace {

template <typename T> DataTableInfo& InstanceOf() {
    return T::Instance();
}

template <typename T> void ResetOf() {
    T::ResetForTests();
}

// Binds T to two plain function pointers, so that tables of different record types fit into one
// vector. Taking the addresses constructs nothing.
template <typename T> DataTableEntry Entry(const char* name) {
    return DataTableEntry{name, &InstanceOf<T>, &ResetOf<T>};
}

// The class name of each table, accepted by FindDataTable beside the file's base name.
struct ClassName {
    const char* table;
    const char* className;
};
// The left texts must match the names passed to Entry in DataTables. A class name whose left text
// has no entry there makes FindDataTable return null.
const ClassName kClassNames[] = {
    {"items", "ItemData"},
    {"groups", "GroupData"},
    {"combinations", "CombinationData"},
    {"actions", "ActionData"},
    {"room", "RoomData"},
    {"hints", "HintData"},
    {"ambientsfx", "AmbientSFXData"},
    {"effects", "EffectData"},
    {"transitions", "TransitionData"},
    {"itemanim", "ItemAnimData"},
    {"globalhints", "GlobalHintData"},
    {"help", "HelpData"},
    {"scroll", "ScrollLayerData"},
    {"zoom", "ZoomData"},
    {"snow", "SnowData"},
    {"sounds", "SoundData"},
    {"recipe", "RecipeData"},
    {"goals", "GoalData"},
    {"journal", "JournalData"},
    {"minigames", "MinigameData"},
    {"itemstates", "ItemStateData"},
    {"itemlist", "ItemListData"},
    {"tangram", "TangramData"},
    // The card tables' layouts and flights.
    {"tripeaks", "HOMTripeaksInfoData"},
    {"tripeaks/anim", "HOMTripeaksAnimData"},
};

int DumpRecordNative(lua_State* state) {
    const char* table = lua_tostring(state, 1);
    const char* key = lua_tostring(state, 2);
    // lua_tostring gives null for an argument that is absent or is neither a string nor a number,
    // so a bare DumpRecord() logs the usage line.
    if (table == nullptr || key == nullptr) {
        ELOG(MSG_COMMENT) << "DumpRecord(table, key): for example DumpRecord(\"sounds\", \"door002_room\")";
        return 0;
    }
    for (const std::string& line : DumpDataRecord(table, key)) {
        ELOG(MSG_COMMENT) << line;
    }
    return 0;
}

} // namespace

const std::vector<DataTableEntry>& DataTables() {
    // Built once and never changed afterwards, so the pointers that FindDataTable hands out into
    // it stay valid.
    static const std::vector<DataTableEntry> tables = {
        Entry<ItemData>("items"),
        Entry<GroupData>("groups"),
        Entry<CombinationData>("combinations"),
        Entry<ActionData>("actions"),
        Entry<RoomData>("room"),
        Entry<HintData>("hints"),
        Entry<AmbientSFXData>("ambientsfx"),
        Entry<EffectData>("effects"),
        Entry<TransitionData>("transitions"),
        Entry<ItemAnimData>("itemanim"),
        Entry<GlobalHintData>("globalhints"),
        Entry<HelpData>("help"),
        Entry<ScrollLayerData>("scroll"),
        Entry<ZoomData>("zoom"),
        Entry<SnowData>("snow"),
        Entry<SoundData>("sounds"),
        Entry<RecipeData>("recipe"),
        Entry<GoalData>("goals"),
        Entry<JournalData>("journal"),
        Entry<MinigameData>("minigames"),
        Entry<ItemStateData>("itemstates"),
        Entry<ItemListData>("itemlist"),
        Entry<TangramData>("tangram"),
        // The card tables' layouts and flights.
        Entry<HOMTripeaksInfoData>("tripeaks"),
        Entry<HOMTripeaksAnimData>("tripeaks/anim"),
    };
    return tables;
}

// For example "sounddata" matches the class name SoundData and becomes "sounds", which matches the
// entry of that name. A name that is no class name is compared as it came, so
// "infos/tripeaks/anim.lua" matches the entry "tripeaks/anim" by its path.
const DataTableEntry* FindDataTable(const std::string& name) {
    std::string base = name;
    for (const ClassName& known : kClassNames) {
        if (EqualNoCase(name, known.className)) {
            base = known.table;
        }
    }
    for (const DataTableEntry& entry : DataTables()) {
        if (EqualNoCase(base, entry.name) || EqualNoCase(base, std::string("infos/") + entry.name + ".lua")) {
            return &entry;
        }
    }
    return nullptr;
}

void ResetDataTablesForTests() {
    for (const DataTableEntry& entry : DataTables()) {
        entry.reset();
    }
    // The difficulty table is no DataTableInfo and has no entry in the list, so the loop above
    // does not reach it.
    DifficultyData::ResetForTests();
}

std::vector<std::string> DumpDataRecord(const std::string& table, const std::string& key) {
    const DataTableEntry* entry = FindDataTable(table);
    if (entry == nullptr) {
        return {"No data table " + table};
    }
    // The first use of a table reads its file here, before the key is looked up.
    DataTableInfo& info = entry->instance();
    RecordDump dump;
    if (!info.DumpRecord(key, dump)) {
        return {"No record " + key + " in " + info.GetFileName()};
    }
    std::vector<std::string> lines;
    // The heading names the file and the key as the caller typed it; the record's own lines
    // follow, indented by three spaces.
    lines.push_back(info.GetFileName() + ": " + key);
    for (const std::string& line : dump.lines) {
        lines.push_back("   " + line);
    }
    return lines;
}

void RegisterDataConsoleCommands(lua_State* state) {
    if (state == nullptr) {
        return;
    }
    lua_register(state, "DumpRecord", DumpRecordNative);
}

} // namespace hom
