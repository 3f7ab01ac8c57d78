// Typed getters: what each accepts, and the default for everything else.
#include <gtest/gtest.h>

#include <string>

#include "foundation/script_test_support.h"

using testsupport::Global;
using testsupport::LogCapture;
using testsupport::ScopedState;

namespace {

// Loads one script with a value for each case and keeps a handle to its table T. The getters are
// then asked for fields by name with a default that differs from the right answer.
class Getters : public ::testing::Test {
protected:
    void SetUp() override {
        // DoString returns 0 on success. The metatable set at the end answers 99 for any absent
        // key, so a getter that followed it would return 99 and not its default.
        ASSERT_EQ(script::DoString(state, R"(
            T = {
                pos = 2.9, neg = -2.9, str = "7", half = 0.5, one = 1, yes = true, no = false, word = "true",
                num = 12, text = "hello", sub = { 1, 2 }, big = 1e12, nan = 0/0,
                v2 = { 0.25, 0.75 }, v2named = { x = 1, y = 2 }, v3 = { 1, 2, 3 },
                c4 = { 1, 0.5, 0, 1 }, c5 = { 1, 0.5, 0, 1, extra = 1 }, c4str = { 0.1, "g", 0.3, 0.4 },
            }
            Number = 5
            Console = { TextHeight = 0.03 }
            setmetatable(T, { __index = function() return 99 end })
        )"),
                  0);
        table = Global(state, "T");
        // A failed assertion during set-up makes the test framework skip the test body, so no test
        // runs on an empty handle.
        ASSERT_TRUE(table.IsTable());
    }

    // Declared before the table on purpose of order: members are destroyed in reverse, so the
    // handle goes before the state it refers to.
    ScopedState state{true};
    script::LuaObject table;
};

TEST_F(Getters, IntTruncatesTowardZeroAndRefusesStrings) {
    EXPECT_EQ(script::GetInt(table, "pos", -1), 2);
    // Cutting toward zero gives -2 where a floor would give -3.
    EXPECT_EQ(script::GetInt(table, "neg", -1), -2);
    // Lua itself would convert "7" to a number. The getter looks at the stored type, so numeric
    // text counts as a wrong type.
    EXPECT_EQ(script::GetInt(table, "str", -1), -1);
    EXPECT_EQ(script::GetInt(table, "missing", -1), -1); // raw: the metatable is not asked
    // A number too large for an int is capped at the largest one, while NaN has no nearest int and
    // gives the default.
    EXPECT_EQ(script::GetInt(table, "big", 0), 2147483647);
    EXPECT_EQ(script::GetInt(table, "nan", 4), 4);
    EXPECT_EQ(script::GetInt(table, "sub", 4), 4); // a table where a number belongs
}

TEST_F(Getters, BoolTakesBooleansAndTruncatedNumbers) {
    // The number is cut to an int first, so 0.5 becomes 0 and reads as false. In Lua's own
    // conditions it would be true, as would 0.
    EXPECT_FALSE(script::GetBool(table, "half", true));
    EXPECT_TRUE(script::GetBool(table, "one", false));
    EXPECT_TRUE(script::GetBool(table, "yes", false));
    EXPECT_FALSE(script::GetBool(table, "no", true));
    // The text "true" is not a boolean. Asking with both defaults shows that each time the default
    // comes back.
    EXPECT_TRUE(script::GetBool(table, "word", true));
    EXPECT_FALSE(script::GetBool(table, "word", false));
    EXPECT_TRUE(script::GetBool(table, "missing", true));
}

TEST_F(Getters, FloatAndString) {
    EXPECT_FLOAT_EQ(script::GetFloat(table, "half", 9.0f), 0.5f);
    EXPECT_FLOAT_EQ(script::GetFloat(table, "text", 9.0f), 9.0f);
    std::string out;
    script::GetString(out, table, "text", "def");
    EXPECT_EQ(out, "hello");
    // Numbers are not turned into text, though Lua's own conversion would make "12" of this one.
    script::GetString(out, table, "num", "def");
    EXPECT_EQ(out, "def");
    script::GetString(out, table, "missing", "def");
    EXPECT_EQ(out, "def");
    script::GetString(out, Global(state, "Number"), "text", "def");
    EXPECT_EQ(out, "def");
}

TEST_F(Getters, VectorsAndColoursNeedTheExactEntryCount) {
    const math::Vec2 dv(-1.0f, -2.0f);
    math::Vec2 v;
    script::GetVec2(v, table, "v2", dv);
    EXPECT_FLOAT_EQ(v.x, 0.25f);
    EXPECT_FLOAT_EQ(v.y, 0.75f);
    // The output is written even when the lookup fails, so the values of the call before don't
    // linger.
    script::GetVec2(v, table, "v2named", dv); // two entries, but no [1] or [2]
    EXPECT_FLOAT_EQ(v.x, -1.0f);
    EXPECT_FLOAT_EQ(v.y, -2.0f);
    script::GetVec2(v, table, "v3", dv);
    EXPECT_FLOAT_EQ(v.x, -1.0f);

    const math::Color dc(0.9f, 0.8f, 0.7f, 0.6f);
    math::Color c;
    script::GetColor(c, table, "c4", dc);
    EXPECT_FLOAT_EQ(c.g, 0.5f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    // The four channels are all there, but the named extra makes five entries, and the whole
    // colour falls back to the default.
    script::GetColor(c, table, "c5", dc);
    EXPECT_FLOAT_EQ(c.r, 0.9f);
    EXPECT_FLOAT_EQ(c.a, 0.6f);
    // With the right count each channel is judged by itself: the text in second place gives the
    // default 0.8 for green, and the other three are read.
    script::GetColor(c, table, "c4str", dc);
    EXPECT_FLOAT_EQ(c.r, 0.1f);
    EXPECT_FLOAT_EQ(c.g, 0.8f);
    EXPECT_FLOAT_EQ(c.b, 0.3f);
    EXPECT_FLOAT_EQ(c.a, 0.4f);
}

// The case where a lookup meets a value that is not a table: defaults, one warning each, no crash.
TEST_F(Getters, LookupsOnNonTablesGiveDefaults) {
    LogCapture log;
    script::LuaObject number = Global(state, "Number");
    EXPECT_EQ(script::GetInt(number, "x", 3), 3);
    EXPECT_TRUE(script::GetBool(number, "x", true));
    EXPECT_FLOAT_EQ(script::GetFloat(number, "x", 1.5f), 1.5f);
    math::Vec2 v;
    script::GetVec2(v, number, "x", math::Vec2(4.0f, 5.0f));
    EXPECT_FLOAT_EQ(v.y, 5.0f);
    script::LuaObject field;
    script::GetField(field, number, "x");
    EXPECT_TRUE(field.IsNil());
    // One for each of the five getters called above on the number.
    EXPECT_EQ(log.Count("[MSG_WARNING]"), 5) << log.All();
    log.Clear();
    // An empty handle is treated as an absent value and not as a mistake, so the lookups give
    // their defaults without a warning. This lets a script leave out an optional table quietly.
    script::LuaObject nothing;
    EXPECT_EQ(script::GetInt(nothing, "x", 3), 3);
    script::GetField(field, nothing, "x");
    EXPECT_TRUE(field.IsNil());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(Getters, GlobalFloatAndHandles) {
    EXPECT_FLOAT_EQ(script::GetGlobalFloat("Console", state, "TextHeight", 1.0f), 0.03f);
    EXPECT_FLOAT_EQ(script::GetGlobalFloat("Console", state, "Missing", 1.0f), 1.0f);
    // A missing global table and a null state both lead to the default, so a caller needs no check
    // before asking.
    EXPECT_FLOAT_EQ(script::GetGlobalFloat("Nothing", state, "TextHeight", 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(script::GetGlobalFloat("Console", nullptr, "TextHeight", 1.0f), 1.0f);

    script::LuaObject sub = table.GetByName("sub");
    EXPECT_EQ(sub.GetCount(), 2);
    script::LuaObject copy = sub;
    // A copy and its source stay usable side by side, but a move takes the reference and leaves
    // the source nil.
    script::LuaObject moved = std::move(sub);
    EXPECT_EQ(script::ToInt(copy.GetByIndex(2), 0), 2);
    EXPECT_EQ(script::ToInt(moved.GetByIndex(1), 0), 1);
    EXPECT_TRUE(sub.IsNil());
    // The handles must leave Lua's stack as they found it. A value left behind by each call would
    // pile up until the stack ran out.
    EXPECT_EQ(lua_gettop(state), 0);
}

} // namespace
