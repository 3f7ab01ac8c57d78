// The kind registry and the running-game registry: kinds by key without regard to case, the stack of
// live games with its child notifications, and events whose subscriptions change only between firings.
#include <gtest/gtest.h>

#include "minigame_test_support.h"

namespace minigame_test {
namespace {

// Exercises the shared factory that turns a kind key into a game, and the shared stack that games
// join on construction and leave on destruction. A test changes the stack simply by creating and
// resetting TestGame objects, then reads each game's call list, the event log and the recorded
// sounds. The event classes are also tested alone, with a Subscriber that changes subscriptions or
// fires again from inside its own callback. The last test joins both parts by sending a game's
// item reactions through the registry's events.
class RegistryTest : public MinigameFixture {};

// Leaves the counter below untouched, so the count tells which of the two creators made a game.
hom::HOMMinigameBase* MakeOther(hom::HOMRoom* room) {
    return new TestGame(room);
}

TEST_F(RegistryTest, KindsAreFoundWithoutRegardToCaseAndReplacedOnlyWhenAsked) {
    hom::HOMMinigameFactory& factory = hom::HOMMinigameFactory::Instance();
    static int made = 0;
    // Statics keep their value when the test is repeated in one process, so the count starts over
    // here.
    made = 0;
    // Captures nothing, as 'made' is static, and can therefore pass as a plain function pointer.
    auto counting = [](hom::HOMRoom* room) -> hom::HOMMinigameBase* {
        ++made;
        return new TestGame(room);
    };
    // The registry lives for the process: a key of its own for each run.
    static int run = 0;
    const std::string key = "reg_kind_" + std::to_string(++run);
    factory.Register(key, counting, false);
    // Rebuilds the same key in another case: "reg_kind_1" becomes "REG_kind_1". Without the
    // replace flag this registration must be ignored.
    factory.Register("REG_" + key.substr(4), &MakeOther, false);
    factory.Register("", &MakeOther, true);
    EXPECT_FALSE(factory.IsRegistered(""));

    WriteGames({"Name = 'g', Type = 'Reg_Kind_" + std::to_string(run) + "'"});
    const MinigameInfo* data = MinigameData::Instance().Find("g");
    ASSERT_NE(data, nullptr);
    hom::HOMMinigameHolder holder(home.get());
    // Create returns a raw pointer that the caller must own. By then the game already has its
    // holder and record and has read its parameters.
    std::unique_ptr<hom::HOMMinigameBase> game(
        factory.Create("rEg_KiNd_" + std::to_string(run), data, home.get(), &holder));
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(made, 1) << "registering again without replace keeps the first creator";
    EXPECT_EQ(game->holder, &holder);
    EXPECT_EQ(game->record, data);
    EXPECT_EQ(static_cast<TestGame*>(game.get())->calls, std::vector<std::string>{"ReadParams"});
    game.reset();

    // With the replace flag the second creator takes the key over, so the counter stays at 1 for
    // the next game.
    factory.Register(key, &MakeOther, true);
    game.reset(factory.Create(key, data, home.get(), &holder));
    EXPECT_NE(game, nullptr);
    EXPECT_EQ(made, 1) << "the replacing creator made the game";
    EXPECT_EQ(factory.Create("no_such_kind", data, home.get(), &holder), nullptr);
}

TEST_F(RegistryTest, TheStackFindsGamesByRecordKindAndPosition) {
    WriteGames({"Name = 'a', Type = 'test_kind'", "Name = 'b', Type = 'test_kind'"});
    hom::HOMMinigameRegistry& registry = hom::HOMMinigameRegistry::Instance();
    // Construction order is stack order: first at the bottom, second above it, other on top.
    auto first = std::make_unique<TestGame>(home.get());
    auto second = std::make_unique<TestGame>(home.get());
    auto other = std::make_unique<TestGame>(home.get());
    first->record = MinigameData::Instance().Find("a");
    second->record = MinigameData::Instance().Find("b");
    first->kindCode = second->kindCode = 1;
    other->kindCode = 2;

    EXPECT_EQ(registry.Top(), other.get());
    EXPECT_EQ(registry.Previous(second.get()), first.get());
    EXPECT_EQ(registry.Previous(first.get()), nullptr);
    // The second argument is the direction, -1 down from the top and 1 up from the bottom. The
    // third is the game to continue from, itself left out: going down from 'second' finds 'first'.
    EXPECT_EQ(registry.FindByKind(1, -1, nullptr), second.get()) << "from the top: the newer one";
    EXPECT_EQ(registry.FindByKind(1, 1, nullptr), first.get()) << "from the bottom: the older one";
    EXPECT_EQ(registry.FindByKind(1, -1, second.get()), first.get());
    EXPECT_EQ(registry.FindByKind(3, -1, nullptr), nullptr);
    EXPECT_EQ(registry.FindByData(second->record), second.get());
    EXPECT_TRUE(registry.IsOpen(first->record));
    // Each game heard of the one opened above it.
    EXPECT_EQ(first->calls, std::vector<std::string>{"ChildOpened"});
    EXPECT_EQ(second->calls, std::vector<std::string>{"ChildOpened"});
    EXPECT_TRUE(other->calls.empty());

    // Kept only to be compared after the game is deleted; it must not be dereferenced.
    const hom::HOMMinigameBase* gone = second.get();
    // Taking a game from the middle closes the gap, so the one below 'other' is now 'first'.
    second.reset();
    EXPECT_FALSE(registry.Contains(gone));
    EXPECT_FALSE(registry.IsOpen(MinigameData::Instance().Find("b")));
    EXPECT_EQ(registry.Previous(other.get()), first.get());
}

TEST_F(RegistryTest, RemovingTheTopTellsTheGameBelowAndOthersOnlyFireDestroyed) {
    WriteGames({"Name = 'low', Type = 'test_kind'", "Name = 'mid', Type = 'test_kind'",
                "Name = 'top', Type = 'test_kind'"});
    auto low = std::make_unique<TestGame>(home.get());
    auto mid = std::make_unique<TestGame>(home.get());
    auto top = std::make_unique<TestGame>(home.get());
    low->record = MinigameData::Instance().Find("low");
    mid->record = MinigameData::Instance().Find("mid");
    top->record = MinigameData::Instance().Find("top");
    // Drops the entry made when 'top' opened above it, leaving the list free for the closing call.
    mid->calls.clear();
    hom::HOMAudioManager::Instance().ClearCalls();
    // Created after the games, so the log starts with the first removal. A line holds the event
    // number, the game and the other game, with "-" for none.
    EventLog log;

    // Not the top: only the destroyed event.
    low.reset();
    EXPECT_EQ(log.lines, std::vector<std::string>{"7:low,-"});
    log.lines.clear();

    top.reset();
    // The order is fixed: the closing game's own event comes first, then the one for the game it
    // uncovers, which names the closed game as the other.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"7:top,-", "6:mid,top"}));
    EXPECT_EQ(mid->calls, std::vector<std::string>{"ChildClosed"});
    bool activateSound = false;
    for (const auto& call : hom::HOMAudioManager::Instance().GetCalls()) {
        // Other sounds may be in the list as well, so the test asks only that one entry matches
        // both object and event.
        activateSound |= call.object == mid.get() && call.event == hom::kSoundOnActivate;
    }
    EXPECT_TRUE(activateSound) << "the uncovered game sounds its activation";
    log.lines.clear();

    // The only game left: destroyed, and no game below to tell.
    mid.reset();
    EXPECT_EQ(log.lines, std::vector<std::string>{"7:mid,-"});
    EXPECT_EQ(hom::HOMMinigameRegistry::Instance().Top(), nullptr);
}

// A subscriber that acts on the event from inside its own callback.
struct Subscriber {
    hom::HOMMinigameEvent* event = nullptr;
    // Decides the calling order and identifies the entry when unsubscribing.
    int64_t key = 0;
    int calls = 0;
    // Narrower than the key: a callback receives only its low 32 bits.
    int32_t lastKey = 0;
    std::vector<std::string>* order = nullptr;
    bool unsubscribeSelf = false;
    Subscriber* subscribeOther = nullptr;
    bool fireAgain = false;

    // Acts in a fixed order: count and log first, then unsubscribe, subscribe the other, and fire
    // again. An inner firing therefore starts with the changes of this call already requested.
    static void OnKey(hom::HOMMinigameBase* game, int32_t key, void* context) {
        auto* self = static_cast<Subscriber*>(context);
        ++self->calls;
        self->lastKey = key;
        if (self->order) {
            self->order->push_back(std::to_string(self->key));
        }
        if (self->unsubscribeSelf) {
            self->event->Unsubscribe(self->key);
        }
        if (self->subscribeOther) {
            self->event->Subscribe(self->subscribeOther->key, &OnKey, self->subscribeOther);
            // Cleared so that the other is subscribed once, not at every firing.
            self->subscribeOther = nullptr;
        }
        if (self->fireAgain) {
            // Cleared before firing, since the inner firing enters this same callback and would
            // otherwise never end.
            self->fireAgain = false;
            self->event->Fire(game, nullptr);
        }
    }
};

TEST_F(RegistryTest, SubscriptionsMadeWhileFiringApplyAfterTheFiring) {
    hom::HOMMinigameEvent event;
    std::vector<std::string> order;
    // The braces fill the event and the key; the other fields keep their defaults.
    Subscriber late{&event, 5};
    Subscriber leaving{&event, 30};
    Subscriber adder{&event, 20};
    leaving.unsubscribeSelf = true;
    adder.subscribeOther = &late;
    for (Subscriber* s : {&leaving, &adder, &late}) {
        s->order = &order;
    }
    // Subscribed before the lower key on purpose, so the result "20", "30" shows that calls follow
    // the keys and not the order of subscribing.
    event.Subscribe(leaving.key, &Subscriber::OnKey, &leaving);
    event.Subscribe(adder.key, &Subscriber::OnKey, &adder);

    event.Fire(nullptr, nullptr);
    // Ascending keys; the unsubscribing entry ran in this firing, the added one did not.
    EXPECT_EQ(order, (std::vector<std::string>{"20", "30"}));
    EXPECT_FALSE(event.IsSubscribed(30));
    EXPECT_TRUE(event.IsSubscribed(5));

    order.clear();
    // Now the delayed changes show: 5 has joined in front and 30 is gone, so its count stays at 1.
    event.Fire(nullptr, nullptr);
    EXPECT_EQ(order, (std::vector<std::string>{"5", "20"}));
    EXPECT_EQ(leaving.calls, 1);
}

TEST_F(RegistryTest, AFiringInsideAFiringChangesTheEntriesOnlyAtTheEnd) {
    hom::HOMMinigameEvent event;
    Subscriber first{&event, 1};
    Subscriber second{&event, 2};
    first.fireAgain = true;
    first.unsubscribeSelf = true;
    event.Subscribe(first.key, &Subscriber::OnKey, &first);
    event.Subscribe(second.key, &Subscriber::OnKey, &second);
    // The outer firing calls 'first', which asks to be removed and fires again. The inner firing
    // still finds both entries, so 'first' reaches 2 and 'second' 1; back in the outer firing
    // 'second' is called once more and reaches 2. The removal takes effect only after that.
    event.Fire(nullptr, nullptr);
    EXPECT_EQ(first.calls, 2);
    EXPECT_EQ(second.calls, 2);
    EXPECT_FALSE(event.IsSubscribed(1));
    EXPECT_FALSE(event.IsFiring());
}

TEST_F(RegistryTest, EntriesAreCalledWithTheirOwnConventions) {
    hom::HOMMinigameItemEvent event;
    // Static so that the lambdas below can use it without a capture, which keeps them plain
    // function pointers.
    static std::vector<std::string> seen;
    seen.clear();
    // The upper half holds 7 and the lower half 9, so the callback must be given 9.
    Subscriber keyed{nullptr, (int64_t(7) << 32) | 9};
    // This callback form has no item parameter, yet it can share an item event with the full form,
    // which receives the item, key and context.
    event.Subscribe(keyed.key, &Subscriber::OnKey, &keyed);
    event.SubscribeFunction(
        3,
        [](hom::HOMMinigameBase*, hom::HOMItem* item, int32_t key, void* context) {
            seen.push_back(TestGame::Name(item) + ":" + std::to_string(key) + ":" +
                           static_cast<const char*>(context));
        },
        const_cast<char*>("ctx"));
    // Subscribing a key again replaces its entry.
    event.SubscribeFunction(
        3,
        [](hom::HOMMinigameBase*, hom::HOMItem* item, int32_t key, void* context) {
            seen.push_back("again " + TestGame::Name(item) + ":" + std::to_string(key) + ":" +
                           static_cast<const char*>(context));
        },
        const_cast<char*>("ctx2"));
    event.Fire(nullptr, Item("pear"));
    EXPECT_EQ(seen, std::vector<std::string>{"again pear:3:ctx2"});
    EXPECT_EQ(keyed.calls, 1);
    EXPECT_EQ(keyed.lastKey, 9) << "a key callback gets the low 32 bits of its key";
    event.Unsubscribe(3);
    // Only the keyed entry is left, so the list does not grow.
    event.Fire(nullptr, nullptr);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(event.GetCount(), 1u);
}

TEST_F(RegistryTest, TheItemReactionsFireTheirEventsAndSounds) {
    TestGame game(home.get());
    static std::vector<std::string> seen;
    seen.clear();
    hom::HOMMinigameRegistry& registry = hom::HOMMinigameRegistry::Instance();
    // The order must match the registry's event numbers, since the loop pairs each name with the
    // event of the same index.
    const char* names[] = {"correct", "wrong", "pickup"};
    for (int i = 0; i < hom::HOMMinigameRegistry::kItemEventCount; ++i) {
        registry.GetItemEvent(i).SubscribeFunction(
            1,
            [](hom::HOMMinigameBase*, hom::HOMItem* item, int32_t, void* context) {
                seen.push_back(std::string(static_cast<const char*>(context)) + " " + TestGame::Name(item));
            },
            const_cast<char*>(names[i]));
    }
    hom::HOMAudioManager::Instance().ClearCalls();
    // The flag decides the sound only: 'pear' with false fires its event but is missing from the
    // sounds.
    game.OnCorrectItem(Item("apple"), true);
    game.OnCorrectItem(Item("pear"), false);
    game.OnWrongItem(Item("plum"));
    game.OnPickupItem(Item("lever"));
    // With a null item neither an event nor a sound follows.
    game.OnCorrectItem(nullptr, true);
    game.OnWrongItem(nullptr);
    game.OnPickupItem(nullptr);
    EXPECT_EQ(seen,
              (std::vector<std::string>{"correct apple", "correct pear", "wrong plum", "pickup lever"}));
    std::vector<std::string> sounds;
    for (const auto& call : hom::HOMAudioManager::Instance().GetCalls()) {
        // The cast relies on the list having been cleared just before, so every recorded object is
        // one of the items passed above.
        sounds.push_back(static_cast<const hom::HOMItem*>(call.object)->name + ":" +
                         std::to_string(call.event));
    }
    EXPECT_EQ(sounds, (std::vector<std::string>{"apple:11", "plum:12", "lever:0"}));
    EXPECT_EQ(game.wrongItems, 2) << "the hook is reached for every call, even a null item";
}

} // namespace
} // namespace minigame_test
