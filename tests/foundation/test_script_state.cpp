// Script states, running files and buffers, the error hook and the natives every state carries.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/script_test_support.h"
#include "foundation/vfs.h"

using testsupport::Global;
using testsupport::LogCapture;
using testsupport::ScopedState;
using testsupport::ScriptFolder;

namespace {

// The name given here is what the loader's entries quote, as in "Unable to parse script file
// data.lua". The size travels separately from the pointer, so a dumped binary chunk with zero
// bytes inside goes through whole.
vfs::FileData Buffer(const std::string& name, const std::string& text) {
    vfs::FileData data;
    data.Assign(text.data(), static_cast<uint32_t>(text.size()));
    data.SetName(name);
    return data;
}

bool IsGlobalNil(lua_State* state, const char* name) {
    return Global(state, name).IsNil();
}

// Both states are alive at once, so the test also shows that opening the libraries in one does not
// leak them into the other. Native functions have no type of their own in LuaObject and are
// reported as kOther.
TEST(ScriptState, BareStatesHaveOnlyTheNativesAndTheConsoleHasTheLibraries) {
    ScopedState bare(false);
    ScopedState full(true);
    ASSERT_NE(bare.get(), nullptr);
    ASSERT_NE(full.get(), nullptr);
    for (const char* name : {"LOG", "_ALERT", "print", "dofile"}) {
        EXPECT_EQ(Global(bare, name).GetType(), script::LuaObject::kOther) << name;
        EXPECT_EQ(Global(full, name).GetType(), script::LuaObject::kOther) << name;
    }
    for (const char* name : {"pairs", "ipairs", "string", "table", "math", "io", "os", "debug", "package"}) {
        EXPECT_TRUE(IsGlobalNil(bare, name)) << name;
        EXPECT_FALSE(IsGlobalNil(full, name)) << name;
    }
    // A stock Lua 5.1 string table has no pack, so this entry has to come from the program's own
    // additions to the libraries.
    EXPECT_TRUE(Global(full, "string").GetByName("pack").GetType() == script::LuaObject::kOther);
}

TEST(ScriptState, PrintJoinsStringsAndNumbersIntoOneScriptEntry) {
    LogCapture log;
    ScopedState state(false);
    // Four calls give three entries: nil and booleans are skipped, so print(1, nil, 'a', true)
    // becomes "1a", and print(nil), left with nothing to say, logs nothing at all.
    ASSERT_EQ(
        script::DoString(state, "print(1, nil, 'a', true)\nprint(nil)\nLOG(0.1, ' ', 2^53)\n_ALERT('x')"), 0);
    ASSERT_EQ(log.Entries().size(), 3u) << log.All();
    EXPECT_EQ(log.Entries()[0], "1a  [MSG_SCRIPT]\n");
    // Numbers are written with up to 14 significant digits. 2^53 is 9007199254740992, which rounds
    // to 9.0071992547410e+15 and loses its last zero, while 0.1 stays short.
    EXPECT_EQ(log.Entries()[1], "0.1 9.007199254741e+15  [MSG_SCRIPT]\n");
    EXPECT_EQ(log.Entries()[2], "x  [MSG_SCRIPT]\n");
}

TEST(ScriptState, DofileRunsFilesAndKeepsTheirErrorsInside) {
    ScriptFolder folder;
    folder.Write("sub.lua", "fromSub = 7");
    folder.Write("bad.lua", "local inner = nil + 1");
    LogCapture log;
    ScopedState state(false);
    // The result is 0 although three of the four dofile calls fail: the native logs the failure
    // and returns normally, so the script reaches "after = 1". An error raised there would end the
    // caller's script too.
    ASSERT_EQ(script::DoString(state, "dofile(5)\ndofile()\ndofile('sub.lua')\ndofile('bad.lua')\nafter = 1"),
              0);
    // The two entries belong to dofile(5) and dofile(). A number is refused as a path, although
    // Lua would usually convert it to a string.
    EXPECT_EQ(log.Count("Unable to load file!  [MSG_SCRIPT]"), 2);
    EXPECT_EQ(script::ToInt(Global(state, "fromSub"), 0), 7);
    EXPECT_EQ(script::ToInt(Global(state, "after"), 0), 1);
    // The interpreter's message must appear once and the loader's entry once, which shows that the
    // outer DoString does not log the inner file's error again.
    EXPECT_EQ(log.Count(":1: attempt to perform arithmetic on a nil value  [MSG_SCRIPT]"), 1) << log.All();
    EXPECT_EQ(log.Count("Unable to parse script file bad.lua  [MSG_SCRIPT]"), 1);
}

// The log channel differs by outcome: an empty path is a [MSG_ERROR], a file that cannot be found
// a [MSG_SCRIPT], and a successful load a [MSG_INIT]. The missing-file check needs the script
// folder to exist without that file in it.
TEST(ScriptState, DoFileReportsMissingAndEmptyPaths) {
    ScriptFolder folder;
    LogCapture log;
    ScopedState state(false);
    EXPECT_FALSE(script::DoFile(state, ""));
    EXPECT_TRUE(log.Contains("Failed to load script file . Program may become unstable.  [MSG_ERROR]"));
    EXPECT_FALSE(script::DoFile(state, "missing.lua"));
    EXPECT_TRUE(log.Contains("Unable to load script file missing.lua  [MSG_SCRIPT]"));
    folder.Write("ok.lua", "ok = true");
    EXPECT_TRUE(script::DoFile(state, "ok.lua"));
    EXPECT_TRUE(log.Contains("LUA Script loaded from ok.lua  [MSG_INIT]"));
}

// One script that must fail. The piece is searched for inside the interpreter's message, so that
// the chunk name in front of it need not be spelled out; the name becomes part of the test's name.
struct FailureCase {
    const char* name;
    const char* source;
    const char* interpreterPiece;
};

class ScriptFailures : public ::testing::TestWithParam<FailureCase> {};

// The interpreter's own message comes first, once, then the loader's entry; globals set before a
// run-time error stay.
TEST_P(ScriptFailures, LogTheMessageOnceThenTheFile) {
    LogCapture log;
    ScopedState state(false);
    EXPECT_FALSE(script::DoBuffer(state, Buffer("data.lua", GetParam().source)));
    // Exactly two entries: a third would mean that both the error hook and the loader had logged
    // the interpreter's message.
    ASSERT_EQ(log.Entries().size(), 2u) << log.All();
    EXPECT_NE(log.Entries()[0].find(GetParam().interpreterPiece), std::string::npos) << log.All();
    EXPECT_NE(log.Entries()[0].find("[MSG_SCRIPT]"), std::string::npos);
    EXPECT_EQ(log.Entries()[1], "Unable to parse script file data.lua  [MSG_SCRIPT]\n");
}

// The runtime case fails on its third line, hence ":3:". In argument_error the method call on a
// string literal fails because a bare state has no string library and so no metatable to index. In
// extension_syntax the parser accepts & as an operator and only then misses the right operand,
// which is why the message points at '<eof>' and not at '&'.
const FailureCase kFailures[] = {
    {"syntax", "x = = 1", ":1: unexpected symbol near '='"},
    {"runtime", "before = 1\nlocal t = nil\nt.x = 1", ":3: attempt to index local 't'"},
    {"bare_state_has_no_pairs", "for k in pairs({}) do end", "attempt to call global 'pairs'"},
    {"argument_error", "string = nil\nlocal x = ('a'):rep()", "attempt to index"},
    {"malformed_number", "x = 3x", "malformed number near '3x'"},
    {"extension_syntax", "x = 1 & \n", "unexpected symbol near '<eof>'"},
};

// GoogleTest puts the returned text into the test name, so each case name must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ScriptFailures, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptState, GlobalsSetBeforeAnErrorStay) {
    LogCapture log;
    ScopedState state(false);
    // The first line has already run when the second one fails. Nothing is rolled back, so callers
    // can find a partly filled set of globals after a false result.
    EXPECT_FALSE(script::DoBuffer(state, Buffer("d.lua", "Items = { {Name = 'a'} }\nerror('late')")));
    EXPECT_TRUE(Global(state, "Items").IsTable());
}

TEST(ScriptState, ArgumentErrorsOfTheLibrariesAreLogged) {
    LogCapture log;
    ScopedState state(true);
    // The error is raised inside a C function of the library and not by script code; it must reach
    // the same hook and be logged once.
    EXPECT_NE(script::DoString(state, "string.rep()"), 0);
    EXPECT_EQ(log.Count("bad argument #1 to 'rep' (string expected, got no value)"), 1) << log.All();
}

// Only scripts with the libraries can raise something other than a message; it is still named.
TEST(ScriptState, ErrorsThatAreNotMessagesAreNamed) {
    LogCapture log;
    ScopedState state(true);
    // error() without an argument raises nil, so the two calls deliver a table and a nil. Neither
    // can be turned into text, and the entry gives the type of the value instead.
    EXPECT_NE(script::DoString(state, "error({})"), 0);
    EXPECT_NE(script::DoString(state, "error()"), 0);
    ASSERT_EQ(log.Entries().size(), 2u) << log.All();
    EXPECT_EQ(log.Entries()[0], "(error object is a table value)  [MSG_SCRIPT]\n");
    EXPECT_EQ(log.Entries()[1], "(error object is a nil value)  [MSG_SCRIPT]\n");
}

// In the console's state the script's own protected calls and loaders log what they catch, once, and
// compile the same language as files do.
TEST(ScriptState, ScriptProtectedCallsAndLoadersLogAndKeepTheLanguage) {
    ScriptFolder folder;
    folder.Write("tool.lua", "#!/usr/bin/env lua\nfor i = 1, 2 do continue end\nerror('line three')");
    LogCapture log;
    ScopedState state(true);
    // r1 has no position prefix because error was called directly by pcall, a C function. r2 shows
    // that a raised 42 reaches the script as a number even though it was logged as text. r4 is 1 &
    // 3 = 1. r7 feeds load piece by piece until table.remove returns nil; the loop skips 2, so the
    // sum is 1 + 3 = 4. r6 and r10 take the second result, the message that follows the nil of a
    // failed load.
    ASSERT_EQ(script::DoString(state, R"(
        local ok, e = pcall(error, 'caught')
        r1 = tostring(ok) .. ' ' .. e
        ok, e = pcall(error, 42, 0)
        r2 = type(e)
        r3 = select(2, xpcall(function() error('x', 0) end, function(m) return 'handled ' .. m end))
        r4 = loadstring('return 1 & 3')()
        local f, m = loadstring('x = 1 &', 'named')
        r5 = m
        r6 = select(2, loadstring(string.dump(function() end)))
        local parts = { 'local s = 0 for i = 1, 3 do ', 'if i == 2 then continue end s = s + i end return s' }
        r7 = load(function() return table.remove(parts, 1) end)()
        r8 = select(2, coroutine.resume(coroutine.create(function() error('in co', 0) end)))
        r9 = select(2, pcall(loadfile('tool.lua')))
        r10 = select(2, loadfile('missing.lua'))
    )"),
              0)
        << log.All();
    auto text = [&](const char* name) {
        std::string out;
        script::ToString(out, "?", Global(state, name));
        return out;
    };
    EXPECT_EQ(text("r1"), "false caught");
    EXPECT_EQ(text("r2"), "number");
    EXPECT_EQ(text("r3"), "handled x");
    EXPECT_EQ(script::ToInt(Global(state, "r4"), 0), 1);
    EXPECT_EQ(text("r5"), "[string \"named\"]:1: unexpected symbol near '<eof>'");
    EXPECT_NE(text("r6").find("precompiled chunks are not accepted"), std::string::npos);
    EXPECT_EQ(script::ToInt(Global(state, "r7"), 0), 4);
    EXPECT_EQ(text("r8"), "in co");
    EXPECT_EQ(text("r9"), "tool.lua:3: line three");
    EXPECT_EQ(text("r10"), "cannot open missing.lua");
    // Each caught or refused error is one entry, at the time it happened.
    for (const char* piece :
         {"caught  [MSG_SCRIPT]", "42  [MSG_SCRIPT]", "x  [MSG_SCRIPT]", "named\"]:1: unexpected symbol",
          "precompiled chunks", "in co  [MSG_SCRIPT]", "tool.lua:3: line three", "cannot open missing.lua"}) {
        // "x  [MSG_SCRIPT]" matches any entry that ends in x, so the count of one also shows that
        // the handler's result "handled x" was not logged beside the original message.
        EXPECT_EQ(log.Count(piece), 1) << piece << "\n" << log.All();
    }
}

TEST(ScriptState, PrecompiledChunksAreRefused) {
    ScopedState maker(true);
    // Only compiled, not run: the function stays on top of the stack, where lua_dump expects it.
    ASSERT_EQ(luaL_loadstring(maker, "compiled = 1"), 0);
    std::string bytes;
    lua_dump(
        maker,
        [](lua_State*, const void* p, size_t size, void* user) {
            // lua_dump hands over the chunk in consecutive pieces, so each one is appended;
            // returning 0 tells it to go on.
            static_cast<std::string*>(user)->append(static_cast<const char*>(p), size);
            return 0;
        },
        &bytes);
    ASSERT_FALSE(bytes.empty());
    LogCapture log;
    ScopedState state(false);
    EXPECT_FALSE(script::DoBuffer(state, Buffer("binary.luac", bytes)));
    // The chunk must be refused before it runs, so its assignment has left no trace in the new
    // state.
    EXPECT_TRUE(IsGlobalNil(state, "compiled"));
    EXPECT_TRUE(log.Contains("precompiled chunks are not accepted"));
    EXPECT_TRUE(log.Contains("Unable to parse script file binary.luac"));
}

// The arguments follow Lua's allocator contract: user data, block, old size, new size. A new size
// of 0 frees the block and must return null.
TEST(ScriptState, AllocatorZeroFillsNewBlocksAndFreesOnZero) {
    auto* block = static_cast<unsigned char*>(script::LuaAlloc(nullptr, nullptr, 0, 64));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(block[i], 0);
    }
    std::memset(block, 0xAB, 64);
    // Growing may move the block, so the old pointer is overwritten by the result. Byte 63 is the
    // last of the old 64 and shows that the contents were carried over to the end.
    block = static_cast<unsigned char*>(script::LuaAlloc(nullptr, block, 64, 128));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[63], 0xAB);
    EXPECT_EQ(script::LuaAlloc(nullptr, block, 128, 0), nullptr);
}

TEST(ScriptState, LogLuaErrorIgnoresNull) {
    LogCapture log;
    script::LogLuaError(nullptr);
    script::LogLuaError("text");
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0], "text  [MSG_SCRIPT]\n");
}

// Each script leaves its result in the global r, which is compared as text.
struct PackCase {
    const char* name;
    const char* script; // sets r
    const char* expected;
};

class PackFunctions : public ::testing::TestWithParam<PackCase> {};

TEST_P(PackFunctions, RoundTripAndLayout) {
    LogCapture log;
    ScopedState state(true);
    ASSERT_EQ(script::DoString(state, GetParam().script), 0) << log.All();
    script::LuaObject r = Global(state, "r");
    // A result that is neither a string nor a number turns into "-999", which no case expects, so
    // a script that forgets to set r fails.
    std::string text = r.IsString() ? r.GetString() : std::to_string(script::ToInt(r, -999));
    EXPECT_EQ(text, GetParam().expected);
}

// 258 is 1 * 256 + 2, so its big-endian bytes are 1,2. The mixed format packs without padding:
// 1+1+2+2+4+4+4+8 bytes, then 3 for 'zt' with its zero and 3 for 'sz' with its length byte, 32 in
// all, so the next position is 33. Position -1 in 'abc' is the third byte, and reading one byte
// there leaves 4. 'c3' fills 'ab' up with a zero byte, and 200 does not fit the signed byte of
// 'b', which ends at 127.
const PackCase kPackCases[] = {
    {"little_endian_int", "local s = string.pack('<i4', 0x01020304) r = s:byte(1) .. ',' .. s:byte(4)",
     "4,1"},
    {"big_endian_short", "local s = string.pack('>H', 258) r = s:byte(1) .. ',' .. s:byte(2)", "1,2"},
    {"round_trip_mixed",
     "local s = string.pack('<bBhHiIfdzs1', -2, 200, -300, 65000, -70000, 4000000000, 0.5, 1.25, 'zt', 'sz') "
     "local a, b, c, d, e, f, g, h, i, j, n = string.unpack('<bBhHiIfdzs1', s) "
     "r = table.concat({a, b, c, d, e, f, g, h, i, j, n}, ',')",
     "-2,200,-300,65000,-70000,4000000000,0.5,1.25,zt,sz,33"},
    {"unpack_position", "local _, n = string.unpack('B', 'abc', -1) r = n", "4"},
    {"fixed_string",
     "r = select(1, string.unpack('c3', string.pack('c3', 'ab'))) == 'ab\\0' and 'ok' or 'no'", "ok"},
    {"short_data_is_an_error", "r = tostring(pcall(string.unpack, 'i4', 'ab'))", "false"},
    {"overflow_is_an_error", "r = tostring(pcall(string.pack, 'b', 200))", "false"},
    {"bad_option_is_an_error", "r = tostring(pcall(string.pack, 'q', 1))", "false"},
};

INSTANTIATE_TEST_SUITE_P(Cases, PackFunctions, ::testing::ValuesIn(kPackCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The three scripts leave DoString in different ways: with results, with a run-time error and with
// a compile error. Each must drop what it pushed, or a long-lived state would grow with every
// call.
TEST(ScriptState, DoStringKeepsTheStackBalanced) {
    LogCapture log;
    ScopedState state(true);
    int top = lua_gettop(state);
    EXPECT_EQ(script::DoString(state, "return 1, 2, 3"), 0);
    EXPECT_NE(script::DoString(state, "error('x')"), 0);
    EXPECT_NE(script::DoString(state, "x = "), 0);
    EXPECT_EQ(lua_gettop(state), top);
}

} // namespace
