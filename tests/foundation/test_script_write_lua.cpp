// The Lua-table writer: its exact text, and that what it writes reads back the same.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "foundation/script_test_support.h"
#include "foundation/write_lua.h"
#include "support/full_disk.h"

using testsupport::Global;
using testsupport::LogCapture;
using testsupport::ScopedState;
using testsupport::ScriptFolder;

namespace {

TEST(WriteLua, WritesTheExactTableText) {
    ScriptFolder folder;
    LogCapture log;
    {
        script::WriteLua writer;
        writer.EndTable(false); // nothing open: depth stays 0, nothing is written yet
        EXPECT_EQ(writer.GetDepth(), 0);
        ASSERT_TRUE(writer.Open(folder.Path("out.lua")));
        writer.BeginTable("Panel");
        // A backslash becomes a forward slash and a quote gets a backslash in front, so the text
        // stays inside its literal.
        writer.WriteString("Path", "a\\b\"c");
        writer.WriteInt("Visible", 1);
        writer.WriteFloat("Alpha", 1.5f);
        writer.WriteVec2("Pos", math::Vec2(0.25f, 0.5f));
        writer.WriteColor("Tint", math::Color(1.0f, 0.5f, 0.0f, 1.0f));
        // An empty name leaves out the "name =" part and gives an array entry. The depth is now 2,
        // and each level indents by three spaces.
        writer.BeginTable("");
        writer.WriteWString("Text", L"\u00e9t\u00e9");
        // PrintLine adds the indentation and the line break, but the comma has to come from the
        // caller's format.
        writer.PrintLine("Raw = %d,", 3);
        // True writes the comma that a table inside another table needs; false, used for the
        // outermost one, ends with a blank line instead.
        writer.EndTable(true);
        // Printf adds neither indentation nor a line break, so the closing brace lands right
        // behind "end". That puts the brace in a Lua comment, so this output is compared as text
        // and not loaded.
        writer.Printf("-- %s", "end");
        writer.EndTable(false);
        writer.Close();
        writer.WriteInt("Ignored", 1); // closed: nothing written
    }
    EXPECT_EQ(testsupport::ScratchDir::ReadAll(folder.Path("out.lua")),
              "Panel = \n"
              "{ \n"
              "   Path = \"a/b\\\"c\",\n"
              "   Visible = 1,\n"
              "   Alpha = 1.500000,\n"
              "   Pos = { 0.250000, 0.500000 },\n"
              "   Tint = { 1.000000, 0.500000, 0.000000, 1.000000 },\n"
              "   { \n"
              "      Text = \"\xc3\xa9t\xc3\xa9\",\n"
              "      Raw = 3,\n"
              "   }, \n"
              "-- end}\n\n");
}

TEST(WriteLua, OpenIsRefusedTwiceAndReportsUnwritablePaths) {
    ScriptFolder folder;
    LogCapture log;
    script::WriteLua writer;
    EXPECT_FALSE(writer.Open(folder.Path("no/such/folder/x.lua")));
    EXPECT_TRUE(log.Contains("Unable to open WriteLua file at "));
    EXPECT_FALSE(writer.Open(folder.Path("x.lua")));
    EXPECT_TRUE(log.Contains("WriteLua file already open: unable to open at "));
}

// A disk that fills up part way: Close says so and the file that was there stays whole and loadable.
TEST(WriteLua, AFullDiskKeepsTheOldFileAndCloseSaysSo) {
    ScriptFolder folder;
    LogCapture log;
    const std::string path = folder.Path("kept.lua");
    {
        script::WriteLua writer;
        // The first writer leaves a complete small file, which the second one then tries to
        // replace.
        ASSERT_TRUE(writer.Open(path));
        writer.BeginTable("Old");
        writer.WriteInt("Value", 1);
        writer.EndTable(false);
        EXPECT_TRUE(writer.Close());
    }
    const std::string old = testsupport::ScratchDir::ReadAll(path);
    ASSERT_EQ(old, "Old = \n{ \n   Value = 1,\n}\n\n");
    {
        testsupport::FullDisk disk(4096);
        ASSERT_TRUE(disk.IsActive());
        script::WriteLua writer;
        ASSERT_TRUE(writer.Open(path));
        writer.BeginTable("Objects");
        // Each line takes at least 14 bytes, so the table needs more than 14,000 and runs well
        // past the 4096 given to the disk. The error must be remembered until Close, since the
        // single writes return nothing that is checked here.
        for (int i = 0; i < 1000; ++i)
            writer.WriteInt("Value", i);
        writer.EndTable(false);
        EXPECT_FALSE(writer.Close());
        EXPECT_FALSE(writer.Close()) << "a closed writer has nothing to close";
    }
    EXPECT_EQ(testsupport::ScratchDir::ReadAll(path), old);
    // The temporary file beside the target must be gone too, or failed saves would leave remains
    // behind.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    EXPECT_TRUE(log.Contains("Unable to write " + path));
    // The block above has ended, so the writer and the simulated full disk are destroyed before
    // the old file is loaded.
    ScopedState state;
    ASSERT_TRUE(script::DoFile(state.get(), path));

    script::WriteLua never;
    EXPECT_FALSE(never.Close()) << "a writer that never opened wrote nothing";
}

// Text with line breaks and control bytes used to be written raw, which made the file unloadable.
TEST(WriteLua, EveryWrittenStringReadsBackEqual) {
    ScriptFolder folder;
    LogCapture log;
    // The string with a zero byte needs its length, 9, spelled out, or it would end after "nul".
    // The text with \x01 is split so that C++ does not read the digits into the escape. Lua has
    // the same trap: \1 followed by 23 reads as \123, a single '{', so an escape before digits
    // must be padded to three places. The last text ends in a byte that is not valid UTF-8 and
    // must still pass unchanged.
    const std::string texts[] = {"plain",
                                 "two\nlines",
                                 "cr\r\nlf",
                                 "tab\tbell\a",
                                 "quote \" here",
                                 std::string("nul\0after", 9),
                                 "digits after \x01"
                                 "23",
                                 "\xc3\xa9\xff"};
    {
        // No Close is called here: the writer's destructor at the end of the block has to finish
        // the file before it is loaded below.
        script::WriteLua writer;
        ASSERT_TRUE(writer.Open(folder.Path("texts.lua")));
        writer.BeginTable("Texts");
        for (size_t i = 0; i < std::size(texts); ++i) {
            writer.WriteString("t" + std::to_string(i), texts[i]);
        }
        writer.EndTable(false);
    }
    ScopedState state(false);
    ASSERT_TRUE(script::DoFile(state, folder.Path("texts.lua"))) << log.All();
    script::LuaObject table = Global(state, "Texts");
    for (size_t i = 0; i < std::size(texts); ++i) {
        std::string out;
        script::GetString(out, table, "t" + std::to_string(i), "?");
        EXPECT_EQ(out, texts[i]) << i;
    }
    // Backslashes are the one exception to reading back equal, since they turn into forward
    // slashes; that is why they are tested here and not among the texts above.
    EXPECT_EQ(script::WriteLua::Escape("C:\\dir\\file"), "C:/dir/file");
}

// "%f" of an infinity or NaN is not Lua: "-inf" or "-nan" would stop the whole file from loading.
TEST(WriteLua, NumbersWithoutALiteralStillReadBack) {
    ScriptFolder folder;
    LogCapture log;
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    {
        script::WriteLua writer;
        ASSERT_TRUE(writer.Open(folder.Path("numbers.lua")));
        writer.BeginTable("N");
        writer.WriteFloat("Up", inf);
        writer.WriteFloat("Down", -inf);
        // The negated NaN has its sign bit set, the form that printf commonly shows as "-nan".
        writer.WriteFloat("Neither", -nan);
        writer.WriteVec2("Pos", math::Vec2(-inf, 0.5f));
        writer.WriteColor("Tint", math::Color(nan, 0.25f, inf, 1.0f));
        writer.EndTable(false);
    }
    // A bare state has no math table, so the written form cannot lean on math.huge; it has to load
    // with the plain language alone.
    ScopedState state(false);
    ASSERT_TRUE(script::DoFile(state, folder.Path("numbers.lua"))) << log.All();
    script::LuaObject table = Global(state, "N");
    EXPECT_EQ(script::GetFloat(table, "Up", 0.0f), inf);
    EXPECT_EQ(script::GetFloat(table, "Down", 0.0f), -inf);
    // NaN is unequal to everything, itself included, so it needs isnan where the infinities can be
    // compared directly.
    EXPECT_TRUE(std::isnan(script::GetFloat(table, "Neither", 0.0f)));
    math::Vec2 pos;
    script::GetVec2(pos, table, "Pos", math::Vec2());
    EXPECT_EQ(pos.x, -inf);
    EXPECT_EQ(pos.y, 0.5f);
    math::Color tint;
    script::GetColor(tint, table, "Tint", math::Color());
    EXPECT_TRUE(std::isnan(tint.r));
    EXPECT_EQ(tint.g, 0.25f);
    EXPECT_EQ(tint.b, inf);
}

TEST(WriteLua, LongLinesAreWrittenWhole) {
    ScriptFolder folder;
    // 3000 characters are meant to outgrow a fixed line buffer; a cut would show as a missing
    // quote, comma or line break at the end.
    const std::string longText(3000, 'x');
    {
        script::WriteLua writer;
        ASSERT_TRUE(writer.Open(folder.Path("long.lua")));
        writer.WriteString("Long", longText);
    }
    EXPECT_EQ(testsupport::ScratchDir::ReadAll(folder.Path("long.lua")), "Long = \"" + longText + "\",\n");
}

} // namespace
