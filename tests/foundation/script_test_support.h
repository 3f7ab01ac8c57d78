#pragma once
// Shared by the script tests: a state that is closed with the object, and a scratch folder that is
// also the working folder, so that relative script paths resolve inside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <lua.hpp>
#include <string>

#include "foundation/file_test_support.h"
#include "foundation/scripthelper.h"

namespace testsupport {

class ScopedState {
public:
    explicit ScopedState(bool openLibs = false) : state(script::NewState(openLibs)) {}
    ~ScopedState() { script::CloseState(state); }
    ScopedState(const ScopedState&) = delete;
    ScopedState& operator=(const ScopedState&) = delete;
    lua_State* get() const { return state; }
    operator lua_State*() const { return state; }

private:
    lua_State* state;
};

class ScriptFolder : public ScratchDir {
public:
    ScriptFolder() : previous(std::filesystem::current_path()) { std::filesystem::current_path(Path()); }
    ~ScriptFolder() { std::filesystem::current_path(previous); }

private:
    std::filesystem::path previous;
};

// The global's value as a handle.
inline script::LuaObject Global(lua_State* state, const char* name) {
    script::LuaObject value;
    script::GetGlobal(value, state, name);
    return value;
}

} // namespace testsupport
