/*
 * Hands out Lua states by script file and counts who holds them. GetState either finds an entry or
 * runs the file and records the outcome, ReleaseState lowers the count, and Reload and Clear are
 * what close a cached state. A count of 0 therefore does not close anything; it only permits a
 * reload or an unforced clear. With the cache off no entry is made, and each state belongs to the
 * caller until ReleaseState closes it.
 */
#include "foundation/state_cache.h"

#include <memory>

#include "foundation/log.h"
#include "foundation/scripthelper.h"

namespace script {

namespace {
std::unique_ptr<StateCache>& CacheSlot() {
    static std::unique_ptr<StateCache> instance;
    return instance;
}
} // namespace

StateCache& StateCache::Instance() {
    auto& slot = CacheSlot();
    if (!slot) {
        slot = std::make_unique<StateCache>();
    }
    return *slot;
}

// The cache is switched on first because Clear does nothing while it is off, and the slot's
// destructor would not close the states. The next Instance call builds a fresh cache.
void StateCache::ResetForTests() {
    auto& slot = CacheSlot();
    if (slot) {
        slot->enabled = true;
        slot->Clear(true);
        slot.reset();
    }
}

lua_State* StateCache::GetState(const std::string& file, bool noRef) {
    if (enabled) {
        // An entry whose load failed answers with null at once, so a broken script is not run
        // again on every request; Reload or Clear removes such an entry.
        if (LuaStateCache* entry = entries.Find(file)) {
            if (!entry->loaded) {
                ELOG(MSG_ERROR) << "Unable to load script " << file << "!";
                return nullptr;
            }
            if (!noRef) {
                ++entry->refs;
                ++entry->acquisitions;
            }
            return entry->state;
        }
    }
    lua_State* state = NewState(false);
    bool loaded = state != nullptr && DoFile(state, file);
    if (!loaded) {
        ELOG(MSG_ERROR) << "Unable to load script " << file << "!";
        CloseState(state);
        state = nullptr;
    }
    // Failures are stored too, with a null state and no references. A successful first load counts
    // as one reference unless noRef is set.
    if (enabled) {
        auto entry = std::make_unique<LuaStateCache>();
        entry->state = state;
        entry->file = file;
        entry->refs = entry->acquisitions = (loaded && !noRef) ? 1 : 0;
        entry->loaded = loaded;
        entries.Add(file, entry);
    }
    return state;
}

void StateCache::ReleaseState(lua_State* state) {
    if (state == nullptr) {
        return;
    }
    if (enabled) {
        // Entries are keyed by file, so finding one by its state takes a walk over all of them. A
        // state that no entry holds, such as one taken while the cache was off, falls through and
        // is closed.
        for (const auto& pair : entries) {
            LuaStateCache* entry = pair.second;
            if (entry != nullptr && entry->loaded && entry->state == state) {
                // Users who took the state without a reference must not drive the count below 0.
                if (entry->refs > 0) {
                    --entry->refs;
                }
                return;
            }
        }
        ELOG(MSG_WARNING) << "Could not find the state to release!!!";
    }
    CloseState(state);
}

bool StateCache::Reload(const std::string& file) {
    if (!enabled) {
        return true;
    }
    LuaStateCache* entry = entries.Find(file);
    if (entry == nullptr) {
        ELOG(MSG_WARNING) << "File " << file << " does not exist in cache, no need to reload!!!";
        return false;
    }
    // Users hold the raw state pointer, so replacing a state that is still referenced would leave
    // them with a closed one.
    if (entry->refs > 0) {
        ELOG(MSG_WARNING) << "Unable to reload " << file << " !!! File still in use!!!";
        return false;
    }
    // The count is carried over by hand: the new entry made by GetState with noRef starts at 0
    // acquisitions.
    const int acquisitions = entry->acquisitions;
    CloseState(entry->state);
    entry->state = nullptr;
    // The old entry must go before GetState runs, which would otherwise find it and return its
    // null state instead of running the file.
    entries.Remove(file);
    if (GetState(file, true) == nullptr) {
        ELOG(MSG_WARNING) << "Failed to properly reload file " << file << " !!!";
        return false;
    }
    entry = entries.Find(file);
    if (entry == nullptr) {
        ELOG(MSG_WARNING) << "Reloaded successfully, but could not find " << file << " in cache???";
        return false;
    }
    entry->acquisitions = acquisitions;
    return true;
}

// Closes the state but only lists the entry for removal, because Clear is still iterating over the
// set when it calls this. An unforced call leaves a referenced entry untouched and unlisted.
void StateCache::ClearEntry(LuaStateCache* entry, std::vector<LuaStateCache*>& toRemove, bool force) {
    if (entry == nullptr) {
        return;
    }
    if (!entry->loaded) {
        toRemove.push_back(entry);
        return;
    }
    if (entry->refs > 0) {
        if (!force) {
            ELOG(MSG_WARNING) << "Cannot clear state " << entry->file << ", still open!!!";
            return;
        }
        ELOG(MSG_ERROR) << "Warning!!! Forced clear state " << entry->file << ", still open!!!";
    }
    CloseState(entry->state);
    entry->state = nullptr;
    entry->refs = 0;
    toRemove.push_back(entry);
}

bool StateCache::Clear(bool force) {
    if (!enabled) {
        return true;
    }
    std::vector<LuaStateCache*> toRemove;
    for (const auto& pair : entries) {
        ClearEntry(pair.second, toRemove, force);
    }
    // Equal counts mean nothing was held back. With 5 entries and 1 still in use, 4 are listed,
    // those 4 are removed singly and the result is false.
    if (static_cast<int>(toRemove.size()) == entries.Count()) {
        entries.Clear();
        return true;
    }
    for (LuaStateCache* entry : toRemove) {
        entries.Remove(entry->file);
    }
    return false;
}

} // namespace script
