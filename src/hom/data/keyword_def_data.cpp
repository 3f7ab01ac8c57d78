/*
 * Runs a Lua script of keyword definitions and copies its rows into a set keyed by name. The
 * constructor does the whole load and closes the Lua state again, so later lookups work on the
 * copied records alone.
 */
#include "hom/data/keyword_def_data.h"

#include <memory>

namespace {
std::unique_ptr<KeywordDefData> gDefinitions;
}

KeywordDefData& KeywordDefData::Instance() {
    if (!gDefinitions) {
        gDefinitions = std::make_unique<KeywordDefData>();
    }
    return *gDefinitions;
}

void KeywordDefData::ResetForTests() {
    gDefinitions.reset();
}

KeywordDefData::KeywordDefData() {
    LoadData();
}

void KeywordDefData::LoadData() {
    LoadScript(kFile);
    bool isTable = false;
    if (state != nullptr) {
        // The handle goes before the state is closed.
        script::LuaObject table;
        GetObject(table, "Keywords");
        isTable = table.IsTable();
    }
    // The set is cleared only once a table was found, so calling LoadData again with a script that
    // gives none keeps the earlier definitions.
    if (isTable) {
        definitions.Clear();
        ForEachTableEntry("Keywords", [this](script::LuaObject& row) {
            auto info = std::make_unique<KeywordDefInfo>();
            script::GetString(info->Name, row, "Name", "");
            info->Level = script::GetInt(row, "Level", -1);
            info->Global = script::GetBool(row, "Global", false);
            if (!info->Name.empty()) {
                definitions.Add(info->Name, info); // the first row of a name wins
            }
        });
    }
    CloseState();
}

void KeywordDefData::GetAll(std::vector<const KeywordDefInfo*>& out) const {
    for (const auto& entry : definitions) {
        // These pointers are borrowed from the set; a later LoadData may clear it.
        out.push_back(entry.second);
    }
}
