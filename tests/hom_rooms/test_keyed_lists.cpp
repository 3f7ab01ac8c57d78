// Keyed maps and keyed listener lists: order, ownership, and changes made while firing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/callback_list.h"
#include "foundation/keyed_map.h"

namespace {

// Raises a counter of the test's while it lives, so the tests can tell whether a map deleted a
// value.
struct Counted {
    explicit Counted(int* live) : live(live) { ++*live; }
    ~Counted() { --*live; }
    int* live;
};

TEST(KeyedMap, WalksInKeyOrderRefusesADuplicateAndDeletesOnlyWhenOwningAndAsked) {
    int live = 0;
    {
        num::KeyedMap<Counted> owning(true);
        auto* last = new Counted(&live);
        EXPECT_TRUE(owning.Insert(30, last));
        EXPECT_TRUE(owning.Insert(-5, new Counted(&live)));
        EXPECT_TRUE(owning.Insert(10, new Counted(&live)));
        // The fourth live object. It sits on the stack, so a map that took it over in spite of the
        // refusal would delete memory it may not free.
        Counted spare(&live);
        EXPECT_FALSE(owning.Insert(10, &spare));
        std::vector<int64_t> order;
        owning.ForEach([&](int64_t key, Counted*) { order.push_back(key); });
        EXPECT_EQ(order, (std::vector<int64_t>{-5, 10, 30}));

        EXPECT_TRUE(owning.Erase(30, false));
        EXPECT_EQ(live, 4) << "erased without delete, the value lives on";
        // After an erase without delete the value belongs to the caller again. This brings the
        // count to 3, and the deleting erase below to 2: the value at 10 and the spare.
        delete last;
        EXPECT_TRUE(owning.Erase(-5, true));
        EXPECT_EQ(live, 2);
        EXPECT_FALSE(owning.Erase(-5, true));
    }
    // The spare was destroyed first, being declared after the map, and the map's destructor then
    // deleted the value still held at 10.
    EXPECT_EQ(live, 0);

    int kept = 0;
    Counted outside(&kept);
    {
        num::KeyedMap<Counted> borrowing(false);
        borrowing.Insert(1, &outside);
        // A map that does not own ignores the request to delete, and its destructor leaves the
        // value at 2 alone as well.
        borrowing.Erase(1, true);
        borrowing.Insert(2, &outside);
    }
    EXPECT_EQ(kept, 1);
}

// A listener records its calls; what it does inside its call is set per test.
struct Journal {
    std::vector<std::string> calls;
    num::CallbackList<int>* list = nullptr;
};

// Listeners are plain functions without a context of their own, so they reach the running test's
// journal through this pointer.
Journal* gJournal = nullptr;

// Writes a call as key:argument:value, so "3:4:9" is key 3 fired with 4 and registered with 9.
void Note(int argument, int64_t key, intptr_t value) {
    gJournal->calls.push_back(std::to_string(key) + ":" + std::to_string(argument) + ":" +
                              std::to_string(value));
}
void RemoveSelf(int argument, int64_t key, intptr_t value) {
    Note(argument, key, value);
    gJournal->list->Remove(key);
}
void AddFifty(int argument, int64_t key, intptr_t value) {
    Note(argument, key, value);
    gJournal->list->Add(50, &Note, 5);
}
void ClearAll(int argument, int64_t key, intptr_t value) {
    Note(argument, key, value);
    gJournal->list->Clear();
}
void FireAgain(int argument, int64_t key, intptr_t value) {
    Note(argument, key, value);
    // The check ends the recursion: the nested pass fires with 2, for which the listener merely
    // notes its call.
    if (argument == 1) {
        gJournal->list->Add(5, &Note, 0);
        gJournal->list->Fire(2);
    }
}

class CallbackListTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal.list = &list;
        gJournal = &journal;
    }
    void TearDown() override { gJournal = nullptr; }
    Journal journal;
    num::CallbackList<int> list;
};

TEST_F(CallbackListTest, ASecondRegistrationUnderOneKeyReplacesTheFirst) {
    list.Add(7, &RemoveSelf, 1);
    list.Add(7, &Note, 2);
    list.Add(3, &Note, 9);
    // Key 3 comes before 7 although it was added later, and RemoveSelf, replaced under 7, is not
    // called.
    list.Fire(4);
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"3:4:9", "7:4:2"}));
}

TEST_F(CallbackListTest, ChangesMadeWhileFiringLandAfterThePass) {
    list.Add(1, &RemoveSelf, 0);
    list.Add(2, &AddFifty, 0);
    list.Add(3, &Note, 0);
    list.Fire(1);
    // The listener that removed itself was still called; the one added was not.
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"1:1:0", "2:1:0", "3:1:0"}));
    journal.calls.clear();
    list.Fire(2);
    // The second pass adds 50 again. That replaces the entry under the same key, so it is still
    // called once.
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"2:2:0", "3:2:0", "50:2:5"}));
    EXPECT_FALSE(list.Has(1));
}

TEST_F(CallbackListTest, AClearAskedWhileFiringEmptiesTheListOnceThePassEnds) {
    list.Add(1, &ClearAll, 0);
    list.Add(2, &AddFifty, 0);
    list.Fire(1);
    // Both listeners ran in spite of the clear. The 50 added after the clear was asked for does
    // not survive it either.
    EXPECT_EQ(journal.calls.size(), 2u);
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(CallbackListTest, ANestedFireKeepsTheOuterPassWhole) {
    list.Add(1, &FireAgain, 0);
    list.Add(9, &Note, 0);
    list.Fire(1);
    // The listener added inside the nested pass waits for the outer pass to end.
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"1:1:0", "1:2:0", "9:2:0", "9:1:0"}));
    EXPECT_TRUE(list.Has(5));
}

} // namespace
