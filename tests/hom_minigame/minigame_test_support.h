/*
 * Stands in for the parts around the mini-game framework so that tests can script answers and read
 * back what was asked. MinigameFixture fills process-wide singletons (save store, action factory,
 * kind and panel factories, save-data registry) and then loads the home room, so games and logs
 * belong after its SetUp and should be gone before its TearDown. TestGame takes its answers from
 * queues and notes requests in calls, while TestRecord carries its progress to and from the save
 * file. TestPanel and EventLog keep similar journals for the UI side and the running-game events.
 */
#pragma once
// Shared by the mini-game framework's tests: the inventory fixture with a save store of one profile, a
// home room with a row of items, a mini-games table the test writes, recorded actions, and a test-only
// mini-game kind ("test_kind") that counts what the framework asks of it.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/file_io.h"
#include "foundation/vfs.h"
#include "hom/actions/hom_action.h"
#include "hom/actions/hom_audio_manager.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_game_rms.h"
#include "hom/data/hom_minigame_save_data.h"
#include "hom/minigame/hom_minigame_autosolve.h"
#include "hom/minigame/hom_minigame_base.h"
#include "hom/minigame/hom_minigame_end_delay.h"
#include "hom/minigame/hom_minigame_factory.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/minigame/hom_minigame_registry.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/rooms/hom_item.h"
#include "hom_rooms/inventory_test_support.h"

namespace minigame_test {

using rooms_test::LogCapture;

// The test kind's key.
constexpr const char* kTestKind = "test_kind";

// A room that keeps the messages it was asked to show.
class MessageRoom : public hom::HOMRoom {
public:
    // Every text id is kept in order, but only the latest seconds and tag. The base is not called.
    void ShowMessage(const std::string& textId, float seconds, int tag) override {
        messages.push_back(textId);
        lastSeconds = seconds;
        lastTag = tag;
    }
    std::vector<std::string> messages;
    float lastSeconds = 0.0f;
    int lastTag = 0;
};

// Action lists as asked for: "list@item", "-" for the room's own.
class RecordingActions : public hom::HOMActionFactory {
public:
    // Holds a reference, so the vector must outlive the factory. The fixture passes its own
    // actions member and removes the factory in TearDown, before that member is destroyed.
    explicit RecordingActions(std::vector<std::string>& made) : made(made) {}
    // The output list is left untouched, so the caller gets no actions from here. A list "open"
    // asked for on apple is noted as "open@apple", and with a null item as "open@-".
    void CreateActions(std::vector<hom::HOMAction*>&, const std::string& name, hom::HOMRoom*,
                       hom::HOMItem* item) override {
        made.push_back(name + "@" + (item ? item->name : std::string("-")));
    }
    std::vector<std::string>& made;
};

// A mini-game whose answers the tests set and whose calls they read back, in order, from calls.
class TestGame : public hom::HOMMinigameBase {
public:
    explicit TestGame(hom::HOMRoom* room) : HOMMinigameBase(room) { kindCode = 99; }
    static hom::HOMMinigameBase* Create(hom::HOMRoom* room) {
        auto* game = new TestGame(room);
        // Runs after construction but before the caller gets the game, so the answers are in place
        // for the first framework call. The hook is a plain function pointer, so a lambda with
        // captures does not fit.
        if (onCreate) {
            onCreate(game);
        }
        return game;
    }
    // Called on every game the kind makes, to set its answers.
    static inline void (*onCreate)(TestGame*) = nullptr;

    void ReadParams() override { calls.push_back("ReadParams"); }
    void Start() override {
        calls.push_back("Start");
        // As the kinds do: a first start restores the saved progress, if any.
        if (firstStart && record != nullptr && LoadState(*record)) {
            // Cleared before the base Start runs, so the base sees a restored game as one already
            // started. Without a record, or when LoadState returns false, the flag reaches the
            // base unchanged.
            firstStart = false;
        }
        HOMMinigameBase::Start();
    }
    void Stop() override {
        calls.push_back("Stop");
        HOMMinigameBase::Stop();
    }
    bool CheckDone() override {
        calls.push_back("CheckDone");
        // Answers are used up one per check, and an empty queue means not done. With {false, true}
        // the second check finishes the game and a third would say false again.
        return doneAnswers.empty() ? false : TakeFront(doneAnswers);
    }
    bool NextRound(int round) override {
        calls.push_back("NextRound " + std::to_string(round));
        // The call is noted either way, but with acceptRounds false the base never hears of the
        // round.
        return acceptRounds && HOMMinigameBase::NextRound(round);
    }
    void Solve() override { ++solves; }
    // Counted instead of noted in calls, so tests that compare calls exactly do not depend on how
    // often the UI is refreshed.
    void RefreshUI() override { ++refreshes; }
    int ClickItem(hom::HOMMinigameItem& item) override {
        calls.push_back("Click " + Name(item.item));
        // Queued answers go first, and clickResult is the standing answer once they have run out.
        return clickAnswers.empty() ? clickResult : TakeFront(clickAnswers);
    }
    int UseItemOn(hom::HOMMinigameItem& item, const ItemInfo* held) override {
        calls.push_back("Use " + (held ? held->Name : std::string("-")) + " on " + Name(item.item));
        return 1;
    }
    int AltClickItem(hom::HOMMinigameItem& item) override {
        calls.push_back("Alt " + Name(item.item));
        return 1;
    }
    int HoverItem(hom::HOMMinigameItem& item, const ItemInfo*) override {
        calls.push_back("Hover " + Name(item.item));
        return 1;
    }
    // Counts and then still runs the base behaviour, as OnWrongItem does. OnClickOutside,
    // OnTriggerFailed and OnAnimationDone below replace the base entirely.
    void OnClickEmpty() override {
        ++emptyClicks;
        HOMMinigameBase::OnClickEmpty();
    }
    void OnWrongItem(hom::HOMItem* item) override {
        ++wrongItems;
        HOMMinigameBase::OnWrongItem(item);
    }
    void OnClickOutside() override { calls.push_back("Outside"); }
    void OnTriggerFailed(hom::HOMItem* item) override { calls.push_back("TriggerFailed " + Name(item)); }
    void OnAnimationDone() override { calls.push_back("AnimationDone"); }
    void OnChildOpened(hom::HOMMinigameBase*) override { calls.push_back("ChildOpened"); }
    void OnChildClosed(hom::HOMMinigameBase* child) override {
        calls.push_back("ChildClosed");
        HOMMinigameBase::OnChildClosed(child);
    }
    bool HandleNextGame(const std::string& name, const std::string& args) override {
        // The separating space is added even for empty arguments, so name "next" with none is
        // noted as "HandleNextGame next " with a trailing space.
        calls.push_back("HandleNextGame " + name + " " + args);
        return handlesNextGame;
    }

    static std::string Name(hom::HOMItem* item) { return item ? item->name : std::string("-"); }
    // The list must not be empty, which both callers check first. Copying into a T matters for
    // vector<bool>, whose front() gives a proxy into the list that would not keep its value across
    // the erase.
    template <typename T> static T TakeFront(std::vector<T>& list) {
        T value = list.front();
        list.erase(list.begin());
        return value;
    }

    std::vector<std::string> calls;
    std::vector<bool> doneAnswers;
    std::vector<int> clickAnswers;
    int clickResult = 1;
    bool acceptRounds = true;
    bool handlesNextGame = false;
    int solves = 0;
    int refreshes = 0;
    int emptyClicks = 0;
    int wrongItems = 0;
    // The progress a save record keeps.
    int progress = 0;
};

// The test kind's saved progress: one number.
class TestRecord : public hom::HOMMinigameSaveRecord {
public:
    using HOMMinigameSaveRecord::HOMMinigameSaveRecord;
    // Fails without touching the game when it is not a TestGame. StoreFrom keeps the same rule in
    // the other direction and leaves the record as it was.
    bool LoadInto(hom::HOMMinigameBase& base) override {
        auto* game = dynamic_cast<TestGame*>(&base);
        if (game == nullptr) {
            return false;
        }
        game->progress = progress;
        return true;
    }
    bool StoreFrom(hom::HOMMinigameBase& base) override {
        auto* game = dynamic_cast<TestGame*>(&base);
        if (game == nullptr) {
            return false;
        }
        progress = game->progress;
        return true;
    }
    static hom::HOMMinigameSaveRecord* Make(const std::string& kindName, hom::MinigameRecordRead read,
                                            hom::MinigameRecordWrite write) {
        return new TestRecord(kindName, read, write);
    }
    static bool Read(vfs::FileData& reader, hom::HOMMinigameSaveRecord& record) {
        // Read into a local first, so a failed read leaves the record's progress unchanged. The
        // fixed four-byte type must match the one in Write, or saved files would no longer load.
        int32_t value = 0;
        if (!reader.Read(&value, sizeof(value))) {
            return false;
        }
        // An unchecked cast, valid because this reader is registered together with Make, which
        // creates only TestRecord objects.
        static_cast<TestRecord&>(record).progress = value;
        return true;
    }
    static bool Write(util::AbstractFile& file, hom::HOMMinigameSaveRecord& record) {
        const int32_t value = static_cast<TestRecord&>(record).progress;
        return file.Write(&value, sizeof(value));
    }
    int progress = 0;
};

// A panel without widgets that notes what it is told.
class TestPanel : public hom::HOMMinigameUIBase {
public:
    using HOMMinigameUIBase::HOMMinigameUIBase;
    // Goes to the journal alone, since calls is destroyed with the panel. The journal's vector
    // must therefore outlive the panel.
    ~TestPanel() override {
        if (journal)
            journal->push_back("Deleted");
    }
    static hom::HOMMinigameUIBase* Create(hom::HOMRoom* room, ui::UIWidget* widget) {
        return new TestPanel(room, widget);
    }
    void Init() override { calls.push_back("Init"); }
    void Show() override { Note("Show"); }
    void Hide() override {
        // Noted before the base hides, so the entry precedes whatever the base does next.
        Note("Hide");
        HOMMinigameUIBase::Hide();
    }
    // Init, Exit and Complete are kept in calls only. The journal receives just Show, Hide and
    // Deleted.
    void OnExit() override { calls.push_back("Exit"); }
    void OnMinigameComplete() override { calls.push_back("Complete"); }
    bool IsBlocking() override { return blocking; }
    bool DelaysCompletion() override { return delays; }
    bool IsModal() override { return modal; }
    std::vector<std::string> calls;
    // Where the calls also go, to be read after the panel has gone.
    std::vector<std::string>* journal = nullptr;
    bool blocking = false;
    bool delays = false;
    bool modal = false;

private:
    void Note(const char* call) {
        calls.push_back(call);
        if (journal)
            journal->push_back(call);
    }
};

// Items of the home room, 0.1 wide on a row at y 0.2 from x 0.1, 0.05 apart, in this order.
constexpr const char* kRoomItemNames[] = {"apple", "pear", "plum", "lever", "exit_door", "clutter"};

// Bare rows without an enclosing table, one for each name in kRoomItemNames. Keep the two in step
// when adding an item. Only plum turns the generic sound off.
constexpr const char* kMinigameItems = R"(
  { Name = "apple", IsVisible = true, IsActive = true },
  { Name = "pear", IsVisible = true, IsActive = true },
  { Name = "plum", IsVisible = true, IsActive = true, DisableGenericSound = true },
  { Name = "lever", IsVisible = true, IsActive = true },
  { Name = "exit_door", IsVisible = true, IsActive = true },
  { Name = "clutter", IsVisible = true, IsActive = true },
)";

// A save store that counts its writes.
class CountingRMS : public HOMGameRMS {
public:
    using HOMGameRMS::HOMGameRMS;
    bool Save() override {
        // Counted before the write is tried, so a failed save counts too.
        ++saves;
        return HOMGameRMS::Save();
    }
    int saves = 0;
};

class MinigameFixture : public rooms_test::InventoryFixture {
protected:
    void SetUp() override {
        // Set before the base SetUp, so the extra rows are there when it prepares its data.
        extraItems = kMinigameItems;
        InventoryFixture::SetUp();
        hom::HOMMinigameRegistry::ResetForTests();
        std::filesystem::create_directories(folder / "save");
        store = std::make_unique<CountingRMS>((folder / "save").string() + "/", "m.sav");
        store->Load();
        store->AddProfile("ann", "english", "");
        // Installed only after loading and adding the profile, so code that asks for the instance
        // finds a store with a profile in it.
        GameRMS::SetInstance(store.get());
        inventory = hom::HOMInventory::Instance();
        ASSERT_NE(inventory, nullptr);
        hom::HOMActionFactory::SetInstance(std::make_unique<RecordingActions>(actions));
        hom::HOMMinigameFactory::Instance().Register(kTestKind, &TestGame::Create, true);
        hom::HOMMinigameUIFactory::Instance().Register("test_panel", &TestPanel::Create, true);
        hom::HOMMinigameSaveData::ResetForTests();
        hom::HOMMinigameSaveData::Instance().Register(kTestKind, &TestRecord::Make, &TestRecord::Read,
                                                      &TestRecord::Write, true);
        TestGame::onCreate = nullptr;
        // The save level is static and outlives the test, so it is kept here for TearDown to put
        // back.
        saveLevel = HOMGameRMS::GetSaveLevel();
        rooms_test::RoomsFixture::WriteRooms({{"home", "", ""}, {"closeup", "", ""}});
        home = std::make_unique<MessageRoom>();
        ASSERT_TRUE(home->Load("home"));
        for (int i = 0; i < int(std::size(kRoomItemNames)); ++i) {
            auto* item = new hom::HOMItem(home.get());
            item->Init(kRoomItemNames[i], "", 0, 0, 10, 10, 0, "");
            item->visible = item->active = true;
            // Steps of 0.15 are the 0.1 width plus the 0.05 gap: apple starts at x 0.1, pear at
            // 0.25 and clutter at 0.85, ending at 0.95. This replaces the rectangle given to Init.
            item->position = math::Vec2(0.1f + 0.15f * float(i), 0.2f);
            item->size = math::Vec2(0.1f, 0.1f);
            home->items.Add(item);
        }
    }
    void TearDown() override {
        HOMGameRMS::SetSaveLevel(saveLevel);
        TestGame::onCreate = nullptr;
        // The room goes first, while the store and the registries it may use still exist.
        home.reset();
        hom::HOMMinigameRegistry::ResetForTests();
        hom::HOMMinigameSaveData::ResetForTests();
        hom::HOMActionFactory::SetInstance(nullptr);
        MinigameData::ResetForTests();
        // Cleared before the store is deleted, so the global pointer never refers to a dead
        // object.
        GameRMS::SetInstance(nullptr);
        store.reset();
        InventoryFixture::TearDown();
    }
    // Writes the mini-games table: one row per text.
    void WriteGames(const std::vector<std::string>& rows) {
        std::string table = "Minigames = {\n";
        for (const std::string& row : rows) {
            // Rows come without braces: the text Name = "a" becomes one braced entry with a
            // trailing comma.
            table += "  { " + row + " },\n";
        }
        Write("infos/minigames.lua", table + "}\n");
        // Comes after the write, so a table loaded earlier does not hide the new rows.
        MinigameData::ResetForTests();
    }
    hom::HOMItem* Item(const std::string& name) const { return home->items.FindByName(name); }
    // The item's middle, for example (0.15, 0.25) for apple. The name must exist, because the
    // lookup result is used without a null check.
    math::Vec2 At(const std::string& name) const { return Item(name)->position + Item(name)->size * 0.5f; }
    // The game a holder runs, as the test kind.
    static TestGame* Game(hom::HOMMinigameHolder& holder) {
        // Null when the holder has no game or runs one of another kind.
        return dynamic_cast<TestGame*>(holder.game.get());
    }

    std::unique_ptr<CountingRMS> store;
    std::unique_ptr<MessageRoom> home;
    std::vector<std::string> actions;
    int saveLevel = 0;
};

// Every event of the running-game registry, as "index:game,other" with the games' record names ("-"
// for none), in firing order.
class EventLog {
public:
    EventLog() {
        auto& registry = hom::HOMMinigameRegistry::Instance();
        for (int i = 0; i < hom::HOMMinigameRegistry::kGameEventCount; ++i) {
            contexts[i] = {this, i};
            // Each event gets the address of its own context, so a log must stay where it was
            // constructed and must not be copied.
            registry.GetEvent(i).SubscribeFunction(Key(), &OnEvent, &contexts[i]);
        }
    }
    ~EventLog() {
        auto& registry = hom::HOMMinigameRegistry::Instance();
        for (int i = 0; i < hom::HOMMinigameRegistry::kGameEventCount; ++i) {
            registry.GetEvent(i).Unsubscribe(Key());
        }
    }
    static std::string NameOf(const hom::HOMMinigameBase* game) {
        return game && game->record ? game->record->Name : std::string("-");
    }
    std::vector<std::string> lines;

private:
    // The callback is a plain function with one untyped argument, so this carries both the log and
    // the event's index to it.
    struct Context {
        EventLog* log;
        int index;
    };
    // The object's address serves as key, so several logs can listen at once and each removes only
    // its own subscriptions.
    int64_t Key() const { return reinterpret_cast<intptr_t>(this); }
    static void OnEvent(hom::HOMMinigameBase* game, hom::HOMMinigameBase* other, int32_t, void* context) {
        auto* c = static_cast<Context*>(context);
        // Event 2 fired for a game recorded as "memory" with no second game gives "2:memory,-".
        c->log->lines.push_back(std::to_string(c->index) + ":" + NameOf(game) + "," + NameOf(other));
    }
    Context contexts[hom::HOMMinigameRegistry::kGameEventCount];
};

} // namespace minigame_test
