#pragma once
// What every game data table under infos/ has in common: one Lua file defining one global array of row
// tables, read once into an owning, case-insensitive set of records; the first row of a key wins, rows
// without a key and rows that are not tables are passed over, and the tables log nothing of their own.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "foundation/state_holder.h"
#include "foundation/vec2.h"

struct lua_State;

namespace hom {

// Hears what the tables pass over in silence: rows left without a record and keys whose Lua type made
// them fall back to their default. The data checker installs one; the game never does, and then nothing
// is collected.
class DataReport {
public:
    virtual ~DataReport() = default;
    // row is the Lua index of the row, 0 for the file as a whole.
    virtual void Finding(const std::string& file, int row, const std::string& text) = 0;
};
void SetDataReport(DataReport* report);
DataReport* GetDataReport();

// A numbered run of sounds or item-list entries and a recipe range each expand one row into many
// records. Rows beyond these bounds are refused with a warning, so that a typo such as ToIdx 2000000000
// cannot exhaust memory. Real files stay far below them (a run of a few dozen).
struct ExpansionLimits {
    static constexpr int kDefaultPerRow = 10000;
    static constexpr int kDefaultPerFile = 1000000;
    // Records one row may expand into.
    int perRow = kDefaultPerRow;
    // Expanded records of one file taken together.
    int perFile = kDefaultPerFile;
};
// The process-wide bounds; tests and the fuzz target lower them.
ExpansionLimits& GetExpansionLimits();

// One row table of a data file. Its entries are looked at once; reading them afterwards runs no script
// code and allocates nothing inside the script state, so it cannot fail however full the state is.
// Every typed read leaves its output alone when the key is missing or holds another Lua type.
class DataRow {
public:
    // The row is the table at the stack index; it must stay there while the object is used.
    DataRow(lua_State* state, int stackIndex, const std::string& file, int row);

    int GetRow() const { return row; }
    const std::string& GetFile() const { return file; }
    bool Has(std::string_view key) const { return Find(key) != nullptr; }

    // A string; a number is not converted.
    void Text(std::string_view key, std::string& out) const;
    std::string Text(std::string_view key) const;
    // A number, truncated and saturated to 32 bits.
    void Int(std::string_view key, int& out) const;
    void Float(std::string_view key, float& out) const;
    // A boolean, or a number (true when not 0).
    void Flag(std::string_view key, bool& out) const;
    // A table of exactly two entries; a component that is not a number keeps its old value.
    void Vec2(std::string_view key, math::Vec2& out) const;
    // Calls visit(entry) for each table among the entries 1..N of a nested array, N counting every key.
    void ForEachNestedRow(std::string_view key, const std::function<void(const DataRow&)>& visit) const;

    // The report is told about a value the table refuses.
    void Report(const std::string& text) const;
    // A count the game makes that many things of, kept to max with a warning that names the file, the
    // row and the value asked for.
    void Bound(std::string_view key, int& value, int max) const;

private:
    struct Entry {
        std::string_view key;
        int type = 0;
        double number = 0.0;
        bool boolean = false;
        std::string_view text;
    };
    const Entry* Find(std::string_view key) const;
    // Reports a key of the wrong Lua type; false when the entry is missing or not of that type.
    bool Expect(const Entry* entry, std::string_view key, int type, const char* wanted) const;
    bool ExpectNumberOrBool(const Entry* entry, std::string_view key) const;
    // Leaves the value of the key on the stack top; false (nothing pushed) when it is missing.
    bool PushValue(std::string_view key) const;

    lua_State* state;
    int index;
    const std::string& file;
    int row;
    std::vector<Entry> entries;
};

// A plain field of a record: its Lua key and where it lives in the record. Readers and the record
// dump share one list per record type.
template <typename R> struct Field {
    using Member = std::variant<std::string R::*, int R::*, float R::*, bool R::*, math::Vec2 R::*>;
    const char* key;
    Member member;
};

template <typename R> void ReadFields(const DataRow& row, R& record, std::span<const Field<R>> fields) {
    for (const Field<R>& field : fields) {
        std::visit(
            [&](auto member) {
                using Value = std::remove_cvref_t<decltype(record.*member)>;
                if constexpr (std::is_same_v<Value, std::string>) {
                    row.Text(field.key, record.*member);
                } else if constexpr (std::is_same_v<Value, int>) {
                    row.Int(field.key, record.*member);
                } else if constexpr (std::is_same_v<Value, float>) {
                    row.Float(field.key, record.*member);
                } else if constexpr (std::is_same_v<Value, bool>) {
                    row.Flag(field.key, record.*member);
                } else {
                    row.Vec2(field.key, record.*member);
                }
            },
            field.member);
    }
}

// Lines of "Key = value" for the record dump of the developer console and the tools.
class RecordDump {
public:
    void Text(const std::string& key, const std::string& value);
    void Number(const std::string& key, double value);
    void Flag(const std::string& key, bool value);
    void Vec2(const std::string& key, const math::Vec2& value);
    void List(const std::string& key, const std::vector<std::string>& values);
    void Line(const std::string& text) { lines.push_back(prefix + text); }
    // Nested records are indented.
    void Indent(bool in) {
        prefix = in ? prefix + "   " : prefix.substr(0, prefix.size() >= 3 ? prefix.size() - 3 : 0);
    }

    std::vector<std::string> lines;

private:
    std::string prefix;
};

template <typename R> void DumpFields(RecordDump& dump, const R& record, std::span<const Field<R>> fields) {
    for (const Field<R>& field : fields) {
        std::visit(
            [&](auto member) {
                using Value = std::remove_cvref_t<decltype(record.*member)>;
                if constexpr (std::is_same_v<Value, std::string>) {
                    dump.Text(field.key, record.*member);
                } else if constexpr (std::is_same_v<Value, bool>) {
                    dump.Flag(field.key, record.*member);
                } else if constexpr (std::is_same_v<Value, math::Vec2>) {
                    dump.Vec2(field.key, record.*member);
                } else {
                    dump.Number(field.key, record.*member);
                }
            },
            field.member);
    }
}

// What the tools, the console and the fuzz target see of every table, whatever its record type.
class DataTableInfo {
public:
    virtual ~DataTableInfo() = default;
    virtual const std::string& GetFileName() const = 0;
    virtual const std::string& GetGlobalName() const = 0;
    virtual int GetRecordCount() const = 0;
    // The last load ran the file and found its global array (an array without rows counts).
    virtual bool IsLoaded() const = 0;
    // Empties the table and reads the rows out of a state the caller ran the file in; the state stays
    // the caller's. The fuzz target runs its bytes in a state with a memory ceiling and a budget.
    virtual void LoadFromState(lua_State* state) = 0;
    // The record of that key as dump lines; false when there is none.
    virtual bool DumpRecord(const std::string& key, RecordDump& dump) const = 0;
};

namespace detail {

// Runs read(row) for each table among the entries 1..N of the global array, N counting every key of it.
// Rows that are not tables, a missing global and entries that are never visited go to the report only.
// False when there is no global array.
bool ReadGlobalArray(lua_State* state, const std::string& file, const std::string& global,
                     const std::function<void(const DataRow&)>& read);

// Keeps the first row of each key during one load, so that a duplicate can name it in the report.
class FirstRows {
public:
    void Clear() { rows.clear(); }
    void Note(uint32_t hash, int row, const std::string& key);
    std::string Describe(uint32_t hash) const;

private:
    std::unordered_map<uint32_t, std::pair<int, std::string>> rows;
};

std::string KeyText(const std::string& key);

// True when count records fit both limits; otherwise logs the refusal.
bool CheckExpansion(const std::string& file, int row, long long count, int leftInFile);

} // namespace detail

// The base of the tables: the loading protocol over the records set of script::StateDataAbstract.
template <typename T> class HOMDataTable : public script::StateDataAbstract<T>, public DataTableInfo {
public:
    const std::string& GetFileName() const override { return file; }
    const std::string& GetGlobalName() const override { return global; }
    int GetRecordCount() const override { return this->records.Count(); }
    bool IsLoaded() const override { return loaded; }

    // Empties the table and reads its file again; a file that is missing or does not run leaves it
    // empty (the script holder logs that).
    void LoadData() override {
        BeginLoad();
        loaded = this->LoadScript(file) && ReadState(this->state);
    }

    void LoadFromState(lua_State* source) override {
        BeginLoad();
        loaded = ReadState(source);
    }

    bool DumpRecord(const std::string& key, RecordDump& dump) const override {
        const T* record = this->Find(key);
        if (record == nullptr) {
            return false;
        }
        Dump(*record, dump);
        return true;
    }

protected:
    HOMDataTable(std::string file, std::string global) : file(std::move(file)), global(std::move(global)) {}

    // Each table reads its rows and dumps its records.
    virtual void ReadRow(const DataRow& row) = 0;
    virtual void Dump(const T& record, RecordDump& dump) const = 0;
    // Tables with derived data beside the set empty it here.
    virtual void ClearDerived() {}

    // Stores the record under the key; false (the row's record is freed) for an empty key or a key
    // already held, the first row of a key winning.
    bool Store(const std::string& key, std::unique_ptr<T>& record, const DataRow& row, const char* keyName) {
        DataReport* report = GetDataReport();
        if (key.empty()) {
            if (report != nullptr) {
                report->Finding(file, row.GetRow(), std::string("not stored: no ") + keyName);
            }
            return false;
        }
        const uint32_t hash = this->records.Hash(key);
        if (!this->records.AddHashed(hash, record.get())) {
            if (report != nullptr) {
                report->Finding(file, row.GetRow(),
                                "not stored: " + detail::KeyText(key) + " repeats the key of " +
                                    firstRows.Describe(hash) + " (letter case ignored)");
            }
            return false;
        }
        record.release();
        if (report != nullptr) {
            firstRows.Note(hash, row.GetRow(), key);
        }
        return true;
    }

    // Whether a row may expand into count records; when not, a warning names the file and the row.
    bool AllowExpansion(long long count, const DataRow& row) {
        if (!detail::CheckExpansion(file, row.GetRow(), count, expansionLeft)) {
            return false;
        }
        expansionLeft -= static_cast<int>(count);
        return true;
    }

private:
    void BeginLoad() {
        this->records.Clear();
        ClearDerived();
        firstRows.Clear();
        expansionLeft = GetExpansionLimits().perFile;
    }
    bool ReadState(lua_State* source) {
        const bool found =
            detail::ReadGlobalArray(source, file, global, [this](const DataRow& row) { ReadRow(row); });
        firstRows.Clear();
        return found;
    }

    std::string file;
    std::string global;
    detail::FirstRows firstRows;
    bool loaded = false;
    // Expanded records left for this file under the limits.
    int expansionLeft = 0;
};

// The single instance of a table: built and loaded on its first use, its script state closed at once,
// destroyed at process exit in reverse order of construction (after nothing that may still use it).
template <typename T> std::unique_ptr<T>& TableSlot() {
    // The registry must outlive every table, so it is made first (once: each look-up comes here).
    static const bool registryMade = (script::StateDataRegistry::Instance(), true);
    static_cast<void>(registryMade);
    static std::unique_ptr<T> slot;
    return slot;
}

template <typename T> T& TableInstance() {
    std::unique_ptr<T>& slot = TableSlot<T>();
    if (!slot) {
        slot.reset(new T());
        slot->LoadData();
        slot->CloseState();
    }
    return *slot;
}

} // namespace hom
