#pragma once
// The base of every class that reads its data from a script, the data-table template with its
// registry, and the table of named numeric constants.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/named_set.h"
#include "foundation/scripthelper.h"

struct lua_State;

namespace script {

// Instructions a start-up script may run: far more than a data script needs, a few milliseconds of
// work. The fuzzing harness gives every script the same.
inline constexpr int kScriptInstructionBudget = 200000;

class StateHolder {
public:
    struct NodeData {
        virtual ~NodeData() = default;
        std::string name;
    };

    StateHolder() = default;
    StateHolder(const StateHolder&) = delete;
    StateHolder& operator=(const StateHolder&) = delete;
    virtual ~StateHolder();

    // Fills the derived class's structures; empty here.
    virtual void LoadData() {}

    // Runs the file in a new bare state kept by the holder; false (and no state) when it fails. With a
    // budget, the file is stopped once it has run that many instructions (a script that never returns).
    bool LoadScript(const std::string& path, int instructionBudget = 0);
    void CloseState();
    // The global of that name; nil, with a warning, without a state.
    void GetObject(LuaObject& out, std::string_view name);
    void GetObjectString(const std::string& def, std::string& out, std::string_view tableName,
                         std::string_view key);
    bool GetObjectBool(bool def, std::string_view tableName, std::string_view key);

    lua_State* GetState() const { return state; }

protected:
    // visit(entry) for each table in the global array of that name; nothing without a state or an array.
    template <typename Visit> void ForEachTableEntry(std::string_view globalName, Visit&& visit) {
        if (state == nullptr) {
            return;
        }
        LuaObject table;
        GetObject(table, globalName);
        if (!table.IsTable()) {
            return;
        }
        // Reading runs no script code, so the entry count cannot change while the entries are visited.
        const int count = table.GetCount();
        for (int i = 1; i <= count; ++i) {
            LuaObject entry = table.GetByIndex(i);
            if (entry.IsTable()) {
                visit(entry);
            }
        }
    }

    lua_State* state = nullptr;
    num::NamedSet<NodeData> nodes{true, true};
    std::string scriptName;
    std::string tableName;
};

// Every live data table, in construction order.
class StateDataRegistry {
public:
    static std::vector<StateHolder*>& Instance();
    static void Add(StateHolder* object);
    static void Remove(StateHolder* object);
};

// A table of records of type T, read from one script into `records` by the concrete table's LoadData.
template <typename T> class StateDataAbstract : public StateHolder {
public:
    StateDataAbstract() { StateDataRegistry::Add(this); }
    ~StateDataAbstract() override {
        StateDataRegistry::Remove(this);
        records.Clear();
    }

    void LoadData() override {}
    virtual void OnDataHook(void* /*user*/) {}

    T* Find(const std::string& name) const { return records.Find(name); }

    num::NamedSet<T> records{true, true};

protected:
    // The loading protocol of every data table: run the file, take the global array, and make one
    // record per table entry with read(entry, record) -> the record's name. The first record of a
    // name stays.
    template <typename Read>
    void LoadTable(const std::string& file, std::string_view globalName, Read&& read) {
        records.Clear();
        LoadScript(file);
        ForEachTableEntry(globalName, [&](LuaObject& entry) {
            auto record = std::make_unique<T>();
            std::string name = read(entry, *record);
            records.Add(name, record);
        });
    }
};

class ScriptConstants : public StateHolder {
public:
    struct ValueSet {
        std::string Name;
        float Data = 0.0f;
    };

    static ScriptConstants& Instance();
    // Tests only: the next Instance reads the file again.
    static void ResetForTests();

    ScriptConstants();
    void LoadData() override;
    float GetValue(const std::string& name, float def) const;

    num::NamedSet<ValueSet> values{true, true};
};

float GetConstant(const std::string& name, float def);

} // namespace script
