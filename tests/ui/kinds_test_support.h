#pragma once
// Shared by the tests of the list, choice, media and drawing widget kinds: a fresh UI with recorded
// sounds and events, panels written on the spot, and input through the mouse state.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" {
#include <lua.h>
}

#include "cutscene/video_cache.h"
#include "foundation/console.h"
#include "foundation/mouse.h"
#include "foundation/write_lua.h"
#include "ui/sprite_set.h"
#include "ui/ui_dragwidget.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"
#include "ui_test_support.h"
#include "support/file_bytes.h"

namespace ui_test {

class KindsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetUi();
        ui::SpriteSet::ResetForTests();
        ui::UIWidget::ResetCountersForTests();
        ui::UIDragWidget::ResetForTests();
        cutscene::VideoCache::ResetForTests();
        ui().soundPlayer = [this](const std::string& s) { sounds.push_back(s); };
        QuietConsole();
        // Sprite-set entries stand in for pictures: they keep their names without a renderer.
        ui::SpriteSet::Instance().deferredLoading = true;
    }
    void TearDown() override {
        ui::UIManager::ResetForTests();
        ui::UIDragWidget::ResetForTests();
        cutscene::VideoCache::ResetForTests();
        ui::SpriteSet::ResetForTests();
    }
    static ui::UIManager& ui() { return ui::UIManager::Instance(); }
    // A panel of the whole screen holding the given children.
    ui::UIWidget* Panel(const std::string& children, const std::string& name = "p") {
        dir.Write("ui/" + name + ".ui", "Panel = { Name = '" + name + "', Pos = { 0, 0 }, Size = { 1, 1 }, " +
                                            "Children = { " + children + " } }");
        ui::UIWidget* panel = ui().LoadPanel("ui/" + name + ".ui");
        EXPECT_NE(panel, nullptr);
        return panel;
    }
    template <typename T> T* Child(ui::UIWidget* panel, const std::string& name) {
        T* w = panel ? dynamic_cast<T*>(panel->FindChild(name)) : nullptr;
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Every event of the widget (or only the one given) goes to the event list as "name:event".
    void Record(ui::UIWidget* w, int only = -1) {
        for (int id = 0; id < ui::kEventCount; ++id)
            if (only < 0 || id == only)
                w->callbacks[id] = {this, [](void* self, int event, ui::UIWidget* widget) {
                                        static_cast<KindsTest*>(self)->events.push_back(
                                            widget->name + ":" + ui::UIWidget::EventName(event));
                                    }};
    }
    // The widget's own keys as the panel writer puts them.
    std::string SaveExtra(ui::UIWidget* w) {
        const std::string file = (dir.root / "extra.lua").string();
        {
            script::WriteLua writer;
            EXPECT_TRUE(writer.Open(file));
            writer.BeginTable("Extra");
            w->SaveExtra(writer);
            writer.EndTable(false);
        }
        return testsupport::FileBytes(file);
    }
    // The whole widget saved as a panel file and loaded again under a new name.
    ui::UIWidget* Reload(ui::UIWidget* w, const std::string& newName) {
        const std::string file = "ui/" + newName + ".ui";
        {
            script::WriteLua writer;
            EXPECT_TRUE(writer.Open((dir.root / file).string()));
            writer.BeginTable("Panel");
            w->Save(writer);
            writer.EndTable(false);
            writer.Printf("Panel.Name = '%s'\n", newName.c_str());
        }
        return ui().LoadPanel(file);
    }
    // A number global of the console's script state; -1 when it is not a number.
    static double Global(const char* name) {
        lua_State* L = console::Console::Instance().GetState();
        lua_getglobal(L, name);
        const double v = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : -1.0;
        lua_pop(L, 1);
        return v;
    }
    void Move(float x, float y) { input::Mouse::Instance().OnMove({x, y}); }
    void Down(int button = 0) { input::Mouse::Instance().OnButtonDown(button); }
    void Up(int button = 0) { input::Mouse::Instance().OnButtonUp(button); }
    void Click(float x, float y, int button = 0) {
        Move(x, y);
        Down(button);
        Up(button);
    }
    void Frame(float dt = 0.02f) {
        input::Mouse::Instance().Update(dt);
        ui().Tick(dt);
    }

    ScratchDir dir;
    LogCapture log;
    FontScope font;
    std::vector<std::string> events;
    std::vector<std::string> sounds;
};

} // namespace ui_test
