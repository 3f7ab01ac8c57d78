#pragma once
// Every data table by name, for the tools, the developer console and the fuzz target.
#include <string>
#include <vector>

#include "hom/data/hom_data_table.h"

struct lua_State;

namespace hom {

struct DataTableEntry {
    // The file's base name ("items", "sounds"), by which the console and the tools name the table.
    const char* name;
    // The table's single instance, loaded on first use.
    DataTableInfo& (*instance)();
    // Drops the instance, so that the next use reads the file again (tests and the data checker).
    void (*reset)();
};

// The tables in the order of their files' description.
const std::vector<DataTableEntry>& DataTables();
// By the file's base name, the table's class name or its file path, letter case ignored; none when unknown.
const DataTableEntry* FindDataTable(const std::string& name);
// Tests only: drops every table and the difficulty table.
void ResetDataTablesForTests();

// The record of a table by key as text lines, or a line saying why there is none.
std::vector<std::string> DumpDataRecord(const std::string& table, const std::string& key);

// Gives the console's script state the command DumpRecord(table, key), which logs the record's lines.
void RegisterDataConsoleCommands(lua_State* state);

} // namespace hom
