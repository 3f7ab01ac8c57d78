#pragma once
// string.pack and string.unpack for scripts, in the manner of later Lua versions:
//   string.pack(fmt, v1, v2, ...) -> string
//   string.unpack(fmt, s [, pos]) -> v1, v2, ..., position after the last byte read
// Format: ' ' ignored; '<' little endian (the default), '>' big endian, '=' native (little);
// b/B 1-byte, h/H 2-byte, i[n]/I[n] n-byte (default 4), l/L 4-byte, j/J 8-byte, T 4-byte size
// (lower case signed, upper case unsigned); f float, d and n double; s[n] string after an n-byte
// length (default 4); z zero-terminated string; x one zero byte; c<n> fixed n-byte string.
// Integers are Lua numbers: 8-byte values beyond 2^53 lose precision.
struct lua_State;

namespace script {

// Adds pack and unpack to the state's string table; nothing when the state has none.
void OpenPackFunctions(lua_State* state);

} // namespace script
