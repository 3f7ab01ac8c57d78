// The loading pattern every data table shares, shown through the items table, and the data layer's small
// helpers.
#include <gtest/gtest.h>

#include <climits>
#include <lua.hpp>
#include <string>

#include "foundation/scripthelper.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_item_data.h"
#include "hom/data/hom_sound_data.h"
#include "hom_data/data_test_support.h"

using testsupport::LogCapture;

namespace {

class DataPattern : public testsupport::DataFolderTest {};

// A script that fails to run logs the error, while one that runs but leaves no usable global stays
// silent. In the third case Items already held a row when the script failed, and still nothing is
// stored.
TEST_F(DataPattern, BrokenFilesLeaveAnEmptyTableAndOnlyTheHolderSpeaks) {
    struct Case {
        const char* what;
        const char* text; // null: no file
        bool holderMessage;
    };
    const Case cases[] = {
        {"missing file", nullptr, true},
        {"syntax error", "Items = { { Name = 'a' }", true},
        {"error after the global", "Items = { { Name = 'a' } }\nnot_a_function()", true},
        {"missing global", "Other = { { Name = 'a' } }", false},
        {"global not a table", "Items = 'a'", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ItemData::ResetForTests();
        std::error_code ignored;
        // Clears the previous case's text, so that the missing-file case really finds none. The
        // overload with an error code reports failure without throwing.
        std::filesystem::remove(folder.Path("infos/items.lua"), ignored);
        if (c.text != nullptr) {
            Write("items.lua", c.text);
        }
        // Must exist before Instance(), because that first call after the reset loads the file and
        // writes the messages checked below.
        LogCapture log;
        ItemData& items = ItemData::Instance();
        EXPECT_EQ(items.records.Count(), 0);
        EXPECT_EQ(items.Find("a"), nullptr);
        EXPECT_EQ(items.GetState(), nullptr);
        EXPECT_EQ(log.Contains("Unable to load Script from infos/items.lua!  [MSG_ERROR]"), c.holderMessage);
        EXPECT_FALSE(log.Contains("[MSG_WARNING]"));
        if (!c.holderMessage) {
            EXPECT_FALSE(log.Contains("[MSG_ERROR]"));
        }
    }
}

// The bound is the number of keys of any kind, not Lua's length operator, and an empty position is
// skipped without ending the loop. With keys 1, 3 and Extra the count is 3, so positions 1, 2 and
// 3 are tried and the row at 3 is found.
TEST_F(DataPattern, RowsAreVisitedUpToTheCountOfAllKeysOfTheArray) {
    struct Case {
        const char* items;
        std::vector<std::string> found;
        std::vector<std::string> missing;
    };
    const Case cases[] = {
        // Three keys: rows 1 and 2 are read, index 3 holds nothing.
        {"{ { Name = 'a' }, { Name = 'b' }, Extra = 5 }", {"a", "b"}, {}},
        // Two keys: index 2 is empty, so the row at 3 is never reached.
        {"{ [1] = { Name = 'a' }, [3] = { Name = 'c' } }", {"a"}, {"c"}},
        // A key that is not a position still counts, which brings the row at 3 in reach.
        {"{ [1] = { Name = 'a' }, [3] = { Name = 'c' }, Extra = 1 }", {"a", "c"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        ItemData::ResetForTests();
        Write("items.lua", std::string("Items = ") + c.items);
        for (const std::string& name : c.found) {
            EXPECT_NE(ItemData::Instance().Find(name), nullptr) << name;
        }
        for (const std::string& name : c.missing) {
            EXPECT_EQ(ItemData::Instance().Find(name), nullptr) << name;
        }
        // Also shows that an empty position leaves no blank record behind.
        EXPECT_EQ(ItemData::Instance().records.Count(), int(c.found.size()));
    }
}

TEST_F(DataPattern, KeysIgnoreCaseAndRowsWithoutAUsableKeyAreDroppedSilently) {
    Write("items.lua", R"(
        Items = {
            { Name = "Key", MaxQuantity = 2 },
            { Name = "KEY", MaxQuantity = 3 },
            "not a row",
            7,
            { Name = "" },
            { Name = 5 },
            { Description = "no name at all" },
            { Name = "lamp" },
        }
    )");
    LogCapture log;
    ItemData& items = ItemData::Instance();
    // Of eight rows only "Key" and "lamp" remain. "KEY" repeats a stored key and the first row
    // wins, which the quantity of 2 confirms. The number 5 is not turned into the text "5",
    // although Lua's own string conversion would do so.
    EXPECT_EQ(items.records.Count(), 2);
    ASSERT_NE(items.Find("kEy"), nullptr);
    EXPECT_EQ(items.Find("key")->Name, "Key");
    EXPECT_EQ(items.Find("key")->MaxQuantity, 2);
    EXPECT_NE(items.Find("LAMP"), nullptr);
    EXPECT_EQ(items.Find("5"), nullptr);
    EXPECT_FALSE(log.Contains("[MSG_WARNING]"));
    EXPECT_FALSE(log.Contains("[MSG_ERROR]"));
}

// Types are matched strictly where Lua itself would convert: the text "3" is no number, so
// MaxQuantity falls back to 1 and Priority to -1. Flags are the exception and accept numbers as
// well as booleans.
TEST_F(DataPattern, KeysOfTheWrongLuaTypeTakeTheirDefault) {
    Write("items.lua", R"(
        Items = {
            { Name = "quoted", MaxQuantity = "3", IsVisible = "true", Priority = true, IconOffsetX = "1.5",
              Description = 12, Difficulty = {} },
            { Name = "numbers", MaxQuantity = 2.9, IsVisible = 1, IsActive = 0, ShowHint = true,
              Priority = 1e20, ReuseQuantity = -1e20, IconOffsetY = 0.25 },
        }
    )");
    const ItemInfo* quoted = ItemData::Instance().Find("quoted");
    ASSERT_NE(quoted, nullptr);
    EXPECT_EQ(quoted->MaxQuantity, 1);
    EXPECT_FALSE(quoted->IsVisible);
    EXPECT_EQ(quoted->Priority, -1);
    EXPECT_EQ(quoted->IconOffsetX, 0.0f);
    EXPECT_EQ(quoted->Description, "");
    EXPECT_EQ(quoted->Difficulty, 0);

    const ItemInfo* numbers = ItemData::Instance().Find("numbers");
    ASSERT_NE(numbers, nullptr);
    // Fractions are cut off, not rounded: 2.9 becomes 2. Values beyond the int range stop at its
    // ends, as 1e20 and -1e20 show below.
    EXPECT_EQ(numbers->MaxQuantity, 2);
    EXPECT_TRUE(numbers->IsVisible);
    // A 0 means false here, unlike in Lua, where 0 counts as true.
    EXPECT_FALSE(numbers->IsActive);
    EXPECT_TRUE(numbers->ShowHint);
    EXPECT_EQ(numbers->Priority, INT_MAX);
    EXPECT_EQ(numbers->ReuseQuantity, INT_MIN);
    EXPECT_FLOAT_EQ(numbers->IconOffsetY, 0.25f);
}

TEST_F(DataPattern, TheTableIsReadOnceAndItsStateClosed) {
    Write("items.lua", "Items = { { Name = 'a' } }");
    ItemData& first = ItemData::Instance();
    EXPECT_EQ(first.GetState(), nullptr);
    // Records stay as read even when the file changes; callers keep plain pointers to them.
    const ItemInfo* a = first.Find("a");
    Write("items.lua", "Items = { { Name = 'b' } }");
    EXPECT_EQ(&ItemData::Instance(), &first);
    // Compares the pointers, not just the names: a later Instance() call must not move or rebuild
    // the records. After the explicit reload below, the old pointer must no longer be used.
    EXPECT_EQ(ItemData::Instance().Find("a"), a);
    EXPECT_EQ(ItemData::Instance().Find("b"), nullptr);
    // Loading again rebuilds the table from the file.
    first.LoadData();
    EXPECT_EQ(first.Find("a"), nullptr);
    EXPECT_NE(first.Find("b"), nullptr);
}

// An allocator that refuses to grow once frozen.
struct FrozenHeap {
    lua_Alloc inner = nullptr;
    void* innerUser = nullptr;
    bool frozen = false;
    static void* Alloc(void* user, void* block, size_t oldSize, size_t newSize) {
        FrozenHeap* heap = static_cast<FrozenHeap*>(user);
        // For a new block the old size is taken as 0, so any allocation fails once frozen, as does
        // growing 16 bytes to 32. Shrinking and freeing still pass, because Lua relies on them to
        // succeed.
        if (heap->frozen && newSize > (block == nullptr ? 0 : oldSize)) {
            return nullptr;
        }
        return heap->inner(heap->innerUser, block, oldSize, newSize);
    }
};

TEST_F(DataPattern, TablesReadAStateTheCallerRanEvenWhenItCannotAllocateAnyMore) {
    lua_State* state = script::NewState(false);
    ASSERT_NE(state, nullptr);
    FrozenHeap heap;
    // Keeps the state's own allocator and its user pointer, so blocks made before the swap are
    // resized and freed by the allocator that made them.
    heap.inner = lua_getallocf(state, &heap.innerUser);
    lua_setallocf(state, &FrozenHeap::Alloc, &heap);
    ASSERT_EQ(script::DoString(state, R"(
        Items = { { Name = "a", Group = "x y", Difficulty = 2, IconType = "biped" }, "skip", { Name = "b" } }
        Sounds = { { Name = "s", Type = "room", FromIdx = 1, ToIdx = 2, OnHover_Type = "loop",
                     Speed = { 1, 2 } } }
    )"),
              0);
    // Keys the rows do not hold (and the global names) would be new strings; reading must not need them.
    heap.frozen = true;
    // The first Instance() call looks for infos/items.lua, which this test never writes, so the
    // records counted below come from the caller's state.
    ItemData& items = ItemData::Instance();
    items.LoadFromState(state);
    SoundData::Instance().LoadFromState(state);
    // The freeze does bite: running anything that needs memory fails.
    auto makeString = [](lua_State* inner) {
        lua_pushstring(inner, "a brand new string");
        return 0;
    };
    // The protected call turns the failed allocation into a return code; unprotected, it would end
    // in Lua's panic handler. It leaves an error value on the stack, which the next line removes.
    EXPECT_EQ(lua_cpcall(state, makeString, nullptr), LUA_ERRMEM);
    lua_settop(state, 0);
    // Must be lifted before the script below runs, since compiling it needs new memory.
    heap.frozen = false;
    EXPECT_EQ(items.records.Count(), 2);
    ASSERT_NE(items.Find("A"), nullptr);
    EXPECT_EQ(items.Find("a")->Groups, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(items.Find("a")->IconIsBiped, 1);
    // The row "s" with FromIdx 1 and ToIdx 2 expands into s001 and s002, filed under the context
    // its Type names. Slot 7 of SoundTypes is OnHover, the same index that SoundEventName uses.
    ASSERT_NE(SoundData::Instance().FindSound("s002", hom::kContextRoom), nullptr);
    EXPECT_EQ(SoundData::Instance().FindSound("s002", hom::kContextRoom)->SoundTypes[7], hom::kSoundLoop);
    // The state is still the caller's, and whole.
    EXPECT_EQ(lua_gettop(state), 0);
    EXPECT_EQ(script::DoString(state, "Items = nil"), 0);
    // LoadFromState leaves closing to the caller. It has to happen while heap is still in scope,
    // because every block is freed through it.
    script::CloseState(state);
}

// The fallback of 7 applies to empty text only; text without a leading number gives 0. Reading
// stops at the first character that does not fit: "2.5e2x" is 2 as an int, which ends at the
// point, but 250 as a float, which takes the exponent. An exponent without digits is ignored, and
// "inf" and hexadecimal are not recognised. Integers out of range stop at INT_MAX or INT_MIN.
TEST(DataHelpers, NumbersFromTexts) {
    struct Case {
        const char* text;
        int asInt;
        float asFloat;
    };
    const Case cases[] = {
        {"", 7, 7.0f},
        {"12abc", 12, 12.0f},
        {"abc", 0, 0.0f},
        {"  -3", -3, -3.0f},
        {"+4.75", 4, 4.75f},
        {"2.5e2x", 2, 250.0f},
        {"1e", 1, 1.0f},
        {"-", 0, 0.0f},
        {".5", 0, 0.5f},
        {"inf", 0, 0.0f},
        {"0x10", 0, 0.0f},
        {"99999999999", INT_MAX, 1e11f},
        {"-99999999999", INT_MIN, -1e11f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(hom::ToInt(c.text, 7), c.asInt);
        EXPECT_FLOAT_EQ(hom::ToFloat(c.text, 7.0f), c.asFloat);
    }
}

// Names match as whole words in any letter case, so "loops" is not "loop", and an unknown name
// parses to 0. In the other direction, an index out of range gets a fixed name, "item" for
// contexts and "invalid" for events.
TEST(DataHelpers, SoundNamesAndIconType) {
    EXPECT_EQ(hom::ParseSoundType("LOOP"), 1);
    EXPECT_EQ(hom::ParseSoundType("Sting"), 2);
    EXPECT_EQ(hom::ParseSoundType("set"), 4);
    EXPECT_EQ(hom::ParseSoundType(""), 0);
    EXPECT_EQ(hom::ParseSoundType("loops"), 0);

    EXPECT_STREQ(hom::SoundContextName(2), "minigame");
    EXPECT_STREQ(hom::SoundContextName(7), "item");
    EXPECT_STREQ(hom::SoundContextName(-1), "item");
    EXPECT_EQ(hom::ParseSoundContext("EVENT"), 4);
    EXPECT_EQ(hom::ParseSoundContext("rooms"), 0);
    // Ties the two functions together: a context renamed or reordered in only one of them breaks
    // the round trip.
    for (int context = 0; context < 5; ++context) {
        EXPECT_EQ(hom::ParseSoundContext(hom::SoundContextName(context)), context);
    }

    EXPECT_STREQ(hom::SoundEventName(0), "OnPickup");
    EXPECT_STREQ(hom::SoundEventName(7), "OnHover");
    EXPECT_STREQ(hom::SoundEventName(13), "ActiveLoop");
    EXPECT_STREQ(hom::SoundEventName(14), "OnEnter");
    EXPECT_STREQ(hom::SoundEventName(15), "invalid");
    EXPECT_STREQ(hom::SoundEventName(-1), "invalid");

    EXPECT_TRUE(hom::IsBipedIconType("Biped"));
    EXPECT_TRUE(hom::IsBipedIconType("BIPED"));
    // Spaces are not trimmed, so a leading blank is enough to miss the match.
    EXPECT_FALSE(hom::IsBipedIconType(" biped"));
    EXPECT_FALSE(hom::IsBipedIconType("sprite"));
    EXPECT_FALSE(hom::IsBipedIconType(""));
}

} // namespace
