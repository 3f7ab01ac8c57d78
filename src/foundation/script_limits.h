#pragma once
// What a script may take. Every state from script::NewState is bounded: a script that asks for more
// memory than the budget is stopped with a memory error, and so is a running script file once the
// program is asked to end (SIGTERM, SIGINT); a script file that one of the limits stopped is named in a
// log line.
#include <cstddef>

struct lua_State;

namespace script {

// Memory one script state may take: far more than any data or configuration script needs.
inline constexpr size_t kScriptMemoryBudget = size_t(256) << 20;

// Instructions the state's next scripts may run in all (0: no limit), counted in steps of a thousand.
void SetInstructionBudget(lua_State* state, int instructions);

} // namespace script
