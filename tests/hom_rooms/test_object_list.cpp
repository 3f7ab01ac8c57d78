// The room object list: deferred changes during a walk, lookups by name and point, purging.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "hom/rooms/hom_object_list.h"

namespace {

// A scene object with a rectangle for hit tests and a journal of its draws.
struct Thing {
    // Counts this object into the caller's counter, and the destructor counts it out again, so the
    // counter tells how many are alive. With a null counter nothing is counted.
    Thing(std::string name, int* live = nullptr) : name(std::move(name)), live(live) {
        if (live)
            ++*live;
    }
    virtual ~Thing() {
        if (live)
            --*live;
    }
    const std::string& GetName() const { return name; }
    bool IsDeleted() const { return deleted; }
    bool IsActive() const { return active; }
    int GetInputGroup() const { return group; }
    bool IsVisible() const { return visible; }
    // Edges count as inside. With the default box from 0 to 1, the point (0.5, 0.5) hits and (2,
    // 2) misses.
    bool HitTest(const math::Vec2& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    void Render(const math::Vec2&, float) {
        // The name is noted before the hook runs, so the journal keeps draw order whatever the
        // hook does to the list.
        if (drawn)
            drawn->push_back(name);
        if (onDraw)
            onDraw();
    }
    void RenderDebugText(const math::Vec2&, float) {}

    std::string name;
    // Borrowed: the counter must outlive the object, so the tests declare it before the list that
    // deletes the objects.
    int* live = nullptr;
    bool deleted = false;
    bool active = true;
    bool visible = true;
    int group = 0;
    math::Vec2 min{0.0f, 0.0f};
    math::Vec2 max{1.0f, 1.0f};
    // Things that share one journal record their draw order relative to each other.
    std::vector<std::string>* drawn = nullptr;
    std::function<void()> onDraw;
};

// Copies the names in list order, so one comparison checks both content and order. Objects still
// waiting to be added don't appear.
std::vector<std::string> Names(const hom::HOMObjectList<Thing>& list) {
    std::vector<std::string> names;
    for (Thing* thing : list)
        names.push_back(thing->name);
    return names;
}

TEST(ObjectList, DeferredRemovalsAreCheckedWhenAskedAndAppliedAfterTheAdditions) {
    int live = 0;
    hom::HOMObjectList<Thing> list(true, 4);
    auto* a = new Thing("a", &live);
    auto* b = new Thing("b", &live);
    list.Add(a);
    list.Add(b);
    list.BeginDeferred();
    auto* c = new Thing("c", &live);
    list.Add(c);
    EXPECT_TRUE(list.Remove(a, true));
    EXPECT_TRUE(list.Remove(a, true)) << "still in the list when asked";
    // A refused removal isn't queued: c still joins the list at EndDeferred, although removals are
    // applied after additions.
    EXPECT_FALSE(list.Remove(c, true)) << "only waiting to be added";
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "b"}));
    list.EndDeferred();
    EXPECT_EQ(Names(list), (std::vector<std::string>{"b", "c"}));
    // Three were made and only a was deleted; the second request for a must not delete it again.
    EXPECT_EQ(live, 2) << "removed and deleted once";
    EXPECT_FALSE(list.Remove(a, true));
}

TEST(ObjectList, AnOwningListDeletesWhatItHoldsAndWhatWaitsToBeAdded) {
    int live = 0;
    {
        hom::HOMObjectList<Thing> list(true);
        list.Add(new Thing("a", &live));
        list.BeginDeferred();
        // The list is destroyed with the deferral still open, so b never became a member and must
        // be deleted from the waiting additions.
        list.Add(new Thing("b", &live));
    }
    EXPECT_EQ(live, 0);
    // Lives on the stack, so a list that deleted it would corrupt memory. The borrowing list must
    // ignore the delete flag in Remove and leave the object alone when destroyed.
    Thing kept("kept", &live);
    {
        hom::HOMObjectList<Thing> borrowing(false);
        borrowing.Add(&kept);
        borrowing.Remove(&kept, true);
        borrowing.Add(&kept);
    }
    EXPECT_EQ(live, 1);
}

TEST(ObjectList, ADrawThatAddsOrRemovesChangesTheListOnlyAfterThePass) {
    hom::HOMObjectList<Thing> list(true);
    std::vector<std::string> drawn;
    auto* first = new Thing("first");
    auto* second = new Thing("second");
    auto* hidden = new Thing("hidden");
    hidden->visible = false;
    for (Thing* thing : {first, second, hidden}) {
        thing->drawn = &drawn;
        list.Add(thing);
    }
    // Runs inside RenderAll's walk. The second thing is still drawn after its removal was
    // requested, because the change waits for the end of the pass.
    first->onDraw = [&] {
        list.Add(new Thing("late"));
        list.Remove(second, true);
    };
    list.RenderAll(math::Vec2(), 1.0f);
    EXPECT_EQ(drawn, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"first", "hidden", "late"}));
    EXPECT_FALSE(list.IsDeferred());
}

TEST(ObjectList, LookupsByNameAndPointFollowTheirDirectionAndGroupRules) {
    hom::HOMObjectList<Thing> list(true);
    auto* back = new Thing("Door");
    auto* middle = new Thing("door");
    auto* front = new Thing("lamp");
    front->active = false;
    auto* other = new Thing("sign");
    other->group = 2;
    for (Thing* thing : {back, middle, front, other})
        list.Add(thing);

    EXPECT_EQ(list.FindByName("DOOR"), middle) << "the last of that name, any case";
    EXPECT_EQ(list.FindByName("none"), nullptr);

    // All four things share the default box and contain this point, so only the active flag, the
    // group and the direction decide: -1 searches from the last added, 1 from the first.
    const math::Vec2 point(0.5f, 0.5f);
    EXPECT_EQ(list.FindAt(point, 0, -1), middle) << "the inactive front item is skipped";
    EXPECT_EQ(list.FindAt(point, 0, 1), back);
    EXPECT_EQ(list.FindAt(point, 1, -1), front) << "an inactive group-0 item counts as group 1";
    EXPECT_EQ(list.FindAt(point, 2, 1), other);
    EXPECT_EQ(list.FindAt(math::Vec2(2.0f, 2.0f), 0, -1), nullptr);

    // No group is asked for here, so the sign in group 2, added last, wins.
    EXPECT_EQ(list.FindFirstHit(point, -1), other);
    list.enabled = false;
    EXPECT_EQ(list.FindFirstHit(point, -1), nullptr);
    int index = -1;
    // A disabled list still answers by index; only the hit search above comes back empty.
    EXPECT_TRUE(list.IndexOf(front, index));
    EXPECT_EQ(index, 2);
}

TEST(ObjectList, PurgeMovesDeletedObjectsOutAndKeepsTheOrderOfTheRest) {
    hom::HOMObjectList<Thing> items(true);
    hom::HOMObjectList<Thing> deleted(true);
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        auto* thing = new Thing(name);
        thing->deleted = std::string(name) == "b" || std::string(name) == "d";
        items.Add(thing);
    }
    // Both lists own their objects, so the purge must hand b and d over without deleting them.
    items.PurgeDeleted(deleted);
    EXPECT_EQ(Names(items), (std::vector<std::string>{"a", "c", "e"}));
    EXPECT_EQ(deleted.Count(), 2);

    std::vector<Thing*> moved;
    // Passing true also empties the list without deleting the objects; the vector holds them until
    // they are added again.
    deleted.CopyTo(moved, true);
    EXPECT_EQ(deleted.Count(), 0);
    for (Thing* thing : moved)
        items.Add(thing);
    // The purged two return in reverse order, d before b, and Add takes them even though their
    // deleted flag is still set.
    EXPECT_EQ(Names(items), (std::vector<std::string>{"a", "c", "e", "d", "b"}));
}

} // namespace
