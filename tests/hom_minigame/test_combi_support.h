#pragma once
// Shared by the switch-lock and switch-group tests: a game of any switch kind that records its correct
// and wrong item events, an item animation that holds chosen items, and a fixture that writes the tables
// (and a dial file) and builds the room items the lists name.
#include <set>
#include <string>
#include <vector>

#include "foundation/combination.h"
#include "foundation/string_util.h"
#include "hom/minigame/hom_minigame_autosolve.h"
#include "hom/minigame/hom_minigame_combi.h"
#include "hom/minigame/hom_minigame_combi_switch.h"
#include "hom/minigame/hom_minigame_item_anim.h"
#include "test_ho_fixture.h"

namespace combi_test {

// "+name" for a correct-item event, "-name" for a wrong one, in firing order.
template <typename Base> class Recorder : public Base {
public:
    using Base::Base;
    void OnCorrectItem(hom::HOMItem* item, bool playSound) override {
        events.push_back("+" + (item ? item->name : std::string("?")));
        Base::OnCorrectItem(item, playSound);
    }
    void OnWrongItem(hom::HOMItem* item) override {
        events.push_back("-" + (item ? item->name : std::string("?")));
        Base::OnWrongItem(item);
    }
    std::vector<std::string> events;
};

using LockGame = Recorder<hom::HOMMinigameCombi>;
using SwitchGame = Recorder<hom::HOMMinigameCombiSwitch>;
using RotGame = Recorder<hom::HOMMinigameCombiSwitchRot>;

// Reports the named items as animating and declines rotations.
class HoldingAnim : public hom::HOMMinigameItemAnim {
public:
    explicit HoldingAnim(hom::HOMMinigameBase* game) : HOMMinigameItemAnim(game, "") {}
    void Start() override {}
    void Stop() override {}
    bool IsBusy() override { return false; }
    bool IsAnimatingItem(hom::HOMItem* item, int) override { return item && held.count(item->name) > 0; }
    std::set<std::string> held;
};

class CombiFixture : public ho_test::SceneFixture {
protected:
    // "Params = 'A=1|B=2'" in the record's fields becomes "Parameters = 'A[1]|B[2]'".
    static std::string ParamFields(std::string fields) {
        const std::string key = "Params = '";
        const size_t at = fields.find(key);
        if (at == std::string::npos) {
            return fields;
        }
        const size_t end = fields.find('\'', at + key.size());
        std::string params;
        for (const std::string& piece :
             util::Split(fields.substr(at + key.size(), end - at - key.size()), "|", true)) {
            const size_t eq = piece.find('=');
            params += (params.empty() ? "" : "|") + piece.substr(0, eq) + "[" + piece.substr(eq + 1) + "]";
        }
        return fields.substr(0, at) + "Parameters = '" + params + fields.substr(end);
    }
    // Item-list rows (bodies without Name), the record's extra fields, and the room items to make.
    template <typename T>
    T* Make(const std::string& type, const std::vector<std::string>& rows, std::string fields,
            const std::vector<std::string>& roomItems) {
        fields = ParamFields(fields);
        std::string list;
        std::string items;
        for (const std::string& row : rows) {
            list += "{ Name = 'c', " + row + " },\n";
        }
        for (const std::string& name : roomItems) {
            items += "{ Name = '" + name + "', IsVisible = true },\n";
        }
        WriteTables(items, list,
                    "{ Name = 'c', Type = '" + type + "', ItemList = 'c'" +
                        (fields.empty() ? "" : ", " + fields) + " }");
        for (const std::string& name : roomItems) {
            AddItem(name);
        }
        return MakeGame<T>("c");
    }
    // Turns until every queued step is done (a hint's clicks, a trigger's group steps, queued turns).
    static void Settle(hom::HOMMinigameBase& game, float dt = 0.1f, int frames = 400) {
        for (int i = 0; i < frames; ++i) {
            game.Tick(dt);
        }
    }
    static int Alt(hom::HOMMinigameBase& game, hom::HOMItem* item) {
        hom::HOMGameItem handle(item);
        return game.AltClickItem(handle);
    }
    static std::vector<int> Currents(const hom::HOMMinigameCombi& game) {
        std::vector<int> values;
        for (const auto& sw : game.switches) {
            values.push_back(sw->current);
        }
        return values;
    }
};

} // namespace combi_test
