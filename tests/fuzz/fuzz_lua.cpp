// fuzz-libs: foundation
// Arbitrary bytes as a script: through the language rewriter, then loaded and run in a bare state with
// a memory ceiling and an instruction budget, so that loops and memory bombs end quickly. The state
// also gets string.pack and string.unpack (and nothing else of the string library).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <lua.hpp>
#include <string>

#include "foundation/lua_pack.h"
#include "foundation/lua_translate.h"
#include "foundation/scripthelper.h"
#include "foundation/state_holder.h"
#include "foundation/vfs.h"
#include "fuzz/fuzz_lua_budget.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // The quick filter may only rule out what the tokens do not hold.
    if (script::detail::TokensUseExtensions(text) && !script::detail::QuickScanMayUseExtensions(text)) {
        std::abort();
    }
    script::TranslateResult translated;
    const bool translatedOk = script::TranslateSource(text, translated);
    if (translatedOk && translated.changed) {
        // The rewrite inserts no line breaks and drops none: every line keeps its number.
        auto count = [](std::string_view s, char c) { return std::count(s.begin(), s.end(), c); };
        if (count(text, '\n') != count(translated.text, '\n') ||
            count(text, '\r') != count(translated.text, '\r')) {
            std::abort();
        }
    }

    lua_State* state = script::NewState(false);
    if (state == nullptr) {
        return 0;
    }
    fuzz::LuaBudget budget(state, script::kScriptInstructionBudget);
    // No file access from fuzzed scripts.
    lua_pushnil(state);
    lua_setglobal(state, "dofile");
    lua_newtable(state);
    lua_setglobal(state, "string");
    script::OpenPackFunctions(state);

    // Source the stock interpreter accepts is plain Lua: the rewriter must take it and leave it as it is.
    if (size > 0 && data[0] != LUA_SIGNATURE[0]) {
        int status = luaL_loadbuffer(state, text.data(), text.size(), nullptr);
        lua_settop(state, 0);
        if (status == 0 && (!translatedOk || translated.changed)) {
            std::abort();
        }
    }

    vfs::FileData file;
    file.Assign(data, static_cast<uint32_t>(size));
    file.SetName("fuzz.lua");
    script::DoBuffer(state, file);

    script::CloseState(state);
    return 0;
}
