// fuzz-libs: ui gameflow cutscene
// Bytes as a ".ui" panel file through the panel loader, so that every widget kind's Load runs on what
// the file holds; the panel then gets a few frames of ticks, drawing without a renderer, clicks and a
// save, and goes away. The same bytes then go through the storyboard loader as a page script, and the
// slideshow is played through its pages. Loops and functions are refused up front: a panel file is data, and
// a script that never ends would only stall the fuzzer (the same limit as the other Lua data targets). The
// console is never set up here, so the widgets' event commands and drag scripts run nothing.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <unistd.h>

#include "cutscene/video_cache.h"
#include "foundation/log.h"
#include "foundation/mouse.h"
#include "foundation/write_lua.h"
#include "fuzz/fuzz_support.h"
#include "gameflow/storyboard.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

constexpr size_t kMaxInput = 8192;

bool Setup() {
    fuzz::SilenceLog();
    return true;
}

std::string WriteInput(const uint8_t* data, size_t size, const char* extension) {
    const std::string path = "/tmp/fuzz_ui_panel_" + std::to_string(::getpid()) + extension;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = Setup();
    (void)ready;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (size > kMaxInput || fuzz::HasLoops(text))
        return 0;
    const std::string path = WriteInput(data, size, ".ui");
    ui::UIManager& ui = ui::UIManager::Instance();
    ui.soundPlayer = [](const std::string&) {};
    if (ui::UIWidget* panel = ui.LoadPanel(path)) {
        input::Mouse& mouse = input::Mouse::Instance();
        for (int frame = 0; frame < 4; ++frame) {
            const math::Vec2 point(0.1f + 0.25f * float(frame), 0.2f + 0.2f * float(frame));
            mouse.OnMove(point);
            mouse.OnButtonDown(0);
            mouse.Update(0.05f);
            ui.Tick(0.05f);
            mouse.OnButtonUp(0);
            ui.Tick(0.05f);
            ui.Render();
        }
        {
            script::WriteLua writer;
            if (writer.Open(path + ".saved")) {
                writer.BeginTable("Panel");
                panel->Save(writer);
                writer.EndTable(false);
            }
        }
        std::remove((path + ".saved").c_str());
    }
    ui.Clear();
    {
        gameflow::Storyboard story;
        story.Start();
        story.Load(path);
        if (!story.GetPages().empty())
            story.GoToPage(story.GetPages().front()->name);
        for (int frame = 0; frame < 12 && !story.IsEnded(); ++frame) {
            story.Update(0.25f);
            story.Render();
            if (frame % 3 == 2)
                story.NextPage();
        }
        story.PrevPage();
        story.Update(0.0f);
    }
    ui.Clear();
    // Videos given back stay cached under their names; every input brings new names.
    cutscene::VideoCache::ResetForTests();
    std::remove(path.c_str());
    return 0;
}
