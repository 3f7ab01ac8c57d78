#pragma once
// The engine's script console: the one script state with the standard libraries, in which every script
// command of the game runs, and the developer overlay (F11) that shows the log and takes typed lines.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/keyboard.h"

struct lua_State;
class Image;

namespace console {

class Console : public input::KeyboardListener {
public:
    static constexpr size_t kMaxLines = 50;
    static constexpr int kKeyBackspace = 8;
    static constexpr int kKeyEnter = 13;
    static constexpr int kKeyUp = 38;
    static constexpr int kKeyDown = 40;
    static constexpr int kKeyInsert = 45;
    static constexpr int kKeyToggle = 122; // F11

    struct KeyBinding {
        int key = 0;
        std::string command;
    };

    static Console& Instance();

    // The graphics object sits above this library: the application installs how the console's
    // background picture is loaded and released, and how its band and text are drawn.
    using ImageLoader = std::function<Image*(const std::string& file)>;
    using ImageRelease = std::function<void(Image* image)>;
    using Painter = std::function<void(Console& console)>;
    ImageLoader imageLoader;
    ImageRelease imageRelease;
    Painter painter;

    Console();
    ~Console() override;

    // Makes the script state (with the standard libraries) and runs the settings file in it.
    void Init(const std::string& settingsFile);
    // Runs a piece of script in the console's state; nothing before Init or for an empty command.
    void Execute(const std::string& command);
    void BindKey(int key, const std::string& command);
    void SetLocked(bool on) { locked = on; }
    void AddLine(const std::string& text);
    // Deletes the background image and closes the script state.
    void Shutdown();
    void Render();

    // The log's first text hook.
    static void OnLogLine(const char* text);

    void OnKeyDown(const input::KeyState& key) override;
    void OnChar(unsigned int ch) override;

    // A copy of the output lines: loader threads may add lines while the frame reads them.
    std::vector<std::string> GetLines() const;
    lua_State* GetState() const { return state; }

    bool visible = false;
    bool locked = false;
    bool echo = true;
    Image* background = nullptr;
    std::string commandLine;
    std::string unused;
    float promptPos = 0.4f;
    float backgroundHeight = 0.45f;
    float textHeight = 0.35f;
    int historyPosition = 0;
    std::vector<std::string> history;
    std::vector<KeyBinding> bindings;

private:
    std::vector<std::string> lines;
    mutable std::mutex linesLock;
    lua_State* state = nullptr;
};

} // namespace console
