/*
 * Turns a global Lua array of row tables into typed values for the data tables. ReadGlobalArray
 * finds the global, wraps a table found at a position in a DataRow and hands it to the caller's
 * callback. The DataRow copies its text-keyed entries once, and the typed readers then look there,
 * leaving the caller's default in place when a key is missing or of the wrong type. Nested tables
 * are fetched from the Lua stack again, so a row works only while its table stays on the stack.
 * Findings go to one shared, optional report.
 */
#include "hom/data/hom_data_table.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <lua.hpp>

#include "foundation/log.h"

namespace hom {

namespace {

// Not owned here: the pointer is only stored, so the report must stay alive until it is replaced
// or set to null. Null turns the findings off.
DataReport* gReport = nullptr;

// Counts every key of the table at the stack index by walking it (lua_next pushes, never allocates).
int CountEntries(lua_State* state, int index) {
    int count = 0;
    // The nil key starts the walk. The index has to be absolute or a pseudo-index, since a
    // relative one would point elsewhere after this push.
    lua_pushnil(state);
    while (lua_next(state, index) != 0) {
        ++count;
        // Drops the value but keeps the key, which the next lua_next needs to go on.
        lua_pop(state, 1);
    }
    return count;
}

// The slot must already hold a string: a number would be converted in place, and other types give
// a null pointer. The view points into Lua's memory and copies nothing.
std::string_view KeyView(lua_State* state, int index) {
    size_t length = 0;
    const char* text = lua_tolstring(state, index, &length);
    return std::string_view(text, length);
}

// Pushes the value of the string key of the table at the stack index without making the key a Lua
// string, which could fail in a full state; false (nothing pushed) when the key is missing.
bool PushStringKey(lua_State* state, int index, std::string_view key) {
    lua_pushnil(state);
    while (lua_next(state, index) != 0) {
        // Only string keys are compared: converting a number key in place would derail lua_next.
        if (lua_type(state, -2) == LUA_TSTRING && KeyView(state, -2) == key) {
            // Takes the key out from under the value, so that success leaves exactly one new slot
            // on the stack.
            lua_remove(state, -2);
            return true;
        }
        lua_pop(state, 1);
    }
    return false;
}

// Makes a relative index immune to later pushes: with 5 slots in use, -1 becomes 5 + -1 + 1 = 5.
// Pseudo-indices such as the globals table are passed through.
int AbsIndex(lua_State* state, int index) {
    return index > 0 || index <= LUA_REGISTRYINDEX ? index : lua_gettop(state) + index + 1;
}

// Cuts toward zero and clamps before the cast, because casting a double outside the int range is
// undefined: -2.7 gives -2, 3e9 gives 2147483647. NaN passes both comparisons, so the caller has
// to rule it out first.
int SaturatedInt(double number) {
    number = std::trunc(number);
    if (number >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (number <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(number);
}

// Describes an entry key that is not a row position, for the report.
std::string DescribeKey(lua_State* state, int index) {
    switch (lua_type(state, index)) {
    case LUA_TSTRING:
        return "key \"" + std::string(KeyView(state, index)) + "\"";
    case LUA_TNUMBER:
        return "index " + util::Format("%.17g", lua_tonumber(state, index));
    default:
        return std::string("a ") + lua_typename(state, lua_type(state, index)) + " key";
    }
}

} // namespace

void SetDataReport(DataReport* report) {
    gReport = report;
}

DataReport* GetDataReport() {
    return gReport;
}

ExpansionLimits& GetExpansionLimits() {
    // Handed out by reference, so a change made by a caller applies to later CheckExpansion calls.
    static ExpansionLimits limits;
    return limits;
}

// DataRow ------------------------------------------------------------------------------------------

DataRow::DataRow(lua_State* state_, int stackIndex, const std::string& file_, int row_)
    : state(state_), index(AbsIndex(state_, stackIndex)), file(file_), row(row_) {
    lua_pushnil(state);
    while (lua_next(state, index) != 0) {
        if (lua_type(state, -2) == LUA_TSTRING) {
            Entry entry;
            // Key and text views borrow Lua's memory, so neither may be used once the row table
            // can be collected.
            entry.key = KeyView(state, -2);
            entry.type = lua_type(state, -1);
            if (entry.type == LUA_TNUMBER) {
                entry.number = lua_tonumber(state, -1);
            } else if (entry.type == LUA_TBOOLEAN) {
                entry.boolean = lua_toboolean(state, -1) != 0;
            } else if (entry.type == LUA_TSTRING) {
                // The string lives as long as the row holds it.
                entry.text = KeyView(state, -1);
            }
            // A nested table is recorded with its type alone; Vec2 and ForEachNestedRow fetch its
            // content later through PushValue.
            entries.push_back(entry);
        }
        lua_pop(state, 1);
    }
}

const DataRow::Entry* DataRow::Find(std::string_view key) const {
    for (const Entry& entry : entries) {
        if (entry.key.size() == key.size() && std::memcmp(entry.key.data(), key.data(), key.size()) == 0) {
            return &entry;
        }
    }
    return nullptr;
}

void DataRow::Report(const std::string& text) const {
    if (gReport != nullptr) {
        gReport->Finding(file, row, text);
    }
}

// A missing key is normal and fails silently; only a wrong type is reported. The type must match
// exactly, so the text "5" is not taken as a number.
bool DataRow::Expect(const Entry* entry, std::string_view key, int type, const char* wanted) const {
    if (entry == nullptr) {
        return false;
    }
    if (entry->type == type) {
        return true;
    }
    if (gReport != nullptr) {
        Report("key " + std::string(key) + " holds a " + lua_typename(state, entry->type) + " where " +
               wanted + " belongs; the default is used");
    }
    return false;
}

bool DataRow::ExpectNumberOrBool(const Entry* entry, std::string_view key) const {
    if (entry == nullptr) {
        return false;
    }
    if (entry->type == LUA_TNUMBER || entry->type == LUA_TBOOLEAN) {
        return true;
    }
    // The entry is neither number nor boolean here, so this call always fails and serves to report
    // the mismatch.
    return Expect(entry, key, LUA_TBOOLEAN, "a flag");
}

void DataRow::Text(std::string_view key, std::string& out) const {
    const Entry* entry = Find(key);
    if (Expect(entry, key, LUA_TSTRING, "a text")) {
        // Assigning with the length keeps zero bytes inside the text.
        out.assign(entry->text.data(), entry->text.size());
    }
}

std::string DataRow::Text(std::string_view key) const {
    std::string out;
    Text(key, out);
    return out;
}

void DataRow::Int(std::string_view key, int& out) const {
    const Entry* entry = Find(key);
    // NaN leaves the default, as SaturatedInt cannot handle it.
    if (Expect(entry, key, LUA_TNUMBER, "a number") && !std::isnan(entry->number)) {
        out = SaturatedInt(entry->number);
    }
}

// Limits only the upper end; negative values pass unchanged. The warning goes to the log whether
// or not a report is set.
void DataRow::Bound(std::string_view key, int& value, int max) const {
    if (value <= max) {
        return;
    }
    ELOG(MSG_WARNING) << "Row " << row << " of " << file << ": " << std::string(key) << " " << value
                      << " is more than " << max << "; " << max << " taken";
    value = max;
}

void DataRow::Float(std::string_view key, float& out) const {
    const Entry* entry = Find(key);
    if (Expect(entry, key, LUA_TNUMBER, "a number")) {
        out = static_cast<float>(entry->number);
    }
}

void DataRow::Flag(std::string_view key, bool& out) const {
    const Entry* entry = Find(key);
    if (!ExpectNumberOrBool(entry, key)) {
        return;
    }
    // Numbers are cut to whole ones first, so 0.5 reads as false and -1 as true.
    out = entry->type == LUA_TBOOLEAN ? entry->boolean : std::trunc(entry->number) != 0.0;
}

void DataRow::Vec2(std::string_view key, math::Vec2& out) const {
    const Entry* entry = Find(key);
    if (!Expect(entry, key, LUA_TTABLE, "a pair of numbers") || !PushValue(key)) {
        return;
    }
    const int pair = lua_gettop(state);
    // Both keys count, whatever they are. In { 3, "a" } only x is set and y keeps its default; a
    // table with two named keys passes the count but changes neither.
    if (CountEntries(state, pair) == 2) {
        lua_rawgeti(state, pair, 1);
        if (lua_type(state, -1) == LUA_TNUMBER) {
            out.x = static_cast<float>(lua_tonumber(state, -1));
        }
        lua_rawgeti(state, pair, 2);
        if (lua_type(state, -1) == LUA_TNUMBER) {
            out.y = static_cast<float>(lua_tonumber(state, -1));
        }
    } else {
        Report("key " + std::string(key) + " is not a table of exactly two numbers; the default is used");
    }
    lua_settop(state, pair - 1);
}

void DataRow::ForEachNestedRow(std::string_view key, const std::function<void(const DataRow&)>& visit) const {
    const Entry* entry = Find(key);
    if (!Expect(entry, key, LUA_TTABLE, "a table") || !PushValue(key)) {
        return;
    }
    const int nested = lua_gettop(state);
    // Reading runs no script code, so counting once gives the count that a count after each entry would.
    const int count = CountEntries(state, nested);
    for (int i = 1; i <= count; ++i) {
        lua_rawgeti(state, nested, i);
        if (lua_type(state, -1) == LUA_TTABLE) {
            // The inner row carries the outer row's file and number, so its findings point to the
            // outer row. It is valid only during the visit.
            DataRow inner(state, lua_gettop(state), file, row);
            visit(inner);
        }
        // Drops the entry and anything the visit left behind, so the next round starts from the
        // same stack.
        lua_settop(state, nested);
    }
    lua_settop(state, nested - 1);
}

// On success the caller has one extra slot to remove; on failure the stack is unchanged.
bool DataRow::PushValue(std::string_view key) const {
    return PushStringKey(state, index, key);
}

// RecordDump ---------------------------------------------------------------------------------------

void RecordDump::Text(const std::string& key, const std::string& value) {
    Line(key + " = \"" + value + "\"");
}

// "%g" keeps six significant digits, so 1234567 is written as 1.23457e+06.
void RecordDump::Number(const std::string& key, double value) {
    Line(key + " = " + util::Format("%g", value));
}

void RecordDump::Flag(const std::string& key, bool value) {
    Line(key + " = " + (value ? "true" : "false"));
}

void RecordDump::Vec2(const std::string& key, const math::Vec2& value) {
    Line(key + " = { " + util::Format("%g, %g", double(value.x), double(value.y)) + " }");
}

// Two values give key = { "a", "b" }, and an empty list gives key = {}.
void RecordDump::List(const std::string& key, const std::vector<std::string>& values) {
    std::string text = key + " = {";
    for (size_t i = 0; i < values.size(); ++i) {
        text += (i == 0 ? " \"" : ", \"") + values[i] + "\"";
    }
    Line(text + (values.empty() ? "}" : " }"));
}

namespace detail {

bool ReadGlobalArray(lua_State* state, const std::string& file, const std::string& global,
                     const std::function<void(const DataRow&)>& read) {
    if (state == nullptr) {
        return false;
    }
    const int top = lua_gettop(state);
    // When the key is missing nothing was pushed, so the type test must come second. The stack is
    // reset to its old top in either case.
    if (!PushStringKey(state, LUA_GLOBALSINDEX, global) || lua_type(state, -1) != LUA_TTABLE) {
        if (gReport != nullptr) {
            gReport->Finding(file, 0,
                             "the global " + global + " is missing or not a table; the table is empty");
        }
        lua_settop(state, top);
        return false;
    }
    const int array = lua_gettop(state);
    // Rows go by index from 1 while the index is at most the number of all keys of the array (not its
    // length). Reading runs no script code, so the count cannot change from one row to the next.
    const int count = CountEntries(state, array);
    // With rows at 1, 2 and 5 the count is 3: index 3 is nil and skipped silently, and 5 is never
    // reached. A named key raises the count too, which merely adds a nil lookup at the end.
    for (int i = 1; i <= count; ++i) {
        lua_rawgeti(state, array, i);
        const int type = lua_type(state, -1);
        if (type == LUA_TTABLE) {
            DataRow row(state, lua_gettop(state), file, i);
            // The callback must copy what it keeps, since the row's table leaves the stack right
            // afterwards.
            read(row);
        } else if (type != LUA_TNIL && gReport != nullptr) {
            gReport->Finding(file, i,
                             std::string("not stored: a ") + lua_typename(state, type) + ", not a table");
        }
        lua_settop(state, array);
    }
    if (gReport != nullptr) {
        // Entries the walk above never reaches: keys that are not row positions, and rows past the count.
        lua_pushnil(state);
        while (lua_next(state, array) != 0) {
            // The type is tested first because lua_tonumber would also accept a text key such as
            // "2". With a count of 3, the keys 0, 1.5 and 5 are not positions.
            const bool position = lua_type(state, -2) == LUA_TNUMBER && [&] {
                const double key = lua_tonumber(state, -2);
                return key >= 1.0 && key <= static_cast<double>(count) && std::floor(key) == key;
            }();
            if (!position) {
                gReport->Finding(file, 0,
                                 "the entry at " + DescribeKey(state, -2) + " of " + global +
                                     " is never read as a row");
            }
            lua_pop(state, 1);
        }
    }
    lua_settop(state, top);
    // True means the table was found, even if it held no rows.
    return true;
}

void FirstRows::Note(uint32_t hash, int row, const std::string& key) {
    // emplace does not overwrite, so the first row noted for a hash stays.
    rows.emplace(hash, std::make_pair(row, key));
}

std::string FirstRows::Describe(uint32_t hash) const {
    auto it = rows.find(hash);
    if (it == rows.end()) {
        return "an earlier row";
    }
    // Gives, for example, row 3 ("lamp"). The key shown is the first row's own, so two different
    // names sharing a hash can be told apart.
    return "row " + std::to_string(it->second.first) + " (" + KeyText(it->second.second) + ")";
}

std::string KeyText(const std::string& key) {
    return "\"" + key + "\"";
}

// Meant to be asked before expanding, as it only judges the count: leftInFile is a copy, and the
// caller has to keep it up to date. A count equal to a limit is accepted.
bool CheckExpansion(const std::string& file, int row, long long count, int leftInFile) {
    const ExpansionLimits& limits = GetExpansionLimits();
    if (count <= limits.perRow && count <= leftInFile) {
        return true;
    }
    // A count over both limits is reported against the row limit. With 100 per row and 30 left, a
    // count of 50 gets the file message instead.
    if (count > limits.perRow) {
        ELOG(MSG_WARNING) << "Row " << row << " of " << file << " would expand into "
                          << util::Format("%lld", count) << " records, more than the limit of "
                          << limits.perRow << " per row; the row is refused";
    } else {
        ELOG(MSG_WARNING) << "Row " << row << " of " << file << " would expand into "
                          << util::Format("%lld", count) << " records, more than the " << leftInFile
                          << " left of the limit of " << limits.perFile << " per file; the row is refused";
    }
    return false;
}

} // namespace detail

} // namespace hom
