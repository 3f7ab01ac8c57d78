/*
 * Lets a class own one Lua state, run a script in it and read globals out of it. LoadScript
 * replaces the held state, the getters read from it, and CloseState ends it, at the latest in the
 * destructor. The registry keeps a plain list of live tables, and the constants table shows the
 * usual course: load the script, copy its values into records, then close the state. GetConstant
 * reaches that table through an instance built on first use.
 */
#include "foundation/state_holder.h"

#include <algorithm>
#include <lua.hpp>

#include "foundation/log.h"
#include "foundation/script_limits.h"

namespace script {

StateHolder::~StateHolder() {
    CloseState();
}

bool StateHolder::LoadScript(const std::string& path, int instructionBudget) {
    // A state still held would otherwise be lost.
    CloseState();
    state = NewState(false);
    SetInstructionBudget(state, instructionBudget);
    const bool ran = state != nullptr && DoFile(state, path);
    // The values it left are read later without a limit.
    SetInstructionBudget(state, 0);
    if (ran) {
        return true;
    }
    ELOG(MSG_ERROR) << "Unable to load Script from " << path << "!";
    CloseState();
    return false;
}

// Clearing the pointer makes a second call harmless, as when the destructor runs after an explicit
// close. The script:: prefix is needed because this member hides the free function of the same
// name.
void StateHolder::CloseState() {
    if (state != nullptr) {
        script::CloseState(state);
        state = nullptr;
    }
}

void StateHolder::GetObject(LuaObject& out, std::string_view name) {
    if (state == nullptr) {
        ELOG(MSG_WARNING) << "Unable to find Object " << std::string(name) << " : Invalid script file";
        out.Reset();
        return;
    }
    GetGlobal(out, state, name);
}

void StateHolder::GetObjectString(const std::string& def, std::string& out, std::string_view table,
                                  std::string_view key) {
    LuaObject object;
    GetObject(object, table);
    GetString(out, object, key, def);
}

bool StateHolder::GetObjectBool(bool def, std::string_view table, std::string_view key) {
    LuaObject object;
    GetObject(object, table);
    // A missing table, or no state at all, ends here with the default, before any key is looked
    // up.
    if (object.IsNil()) {
        return def;
    }
    return GetBool(object, key, def);
}

std::vector<StateHolder*>& StateDataRegistry::Instance() {
    // Never destroyed: a table held by a static made before the list leaves it while the process exits.
    static auto* list = new std::vector<StateHolder*>;
    return *list;
}

// The list stores plain pointers and owns nothing, so an object has to be removed before it dies;
// StateDataAbstract does both in its constructor and destructor.
void StateDataRegistry::Add(StateHolder* object) {
    Instance().push_back(object);
}

void StateDataRegistry::Remove(StateHolder* object) {
    auto& list = Instance();
    auto it = std::find(list.begin(), list.end(), object);
    if (it != list.end()) {
        list.erase(it);
    }
}

namespace {
// Keeps the pointer reachable by both Instance and ResetForTests. A reference obtained from
// Instance is dangling once the slot has been reset.
std::unique_ptr<ScriptConstants>& ConstantsSlot() {
    static std::unique_ptr<ScriptConstants> instance;
    return instance;
}
} // namespace

ScriptConstants& ScriptConstants::Instance() {
    auto& slot = ConstantsSlot();
    if (!slot) {
        slot = std::make_unique<ScriptConstants>();
    }
    return *slot;
}

void ScriptConstants::ResetForTests() {
    ConstantsSlot().reset();
}

// The qualified name spells out what a virtual call does in a constructor anyway: it runs this
// class's LoadData. The state can be closed afterwards because GetValue reads only the copied
// records.
ScriptConstants::ScriptConstants() {
    ScriptConstants::LoadData();
    CloseState();
}

void ScriptConstants::LoadData() {
    LoadScript("infos/constants.lua");
    // If the script did not load there is no state, the visit below does nothing and values stays
    // empty, so every GetValue returns its default.
    values.Clear();
    ForEachTableEntry("Constants", [this](const LuaObject& entry) {
        auto value = std::make_unique<ValueSet>();
        GetString(value->Name, entry, "Name", "");
        value->Data = GetFloat(entry, "Data", 0.0f);
        if (!value->Name.empty()) {
            // The key is a separate copy so that it does not refer into the record handed over in
            // the same call. Entries without a name are skipped.
            std::string name = value->Name;
            values.Add(name, value);
        }
    });
}

float ScriptConstants::GetValue(const std::string& name, float def) const {
    const ValueSet* value = values.Find(name);
    return value != nullptr ? value->Data : def;
}

float GetConstant(const std::string& name, float def) {
    return ScriptConstants::Instance().GetValue(name, def);
}

} // namespace script
