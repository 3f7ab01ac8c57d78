#pragma once
// Shared script states by file: with the cache on, a script runs once and every user gets its state.
#include <string>
#include <vector>

#include "foundation/named_set.h"

struct lua_State;

namespace script {

class StateCache {
public:
    struct LuaStateCache {
        lua_State* state = nullptr;
        std::string file;
        int refs = 0;
        int acquisitions = 0;
        bool loaded = false;
    };

    static StateCache& Instance();
    // Tests only: forgets every entry (closing its state) and switches the cache off.
    static void ResetForTests();

    StateCache() = default;
    StateCache(const StateCache&) = delete;
    StateCache& operator=(const StateCache&) = delete;
    // Deletes the entries without closing their states: shutdown clears with force first.
    ~StateCache() = default;

    // The file's state, or null when it does not load. With the cache off the caller owns the state
    // and gives it back through ReleaseState.
    lua_State* GetState(const std::string& file, bool noRef = false);
    void ReleaseState(lua_State* state);
    bool Reload(const std::string& file);
    bool Clear(bool force);
    void ClearEntry(LuaStateCache* entry, std::vector<LuaStateCache*>& toRemove, bool force);

    LuaStateCache* FindEntry(const std::string& file) const { return entries.Find(file); }
    int GetEntryCount() const { return entries.Count(); }

    bool enabled = false;

private:
    num::NamedSet<LuaStateCache> entries{true, true};
};

} // namespace script
