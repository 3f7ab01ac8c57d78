#include "foundation/scripthelper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <lua.hpp>
#include <string>

#include "foundation/log.h"
#include "foundation/lua_pack.h"
#include "foundation/lua_translate.h"
#include "foundation/memory_ledger.h"
#include "foundation/script_limits.h"
#include "foundation/vfs.h"
#include "platform/os/stop_signals.h"

namespace script {
namespace {

constexpr int kHookStep = 1000;
constexpr const char* kLimitsKey = "script.limits";

// What a state may take, kept beside it: its memory (the allocator's user data) and, while a budget is
// set, its instructions.
struct StateLimits {
    size_t used = 0;
    // Protected calls the engine has open on the state. The memory budget is held only inside them: a
    // refusal outside one would reach the panic function and end the program, so the engine's own
    // pushes and reads between calls always get their few bytes, even in a state at its budget.
    int protectedDepth = 0;
    bool memorySpent = false;
    int instructionBudget = 0;
    int instructionsRun = 0;
    bool budgetSpent = false;
    bool stopped = false;
    int filesRunning = 0;
};

StateLimits* LimitsOf(lua_State* state) {
    lua_getfield(state, LUA_REGISTRYINDEX, kLimitsKey);
    auto* limits = static_cast<StateLimits*>(lua_touserdata(state, -1));
    lua_pop(state, 1);
    return limits;
}

// lua_pcall catches every error raised inside it, a refused allocation too. Compiling a chunk the engine
// was given is left outside the budget: it is bounded by the text, and a state at its budget can still
// take the command that lets go of what filled it.
int ProtectedCall(lua_State* state, int arguments, int results, int handler) {
    StateLimits* limits = LimitsOf(state);
    if (limits != nullptr) {
        ++limits->protectedDepth;
    }
    const int status = lua_pcall(state, arguments, results, handler);
    if (limits != nullptr) {
        --limits->protectedDepth;
    }
    return status;
}

// Every few instructions: a request to end the program (SIGTERM, SIGINT) ends a script file (not the
// console's commands, which the way out may still run), and so does a spent budget. Both go on raising
// while they hold, so that a script cannot swallow them.
void CheckLimits(lua_State* state, lua_Debug*) {
    StateLimits* limits = LimitsOf(state);
    if (limits == nullptr) {
        return;
    }
    if (limits->filesRunning > 0 && os::StopRequested() != 0) {
        limits->stopped = true;
        luaL_error(state, "stopped: the program is ending");
    }
    if (limits->instructionBudget > 0) {
        limits->instructionsRun += kHookStep;
        if (limits->instructionsRun >= limits->instructionBudget) {
            limits->budgetSpent = true;
            luaL_error(state, "instruction budget spent");
        }
    }
}

// The reason a script that failed was stopped, when a limit stopped it, named with its file.
void ReportStop(lua_State* state, const std::string& name) {
    const StateLimits* limits = state != nullptr ? LimitsOf(state) : nullptr;
    if (limits == nullptr) {
        return;
    }
    if (limits->memorySpent) {
        ELOG(MSG_ERROR) << "Script " << name << " stopped: it took more than "
                        << int(kScriptMemoryBudget >> 20) << " MB of memory";
    } else if (limits->stopped) {
        ELOG(MSG_WARNING) << "Script " << name << " stopped: the program is ending";
    } else if (limits->budgetSpent) {
        ELOG(MSG_ERROR) << "Script " << name << " stopped: it ran past " << limits->instructionBudget
                        << " instructions";
    }
}

// The text of the error object at the index, without converting a number in place (the value travels
// on unchanged); error() with a table, nil or the like is named, so no failure goes unexplained.
std::string ErrorText(lua_State* state, int index) {
    const int type = lua_type(state, index);
    if (type == LUA_TSTRING || type == LUA_TNUMBER) {
        size_t length = 0;
        lua_pushvalue(state, index);
        const char* text = lua_tolstring(state, -1, &length);
        std::string message(text, length);
        lua_pop(state, 1);
        return message;
    }
    return std::string("(error object is a ") + lua_typename(state, type) + " value)";
}

// Message handler of every protected call: the interpreter's text goes to the log once, when the
// error is raised, and then travels on unchanged.
int ErrorHandler(lua_State* state) {
    LogLuaError(ErrorText(state, 1).c_str());
    return 1;
}

// Errors that never pass the message handler: out of memory and a failing handler.
void LogUnhandled(lua_State* state, int status) {
    if ((status == LUA_ERRMEM || status == LUA_ERRERR) && lua_type(state, -1) == LUA_TSTRING) {
        LogLuaError(lua_tostring(state, -1));
    }
}

int Panic(lua_State* state) {
    const char* message = lua_tostring(state, -1);
    ELOG(MSG_FATAL) << "Unprotected error in script state: " << (message ? message : "(no message)");
    return 0;
}

// Compiles a chunk after refusing binary chunks and rewriting the language additions. Leaves the
// function (status 0) or the message on the stack, as luaL_loadbuffer does.
int LoadChunk(lua_State* state, std::string_view text, const char* chunkName) {
    if (!text.empty() && text.front() == LUA_SIGNATURE[0]) {
        lua_pushliteral(state, "precompiled chunks are not accepted: scripts are text");
        return LUA_ERRSYNTAX;
    }
    TranslateResult translated;
    if (!TranslateSource(text, translated)) {
        // The interpreter's own form of the message: let it name the chunk and the line, by compiling
        // a stray symbol on that line under the same chunk name.
        std::string probe(static_cast<size_t>(translated.errorLine > 1 ? translated.errorLine - 1 : 0), '\n');
        probe += '$';
        std::string where;
        if (luaL_loadbuffer(state, probe.data(), probe.size(), chunkName) != 0 && lua_isstring(state, -1)) {
            where = lua_tostring(state, -1);
            where.erase(std::min(where.size(), where.rfind(": unexpected symbol")));
        }
        lua_pop(state, 1);
        const std::string message = where + ": " + translated.error;
        lua_pushlstring(state, message.data(), message.size());
        return LUA_ERRSYNTAX;
    }
    if (translated.changed) {
        text = translated.text;
    }
    return luaL_loadbuffer(state, text.data(), text.size(), chunkName);
}

// Loads (after rewriting the language additions) and runs a chunk protected. Logs the interpreter's
// message; the stack is left as it was. Returns the interpreter's status.
int LoadAndCall(lua_State* state, std::string_view text, int results) {
    if (StateLimits* limits = LimitsOf(state)) {
        limits->memorySpent = limits->stopped = false;
    }
    const int top = lua_gettop(state);
    lua_pushcfunction(state, ErrorHandler);
    int status = LoadChunk(state, text, nullptr);
    if (status != 0) {
        LogLuaError(ErrorText(state, -1).c_str());
    } else {
        status = ProtectedCall(state, 0, results, top + 1);
        if (status != 0) {
            LogUnhandled(state, status);
        }
    }
    lua_settop(state, top);
    return status;
}

// The loaders of the libraries, so that scripts which compile script text get the same language and
// the same refusal of binary chunks; a failure is logged and returned as nil and the message.
int LoadResult(lua_State* state, int status) {
    if (status == 0) {
        return 1;
    }
    LogLuaError(ErrorText(state, -1).c_str());
    lua_pushnil(state);
    lua_insert(state, -2);
    return 2;
}

int LoadStringNative(lua_State* state) {
    size_t length = 0;
    const char* text = luaL_checklstring(state, 1, &length);
    const char* chunkName = luaL_optstring(state, 2, text);
    return LoadResult(state, LoadChunk(state, std::string_view(text, length), chunkName));
}

// load(reader [, name]): the reader's pieces are joined first, then compiled as one text.
int LoadNative(lua_State* state) {
    luaL_checktype(state, 1, LUA_TFUNCTION);
    const char* chunkName = luaL_optstring(state, 2, "=(load)");
    lua_settop(state, 2);
    lua_pushliteral(state, ""); // the text so far, at index 3
    for (;;) {
        lua_pushvalue(state, 1);
        if (ProtectedCall(state, 0, 1, 0) != 0) {
            return LoadResult(state, LUA_ERRRUN);
        }
        if (lua_isnil(state, -1)) {
            lua_pop(state, 1);
            break;
        }
        if (!lua_isstring(state, -1)) {
            lua_pop(state, 1);
            lua_pushliteral(state, "reader function must return a string");
            return LoadResult(state, LUA_ERRRUN);
        }
        if (lua_objlen(state, -1) == 0) {
            lua_pop(state, 1);
            break;
        }
        lua_concat(state, 2);
    }
    size_t length = 0;
    const char* text = lua_tolstring(state, 3, &length);
    return LoadResult(state, LoadChunk(state, std::string_view(text, length), chunkName));
}

// loadfile(path): the file from the disk, its first line dropped when it starts with '#' (the line
// stays, empty, so that the others keep their numbers).
int LoadFileNative(lua_State* state) {
    const char* path = luaL_checkstring(state, 1);
    const std::string chunkName = std::string("@") + path;
    int status = LUA_ERRFILE;
    {
        vfs::FileData file;
        if (vfs::VFS::Instance().ReadDiskFile(path, file)) {
            std::string_view text = file.GetText();
            std::string withoutFirstLine;
            if (!text.empty() && text.front() == '#') {
                const size_t end = text.find('\n');
                withoutFirstLine =
                    end == std::string_view::npos ? std::string() : std::string(text.substr(end));
                text = withoutFirstLine;
            }
            status = LoadChunk(state, text, chunkName.c_str());
        }
    }
    if (status == LUA_ERRFILE) {
        lua_pushfstring(state, "cannot open %s", path);
    }
    return LoadResult(state, status);
}

int PcallNative(lua_State* state) {
    luaL_checkany(state, 1);
    lua_pushcfunction(state, ErrorHandler);
    lua_insert(state, 1);
    const int status = ProtectedCall(state, lua_gettop(state) - 2, LUA_MULTRET, 1);
    LogUnhandled(state, status);
    lua_pushboolean(state, status == 0);
    lua_replace(state, 1);
    return lua_gettop(state);
}

// The script's own handler runs after the message is logged.
int XpcallHandler(lua_State* state) {
    LogLuaError(ErrorText(state, 1).c_str());
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_call(state, lua_gettop(state) - 1, 1);
    return 1;
}

int XpcallNative(lua_State* state) {
    luaL_checkany(state, 2);
    lua_settop(state, 2);
    lua_pushcclosure(state, XpcallHandler, 1);
    lua_insert(state, 1);
    const int status = ProtectedCall(state, 0, LUA_MULTRET, 1);
    LogUnhandled(state, status);
    lua_pushboolean(state, status == 0);
    lua_replace(state, 1);
    return lua_gettop(state);
}

// coroutine.resume: an error that ends the coroutine passes no message handler; log it here.
int ResumeNative(lua_State* state) {
    luaL_argcheck(state, lua_type(state, 1) == LUA_TTHREAD, 1, "coroutine expected");
    const int count = lua_gettop(state);
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_call(state, count, LUA_MULTRET);
    if (lua_gettop(state) >= 2 && lua_isboolean(state, 1) && !lua_toboolean(state, 1)) {
        LogLuaError(ErrorText(state, 2).c_str());
    }
    return lua_gettop(state);
}

void OverrideLibraryFunctions(lua_State* state) {
    lua_register(state, "loadstring", LoadStringNative);
    lua_register(state, "load", LoadNative);
    lua_register(state, "loadfile", LoadFileNative);
    lua_register(state, "pcall", PcallNative);
    lua_register(state, "xpcall", XpcallNative);
    lua_getglobal(state, "coroutine");
    if (lua_istable(state, -1)) {
        lua_getfield(state, -1, "resume");
        lua_pushcclosure(state, ResumeNative, 1);
        lua_setfield(state, -2, "resume");
    }
    lua_pop(state, 1);
}

uint32_t ToUnsigned(lua_State* state, int index) {
    if (!lua_isnumber(state, index)) {
        luaL_error(state, "attempt to perform bitwise operation on a %s value", luaL_typename(state, index));
    }
    double value = lua_tonumber(state, index);
    if (!std::isfinite(value)) {
        return 0;
    }
    value = std::fmod(std::trunc(value), 4294967296.0);
    if (value < 0) {
        value += 4294967296.0;
    }
    return static_cast<uint32_t>(value);
}

template <typename Op> int BitFold(lua_State* state, Op op) {
    const int count = lua_gettop(state);
    uint32_t value = ToUnsigned(state, 1);
    for (int i = 2; i <= count; ++i) {
        value = op(value, state, i);
    }
    lua_pushnumber(state, static_cast<lua_Number>(value));
    return 1;
}

uint32_t Shift(uint32_t value, lua_State* state, int index, bool left) {
    if (!lua_isnumber(state, index)) {
        luaL_error(state, "attempt to perform bitwise operation on a %s value", luaL_typename(state, index));
    }
    double count = std::trunc(lua_tonumber(state, index));
    if (std::isnan(count) || count >= 32.0 || count <= -32.0) {
        return 0;
    }
    int n = static_cast<int>(count);
    if (n < 0) {
        left = !left;
        n = -n;
    }
    return left ? value << n : value >> n;
}

int BitAnd(lua_State* s) {
    return BitFold(s, [](uint32_t v, lua_State* l, int i) { return v & ToUnsigned(l, i); });
}
int BitOr(lua_State* s) {
    return BitFold(s, [](uint32_t v, lua_State* l, int i) { return v | ToUnsigned(l, i); });
}
int BitXor(lua_State* s) {
    return BitFold(s, [](uint32_t v, lua_State* l, int i) { return v ^ ToUnsigned(l, i); });
}
int BitLeftShift(lua_State* s) {
    return BitFold(s, [](uint32_t v, lua_State* l, int i) { return Shift(v, l, i, true); });
}
int BitRightShift(lua_State* s) {
    return BitFold(s, [](uint32_t v, lua_State* l, int i) { return Shift(v, l, i, false); });
}

// Runs inside a protected call so that a failure while opening libraries cannot reach the panic
// function.
int SetUpState(lua_State* state) {
    const bool openLibs = lua_toboolean(state, 1) != 0;
    lua_settop(state, 0);
    if (openLibs) {
        luaL_openlibs(state);
        OpenPackFunctions(state);
        OverrideLibraryFunctions(state);
    }
    // After the libraries, so that print and dofile are ours.
    lua_register(state, "LOG", LuaPrint);
    lua_register(state, "_ALERT", LuaPrint);
    lua_register(state, "print", LuaPrint);
    lua_register(state, "dofile", LuaDoFile);
    lua_register(state, kBitAndName, BitAnd);
    lua_register(state, kBitOrName, BitOr);
    lua_register(state, kBitXorName, BitXor);
    lua_register(state, kBitLeftShiftName, BitLeftShift);
    lua_register(state, kBitRightShiftName, BitRightShift);
    return 0;
}

int SetUpEntry(lua_State* state) {
    bool* openLibs = static_cast<bool*>(lua_touserdata(state, 1));
    lua_settop(state, 0);
    lua_pushboolean(state, *openLibs ? 1 : 0);
    return SetUpState(state);
}

} // namespace

// LuaObject ------------------------------------------------------------------------------------------

LuaObject::LuaObject(lua_State* state_, int index) : state(state_) {
    if (state == nullptr) {
        return;
    }
    switch (lua_type(state, index)) {
    case LUA_TNONE:
    case LUA_TNIL:
        type = kNil;
        break;
    case LUA_TBOOLEAN:
        type = kBoolean;
        boolean = lua_toboolean(state, index) != 0;
        break;
    case LUA_TNUMBER:
        type = kNumber;
        number = lua_tonumber(state, index);
        break;
    case LUA_TSTRING: {
        type = kString;
        size_t length = 0;
        const char* s = lua_tolstring(state, index, &length);
        text.assign(s, length);
        break;
    }
    default:
        type = lua_type(state, index) == LUA_TTABLE ? kTable : kOther;
        lua_pushvalue(state, index);
        ref = luaL_ref(state, LUA_REGISTRYINDEX);
        break;
    }
}

LuaObject::LuaObject(const LuaObject& other)
    : state(other.state), type(other.type), boolean(other.boolean), number(other.number), text(other.text) {
    if (other.ref >= 0) {
        lua_rawgeti(state, LUA_REGISTRYINDEX, other.ref);
        ref = luaL_ref(state, LUA_REGISTRYINDEX);
    }
}

LuaObject::LuaObject(LuaObject&& other) noexcept
    : state(other.state), type(other.type), boolean(other.boolean), number(other.number),
      text(std::move(other.text)), ref(other.ref) {
    other.ref = LUA_NOREF;
    other.state = nullptr;
    other.type = kNil;
}

LuaObject& LuaObject::operator=(const LuaObject& other) {
    if (this != &other) {
        LuaObject copy(other);
        *this = std::move(copy);
    }
    return *this;
}

LuaObject& LuaObject::operator=(LuaObject&& other) noexcept {
    if (this != &other) {
        Reset();
        state = other.state;
        type = other.type;
        boolean = other.boolean;
        number = other.number;
        text = std::move(other.text);
        ref = other.ref;
        other.ref = LUA_NOREF;
        other.state = nullptr;
        other.type = kNil;
    }
    return *this;
}

LuaObject::~LuaObject() {
    Reset();
}

void LuaObject::Reset() {
    if (ref >= 0 && state != nullptr) {
        luaL_unref(state, LUA_REGISTRYINDEX, ref);
    }
    ref = LUA_NOREF;
    state = nullptr;
    type = kNil;
    boolean = false;
    number = 0.0;
    text.clear();
}

void LuaObject::Push() const {
    if (state == nullptr) {
        return;
    }
    switch (type) {
    case kNil:
        lua_pushnil(state);
        break;
    case kBoolean:
        lua_pushboolean(state, boolean ? 1 : 0);
        break;
    case kNumber:
        lua_pushnumber(state, number);
        break;
    case kString:
        lua_pushlstring(state, text.data(), text.size());
        break;
    default:
        lua_rawgeti(state, LUA_REGISTRYINDEX, ref);
        break;
    }
}

LuaObject LuaObject::GetByName(std::string_view key) const {
    if (type != kTable) {
        return LuaObject();
    }
    Push();
    lua_pushlstring(state, key.data(), key.size());
    lua_rawget(state, -2);
    LuaObject result(state, -1);
    lua_pop(state, 2);
    return result;
}

LuaObject LuaObject::GetByIndex(int index) const {
    if (type != kTable) {
        return LuaObject();
    }
    Push();
    lua_rawgeti(state, -1, index);
    LuaObject result(state, -1);
    lua_pop(state, 2);
    return result;
}

int LuaObject::GetCount() const {
    if (type != kTable) {
        return 0;
    }
    Push();
    int count = 0;
    lua_pushnil(state);
    while (lua_next(state, -2) != 0) {
        ++count;
        lua_pop(state, 1);
    }
    lua_pop(state, 1);
    return count;
}

// States and files ---------------------------------------------------------------------------------

void* LuaAlloc(void* user, void* block, size_t oldSize, size_t newSize) {
    auto* limits = static_cast<StateLimits*>(user);
    if (block == nullptr) {
        oldSize = 0;
    }
    if (newSize == 0) {
        std::free(block);
        if (limits != nullptr) {
            limits->used -= oldSize;
        }
        util::MemoryLedger::Remove(util::MemoryOwner::Tables, oldSize);
        return nullptr;
    }
    // Refused, the allocation becomes the interpreter's memory error inside the protected call. Outside
    // one the engine's own allocations may take the state past its budget.
    if (limits != nullptr && limits->protectedDepth > 0 && newSize > oldSize &&
        (limits->used >= kScriptMemoryBudget || newSize - oldSize > kScriptMemoryBudget - limits->used)) {
        limits->memorySpent = true;
        return nullptr;
    }
    void* result = block == nullptr ? std::calloc(1, newSize) : std::realloc(block, newSize);
    if (limits != nullptr && result != nullptr) {
        limits->used = limits->used - oldSize + newSize;
    }
    if (result != nullptr) {
        util::MemoryLedger::Change(util::MemoryOwner::Tables, oldSize, newSize);
    }
    return result;
}

void SetInstructionBudget(lua_State* state, int instructions) {
    if (StateLimits* limits = state != nullptr ? LimitsOf(state) : nullptr) {
        limits->instructionBudget = std::max(instructions, 0);
        limits->instructionsRun = 0;
        limits->budgetSpent = false;
    }
}

void LogLuaError(const char* message) {
    if (message == nullptr) {
        return;
    }
    ELOG(MSG_SCRIPT) << message;
}

lua_State* NewState(bool openLibs) {
    auto* limits = new StateLimits;
    lua_State* state = lua_newstate(LuaAlloc, limits);
    if (state == nullptr) {
        delete limits;
        return nullptr;
    }
    lua_atpanic(state, Panic);
    lua_pushlightuserdata(state, limits);
    lua_setfield(state, LUA_REGISTRYINDEX, kLimitsKey);
    ++limits->protectedDepth;
    const int status = lua_cpcall(state, SetUpEntry, &openLibs);
    --limits->protectedDepth;
    if (status != 0) {
        if (lua_type(state, -1) == LUA_TSTRING) {
            LogLuaError(lua_tostring(state, -1));
        }
        CloseState(state);
        return nullptr;
    }
    lua_settop(state, 0);
    lua_sethook(state, CheckLimits, LUA_MASKCOUNT, kHookStep);
    return state;
}

void CloseState(lua_State* state) {
    if (state != nullptr) {
        StateLimits* limits = LimitsOf(state);
        lua_close(state);
        delete limits;
    }
}

bool DoFile(lua_State* state, const std::string& path) {
    if (path.empty()) {
        ELOG(MSG_ERROR) << "Failed to load script file " << path << ". Program may become unstable.";
        return false;
    }
    vfs::FileData file;
    if (!vfs::VFS::Instance().ReadFile(path, file)) {
        ELOG(MSG_SCRIPT) << "Unable to load script file " << path;
        return false;
    }
    bool result = DoBuffer(state, file);
    file.Clear();
    return result;
}

bool DoBuffer(lua_State* state, const vfs::FileData& file) {
    StateLimits* limits = state != nullptr ? LimitsOf(state) : nullptr;
    if (limits != nullptr) {
        ++limits->filesRunning;
    }
    const int status = state != nullptr ? LoadAndCall(state, file.GetText(), 0) : LUA_ERRRUN;
    if (limits != nullptr) {
        --limits->filesRunning;
    }
    if (status != 0) {
        ReportStop(state, file.GetName());
        ELOG(MSG_SCRIPT) << "Unable to parse script file " << file.GetName();
        return false;
    }
    ELOG(MSG_INIT) << "LUA Script loaded from " << file.GetName();
    return true;
}

int DoString(lua_State* state, std::string_view text) {
    if (state == nullptr) {
        return LUA_ERRRUN;
    }
    return LoadAndCall(state, text, LUA_MULTRET);
}

// Natives ------------------------------------------------------------------------------------------

int LuaPrint(lua_State* state) {
    std::string text;
    const int count = lua_gettop(state);
    for (int i = 1; i <= count; ++i) {
        int type = lua_type(state, i);
        if (type == LUA_TSTRING) {
            size_t length = 0;
            const char* s = lua_tolstring(state, i, &length);
            text.append(s, length);
        } else if (type == LUA_TNUMBER) {
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, LUA_NUMBER_FMT, lua_tonumber(state, i));
            text += buffer;
        }
    }
    if (!text.empty()) {
        ELOG(MSG_SCRIPT) << text;
    }
    return 0;
}

int LuaDoFile(lua_State* state) {
    if (lua_gettop(state) >= 1 && lua_type(state, 1) == LUA_TSTRING) {
        std::string path = lua_tostring(state, 1);
        DoFile(state, path);
    } else {
        ELOG(MSG_SCRIPT) << "Unable to load file!";
    }
    return 0;
}

// Getters ------------------------------------------------------------------------------------------

namespace {

// A lookup on a value that is neither a table nor nil gives nil, with a warning for the data's author.
bool CanLookUp(const LuaObject& table, std::string_view key) {
    if (table.IsTable()) {
        return true;
    }
    if (!table.IsNil()) {
        ELOG(MSG_WARNING) << "Unable to read field " << std::string(key)
                          << ": the value it is looked up in is not a table";
    }
    return false;
}

LuaObject Field(const LuaObject& table, std::string_view key) {
    return CanLookUp(table, key) ? table.GetByName(key) : LuaObject();
}

} // namespace

void GetField(LuaObject& out, const LuaObject& table, std::string_view key) {
    out = Field(table, key);
}

void GetGlobal(LuaObject& out, lua_State* state, std::string_view name) {
    if (state == nullptr) {
        out.Reset();
        return;
    }
    lua_pushlstring(state, name.data(), name.size());
    lua_rawget(state, LUA_GLOBALSINDEX);
    out = LuaObject(state, -1);
    lua_pop(state, 1);
}

int ToInt(const LuaObject& value, int def) {
    if (!value.IsNumber()) {
        return def;
    }
    double number = std::trunc(value.GetNumber());
    if (std::isnan(number)) {
        return def;
    }
    if (number >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (number <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(number);
}

int GetInt(const LuaObject& table, std::string_view key, int def) {
    return ToInt(Field(table, key), def);
}

bool GetBool(const LuaObject& table, std::string_view key, bool def) {
    LuaObject value = Field(table, key);
    if (value.IsBoolean()) {
        return value.GetBoolean();
    }
    if (value.IsNumber()) {
        return std::trunc(value.GetNumber()) != 0.0;
    }
    return def;
}

float ToFloat(const LuaObject& value, float def) {
    return value.IsNumber() ? static_cast<float>(value.GetNumber()) : def;
}

float GetFloat(const LuaObject& table, std::string_view key, float def) {
    return ToFloat(Field(table, key), def);
}

float GetGlobalFloat(std::string_view tableName, lua_State* state, std::string_view key, float def) {
    if (state == nullptr) {
        return def;
    }
    LuaObject table;
    GetGlobal(table, state, tableName);
    return GetFloat(table, key, def);
}

void ToString(std::string& out, const std::string& def, const LuaObject& value) {
    if (value.IsString()) {
        out = value.GetString();
    } else {
        out = def;
    }
}

void GetString(std::string& out, const LuaObject& table, std::string_view key, const std::string& def) {
    if (!table.IsTable()) {
        out = def;
        return;
    }
    ToString(out, def, table.GetByName(key));
}

void ToVec2(math::Vec2& out, const LuaObject& value, const math::Vec2& def) {
    if (!value.IsTable() || value.GetCount() != 2) {
        out = def;
        return;
    }
    out.x = ToFloat(value.GetByIndex(1), def.x);
    out.y = ToFloat(value.GetByIndex(2), def.y);
}

void GetVec2(math::Vec2& out, const LuaObject& table, std::string_view key, const math::Vec2& def) {
    ToVec2(out, Field(table, key), def);
}

void ToColor(math::Color& out, const LuaObject& value, const math::Color& def) {
    if (!value.IsTable() || value.GetCount() != 4) {
        out = def;
        return;
    }
    out.r = ToFloat(value.GetByIndex(1), def.r);
    out.g = ToFloat(value.GetByIndex(2), def.g);
    out.b = ToFloat(value.GetByIndex(3), def.b);
    out.a = ToFloat(value.GetByIndex(4), def.a);
}

void GetColor(math::Color& out, const LuaObject& table, std::string_view key, const math::Color& def) {
    ToColor(out, Field(table, key), def);
}

} // namespace script
