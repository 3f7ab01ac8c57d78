#pragma once
// Shared by the action tests: the rooms fixture with an actions table the test writes, a room of plain
// items, a profile for the item records, and a probe keyword that writes its life into a log.
#include <memory>
#include <string>
#include <vector>

#include "hom/actions/hom_action.h"
#include "hom/data/hom_item_data.h"
#include "hom/data/hom_profile_data.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"
#include "hom_rooms/rooms_test_support.h"

namespace actions_test {

// Warnings and errors among the captured log lines.
inline int Complaints(const rooms_test::LogCapture& log) {
    return log.Count("[MSG_WARNING]") + log.Count("[MSG_ERROR]");
}

// PROBE[name|how|list]: logs "F<frame> start:name", "finish:name" and "delete:name". how "quick" ends in
// its start; "chain" runs the list through its item (or its room) when it starts, "chainend" through its
// item when it finishes.
class Probe : public hom::HOMAction {
public:
    using HOMAction::HOMAction;
    ~Probe() override { Log("delete:" + Var(1)); }
    void Execute() override {
        Log("start:" + Var(1));
        if (Var(2) == "quick")
            finished = true;
        if (Var(2) == "chain") {
            if (item)
                item->RunActions(Var(3));
            else if (room)
                room->RunActions(Var(3), false, std::string());
        }
    }
    void Finish() override {
        Log("finish:" + Var(1));
        if (Var(2) == "chainend" && item)
            item->RunActions(Var(3));
    }

    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    static int& Frame() {
        static int frame = 0;
        return frame;
    }
    static hom::HOMAction* Make(hom::HOMItem* item, const ActionInfo* row, hom::HOMRoom* room) {
        return new Probe(room, row, item);
    }

private:
    static void Log(const std::string& text) {
        Lines().push_back("F" + std::to_string(Frame()) + " " + text);
    }
};

class ActionsFixture : public rooms_test::RoomsFixture {
protected:
    void SetUp() override {
        RoomsFixture::SetUp();
        ActionData::ResetForTests();
        HOMProfileData::ResetForTests();
        Probe::Lines().clear();
        Probe::Frame() = 0;
        WriteActions("");
        WriteRooms({{"r", "Info = { Width = 1024, Height = 768 }", ""}});
        room = std::make_unique<hom::HOMRoom>();
        ASSERT_TRUE(room->Load("r"));
        hom::HOMActionFactory::Instance().Register("PROBE", &Probe::Make, false);
    }
    void TearDown() override {
        room.reset();
        ActionData::ResetForTests();
        HOMProfileData::ResetForTests();
        RoomsFixture::TearDown();
    }
    // Rows of the "Actions" table, Lua text.
    static void WriteActions(const std::string& rows) {
        Write("infos/actions.lua", "Actions = {\n" + rows + "\n}\n");
        ActionData::ResetForTests();
    }
    // A plain item of the room at pixels of the screen; the room owns it.
    hom::HOMItem* AddItem(const std::string& name, int x = 100, int y = 100, int w = 100, int h = 100) {
        auto* item = new hom::HOMItem(room.get());
        item->Init(name, "", x, y, w, h, 0, "");
        room->items.Add(item);
        return item;
    }
    // Steps of the item's own action list, counting frames for the probe.
    static void Frames(hom::HOMItem* item, int count, float dt) {
        for (int i = 0; i < count; ++i) {
            ++Probe::Frame();
            item->UpdateActions(dt);
        }
    }

    std::unique_ptr<hom::HOMRoom> room;
};

} // namespace actions_test
