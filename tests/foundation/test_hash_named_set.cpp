/*
 * Tests the name and byte hashes, the CRC table and num::NamedSet, which finds its items by name
 * hash. The hash tests compare against worked values and check that a name may be hashed in
 * pieces. The set tests use Tracked objects whose static counts rise and fall with each
 * construction and destruction, and the fixture checks after each test that none is left. A last
 * test covers a pointer search in a vector.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/hash.h"
#include "foundation/named_set.h"

namespace {

struct HashCase {
    const char* name;
    bool ignoreCase;
    uint32_t expected;
};

// Worked by hand from h = 17; h = h * 65599 XOR c:
//   "A":   17 * 65599 = 1115183 = 0x0011042F; XOR 0x41 -> 0x0011046E = 1115246.
//   0xE9 as a signed char is -23 = 0xFFFFFFE9: 0x0011042F XOR 0xFFFFFFE9 = 0xFFEEFBC6 = 4293852102.
//   "abc" and "ABC" continue the same way (see the table).
const HashCase kHashCases[] = {
    {"", false, 17u},
    {"", true, 17u},
    {"A", false, 1115246u},
    {"abc", false, 643155155u},
    {"abc", true, 909622515u},
    {"ABC", false, 909622515u},
    {"ABC", true, 909622515u},
    {"\xE9", false, 4293852102u},
    // Upper-casing touches only a..z: 0xE9 and the brackets hash the same either way.
    {"\xE9", true, 4293852102u},
    {"[x]", true, 959847537u},
    {"[X]", false, 959847537u},
    {"Room_01", false, 2319907782u},
    {"room_01", false, 2638543846u},
    {"room_01", true, 1989471206u},
    {"caf\xC3\xA9", false, 4222445241u},
    {"a\xFFz", false, 3653714441u},
};

TEST(HashName, MatchesWorkedValues) {
    for (const HashCase& c : kHashCases) {
        EXPECT_EQ(util::HashName(c.name, c.ignoreCase), c.expected)
            << "name '" << c.name << "' ignoreCase " << c.ignoreCase;
        EXPECT_EQ(util::HashName(std::string(c.name), c.ignoreCase), c.expected);
    }
    // A null name hashes like an empty one, to the starting value 17.
    EXPECT_EQ(util::HashName(nullptr, false), 17u);
}

TEST(HashName, TakenInPiecesGivesTheWholeNamesHash) {
    for (const HashCase& c : kHashCases) {
        const std::string name = c.name;
        // The cut runs from 0 to the full length inclusive, so an empty head and an empty tail are
        // both covered. It works because the hash so far is all the state there is: for "abc" cut
        // at 1, the head gives 1115214, and going on from there with "bc" gives 643155155.
        for (size_t cut = 0; cut <= name.size(); ++cut) {
            const uint32_t head = util::HashName(name.substr(0, cut), c.ignoreCase);
            EXPECT_EQ(util::HashNameOn(head, name.substr(cut).c_str(), c.ignoreCase), c.expected)
                << "name '" << name << "' cut at " << cut;
        }
    }
    EXPECT_EQ(util::HashNameOn(util::HashName("ab"), nullptr), util::HashName("ab"));
}

TEST(HashBytes, TakesBytesUnsignedAndCountsZeros) {
    const unsigned char e9[] = {0xE9};
    // 0x0011042F XOR 0xE9 = 0x001104C6.
    EXPECT_EQ(util::HashBytes(e9, 1), 1115334u);
    // The same byte gives 4293852102 as a name, where it is taken as signed, so the two hashes
    // cannot be mixed for text beyond ASCII.
    EXPECT_NE(util::HashBytes(e9, 1), util::HashName("\xE9"));

    const unsigned char cafe[] = {'c', 'a', 'f', 0xC3, 0xA9};
    EXPECT_EQ(util::HashBytes(cafe, sizeof cafe), 4237139641u);
    const unsigned char withZero[] = {'a', 0, 'b'};
    // The zero in the middle still multiplies the hash by 65599, though XOR with 0 changes
    // nothing, so it counts as a byte. With length 1 only 'a' is taken: 0x0011042F XOR 0x61 =
    // 0x0011044E = 1115214.
    EXPECT_EQ(util::HashBytes(withZero, 3), 641187116u);
    EXPECT_EQ(util::HashBytes(withZero, 1), 1115214u);
    EXPECT_EQ(util::HashBytes(withZero, 0), 17u);
    // Plain ASCII agrees with the name hash.
    EXPECT_EQ(util::HashBytes("abc", 3), util::HashName("abc"));
}

TEST(Crc32Table, IsTheZlibTable) {
    const uint32_t* table = util::Crc32Table::Instance().GetTable();
    EXPECT_EQ(table[0], 0x00000000u);
    EXPECT_EQ(table[1], 0x77073096u);
    // Entry 128 is the reflected polynomial itself: index 0x80 shifts right seven times to 1, and
    // the eighth step shifts that bit out and XORs the polynomial in.
    EXPECT_EQ(table[128], 0xEDB88320u);
    EXPECT_EQ(table[255], 0x2D02EF8Du);
    EXPECT_EQ(util::Crc32Table::Instance().GetValue(), 0xFFFFFFFFu);
    EXPECT_EQ(util::ReflectBits(8, 0x01u), 0x80u);
    // Only the lowest four bits are mirrored: 0011 becomes 1100.
    EXPECT_EQ(util::ReflectBits(4, 0x3u), 0xCu);
    EXPECT_EQ(util::ReflectBits(32, 0x1u), 0x80000000u);
}

// Counts live objects so the tests see who deletes what.
struct Tracked {
    explicit Tracked(int v = 0) : value(v) { ++alive; }
    // The sets delete through Tracked pointers, so this must be virtual for a TrackedChild to be
    // destroyed properly.
    virtual ~Tracked() { --alive; }
    int value;
    static int alive;
};
int Tracked::alive = 0;

// Has a count of its own, which falls only if the child's destructor runs; Tracked::alive alone
// would not show that.
struct TrackedChild : Tracked {
    explicit TrackedChild(int v) : Tracked(v) { ++childAlive; }
    ~TrackedChild() override { --childAlive; }
    static int childAlive;
};
int TrackedChild::childAlive = 0;

class NamedSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        Tracked::alive = 0;
        TrackedChild::childAlive = 0;
    }
    // Runs after the test body's locals are gone, sets included. A count above 0 then means a
    // leak, and one below 0 a second delete.
    void TearDown() override { EXPECT_EQ(Tracked::alive, 0) << "a test leaked or double-deleted"; }
};

TEST_F(NamedSetTest, FirstEntryOfANameWinsAndCallerKeepsTheRejectedItem) {
    // As used in these tests, the first flag makes the set delete its items and the second makes
    // it ignore case in names.
    num::NamedSet<Tracked> set(true, true);
    auto* first = new Tracked(1);
    auto rejected = std::make_unique<Tracked>(2);
    EXPECT_TRUE(set.Add("Door", first));
    EXPECT_FALSE(set.Add("DOOR", rejected.get()));
    // This form takes the unique_ptr by reference and empties it only when the add succeeds, as
    // the later "window" add shows.
    EXPECT_FALSE(set.Add("door", rejected));
    ASSERT_NE(rejected, nullptr) << "a refused add must leave the item with the caller";
    EXPECT_EQ(set.Find("dOoR"), first);
    EXPECT_TRUE(set.Has("door"));
    EXPECT_EQ(set.Count(), 1);

    EXPECT_TRUE(set.Add("window", rejected));
    EXPECT_EQ(rejected, nullptr);
    EXPECT_EQ(set.Find("WINDOW")->value, 2);
}

TEST_F(NamedSetTest, CaseSensitiveSetKeepsCasesApart) {
    num::NamedSet<Tracked> set(true, false);
    EXPECT_TRUE(set.Add("abc", new Tracked(1)));
    EXPECT_TRUE(set.Add("ABC", new Tracked(2)));
    EXPECT_EQ(set.Find("abc")->value, 1);
    EXPECT_EQ(set.Find("ABC")->value, 2);
    EXPECT_EQ(set.Find("Abc"), nullptr);
    EXPECT_FALSE(set.Has("aBC"));
}

TEST_F(NamedSetTest, NamesWithOneHashAreOneKey) {
    // "3fq" and "l0aa" both hash to 221683087.
    ASSERT_EQ(util::HashName("3fq"), util::HashName("l0aa"));
    num::NamedSet<Tracked> set(true, false);
    auto* first = new Tracked(1);
    // On the stack because the add is refused; an owning set that kept it would delete memory that
    // was never allocated with new.
    Tracked second(2);
    EXPECT_TRUE(set.Add("3fq", first));
    EXPECT_FALSE(set.Add("l0aa", &second));
    // The names are not compared once the hashes agree, so asking for "l0aa" gives the item filed
    // as "3fq".
    EXPECT_EQ(set.Find("l0aa"), first);
}

TEST_F(NamedSetTest, ANullEntryDoesNotBlockALaterAdd) {
    num::NamedSet<Tracked> set(true, true);
    // A null item is accepted and uses the name, yet Has reports false. The later add fills that
    // same entry, so the count stays at 1.
    EXPECT_TRUE(set.Add("slot", nullptr));
    EXPECT_FALSE(set.Has("slot"));
    auto* item = new Tracked(5);
    EXPECT_TRUE(set.Add("slot", item));
    EXPECT_EQ(set.Find("slot"), item);
    EXPECT_EQ(set.Count(), 1);
}

TEST_F(NamedSetTest, GetAtAndForEachVisitEveryEntryOnce) {
    num::NamedSet<Tracked> set(true, true);
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(set.Add("item" + std::to_string(i), new Tracked(i)));
    }
    // A multiset keeps repeats, so an item visited twice would show, and it sorts, so no visiting
    // order is assumed.
    std::multiset<int> byIndex;
    for (int i = 0; i < set.Count(); ++i) {
        ASSERT_NE(set.GetAt(i), nullptr);
        byIndex.insert(set.GetAt(i)->value);
    }
    EXPECT_EQ(set.GetAt(-1), nullptr);
    EXPECT_EQ(set.GetAt(set.Count()), nullptr);

    std::multiset<int> visited;
    // The lambda captures nothing; the container it fills comes through the user pointer instead.
    set.ForEach(
        [](Tracked* item, void* user) { static_cast<std::multiset<int>*>(user)->insert(item->value); },
        &visited);
    std::multiset<int> expected;
    for (int i = 0; i < 50; ++i) {
        expected.insert(i);
    }
    EXPECT_EQ(byIndex, expected);
    EXPECT_EQ(visited, expected);
}

TEST_F(NamedSetTest, OwningSetDeletesThroughTheVirtualDestructor) {
    {
        num::NamedSet<Tracked> set(true, true);
        set.Add("a", new TrackedChild(1));
        set.Add("b", new Tracked(2));
        set.Add("c", new TrackedChild(3));
        EXPECT_TRUE(set.Remove("A"));
        EXPECT_FALSE(set.Remove("a"));
        // Three items were added, two of them children. Removing "a" deletes one child, leaving
        // one child and two objects in all.
        EXPECT_EQ(TrackedChild::childAlive, 1);
        EXPECT_EQ(Tracked::alive, 2);
        set.Clear();
        EXPECT_EQ(Tracked::alive, 0);
        EXPECT_EQ(set.Count(), 0);
        // Added after Clear and never removed, so it is the set's own destructor that must delete
        // it.
        set.Add("d", new TrackedChild(4));
    }
    EXPECT_EQ(TrackedChild::childAlive, 0);
    EXPECT_EQ(Tracked::alive, 0);
}

TEST_F(NamedSetTest, NonOwningSetLeavesItemsAlone) {
    // Both live on the stack, so any delete by the set would be an error. DeleteAll here only
    // empties the set.
    Tracked a(1), b(2);
    {
        num::NamedSet<Tracked> set(false, true);
        set.Add("a", &a);
        set.Add("b", &b);
        EXPECT_TRUE(set.Remove("a"));
        set.DeleteAll();
        EXPECT_EQ(set.Count(), 0);
        set.Add("b", &b);
    }
    EXPECT_EQ(Tracked::alive, 2);
}

TEST(PointerVectorContains, FindsOnlyHeldPointers) {
    int a = 0, b = 0, c = 0;
    std::vector<int*> items{&a, &b};
    EXPECT_TRUE(util::PointerVectorContains(items, &b));
    // All three ints hold 0, so a search that compared values instead of addresses would wrongly
    // find c.
    EXPECT_FALSE(util::PointerVectorContains(items, &c));
    EXPECT_FALSE(util::PointerVectorContains(std::vector<int*>{}, &a));
}

} // namespace
