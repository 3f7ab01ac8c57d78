/*
 * Adds pack and unpack to Lua's string table, which turn Lua values into binary strings and back
 * as a format string directs. Both walk the format with the same reader, which hands out one
 * option at a time and keeps the current byte order. Numbers enter and leave as doubles, and
 * integers, float bits and length prefixes share one pair of byte routines. A bad format, value or
 * data string raises a Lua error, which does not return, so the code after a check can rely on it.
 */
#include "foundation/lua_pack.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <lua.hpp>

namespace script {
namespace {

enum class Kind { Int, Uint, Float, Double, Sized, Zero, Pad, Fixed, None };

// The size is the width in bytes of a number, of the length prefix for Sized, or of the whole
// field for Fixed.
struct Option {
    Kind kind = Kind::None;
    int size = 0;
};

class Format {
public:
    Format(lua_State* state, const char* text) : state(state), p(text) {}

    // False at the end of the format.
    bool Next(Option& option) {
        // Spaces and byte-order marks yield no option and loop on. An order holds until the next
        // mark: "<h>h" with 1 and 1 gives 01 00 00 01.
        for (;;) {
            char c = *p;
            if (c == 0) {
                return false;
            }
            ++p;
            switch (c) {
            case ' ':
                continue;
            case '<':
            case '=':
                little = true;
                continue;
            case '>':
                little = false;
                continue;
            case 'b':
                option = {Kind::Int, 1};
                return true;
            case 'B':
                option = {Kind::Uint, 1};
                return true;
            case 'h':
                option = {Kind::Int, 2};
                return true;
            case 'H':
                option = {Kind::Uint, 2};
                return true;
            case 'l':
                option = {Kind::Int, 4};
                return true;
            case 'L':
            case 'T':
                option = {Kind::Uint, 4};
                return true;
            case 'j':
                option = {Kind::Int, 8};
                return true;
            case 'J':
                option = {Kind::Uint, 8};
                return true;
            case 'i':
                option = {Kind::Int, Size(4)};
                return true;
            case 'I':
                option = {Kind::Uint, Size(4)};
                return true;
            case 'f':
                option = {Kind::Float, 4};
                return true;
            case 'd':
            case 'n':
                option = {Kind::Double, 8};
                return true;
            case 's':
                option = {Kind::Sized, Size(4)};
                return true;
            case 'z':
                option = {Kind::Zero, 0};
                return true;
            case 'x':
                option = {Kind::Pad, 1};
                return true;
            case 'c': {
                if (*p < '0' || *p > '9') {
                    luaL_error(state, "missing size for format option 'c'");
                }
                int size = 0;
                while (*p >= '0' && *p <= '9') {
                    size = size * 10 + (*p++ - '0');
                    // Checked at each digit, so the sum cannot overflow: the largest size let
                    // through, 134217727, times ten plus nine still fits an int. A size of 0 is
                    // allowed.
                    if (size > 0x7FFFFFF) {
                        luaL_error(state, "size too large in format option 'c'");
                    }
                }
                option = {Kind::Fixed, size};
                return true;
            }
            default:
                luaL_error(state, "invalid format option '%c'", c);
                return false;
            }
        }
    }

    bool little = true;

private:
    int Size(int def) {
        if (*p < '0' || *p > '9') {
            return def;
        }
        int size = 0;
        while (*p >= '0' && *p <= '9') {
            size = size * 10 + (*p++ - '0');
            // Keeps a long run of digits from overflowing. "i16" leaves the loop at 16 and fails
            // the range check below, as "i0" does.
            if (size > 8) {
                break;
            }
        }
        if (size < 1 || size > 8) {
            luaL_error(state, "integral size out of limits [1,8]");
        }
        return size;
    }

    lua_State* state;
    const char* p;
};

// The interpreter unwinds with longjmp, so nothing here may own memory: output goes to a luaL_Buffer.
void PutInteger(luaL_Buffer& out, uint64_t value, int size, bool little) {
    char bytes[8];
    // Step i takes the i-th lowest byte. In two bytes, 258 becomes 02 01 little-endian and 01 02
    // big-endian; higher bytes are dropped, so -2 becomes FE FF.
    for (int i = 0; i < size; ++i) {
        bytes[little ? i : size - 1 - i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    luaL_addlstring(&out, bytes, size);
}

uint64_t GetInteger(const unsigned char* data, int size, bool little) {
    uint64_t value = 0;
    for (int i = 0; i < size; ++i) {
        // Widened before the shift, since a promoted int could not be shifted by 32 or more. The
        // result is not sign-extended.
        value |= static_cast<uint64_t>(data[little ? i : size - 1 - i]) << (8 * i);
    }
    return value;
}

uint64_t CheckInteger(lua_State* state, int arg, const Option& option) {
    double number = luaL_checknumber(state, arg);
    if (!std::isfinite(number) || std::trunc(number) != number) {
        luaL_argerror(state, arg, "number has no integer representation");
    }
    // Width 1 gives a span of 256: signed allows -128 to 127, unsigned 0 to 255. The upper bound
    // is exclusive because a double holds 2^64 exactly but not 2^64 - 1.
    const double span = std::ldexp(1.0, 8 * option.size);
    double low = option.kind == Kind::Int ? -span / 2 : 0.0;
    double high = option.kind == Kind::Int ? span / 2 : span;
    if (number < low || number >= high) {
        luaL_argerror(state, arg, "integer overflow");
    }
    // Converting a negative double straight to an unsigned type is undefined, so it goes through
    // int64_t and keeps its two's-complement bits.
    if (number < 0) {
        return static_cast<uint64_t>(static_cast<int64_t>(number));
    }
    return static_cast<uint64_t>(number);
}

int Pack(lua_State* state) {
    Format format(state, luaL_checkstring(state, 1));
    luaL_Buffer out;
    luaL_buffinit(state, &out);
    // The format is argument 1, so the increment before each read makes the first value argument
    // 2.
    int arg = 1;
    Option option;
    while (format.Next(option)) {
        switch (option.kind) {
        case Kind::Int:
        case Kind::Uint:
            PutInteger(out, CheckInteger(state, ++arg, option), option.size, format.little);
            break;
        case Kind::Float: {
            float value = static_cast<float>(luaL_checknumber(state, ++arg));
            uint32_t bits;
            // The raw bits go through PutInteger so that the byte order applies: 1.0 is
            // 0x3F800000, written little-endian as 00 00 80 3F.
            std::memcpy(&bits, &value, 4);
            PutInteger(out, bits, 4, format.little);
            break;
        }
        case Kind::Double: {
            double value = luaL_checknumber(state, ++arg);
            uint64_t bits;
            std::memcpy(&bits, &value, 8);
            PutInteger(out, bits, 8, format.little);
            break;
        }
        case Kind::Sized: {
            size_t length = 0;
            const char* s = luaL_checklstring(state, ++arg, &length);
            // Width 8 is left out because a shift by 64 is undefined. With "s1" the limit is 255
            // bytes, and "abc" becomes 03 61 62 63.
            if (option.size < 8 && length >= (uint64_t{1} << (8 * option.size))) {
                luaL_argerror(state, arg, "string length does not fit in given size");
            }
            PutInteger(out, length, option.size, format.little);
            luaL_addlstring(&out, s, length);
            break;
        }
        case Kind::Zero: {
            size_t length = 0;
            const char* s = luaL_checklstring(state, ++arg, &length);
            // Unpack stops at the first zero, so a string holding one would not come back whole.
            if (std::strlen(s) != length) {
                luaL_argerror(state, arg, "string contains zeros");
            }
            luaL_addlstring(&out, s, length);
            luaL_addchar(&out, '\0');
            break;
        }
        case Kind::Pad:
            luaL_addchar(&out, '\0');
            break;
        case Kind::Fixed: {
            size_t length = 0;
            const char* s = luaL_checklstring(state, ++arg, &length);
            if (length > static_cast<size_t>(option.size)) {
                luaL_argerror(state, arg, "string longer than given size");
            }
            luaL_addlstring(&out, s, length);
            // "c5" with "abc" adds two zeros, which Unpack returns as part of the string.
            for (size_t i = length; i < static_cast<size_t>(option.size); ++i) {
                luaL_addchar(&out, '\0');
            }
            break;
        }
        case Kind::None:
            break;
        }
    }
    luaL_pushresult(&out);
    return 1;
}

int Unpack(lua_State* state) {
    Format format(state, luaL_checkstring(state, 1));
    size_t length = 0;
    const unsigned char* data = reinterpret_cast<const unsigned char*>(luaL_checklstring(state, 2, &length));
    double start = luaL_optnumber(state, 3, 1);
    // A negative start counts from the end: -1 in a 5-byte string is position 5.
    if (start < 0) {
        start = static_cast<double>(length) + start + 1;
    }
    // Written as a negated test so that NaN fails too. Position length + 1 is allowed and leaves
    // nothing to read.
    if (!(start >= 1 && start <= static_cast<double>(length) + 1)) {
        luaL_argerror(state, 3, "initial position out of string");
    }
    size_t pos = static_cast<size_t>(start) - 1;
    int results = 0;
    Option option;
    auto need = [&](size_t count) {
        // pos never exceeds length, so this subtraction cannot wrap.
        if (count > length - pos) {
            luaL_argerror(state, 2, "data string too short");
        }
    };
    while (format.Next(option)) {
        // Room for one result and for the final position.
        luaL_checkstack(state, 2, "too many results");
        switch (option.kind) {
        case Kind::Int:
        case Kind::Uint: {
            need(option.size);
            uint64_t value = GetInteger(data + pos, option.size, format.little);
            // Sign extension: a single byte 0xFE has its top bit set, so the bits above it are
            // filled and the result is -2. Eight bytes already fill the value, and a shift by 64
            // would be undefined.
            if (option.kind == Kind::Int && option.size < 8 && (value >> (8 * option.size - 1)) != 0) {
                value |= ~uint64_t{0} << (8 * option.size);
            }
            double number = option.kind == Kind::Int ? static_cast<double>(static_cast<int64_t>(value))
                                                     : static_cast<double>(value);
            lua_pushnumber(state, number);
            pos += option.size;
            ++results;
            break;
        }
        case Kind::Float: {
            need(4);
            uint32_t bits = static_cast<uint32_t>(GetInteger(data + pos, 4, format.little));
            float value;
            std::memcpy(&value, &bits, 4);
            lua_pushnumber(state, value);
            pos += 4;
            ++results;
            break;
        }
        case Kind::Double: {
            need(8);
            uint64_t bits = GetInteger(data + pos, 8, format.little);
            double value;
            std::memcpy(&value, &bits, 8);
            lua_pushnumber(state, value);
            pos += 8;
            ++results;
            break;
        }
        case Kind::Sized: {
            need(option.size);
            uint64_t size = GetInteger(data + pos, option.size, format.little);
            pos += option.size;
            // Compared as 64 bits before the cast to size_t, so a huge stored length is refused
            // and not shortened.
            if (size > length - pos) {
                luaL_argerror(state, 2, "data string too short");
            }
            lua_pushlstring(state, reinterpret_cast<const char*>(data + pos), static_cast<size_t>(size));
            pos += static_cast<size_t>(size);
            ++results;
            break;
        }
        case Kind::Zero: {
            const void* end = std::memchr(data + pos, 0, length - pos);
            if (end == nullptr) {
                luaL_argerror(state, 2, "unfinished string for format 'z'");
            }
            size_t size = static_cast<const unsigned char*>(end) - (data + pos);
            lua_pushlstring(state, reinterpret_cast<const char*>(data + pos), size);
            pos += size + 1;
            ++results;
            break;
        }
        case Kind::Pad:
            need(1);
            // The skipped byte may hold anything; it is not compared with zero.
            pos += 1;
            break;
        case Kind::Fixed:
            need(option.size);
            lua_pushlstring(state, reinterpret_cast<const char*>(data + pos), option.size);
            pos += option.size;
            ++results;
            break;
        case Kind::None:
            break;
        }
    }
    // The one-based position of the first unread byte, which a caller can pass as the third
    // argument to read on. After "<hb" from the start it is 4.
    lua_pushnumber(state, static_cast<double>(pos + 1));
    return results + 1;
}

} // namespace

void OpenPackFunctions(lua_State* state) {
    lua_getglobal(state, "string");
    // The string library has to be open already; without its table nothing is registered. Existing
    // fields of the same names are replaced.
    if (lua_istable(state, -1)) {
        lua_pushcfunction(state, Pack);
        lua_setfield(state, -2, "pack");
        lua_pushcfunction(state, Unpack);
        lua_setfield(state, -2, "unpack");
    }
    lua_pop(state, 1);
}

} // namespace script
