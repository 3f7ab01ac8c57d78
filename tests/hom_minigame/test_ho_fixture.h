/*
 * Runs a hidden-object scene directly from a test, with no overlay and no mouse input. A test
 * calls WriteTables, then AddItem for each item, then MakeGame, in that order, because the last
 * two look up their records at the moment they are called. Probe sits between the scene and its
 * base class: each recording hook notes its arguments and then calls Base, so the scene's own
 * logic still runs. The data tables, profile data, minigame saves and the current GameRMS are
 * reached through global instances, so the fixture resets them both before and after each test.
 */
#pragma once
// Shared by the hidden-object scene and pair tests: the rooms' test folder with the scene's data tables
// written by each test, a room built in memory (items with their data records, no pictures), a store
// with one profile for the saved progress, and a scene that records what the framework hands it.
#include <memory>
#include <string>
#include <vector>

#include "../hom_rooms/rooms_test_support.h"
#include "app/game_rms.h"
#include "foundation/random.h"
#include "game/morv_game_rms.h"
#include "hom/data/hom_data_tables.h"
#include "hom/data/hom_difficulty.h"
#include "hom/data/hom_item_data.h"
#include "hom/data/hom_minigame_save_data.h"
#include "hom/data/hom_profile_data.h"
#include "hom/minigame/hom_minigame_ho.h"
#include "hom/minigame/hom_minigame_ho_pair.h"
#include "hom/rooms/hom_item.h"

namespace ho_test {

// The penalty hooks counted, and what BuildItemSet hands on.
template <typename Base> class Probe : public Base {
public:
    using Base::Base;
    void AddItems(const std::vector<hom::HOMItem*>& chosen) override {
        // Keeps only the latest set, whereas wrong and correct grow over the whole life of the
        // scene.
        handed.clear();
        for (hom::HOMItem* item : chosen) {
            handed.push_back(item->name);
        }
        Base::AddItems(chosen);
    }
    void AdjustItemSet(std::vector<hom::HOMItem*>& pool, std::vector<hom::HOMItem*>& statics,
                       std::vector<hom::HOMHOListRef>& externals, std::vector<hom::HOMHOListRef>& groups,
                       std::vector<hom::HOMHOListRef>& externalGroups, int& remaining,
                       hom::HOMItem*& reward) override {
        // Read before Base runs, because remaining is passed by reference and may be changed
        // there.
        remainingSeen = remaining;
        Base::AdjustItemSet(pool, statics, externals, groups, externalGroups, remaining, reward);
    }
    void OnWrongItem(hom::HOMItem* item) override {
        wrong.push_back(item ? item->name : std::string("<none>"));
        Base::OnWrongItem(item);
    }
    void OnClickEmpty() override {
        ++empty;
        Base::OnClickEmpty();
    }
    void OnCorrectItem(hom::HOMItem* item, bool playSound) override {
        correct.push_back(item ? item->name : std::string("<none>"));
        Base::OnCorrectItem(item, playSound);
    }
    // While holdBusy is true, Base::IsBusy is not called at all.
    bool IsBusy() override { return holdBusy || Base::IsBusy(); }
    void OnComplete() override {
        ++completions;
        Base::OnComplete();
    }

    std::vector<std::string> handed;
    // Stays at -999 until AdjustItemSet is first called, so a test can tell "not reached" from a
    // count of 0.
    int remainingSeen = -999;
    std::vector<std::string> wrong;
    std::vector<std::string> correct;
    int empty = 0;
    // Busy as if an item were still flying.
    bool holdBusy = false;
    int completions = 0;
};

using ProbeHO = Probe<hom::HOMMinigameHO>;
using ProbePair = Probe<hom::HOMMinigameHOPair>;

class StoreRMS : public MORVGameRMS {
public:
    using MORVGameRMS::MORVGameRMS;

protected:
    // Does nothing, so no prompt opens during a test.
    void ShowPrompt(const std::string&, const std::string&, const std::string&) override {}
};

class SceneFixture : public rooms_test::RoomsFixture {
protected:
    void SetUp() override {
        RoomsFixture::SetUp();
        ResetTables();
        HOMProfileData::ResetForTests();
        hom::HOMMinigameSaveData::ResetForTests();
        hom::HOMMinigameSaveData::Instance().RegisterKinds();
        store = std::make_unique<StoreRMS>(folder.string() + "/", "ho_test.rms");
        GameRMS::SetInstance(store.get());
        store->Load();
        // If this fails, SetUp returns here with room still null; gtest then skips the test body
        // but still runs TearDown.
        ASSERT_TRUE(store->AddProfile("wren", "english", ""));
        store->SelectProfile(0);
        room = std::make_unique<hom::HOMRoom>();
        room->name = "scene";
        // The fixed seed makes random picks repeat from run to run.
        util::SeedRand(7);
    }
    void TearDown() override {
        // Each scene was built with a raw pointer to the room, so the scenes must go before it.
        games.clear();
        room.reset();
        store.reset();
        GameRMS::SetInstance(nullptr);
        hom::HOMMinigameSaveData::ResetForTests();
        HOMProfileData::ResetForTests();
        ResetTables();
        RoomsFixture::TearDown();
    }
    static void ResetTables() {
        hom::ResetDataTablesForTests();
        DifficultyData::ResetForTests();
    }
    // The tables a scene reads; each text is the body of its table.
    void WriteTables(const std::string& items, const std::string& itemList, const std::string& minigames,
                     const std::string& groups = "") {
        // Callers pass only the rows: "{ Name = 'a' }" is written as "Items = {", the row, then
        // "}".
        Write("infos/items.lua", "Items = {\n" + items + "\n}\n");
        Write("infos/itemlist.lua", "ItemList = {\n" + itemList + "\n}\n");
        Write("infos/minigames.lua", "Minigames = {\n" + minigames + "\n}\n");
        Write("infos/groups.lua", "Groups = {\n" + groups + "\n}\n");
        Write("infos/difficulty.lua",
              "Difficulty = { { Difficulty = 'easy', easy = 1, medium = 1, hard = 1 } }\n");
        // Drops tables read from earlier files. Items added before this keep the data pointer they
        // were given then, so write the tables first.
        ResetTables();
    }
    // A room item named as its data record (or without data), visible as its record says.
    hom::HOMItem* AddItem(const std::string& name) {
        auto* item = new hom::HOMItem(room.get());
        item->name = name;
        item->room = room.get();
        item->data = ItemData::Instance().Find(name);
        // Has to follow the data assignment, since the starting visibility comes from the record.
        item->Reset();
        room->items.Add(item);
        return item;
    }
    hom::HOMItem* Item(const std::string& name) const { return room->items.FindByName(name); }
    template <typename T = ProbeHO> T* MakeGame(const std::string& record) {
        auto game = std::make_unique<T>(room.get());
        T* raw = game.get();
        // The record name must be one of the rows given to WriteTables as minigames.
        raw->Load(MinigameData::Instance().Find(record));
        games.push_back(std::move(game));
        // The fixture keeps ownership; the returned pointer is good until TearDown clears games.
        return raw;
    }
    // Hands the item straight to the scene, so position, overlap and visibility are not tested by
    // a hit test here.
    static int Click(hom::HOMMinigameBase& game, hom::HOMItem* item) {
        hom::HOMGameItem handle(item);
        return game.ClickItem(handle);
    }
    static std::vector<std::string> ItemNames(const hom::HOMMinigameHO& game) {
        std::vector<std::string> names;
        for (const auto& entry : game.items) {
            // An entry without info shows as "?", which keeps the positions in step with
            // game.items. Group lines are held separately and do not appear.
            names.push_back(entry->info ? entry->info->Name : std::string("?"));
        }
        return names;
    }

    std::unique_ptr<StoreRMS> store;
    std::unique_ptr<hom::HOMRoom> room;
    // Declared last so that it is also destroyed first, ahead of the room its scenes point to.
    std::vector<std::unique_ptr<hom::HOMMinigameBase>> games;
};

} // namespace ho_test
