// The live-item registry: lookups by name, the selection and the item events any listener hears.
#include <memory>
#include <string>
#include <vector>

#include "hom/actions/hom_item_registry.h"
#include "hom/data/hom_item_data.h"
#include "hom/rooms/hom_item.h"
#include "hom_rooms/rooms_test_support.h"

namespace {

using Event = hom::HOMItemRegistry::Event;

// Every event of the registry, as "event:item" in the order heard.
class Heard {
public:
    // Subscribes to the registry's events one by one. Things that happened before this point are
    // not heard, so a test that wants the created events must make its Heard before its items.
    explicit Heard(hom::HOMItemRegistry& registry) : registry(registry) {
        Listen(registry.OnItemCreated, "created");
        Listen(registry.OnItemDestroyed, "destroyed");
        Listen(registry.OnItemInitialised, "initialised");
        Listen(registry.OnItemSelected, "selected");
        Listen(registry.OnItemDeselected, "deselected");
        Listen(registry.OnItemClicked, "clicked");
        Listen(registry.OnItemDragged, "dragged");
        Listen(registry.OnItemDragEnded, "dragended");
    }
    // The registry outlives this object. A listener left behind would be called with a pointer to
    // freed memory at the next event.
    ~Heard() {
        for (auto& listener : listeners)
            listener->event->Remove(Event::KeyOf(listener.get()));
    }
    std::vector<std::string> lines;

private:
    // One per subscription. Its address serves both as the key for Remove and as the value handed
    // to the callback.
    struct Listener {
        Heard* owner;
        Event* event;
        std::string name;
    };
    void Listen(Event& event, const std::string& name) {
        // Held by pointer so that the address stays the same when the vector grows; the event
        // keeps that address as key and value.
        listeners.push_back(std::make_unique<Listener>(Listener{this, &event, name}));
        Listener* listener = listeners.back().get();
        event.Add(
            Event::KeyOf(listener),
            [](hom::HOMItem* item, Event::Key, intptr_t value) {
                // The callback captures nothing, so the listener has to come back out of the
                // integer value.
                auto* self = reinterpret_cast<Listener*>(value);
                // The name is read while the event fires. It is still readable for a destroyed
                // item, which is why "destroyed:a" carries its name.
                self->owner->lines.push_back(self->name + ":" + item->name);
            },
            intptr_t(listener));
    }
    hom::HOMItemRegistry& registry;
    std::vector<std::unique_ptr<Listener>> listeners;
};

class ItemRegistryTest : public rooms_test::RoomsFixture {
protected:
    // The constructor registers the item, so the order of Make calls is the order of registration.
    // The fixture keeps ownership, and the returned pointer is good until the entry leaves items.
    hom::HOMItem* Make(const std::string& name, hom::HOMRoom* room = nullptr) {
        items.push_back(std::make_unique<hom::HOMItem>(room));
        items.back()->name = name;
        return items.back().get();
    }
    hom::HOMItemRegistry& Registry() { return hom::HOMItemRegistry::Instance(); }
    std::vector<std::unique_ptr<hom::HOMItem>> items;
};

TEST_F(ItemRegistryTest, FindByNameTakesTheFirstRegisteredAndCanCompareTheDataName) {
    // Differs from the next item in case alone, so both match any spelling of the name and the
    // earlier one has to win.
    hom::HOMItem* upper = Make("Key");
    Make("key");
    hom::HOMItem* other = Make("rm001_gear_a");
    ItemInfo record;
    record.Name = "gear";
    other->data = &record;

    // With byData an item that has a record is matched by the record's name alone, so
    // "rm001_gear_a" finds nothing, while an item without one still answers to its own name, as
    // "kEy" shows. Case is ignored, but the whole name must match: "ke" finds nothing, and neither
    // does an empty name.
    const struct {
        const char* name;
        bool byData;
        hom::HOMItem* expected;
    } cases[] = {
        {"KEY", false, upper},    {"kEy", true, upper},           {"gear", true, other},
        {"gear", false, nullptr}, {"rm001_gear_a", false, other}, {"rm001_gear_a", true, nullptr},
        {"", false, nullptr},     {"ke", false, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Registry().FindByName(c.name, c.byData), c.expected) << c.name << " " << c.byData;
}

TEST_F(ItemRegistryTest, TheEventsReachAnyListenerAndDeletingASelectedItemDoesNotDeselectIt) {
    // Made before the items so that their created events are heard.
    Heard heard(Registry());
    hom::HOMItem* a = Make("a");
    hom::HOMItem* b = Make("b");
    Registry().NotifyInitialised(a);
    Registry().SetSelected(a, true);
    // Selecting again changes nothing: no second event and no second entry in the selection.
    // Deselecting twice below is just as quiet.
    Registry().SetSelected(a, true);
    Registry().SetSelected(b, true);
    // The selection keeps the order in which the items were selected.
    EXPECT_EQ(Registry().GetSelection(), (std::vector<hom::HOMItem*>{a, b}));
    Registry().NotifyClicked(b);
    Registry().SetSelected(b, false);
    Registry().SetSelected(b, false);
    EXPECT_TRUE(Registry().IsSelected(a));
    EXPECT_TRUE(Registry().IsRegistered(a));

    // Kept for comparison only. The registry looks the address up and must not read through it,
    // because the item is gone by then.
    const hom::HOMItem* gone = a;
    items.erase(items.begin()); // a, still selected
    EXPECT_FALSE(Registry().IsRegistered(gone));
    EXPECT_FALSE(Registry().IsSelected(gone));
    EXPECT_TRUE(Registry().GetSelection().empty());
    // Created fires in the constructor, before the item has its name.
    EXPECT_EQ(heard.lines,
              (std::vector<std::string>{"created:", "created:", "initialised:a", "selected:a", "selected:b",
                                        "clicked:b", "deselected:b", "destroyed:a"}));
    // Null is ignored everywhere.
    Registry().SetSelected(nullptr, true);
    Registry().NotifyClicked(nullptr);
    EXPECT_FALSE(Registry().IsRegistered(nullptr));
    EXPECT_EQ(heard.lines.size(), 8u);
}

TEST_F(ItemRegistryTest, ClearSelectionByRoomOrAllWithOrWithoutEvents) {
    // The rooms are locals while the items belong to the fixture, so the items have to be cleared
    // before this function ends.
    hom::HOMRoom roomA, roomB;
    hom::HOMItem* a1 = Make("a1", &roomA);
    hom::HOMItem* b1 = Make("b1", &roomB);
    hom::HOMItem* a2 = Make("a2", &roomA);
    auto selectAll = [&] {
        for (hom::HOMItem* item : {a1, b1, a2})
            Registry().SetSelected(item, true);
    };
    // Created after the items, so the lines hold nothing but selection events until the items are
    // cleared.
    Heard heard(Registry());

    selectAll();
    heard.lines.clear();
    Registry().ClearSelection(&roomA, true);
    // Selected as a1, b1, a2 and cleared from the newest back, so a2 comes before a1 and b1 is
    // left alone.
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"deselected:a2", "deselected:a1"}));
    EXPECT_EQ(Registry().GetSelection(), (std::vector<hom::HOMItem*>{b1}));

    // A null room means every room.
    Registry().ClearSelection(nullptr, false);
    EXPECT_TRUE(Registry().GetSelection().empty());
    EXPECT_EQ(heard.lines.size(), 2u) << "no event without notify";

    selectAll();
    heard.lines.clear();
    Registry().ClearSelection(nullptr, true);
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"deselected:a2", "deselected:b1", "deselected:a1"}));
    EXPECT_TRUE(Registry().GetSelection().empty());

    // Quietly by room still leaves the other room's selection.
    selectAll();
    Registry().ClearSelection(&roomB, false);
    EXPECT_EQ(Registry().GetSelection(), (std::vector<hom::HOMItem*>{a1, a2}));
    // Destroys the items while their rooms and the listener still exist; left to the fixture, they
    // would outlive both.
    items.clear();
}

TEST_F(ItemRegistryTest, AListenerThatLeavesWhileTheEventFiresIsHeardOnceAndThenNoMore) {
    struct Once {
        int calls = 0;
    } once;
    Event& clicked = Registry().OnItemClicked;
    clicked.Add(
        Event::KeyOf(&once),
        [](hom::HOMItem*, Event::Key key, intptr_t value) {
            ++reinterpret_cast<Once*>(value)->calls;
            // Takes the listener off its own event in the middle of the call, so the event has to
            // cope with its list changing while it fires.
            hom::HOMItemRegistry::Instance().OnItemClicked.Remove(key);
        },
        intptr_t(&once));
    hom::HOMItem* item = Make("lever");
    Registry().NotifyClicked(item);
    // The second click finds no listener, and the count stays at 1.
    Registry().NotifyClicked(item);
    EXPECT_EQ(once.calls, 1);
}

} // namespace
