/*
 * Gives each test a throwaway content folder and makes it the current directory, so the relative
 * paths of tables and rooms resolve inside it. The fixture resets the framework's singletons
 * before and after the test, and the table writers also drop the data loaded from the file they
 * replace. A test therefore writes its tables first and loads rooms afterwards. Log lines go to
 * one static list, which a capture empties when it starts.
 */
#pragma once
// Shared by the room, item and game-state tests: a content folder of its own with the data tables and
// room files a test writes, the framework's singletons reset around each test, a hooks object, and a
// game state that loads rooms from the pool.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "audio/audio_manager.h"
#include "audio/bass_audio.h"
#include "foundation/log.h"
#include "foundation/mouse.h"
#include "foundation/screen_values.h"
#include "foundation/state_cache.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/ui_popup.h"
#include "hom/actions/hom_action.h"
#include "hom/actions/hom_audio_manager.h"
#include "hom/actions/hom_effects.h"
#include "hom/actions/hom_item_registry.h"
#include "hom/actions/hom_item_transition.h"
#include "hom/actions/hom_room_services.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_item_data.h"
#include "hom/data/hom_scene_data.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "hom/rooms/hom_drag_item.h"
#include "hom/rooms/hom_game_state.h"
#include "hom/rooms/hom_item_factory.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_room_pool.h"
#include "hom/rooms/hom_sys_opt.h"
#include "hom/rooms/kinds/hom_bgscene_item.h"
#include "ui/ui_manager.h"

namespace rooms_test {

namespace fs = std::filesystem;

// Every log entry while the capture lives.
class LogCapture {
public:
    // The hook captures nothing and reaches the list through the static Lines(). A second capture
    // made while this one lives would empty the list under it, so use one at a time.
    LogCapture() {
        Lines().clear();
        util::Log::Instance().firstHook = [](const char* text) { Lines().emplace_back(text); };
    }
    // Clears the hook instead of putting an earlier one back, so an inner capture would also end
    // the outer one.
    ~LogCapture() { util::Log::Instance().firstHook = nullptr; }
    // Counts lines, not occurrences: a line holding the piece twice adds one.
    int Count(const std::string& piece) const {
        int n = 0;
        for (const auto& line : Lines())
            n += line.find(piece) != std::string::npos;
        return n;
    }
    // The first line holding the piece, or an empty text.
    std::string Find(const std::string& piece) const {
        for (const auto& line : Lines())
            if (line.find(piece) != std::string::npos)
                return line;
        return std::string();
    }

private:
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
};

// A hooks object whose switches the tests set.
class TestSysOpt : public hom::HOMSysOpt {
public:
    bool ScaleItemsByRoom() const override { return scaleByRoom; }
    bool FitItemsToScreenAspect() const override { return fitAspect; }
    bool IsEditorEnabled() const override { return editors; }
    // Shares the editors switch, so a test cannot turn on cheats alone.
    bool IsCheatEnabled() const override { return editors; }

    bool scaleByRoom = true;
    bool fitAspect = true;
    bool editors = false;
};

// A framework state that loads its rooms from the pool and notes its HUD updates.
class TestState : public HOMGameState {
public:
    TestState() : HOMGameState(nullptr, "", "", "") { name = "test_state"; }
    void LoadRoom(const std::string& roomName) override {
        hom::HOMRoomPool& pool = hom::HOMRoomPool::Instance();
        // The old room goes back to the pool before the pointer is overwritten; otherwise nothing
        // here could return it.
        if (room)
            pool.Free(room);
        room = pool.Alloc(this);
        // Noted before the load is tried, so a failed load is listed too.
        loads.push_back(roomName);
        // A room that fails to load is returned and the pointer cleared, so the state never keeps
        // a half-loaded room.
        if (room && !room->Load(roomName)) {
            pool.Free(room);
            room = nullptr;
        }
    }
    void UpdateHUD(float, bool) override { ++hudUpdates; }
    void OnTutorialEnded() override { ++tutorialsEnded; }
    // Only swaps the pointer: the earlier room is not freed, and a later LoadRoom hands this one
    // to the pool.
    void SetRoom(hom::HOMRoom* newRoom) { room = newRoom; }
    void SetSceneInput(bool on) { sceneInput = on; }

    std::vector<std::string> loads;
    int hudUpdates = 0;
    int tutorialsEnded = 0;
};

// A derived fixture calls this SetUp first and this TearDown last, as its own files and objects
// depend on the folder and the reset singletons.
class RoomsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // OpenAL Soft then uses its null backend, so the tests need no sound device.
        setenv("ALSOFT_DRIVERS", "null", 1);
        // The process id keeps test processes running side by side apart. Tests within one process
        // reuse the same folder, hence the wipe that follows.
        folder = fs::path(testing::TempDir()) / ("hom_rooms_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "infos");
        fs::create_directories(folder / "rooms");
        fs::create_directories(folder / "layouts");
        fs::create_directories(folder / "backgrounds");
        fs::create_directories(folder / "ui");
        previous = fs::current_path();
        fs::current_path(folder);
        Write("infos/items.lua", "Items = {}");
        Write("infos/room.lua", "Room = {}");
        ResetAll();
        hooks = std::make_unique<TestSysOpt>();
        hom::HOMCursorManager::Instance().BuildCursorTable();
    }
    void TearDown() override {
        ResetAll();
        hooks.reset();
        // The process leaves the folder before it is deleted, or it would be left without a valid
        // working directory.
        fs::current_path(previous);
        fs::remove_all(folder);
    }
    // Also runs before anything has been created, so each reset here has to cope with an untouched
    // singleton.
    static void ResetAll() {
        gameflow::GameFlowManager::Instance().Reset();
        hom::HOMRoomPool::ResetForTests();
        hom::HOMPopupManager::ResetForTests();
        hom::HOMCursorManager::ResetForTests();
        hom::HOMItemFactory::ResetForTests();
        hom::HOMBGScenePool::ResetForTests();
        hom::HOMItemRegistry::ResetForTests();
        hom::HOMAudioManager::ResetForTests();
        audio::AudioManager::ResetForTests();
        audio::BassAudio::ResetForTests();
        hom::HOMItemTransitionManager::ResetForTests();
        hom::HOMEffectManager::ResetForTests();
        hom::HOMRoomAssets::ResetForTests();
        hom::HOMGoalTracker::ResetForTests();
        hom::HOMRewardPopup::ResetForTests();
        hom::HOMStoryPlayer::ResetForTests();
        hom::HOMDragItem::ResetForTests();
        hom::HOMActionFactory::SetInstance(nullptr);
        gameflow::UIPopupManager::ResetForTests();
        ui::UIManager::Instance().Clear();
        ItemData::ResetForTests();
        RoomData::ResetForTests();
        ItemListData::ResetForTests();
        AmbientSFXData::ResetForTests();
        script::StateCache::ResetForTests();
        input::Mouse::Instance().position = math::Vec2(0.0f, 0.0f);
        screen::ResetScreenValues();
    }
    // The folder must exist already: the stream creates none, and a failed open goes unnoticed. An
    // existing file is overwritten.
    static void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
    // A rooms table and one room file per entry: {name, file text, extra room fields}.
    struct RoomFile {
        std::string name;
        std::string text;
        // Lua fields without a leading comma, which WriteRooms adds only when this is not empty.
        std::string fields;
    };
    // Replaces the whole table: a second call lists only its own rooms, though earlier room files
    // stay on disk.
    static void WriteRooms(const std::vector<RoomFile>& rooms) {
        std::string table = "Room = {\n";
        for (const RoomFile& room : rooms) {
            table += "  { Name = '" + room.name + "', File = 'rooms/" + room.name + ".lua'" +
                     (room.fields.empty() ? "" : ", " + room.fields) + " },\n";
            Write("rooms/" + room.name + ".lua", room.text);
        }
        Write("infos/room.lua", table + "}\n");
        RoomData::ResetForTests();
    }
    static void WriteItems(const std::string& rows) {
        Write("infos/items.lua", "Items = {\n" + rows + "\n}\n");
        // Without this, rows written after a first load would not be seen.
        ItemData::ResetForTests();
    }
    static void MoveMouse(float x, float y) {
        input::Mouse& mouse = input::Mouse::Instance();
        mouse.position = math::Vec2(x, y);
    }

    fs::path folder;
    fs::path previous;
    std::unique_ptr<TestSysOpt> hooks;
};

} // namespace rooms_test
