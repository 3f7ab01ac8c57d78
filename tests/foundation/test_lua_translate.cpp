// The language additions: each one run through a real interpreter, plus the text the rewriter makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "foundation/lua_translate.h"
#include "foundation/script_test_support.h"

using testsupport::LogCapture;
using testsupport::ScopedState;

namespace {

struct RunCase {
    const char* name;
    const char* source;   // sets the global r
    const char* expected; // tostring(r)
};

std::string RunAndRead(const char* source) {
    ScopedState state(true);
    // A failed run is only noted here and the function goes on, so the caller's comparison also
    // reports what r held.
    EXPECT_EQ(script::DoString(state, source), 0) << source;
    lua_getglobal(state, "r");
    const char* text = lua_tostring(state, -1);
    // lua_tostring converts numbers but returns null for booleans and nil, so those are spelled
    // out by hand; any other type also reads as "nil". The text is copied before the pop, because
    // Lua may free the string once it has left the stack.
    std::string result =
        text ? text : (lua_isboolean(state, -1) ? (lua_toboolean(state, -1) ? "true" : "false") : "nil");
    lua_pop(state, 1);
    return result;
}

// Counts line breaks, so a last line without one is not included.
int Lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

class TranslateRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(TranslateRun, GivesTheExpectedValue) {
    LogCapture log;
    EXPECT_EQ(RunAndRead(GetParam().source), GetParam().expected) << GetParam().source << "\n" << log.All();
}

// Operands are chosen so that a wrong precedence changes the result. For 4 | 1 & 2 the right
// grouping gives 4 | 0 = 4, the wrong one 5 & 2 = 0. For 1 | 2 ^^ 3 it is 1 | 1 = 1 against 3 ^^ 3
// = 0. Numbers become unsigned 32-bit values, so -1 >> 28 leaves the top four bits, 15. In
// nested_loops, rounds 1 and 3 add 1 + 3 + 100 and round 2 only 4, which makes 212.
const RunCase kRunCases[] = {
    {"and", "r = 12 & 10", "8"},
    {"or", "r = 12 | 3", "15"},
    {"xor", "r = 12 ^^ 10", "6"},
    {"shl", "r = 1 << 4", "16"},
    {"shr", "r = 256 >> 4", "16"},
    {"shl_out_of_range", "r = 1 << 32", "0"},
    {"shl_negative_count", "r = 8 << -2", "2"},
    {"negative_is_unsigned", "r = -1 >> 28", "15"},
    {"wraps_to_32_bits", "r = (2^32 + 5) & 7", "5"},
    {"truncates_toward_zero", "r = 7.9 & -1.5 ^^ 0", "7"},
    {"numeric_string", "r = '6' & 3", "2"},
    {"and_binds_tighter_than_or", "r = 4 | 1 & 2", "4"},
    {"and_binds_tighter_than_xor", "r = 6 ^^ 3 & 5", "7"},
    {"xor_binds_tighter_than_or", "r = 1 | 2 ^^ 3", "1"},
    {"shift_binds_tighter_than_and", "r = 1 << 2 & 12", "4"},
    {"arithmetic_binds_tighter", "r = 1 + 1 << 2", "8"},
    {"concat_binds_tighter", "r = 2 .. 1 << 1", "42"},
    {"comparison_binds_looser", "r = 3 & 1 == 1", "true"},
    {"logic_binds_looser", "r = 1 == 1 and 6 & 3", "2"},
    {"unary_minus", "r = -1 >> 31", "1"},
    {"length", "r = #'abc' << 1", "6"},
    {"power_binds_tighter", "r = 2 ^ 3 | 1", "9"},
    {"chain_left_to_right", "r = 1 << 3 >> 1", "4"},
    {"long_chain", "r = 1 << 2 << 3", "32"},
    {"parentheses", "r = (1 | 2) & 2", "2"},
    {"in_table_and_call",
     "local t = {a = 1 | 2, [4 & 4] = 3} r = tostring(t.a) .. t[4] .. math.max(1 << 3, 2)", "338"},
    {"in_concat_operands", "r = 'x' .. (1 | 2) .. 'y'", "x3y"},
    {"operator_text_untouched",
     "r = 'a & b | c ^^ d << e >> f' -- & | ^^ << >>\n--[[ 1 & 2 ]] r = r .. [[<<]]",
     "a & b | c ^^ d << e >> f<<"},
    {"continue_while",
     "local i, s = 0, 0\nwhile i < 10 do\n i = i + 1\n if i % 2 == 0 then continue end\n s = s + i\nend\nr = "
     "s",
     "25"},
    {"continue_numeric_for", "local s = 0 for i = 1, 10 do if i > 3 then continue end s = s + i end r = s",
     "6"},
    {"continue_generic_for",
     "local s = '' for k, v in ipairs({'a', 'b', 'c'}) do if v == 'b' then continue end s = s .. v end r = s",
     "ac"},
    {"continue_repeat_reads_body_local",
     "local i, s = 0, 0\nrepeat\n i = i + 1\n local done = i >= 5\n if i == 2 then continue end\n s = s + i\n"
     "until done\nr = s .. ':' .. i",
     "13:5"},
    {"continue_and_break",
     "local s = 0 for i = 1, 100 do if i % 2 == 1 then continue end if i > 8 then break end s = s + i end r "
     "= s",
     "20"},
    {"continue_and_break_in_repeat",
     "local i, s = 0, 0 repeat i = i + 1 local stop = i > 50 if i == 3 then continue end if i == 6 then "
     "break end "
     "s = s + i until stop r = s",
     "12"},
    {"repeat_body_ending_in_return",
     "local function f() local i = 0 repeat i = i + 1 if i < 3 then continue end return i until false end r "
     "= f()",
     "3"},
    {"nested_loops",
     "local s = 0 for i = 1, 3 do for j = 1, 3 do if j == 2 then continue end s = s + j end if i == 2 then "
     "continue "
     "end s = s + 100 end r = s",
     "212"},
    {"continue_in_nested_function_loop",
     "local s = 0 for i = 1, 3 do local f = function() local n = 0 while n < 5 do n = n + 1 if n < 4 then "
     "continue "
     "end return n end end s = s + f() end r = s",
     "12"},
    {"continue_as_name", "local continue = 3 continue = continue + 1 r = continue", "4"},
    {"closures_capture_each_iteration",
     "local fs = {} for i = 1, 3 do if i == 2 then continue end fs[#fs + 1] = function() return i end end "
     "r = fs[1]() .. fs[2]()",
     "13"},
    {"condition_with_long_string",
     "local i = 0 repeat i = i + 1 if i < 3 then continue end until i > #[[a\nb]] r = i", "4"},
};

// The case name becomes part of the test name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TranslateRun, ::testing::ValuesIn(kRunCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Translate, PlainSourcePassesThroughUntouched) {
    // Broken Lua is in the list on purpose: without an extension in it the translator still
    // succeeds and leaves the complaint to the interpreter.
    const char* sources[] = {
        "local t = { a = 1, b = 'x & y' } -- | << >>\nreturn t",
        "x = a ~= b and c or d .. [==[ ]] ]==]",
        "local continue = 1\ncontinue = continue + 1",
        "this is not lua at all ((",
        "s = 'unfinished",
    };
    for (const char* source : sources) {
        script::TranslateResult result;
        ASSERT_TRUE(script::TranslateSource(source, result)) << source;
        EXPECT_FALSE(result.changed) << source;
        // An unchanged source returns no text, so callers must look at changed and keep using
        // their own source instead of the empty result.
        EXPECT_TRUE(result.text.empty());
    }
}

struct FilterCase {
    const char* source;
    bool usesExtensions; // what the tokens say
};

// Plain files holding the characters only in strings and comments are ruled out without tokenizing;
// the filter may answer "maybe" too often, never too rarely.
TEST(Translate, QuickFilterRulesOutOnlyPlainSource) {
    // The plain sources hide the operators behind awkward delimiters: an escaped quote inside a
    // string, and a long bracket with two equals signs that a bare ]] does not close. The others
    // place an extension right after such a construct, where a scan that lost its place would miss
    // it.
    const FilterCase cases[] = {
        {"p = 'loop|speed[1.5]' -- a & b", false},
        {"p = \"x\\\"|\" q = [==[ ]] << ]==] --[[ >> ]] r = 1", false},
        {"discontinue = continues + xcontinue", false},
        {"p = 'a' | 1", true},
        {"p = [[ ]] & 1", true},
        {"p = 1 ^^ 2", true},
        {"-- comment\np = 1 << 2", true},
        {"--[==[ ]] ]==] p = 1 >> 2", true},
        {"while x do continue end", true},
        {"p = 'it''s' .. a|b", true},
        {"t.continue = 1", true}, // a name token all the same; the parser leaves it alone
        {"x = 4E--1 << 2", true}, // the first '-' is the exponent's sign, not a comment
    };
    for (const FilterCase& c : cases) {
        // The tokenizer gives the exact answer and checks the table itself; the quick scan is then
        // held to the same column.
        EXPECT_EQ(script::detail::TokensUseExtensions(c.source), c.usesExtensions) << c.source;
        if (c.usesExtensions) {
            EXPECT_TRUE(script::detail::QuickScanMayUseExtensions(c.source)) << c.source;
        } else {
            // The scan may err towards "maybe", but for the plain sources listed here it has to
            // say no. A plain source it cannot rule out does not belong in this table.
            EXPECT_FALSE(script::detail::QuickScanMayUseExtensions(c.source)) << c.source;
        }
    }
}

// The stock lexer takes a zero byte after a number as its exponent mark or sign, and after '.' as
// another '.'; the rewriter must cut the same tokens, or it would reject what the interpreter runs.
TEST(Translate, ZeroBytesAreReadAsTheInterpreterReadsThem) {
    using namespace std::string_literals;
    const struct {
        // Held as std::string with the s suffix, because a plain C string would end at the first
        // zero byte.
        std::string source;
        const char* expected;
    } cases[] = {
        {"r = 'a' .\0 'b' .. (1 | 2)"s, "ab3"},
        {"r = 2\0\0 | 1"s, "3"},
        {"local function f(.\0\0) return ... end r = f(5 & 4)"s, "4"},
        {"r = 1.\0 + (1 << 1)"s, "3"},
    };
    for (const auto& c : cases) {
        script::TranslateResult result;
        ASSERT_TRUE(script::TranslateSource(c.source, result)) << result.error;
        // Each source also contains a bitwise operator, so the rewriter really cuts it into tokens
        // instead of passing it through.
        EXPECT_TRUE(result.changed);
        ScopedState state(true);
        LogCapture log;
        ASSERT_EQ(script::DoString(state, c.source), 0) << log.All();
        std::string value;
        lua_getglobal(state, "r");
        value = lua_tostring(state, -1) ? lua_tostring(state, -1) : "nil";
        lua_pop(state, 1);
        EXPECT_EQ(value, c.expected);
    }
    // A zero byte the lexer does not swallow is token 0, which the interpreter's message leaves unnamed.
    script::TranslateResult result;
    // The number takes two of the zeros, as exponent mark and sign, just as 2\0\0 does above. The
    // third is left over as a token of its own and causes the error.
    EXPECT_FALSE(script::TranslateSource("x = 1 & 1\0\0\0"s, result));
    EXPECT_EQ(result.error, "unexpected symbol");
}

TEST(Translate, KeepsEveryLineAndWritesTheExpectedText) {
    const std::string source = "for i = 1, 3 do\n"
                               "  if i == 2 then continue end\n"
                               "  x = i & 1 -- a comment\n"
                               "end\n";
    script::TranslateResult result;
    ASSERT_TRUE(script::TranslateSource(source, result));
    ASSERT_TRUE(result.changed);
    // The loop body is wrapped in a repeat that runs once, so leaving it with break goes on to the
    // next round of the for. The added words share lines with the existing for and end, which
    // keeps line numbers the same. The do and end around break make it the last statement of a
    // block, as some Lua grammars demand.
    EXPECT_EQ(result.text, "for i = 1, 3 do repeat\n"
                           "  if i == 2 then do break end end\n"
                           "  x = __bit_and(i , 1) -- a comment\n"
                           "until true end\n");
}

TEST(Translate, RepeatConditionWithLineBreaksKeepsLines) {
    const std::string source = "repeat\n"
                               "  local n = f()\n"
                               "  if n then continue end\n"
                               "until n -- done\n"
                               "  and g(n)\n";
    script::TranslateResult result;
    ASSERT_TRUE(script::TranslateSource(source, result));
    ASSERT_TRUE(result.changed);
    EXPECT_EQ(Lines(result.text), Lines(source));
    // The condition may read locals of the loop body, such as n, so it is evaluated where the
    // continue stands and its result is kept in a variable. The copy is squeezed into one line
    // without the comment; with its own line breaks it would push the lines below it down.
    EXPECT_NE(result.text.find("if n then do __cont_res1 = (n and g(n)) break end end\n"), std::string::npos)
        << result.text;
}

struct LineCase {
    const char* name;
    const char* source;
    const char* expectedPiece;
};

class TranslateErrors : public ::testing::TestWithParam<LineCase> {};

// Errors name the line of the source as written.
TEST_P(TranslateErrors, NameTheRightLine) {
    // Set up before the script runs, because the error text is read from the log and not from
    // DoString, which only returns a nonzero code.
    LogCapture log;
    ScopedState state(true);
    EXPECT_NE(script::DoString(state, GetParam().source), 0);
    // Exactly one match is wanted, so an error reported twice fails as well as one with the wrong
    // line.
    EXPECT_EQ(log.Count(GetParam().expectedPiece), 1) << log.All();
}

const LineCase kLineCases[] = {
    {"runtime_after_rewrite", "local a = 1 & 2\nfor i = 1, 2 do\n  continue\nend\n\nerror('boom')",
     ":6: boom"},
    {"runtime_in_loop_body", "for i = 1, 2 do\n if i == 1 then continue end\n\n local x = nil + 1\nend",
     ":4: attempt to perform arithmetic"},
    {"syntax_after_rewrite", "x = 1 | 2\n\n\nlocal = 5", ":4: '<name>' expected near '='"},
    {"continue_outside_loop", "x = 1 & 1\n\ncontinue", ":3: no loop to continue"},
    {"continue_in_function_inside_loop", "while true do\n local f = function() continue end\nend",
     ":2: no loop to continue"},
    {"bitwise_on_nil", "x = 1\n\nx = nil & 1", ":3: attempt to perform bitwise operation on a nil value"},
    {"unfinished_string_after_extension", "x = 1 & 1\ny = 'abc\n", ":2: unfinished string near ''abc'"},
    {"unclosed_block", "while x do\n x = x | 1\n",
     ":3: 'end' expected (to close 'while' at line 1) near '<eof>'"},
};

// The prefix Cases is used twice in this file; the names do not clash because the fixture classes
// differ.
INSTANTIATE_TEST_SUITE_P(Cases, TranslateErrors, ::testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Translate, DeepNestingIsRefusedNotCrashed) {
    // The operator at the start makes the source need rewriting; a plain one would be passed
    // through and its nesting never parsed by the rewriter.
    std::string source = "x = 1 & ";
    for (int i = 0; i < 5000; ++i) {
        source += "(";
    }
    source += "1";
    // The parentheses are balanced, so the text is valid and depth is the only reason left to
    // refuse it. The parser has to stop at a limit of its own before the recursion uses up the
    // stack.
    for (int i = 0; i < 5000; ++i) {
        source += ")";
    }
    script::TranslateResult result;
    EXPECT_FALSE(script::TranslateSource(source, result));
    EXPECT_NE(result.error.find("too many syntax levels"), std::string::npos);
}

} // namespace

namespace {

// Each repeat condition is copied to every `continue` of its loop; conditions holding such loops
// themselves must not grow the text without bound.
TEST(Translate, NestedConditionCopiesAreBounded) {
    std::string cond = "x";
    for (int level = 0; level < 30; ++level) {
        // The source grows by one fixed wrapper per level, since cond appears in it once. The
        // rewritten text would grow much faster: two continues each take a copy of the condition,
        // so it at least doubles per level, and 30 levels mean 2^30 copies, over a billion.
        cond = "(function() repeat if a then continue end if b then continue end until " + cond + " end)()";
    }
    script::TranslateResult result;
    EXPECT_FALSE(script::TranslateSource("repeat if a then continue end until " + cond, result));
    // Checks the reason as well, so a refusal for nesting depth or a syntax error would not pass
    // as the size limit.
    EXPECT_NE(result.error.find("too large"), std::string::npos) << result.error;
}

} // namespace
