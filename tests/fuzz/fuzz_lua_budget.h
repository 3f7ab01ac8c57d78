#pragma once
// The Lua harness's memory ceiling and instruction budget for fuzzed scripts, so that loops and memory
// bombs end quickly: an allocator that refuses past the ceiling and a count hook that raises an error
// once the budget is spent. Made on a new state and kept until the state is closed.
#include <cstddef>
#include <lua.hpp>

namespace fuzz {

class LuaBudget {
public:
    static constexpr size_t kMemoryLimit = 64u << 20;

    explicit LuaBudget(lua_State* state, int instructionBudget = 200000)
        : instructionBudget(instructionBudget) {
        inner = lua_getallocf(state, &innerUser);
        lua_setallocf(state, &LuaBudget::Alloc, this);
        current = this;
        lua_sethook(state, &LuaBudget::CountHook, LUA_MASKCOUNT, kHookStep);
    }
    ~LuaBudget() { current = nullptr; }
    LuaBudget(const LuaBudget&) = delete;
    LuaBudget& operator=(const LuaBudget&) = delete;

private:
    static constexpr int kHookStep = 1000;

    static void* Alloc(void* user, void* block, size_t oldSize, size_t newSize) {
        LuaBudget* budget = static_cast<LuaBudget*>(user);
        if (block == nullptr)
            oldSize = 0;
        if (newSize > oldSize && budget->used + (newSize - oldSize) > kMemoryLimit)
            return nullptr;
        void* result = budget->inner(budget->innerUser, block, oldSize, newSize);
        if (result != nullptr || newSize == 0)
            budget->used = budget->used - oldSize + newSize;
        return result;
    }
    static void CountHook(lua_State* state, lua_Debug*) {
        current->instructions += kHookStep;
        if (current->instructions > current->instructionBudget)
            luaL_error(state, "instruction budget spent");
    }

    static inline LuaBudget* current = nullptr;
    lua_Alloc inner = nullptr;
    void* innerUser = nullptr;
    size_t used = 0;
    int instructions = 0;
    int instructionBudget;
};

} // namespace fuzz
