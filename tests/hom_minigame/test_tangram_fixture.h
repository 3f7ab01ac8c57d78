#pragma once
// Shared by the tangram tests: a room in memory, shapes as sprite entries of known pixel sizes (no
// renderer needed) and grids read from files the test writes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../hom_rooms/rooms_test_support.h"
#include "../ui/ui_test_support.h"
#include "graphics/game_script.h"
#include "hom/minigame/hom_tangram.h"
#include "hom/rooms/hom_room.h"
#include "platform/window/file_dialog.h"
#include "ui/sprite_set.h"

namespace tangram_test {

// "sq" is 64 x 64 pixels: 0.0625 x 0.083333 of the 1024 x 768 screen.
constexpr float kSqW = 64.0f / 1024.0f;
constexpr float kSqH = 64.0f / 768.0f;

// The application's file dialogs answered by the test: each request is noted as "title|folder" and gets the
// next answer (empty: cancelled).
class Dialogs {
public:
    Dialogs() {
        Answers().clear();
        Asked().clear();
        auto script = std::make_unique<GameScript>();
        script->dialogRunner = &Run;
        GameScript::SetInstance(std::move(script));
    }
    ~Dialogs() { GameScript::SetInstance(nullptr); }
    Dialogs(const Dialogs&) = delete;
    Dialogs& operator=(const Dialogs&) = delete;

    void Answer(const std::string& path) { Answers().push_back(path); }
    std::vector<std::string> asked() const { return Asked(); }

private:
    static std::vector<std::string>& Answers() {
        static std::vector<std::string> answers;
        return answers;
    }
    static std::vector<std::string>& Asked() {
        static std::vector<std::string> asked;
        return asked;
    }
    static window::FileDialogStatus Run(const window::FileDialogRequest& request, std::string& path) {
        Asked().push_back(request.title + "|" + request.folder);
        path.clear();
        if (!Answers().empty()) {
            path = Answers().front();
            Answers().erase(Answers().begin());
        }
        return path.empty() ? window::FileDialogStatus::Cancelled : window::FileDialogStatus::Chosen;
    }
};

class TangramFixture : public rooms_test::RoomsFixture {
protected:
    void SetUp() override {
        RoomsFixture::SetUp();
        ui::SpriteSet::ResetForTests();
        // Entries that keep the sized pictures given them: nothing to load without a renderer.
        ui::SpriteSet& sprites = ui::SpriteSet::Instance();
        sprites.deferredLoading = true;
        ui_test::AddEntry("sq", 64, 64);
        ui_test::AddEntry("bar", 128, 64);
        ui_test::AddEntry("dot", 1, 1);
        sprites.deferredLoading = false;
        room = std::make_unique<hom::HOMRoom>();
        room->name = "tangram";
    }
    void TearDown() override {
        room.reset();
        ui::SpriteSet::ResetForTests();
        RoomsFixture::TearDown();
    }
    // A grid read from the text; the test fails when it does not load.
    void LoadGrid(hom::HOMTangramGrid& grid, const std::string& text, const std::string& path = "grid.lua") {
        Write(path, text);
        ASSERT_TRUE(grid.Load(path));
    }
    // Sets made for the room, which owns them.
    template <typename T> T* MakeSet(hom::HOMTangramGrid& grid) {
        T* set = new T(room.get(), &grid);
        set->SetStepsPerTurn(grid.GetStepsPerTurn());
        return set;
    }
    static hom::HOMTangramElement At(hom::HOMTangramElementBase* base, float x, float y, int rotation = 0) {
        hom::HOMTangramElement element;
        element.base = base;
        element.position = math::Vec2(x, y);
        element.rotation = rotation;
        return element;
    }

    std::unique_ptr<hom::HOMRoom> room;
};

// Two square bases (one of period 1 in 4 steps, one of period 4) and a bar.
constexpr const char* kThreeBases = R"(TangramGrid = {
    RotationCount = 4,
    ElementBases = {
        { Image = "sq", RotationCount = 1 },
        { Image = "sq", RotationCount = 4 },
        { Image = "bar", RotationCount = 2 },
    },
    Elements = {
        { ElementBase = 0, Pos = { 0.2, 0.15 }, Rotation = 0, Displacements = {} },
    },
}
)";

} // namespace tangram_test
