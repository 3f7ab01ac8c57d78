#pragma once
// Helpers for the editor tests: modifier keys held through a stand-in input host, and a stand-in for the
// file-dialog program placed first on PATH that records its arguments and answers with a chosen file.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>

#include "foundation/input_host.h"
#include "graphics/game_script.h"

namespace editor_test {

class ModifierHost : public input::InputHost {
public:
    ModifierHost() : previous(input::GetInputHost()) { input::SetInputHost(this); }
    ~ModifierHost() override { input::SetInputHost(previous); }
    ModifierHost(const ModifierHost&) = delete;
    ModifierHost& operator=(const ModifierHost&) = delete;

    bool IsActive() const override { return true; }
    bool IsSuspended() const override { return false; }
    bool GetCursorClientPosition(int&, int&) override { return false; }
    math::Vec2 ClientToNormalised(int x, int y) override { return math::Vec2(float(x), float(y)); }
    void MoveCursorToNormalised(const math::Vec2&) override {}
    bool IsKeyPressed(int key) override { return pressed.count(key) != 0; }

    std::set<int> pressed;

private:
    input::InputHost* previous;
};

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// "zenity" first on PATH: it writes its arguments one a line to args.txt and prints the answer file's
// content (a path), or exits 1 (cancelled) when the answer is empty.
class DialogStandIn {
public:
    DialogStandIn() {
        char pattern[] = "/tmp/editor_dialogXXXXXX";
        dir = mkdtemp(pattern);
        const std::string script = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" + dir +
                                   "/args.txt'\nanswer=$(cat '" + dir +
                                   "/answer.txt' 2>/dev/null)\n[ -n \"$answer\" ] || exit 1\nprintf '%s\\n' \"$answer\"\n";
        std::ofstream(dir + "/zenity") << script;
        std::filesystem::permissions(dir + "/zenity", std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        oldPath = path ? path : "";
        setenv("PATH", (dir + ":" + oldPath).c_str(), 1);
        const char* display = std::getenv("DISPLAY");
        oldDisplay = display ? display : "";
        if (oldDisplay.empty())
            setenv("DISPLAY", ":424242", 1);
    }
    ~DialogStandIn() {
        setenv("PATH", oldPath.c_str(), 1);
        if (oldDisplay.empty())
            unsetenv("DISPLAY");
        std::error_code error;
        std::filesystem::remove_all(dir, error);
    }
    DialogStandIn(const DialogStandIn&) = delete;
    DialogStandIn& operator=(const DialogStandIn&) = delete;

    void Answer(const std::string& path) { std::ofstream(dir + "/answer.txt") << path; }
    std::string Arguments() const { return ReadAll(dir + "/args.txt"); }
    void ClearArguments() { std::filesystem::remove(dir + "/args.txt"); }

    std::string dir;

private:
    std::string oldPath;
    std::string oldDisplay;
};

// An editor fixture for the file keys: the dialogs answered by the stand-in, a game script for the loaders.
template <class Base> class WithFileDialog : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        GameScript::SetInstance(std::make_unique<GameScript>());
    }
    void TearDown() override {
        Base::TearDown();
        GameScript::SetInstance(nullptr);
    }
    DialogStandIn dialog;
};

} // namespace editor_test
