#pragma once
// Shared by the selection and Simon Says tests: six plain items in a room built in memory, the tables
// each test writes, action lists recorded instead of run, and a test-only selection kind ("pick every
// item of the correct set") with its penalty and correct hooks counted.
#include <memory>
#include <string>
#include <vector>

#include "hom/actions/hom_action.h"
#include "hom/minigame/hom_minigame_selection.h"
#include "hom/minigame/hom_minigame_simonsays.h"
#include "minigame_test_support.h"
#include "test_ho_fixture.h"

namespace selection_test {

constexpr const char* kItems = R"(
    { Name = "s1", IsVisible = true }, { Name = "s2", IsVisible = true }, { Name = "s3", IsVisible = true },
    { Name = "s4", IsVisible = true }, { Name = "s5", IsVisible = true }, { Name = "s6", IsVisible = true },
)";

// Counts the hooks and the messages the game hands on.
template <typename Base> class Probe : public Base {
public:
    using Base::Base;
    void OnWrongItem(hom::HOMItem* item) override {
        wrong.push_back(item ? item->name : std::string("-"));
        Base::OnWrongItem(item);
    }
    void OnCorrectItem(hom::HOMItem* item, bool playSound) override {
        correct.push_back(item ? item->name : std::string("-"));
        Base::OnCorrectItem(item, playSound);
    }
    void BuildCorrectSet() override {
        ++builds;
        Base::BuildCorrectSet();
    }
    void EndRound(bool skip, bool won) override {
        ends.push_back(won);
        Base::EndRound(skip, won);
    }
    // The names of the correct set, in order.
    std::vector<std::string> Sequence() const {
        std::vector<std::string> names;
        for (const hom::HOMSelectionEntry* entry : this->correctSet) {
            names.push_back(entry->item->name);
        }
        return names;
    }
    std::vector<std::string> wrong;
    std::vector<std::string> correct;
    std::vector<bool> ends;
    int builds = 0;
};

// Every entry of the correct set must be selected; others are wrong.
class PickKind : public hom::HOMMinigameSelectionBase {
public:
    using HOMMinigameSelectionBase::HOMMinigameSelectionBase;
    bool IsCorrect(hom::HOMSelectionEntry* entry) override { return IsInCorrectSet(entry); }
    bool IsSelectionCorrect() override {
        for (hom::HOMSelectionEntry* entry : correctSet) {
            if (!IsSelected(entry)) {
                return false;
            }
        }
        return !correctSet.empty();
    }
    bool TogglesSelection() override { return toggles; }
    bool toggles = false;
};

using ProbePick = Probe<PickKind>;
using ProbeSimon = Probe<hom::HOMMinigameSimonSays>;
using ProbeToggle = Probe<hom::HOMMinigameSimonSaysToggle>;

class SelectionFixture : public ho_test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        hom::HOMActionFactory::SetInstance(std::make_unique<minigame_test::RecordingActions>(actions));
    }
    void TearDown() override {
        games.clear();
        hom::HOMActionFactory::SetInstance(nullptr);
        SceneFixture::TearDown();
    }
    // Rows of the item list "l" as Lua fields ("Item = 's1', CustomData = '2'"), the record's own fields
    // after Name, Type and ItemList; the six items are in the room.
    template <typename T>
    T* Make(const std::string& type, const std::vector<std::string>& rows, const std::string& fields) {
        // The tables are written afresh: games of earlier tables go first.
        games.clear();
        std::string list;
        for (const std::string& row : rows) {
            list += "{ Name = 'l', " + row + " },\n";
        }
        WriteTables(kItems, list,
                    "{ Name = 'g', Type = '" + type + "', ItemList = 'l'" +
                        (fields.empty() ? "" : ", " + fields) + " }");
        if (room->items.Count() == 0) {
            for (const char* name : {"s1", "s2", "s3", "s4", "s5", "s6"}) {
                AddItem(name);
            }
        }
        // The items table was read afresh: the items take their new records.
        for (int i = 0; i < room->items.Count(); ++i) {
            room->items.At(i)->data = ItemData::Instance().Find(room->items.At(i)->name);
        }
        return MakeGame<T>("g");
    }
    static std::vector<std::string> Rows(int count) {
        std::vector<std::string> rows;
        for (int i = 1; i <= count; ++i) {
            rows.push_back("Item = 's" + std::to_string(i) + "'");
        }
        return rows;
    }
    // Ticks until the time has passed, in steps of dt; calls the watcher after every frame.
    template <typename Watch>
    static void Run(hom::HOMMinigameBase& game, float seconds, float dt, Watch watch) {
        for (float t = 0.0f; t < seconds; t += dt) {
            game.Tick(dt);
            watch(t + dt);
        }
    }
    static void Run(hom::HOMMinigameBase& game, float seconds, float dt = 1.0f / 64.0f) {
        Run(game, seconds, dt, [](float) {});
    }

    std::vector<std::string> actions;
};

} // namespace selection_test
