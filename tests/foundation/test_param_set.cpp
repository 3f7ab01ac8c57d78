/*
 * Builds ParamSet objects from short texts such as "speed[1.5]" and checks what the getters
 * answer. A table of texts drives most of the parsing checks: each row is parsed into a fresh set,
 * its type is confirmed through Find, and its value is read with the getter for that type. The
 * later tests start from a small set and change it through Parse, the setters or copying, then
 * read it back. Defaults passed to the getters differ from the stored values, so a lookup that
 * fell back to its default shows up as a failure.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "foundation/param_set.h"

namespace {

using Data = num::ParamSet::ParamSetData;

// One row of the parsing table. The text is parsed with the given rounding mode, then looked up
// under name, and the columns that belong to other types are left at zero or empty because the
// test doesn't read them.
struct ParseCase {
    const char* text;
    int rounding;
    const char* name;
    int type; // -1: nothing stored under the name
    const char* string;
    float number;
    // The same stored number as read through GetInt, so it depends on the rounding mode of the
    // row: "v[2.5]" gives 3 in mode 1, while the float column stays 2.5.
    int integer;
    float x;
    float y;
};

// A new row needs no other code. Two rows show where saturation happens: "99999999999" is already
// capped at 2147483647 when read as a float, while "1e30." keeps 1e30 as a float and is capped at
// INT_MAX only when read as an int. In the last row the name is looked up as "B" although the text
// has "b", which also pins lookup without regard to case, blank trimming and the separators comma,
// colon and bar.
const ParseCase kParseCases[] = {
    {"loop", 0, "loop", Data::kFlag, "", 0, 0, 0, 0},
    {"x[]", 0, "x", Data::kFlag, "", 0, 0, 0, 0},
    {"[x]", 0, "[x]", Data::kFlag, "", 0, 0, 0, 0},
    {"[x]", 0, "x", -1, "", 0, 0, 0, 0},
    // No closing bracket: the whole piece is a flag name.
    {"speed[1.5", 0, "speed[1.5", Data::kFlag, "", 0, 0, 0, 0},
    {"speed[1.5]", 0, "speed", Data::kNumber, "", 1.5f, 1, 0, 0},
    {"count[3]", 0, "count", Data::kNumber, "", 3.0f, 3, 0, 0},
    {"count[-12]", 0, "count", Data::kNumber, "", -12.0f, -12, 0, 0},
    {"label['door']", 0, "label", Data::kString, "door", 0, 0, 0, 0},
    {"label['it's']", 0, "label", Data::kString, "it's", 0, 0, 0, 0},
    {"label['']", 0, "label", Data::kString, "", 0, 0, 0, 0},
    // One quote only: falls through to the number rules.
    {"label['7]", 0, "label", Data::kNumber, "", 0, 0, 0, 0},
    {"pos[(10;20)]", 0, "pos", Data::kPair, "", 0, 0, 10, 20},
    {"pos[( 0.5 ; -2 )]", 0, "pos", Data::kPair, "", 0, 0, 0.5f, -2},
    {"pos[(1;2;3)]", 0, "pos", -1, "", 0, 0, 0, 0},
    {"pos[(1)]", 0, "pos", -1, "", 0, 0, 0, 0},
    // Unmatched parenthesis: number rules.
    {"pos[(4]", 0, "pos", Data::kNumber, "", 0, 0, 0, 0},
    {"v[.5]", 0, "v", Data::kNumber, "", 0.0f, 0, 0, 0},
    {"v[-.5]", 0, "v", Data::kNumber, "", -0.5f, 0, 0, 0},
    {"v[2.5]", 1, "v", Data::kNumber, "", 2.5f, 3, 0, 0},
    {"v[-2.5]", 1, "v", Data::kNumber, "", -2.5f, -2, 0, 0},
    {"v[2.1]", 2, "v", Data::kNumber, "", 2.1f, 3, 0, 0},
    {"v[-2.7]", 0, "v", Data::kNumber, "", -2.7f, -2, 0, 0},
    {"v[-2.7]", 2, "v", Data::kNumber, "", -2.7f, -2, 0, 0},
    {"v[1.2.3]", 0, "v", Data::kNumber, "", 1.2f, 1, 0, 0},
    {"v[abc]", 0, "v", Data::kNumber, "", 0.0f, 0, 0, 0},
    // Out of range values saturate instead of overflowing.
    {"v[99999999999]", 0, "v", Data::kNumber, "", 2147483647.0f, INT_MAX, 0, 0},
    {"v[1e30.]", 0, "v", Data::kNumber, "", 1e30f, INT_MAX, 0, 0},
    // The first occurrence wins, whatever the second one's type.
    {"n[3], n[4.5]", 0, "n", Data::kNumber, "", 3.0f, 3, 0, 0},
    {"n['a'] | n[2]", 0, "n", Data::kString, "a", 0, 0, 0, 0},
    {" a , : b[1]|c ", 0, "B", Data::kNumber, "", 1.0f, 1, 0, 0},
};

TEST(ParamSet, ParsesEachKindOfPiece) {
    for (const ParseCase& c : kParseCases) {
        // The trace lives for one pass of the loop, so a failed check below names the row it came
        // from.
        SCOPED_TRACE(std::string("text ") + c.text + " name " + c.name);
        num::ParamSet set(c.text, c.rounding);
        // A row of type -1 has no value to read, so it ends here. An example is "pos[(1;2;3)]",
        // whose three parts make no pair, so that nothing is stored, not even a flag.
        if (c.type < 0) {
            EXPECT_FALSE(set.Has(c.name));
            continue;
        }
        // A missing name ends the whole test and not just this row, since the getters below would
        // then report their defaults.
        ASSERT_TRUE(set.Has(c.name));
        EXPECT_NE(set.Find(c.name, c.type), nullptr);
        // Asking for each of the other types must find nothing. The loop counts from kString to
        // kFlag, so a new type outside that range would not be tried here.
        for (int other = Data::kString; other <= Data::kFlag; ++other) {
            if (other != c.type) {
                EXPECT_EQ(set.Find(c.name, other), nullptr);
            }
        }
        switch (c.type) {
        case Data::kString:
            EXPECT_EQ(set.GetString(c.name, "default"), c.string);
            break;
        case Data::kNumber:
            // Neither -100 here nor -1 for pairs appears as an expected value in the table, so a
            // default can't pass for a parsed number.
            EXPECT_FLOAT_EQ(set.GetFloat(c.name, -100.0f), c.number);
            EXPECT_EQ(set.GetInt(c.name, -100), c.integer);
            break;
        case Data::kPair: {
            math::Vec2 v = set.GetVec2(c.name, -1.0f, -1.0f);
            EXPECT_FLOAT_EQ(v.x, c.x);
            EXPECT_FLOAT_EQ(v.y, c.y);
            break;
        }
        default:
            EXPECT_TRUE(set.HasFlag(c.name, false));
            break;
        }
    }
}

// The set holds one entry of each type, and each getter is aimed at an entry of another type. The
// stored value must not be converted: GetString on the number x gives "def", not "1".
TEST(ParamSet, GettersGiveTheDefaultForAnotherType) {
    num::ParamSet set("x[1], s['t'], p[(1;2)], f");
    EXPECT_TRUE(set.HasFlag("F", false));
    EXPECT_FALSE(set.HasFlag("x", false));
    // The default of HasFlag is returned for an unknown name too, so a true answer with a true
    // default doesn't prove that the flag is there.
    EXPECT_TRUE(set.HasFlag("missing", true));
    EXPECT_EQ(set.GetString("x", "def"), "def");
    EXPECT_EQ(set.GetInt("s", 7), 7);
    EXPECT_FLOAT_EQ(set.GetFloat("p", 2.5f), 2.5f);
    math::Vec2 v = set.GetVec2("x", 3.0f, 4.0f);
    EXPECT_FLOAT_EQ(v.x, 3.0f);
    EXPECT_FLOAT_EQ(v.y, 4.0f);
    EXPECT_EQ(set.Count(), 4);
}

TEST(ParamSet, ParseAddsOrStartsOver) {
    num::ParamSet set("a[1], b");
    // With false the new text is added to what is there, and the rule that the first occurrence
    // wins holds across calls: a stays 1 and only c is new.
    set.Parse("a[2], c", false);
    EXPECT_EQ(set.GetInt("a", 0), 1);
    EXPECT_TRUE(set.HasFlag("c", false));
    // With true the old entries go first, so a can take the value 2 and b disappears.
    set.Parse("a[2]", true);
    EXPECT_EQ(set.GetInt("a", 0), 2);
    EXPECT_FALSE(set.Has("b"));
    set.Parse("", true);
    EXPECT_EQ(set.Count(), 0);
    // Text made of nothing but separators gives empty pieces, and these store no flag with an
    // empty name.
    set.Parse(",,|::", false);
    EXPECT_EQ(set.Count(), 0);
}

TEST(ParamSet, SettersAddAndOverwriteOnlyTheirOwnType) {
    // Starts empty, so every entry below comes from a setter. The rounding mode still matters,
    // because 2.5 set as a float has to read back as the int 3.
    num::ParamSet set("", num::ParamSet::kRoundHalfUp);
    EXPECT_TRUE(set.SetFloat("speed", 2.5f, false));
    EXPECT_EQ(set.GetInt("speed", 0), 3);
    // The last argument says whether an existing entry may be replaced. With false the call
    // returns false and the 2.5 stays.
    EXPECT_FALSE(set.SetFloat("speed", 9.0f, false));
    EXPECT_FLOAT_EQ(set.GetFloat("speed", 0), 2.5f);
    // SetInt may overwrite what SetFloat stored because both write the number type, and both
    // readings must follow. A stale int would still be 3 here.
    EXPECT_TRUE(set.SetInt("SPEED", 4, true));
    EXPECT_FLOAT_EQ(set.GetFloat("speed", 0), 4.0f);
    EXPECT_EQ(set.GetInt("speed", 0), 4);

    EXPECT_TRUE(set.SetString("name", "a", false));
    EXPECT_FALSE(set.SetString("name", "b", false));
    EXPECT_TRUE(set.SetString("name", "c", true));
    EXPECT_EQ(set.GetString("name", ""), "c");
    EXPECT_FALSE(set.SetFloat("name", 1.0f, true)) << "overwrite never changes an entry's type";
    EXPECT_EQ(set.GetString("name", ""), "c");

    EXPECT_TRUE(set.SetVec2("pos", 1, 2, false));
    EXPECT_TRUE(set.SetVec2("pos", 3, 4, true));
    EXPECT_FLOAT_EQ(set.GetVec2("pos", 0, 0).x, 3.0f);

    // SetFlag has no overwrite argument. It returns false when the name is taken, whether by a
    // flag or, as with pos, by another type.
    EXPECT_TRUE(set.SetFlag("loop"));
    EXPECT_FALSE(set.SetFlag("loop"));
    EXPECT_FALSE(set.SetFlag("pos"));
    EXPECT_TRUE(set.HasFlag("loop", false));
}

// A copy answers as the original, set entries and rounding included, and goes its own way afterwards.
TEST(ParamSet, ACopyKeepsEveryEntryAndStaysApart) {
    num::ParamSet original("x[1.5], s['t'], p[(1;2)], f", num::ParamSet::kRoundHalfUp);
    original.SetFloat("Value1", 7.0f, false); // as a numbered pair is stored, after the text
    // Changed after parsing, so the entries are unaffected. It is here to show that the separators
    // are copied along with them.
    original.SetSeparators(";");
    num::ParamSet copy("old[1]");
    copy = original;
    // Four entries from the text plus Value1. The old entry of the target must be replaced, not
    // merged.
    EXPECT_EQ(copy.Count(), 5);
    EXPECT_FALSE(copy.Has("old"));
    EXPECT_EQ(copy.GetInt("x", 0), 2) << "rounded half up";
    EXPECT_EQ(copy.GetString("S", ""), "t");
    EXPECT_FLOAT_EQ(copy.GetVec2("p", 0, 0).y, 2.0f);
    EXPECT_TRUE(copy.HasFlag("f", false));
    EXPECT_FLOAT_EQ(copy.GetFloat("value1", 0.0f), 7.0f);
    EXPECT_EQ(copy.GetSeparators(), ";");
    // Source and target are the same object here. An assignment that emptied the target before
    // reading the source would lose all five entries.
    const num::ParamSet& same = copy;
    copy = same;
    EXPECT_EQ(copy.Count(), 5) << "assigning a set to itself keeps its entries";

    num::ParamSet constructed(original);
    EXPECT_FLOAT_EQ(constructed.GetFloat("Value1", 0.0f), 7.0f);
    EXPECT_TRUE(constructed.SetFloat("x", 9.0f, true));
    constructed.SetFlag("extra");
    // The copy now has x at 9 and a new flag. The original still reading 1.5 shows that the two
    // share no entries.
    EXPECT_FLOAT_EQ(original.GetFloat("x", 0.0f), 1.5f);
    EXPECT_FALSE(original.Has("extra"));
}

// Mode 0 cuts toward zero, mode 1 takes the floor of the value plus one half, and mode 2 rounds
// up. In mode 1, -2.5 becomes floor(-2.0) = -2, while -2.51 becomes floor(-2.01) = -3. Values
// beyond the int range, such as 3e9 and -3e9, end at INT_MAX and INT_MIN.
TEST(ParamSet, RoundingModes) {
    const struct {
        int mode;
        float value;
        int expected;
    } cases[] = {
        {0, 2.9f, 2}, {0, -2.7f, -2}, {1, 2.5f, 3}, {1, 2.49f, 2},      {1, -2.5f, -2},      {1, -2.51f, -3},
        {2, 2.1f, 3}, {2, -2.1f, -2}, {2, 3.0f, 3}, {0, 3e9f, INT_MAX}, {1, -3e9f, INT_MIN},
    };
    for (const auto& c : cases) {
        num::ParamSet set("", c.mode);
        EXPECT_EQ(set.Round(c.value), c.expected) << "mode " << c.mode << " value " << c.value;
    }
}

} // namespace
