/*
 * Runs script commands in one script state and keeps the recent log lines for an overlay. Commands
 * arrive through Execute, through key bindings or from the typed command line, and the log feeds
 * AddLine through a static hook. Init must come first, since without a state commands do nothing.
 * The output lines are the only data under the mutex.
 */
#include "foundation/console.h"

#include "foundation/clipboard.h"
#include "foundation/input_host.h"
#include "foundation/log.h"
#include "foundation/scripthelper.h"

namespace console {

namespace {
const char* const kBackgroundImage = "ui_img/blue.png";
} // namespace

Console& Console::Instance() {
    static Console console;
    return console;
}

Console::Console() {
    util::Log::Instance().firstHook = &Console::OnLogLine;
}

Console::~Console() {
    // The log outlives nobody in particular: never leave it calling a dead console.
    if (util::Log::Instance().firstHook == &Console::OnLogLine)
        util::Log::Instance().firstHook = nullptr;
    if (state) {
        script::CloseState(state);
        state = nullptr;
    }
}

void Console::Init(const std::string& settingsFile) {
    // A repeated Init starts from a fresh state, so whatever earlier scripts defined in the old
    // one is lost.
    if (state)
        script::CloseState(state);
    state = script::NewState(true);
    if (!state || !script::DoFile(state, settingsFile))
        ELOG(MSG_WARNING) << "Unable to open Console file " << settingsFile;
    if (imageLoader && !background)
        background = imageLoader(kBackgroundImage);
    if (state) {
        // Each current value doubles as the default, so a setting absent from the file leaves its
        // field unchanged.
        textHeight = script::GetGlobalFloat("Console", state, "TextHeight", textHeight);
        promptPos = script::GetGlobalFloat("Console", state, "PromptPos", promptPos);
        backgroundHeight = script::GetGlobalFloat("Console", state, "BackgroundHeight", backgroundHeight);
    }
}

void Console::Execute(const std::string& command) {
    if (!state || command.empty())
        return;
    // Failures reach the log through the script glue's error hook; results are dropped.
    script::DoString(state, command);
    if (echo)
        AddLine(command);
}

void Console::BindKey(int key, const std::string& command) {
    for (KeyBinding& binding : bindings) {
        if (binding.key == key) {
            binding.command = command;
            return;
        }
    }
    bindings.push_back({key, command});
}

void Console::AddLine(const std::string& text) {
    if (text.empty())
        return;
    // The copy and the trimming happen before the lock is taken, which keeps the time other
    // threads wait short. Just one trailing newline is dropped.
    std::string line = text;
    if (line.back() == '\n')
        line.pop_back();
    std::lock_guard<std::mutex> guard(linesLock);
    lines.push_back(std::move(line));
    // Keep the newest lines: the drawing shows the end of the list.
    if (lines.size() > kMaxLines)
        lines.erase(lines.begin(), lines.begin() + static_cast<long>(lines.size() - kMaxLines));
}

std::vector<std::string> Console::GetLines() const {
    std::lock_guard<std::mutex> guard(linesLock);
    return lines;
}

void Console::Shutdown() {
    if (background) {
        if (imageRelease)
            imageRelease(background);
        background = nullptr;
    }
    if (state) {
        script::CloseState(state);
        // Cleared so that later commands are ignored, the destructor does not close the state
        // twice and Init can run again.
        state = nullptr;
    }
}

void Console::OnLogLine(const char* text) {
    if (text)
        Instance().AddLine(text);
}

void Console::Render() {
    if (locked || !visible)
        return;
    // Text needs the font manager; without a painter nothing is drawn.
    if (painter)
        painter(*this);
}

void Console::OnKeyDown(const input::KeyState& key) {
    const bool shift = input::IsShiftDown();
    // Copy: a bound command may bind or unbind keys.
    const std::vector<KeyBinding> current = bindings;
    for (const KeyBinding& binding : current) {
        if (binding.key != key.code || !state || binding.command.empty())
            continue;
        script::DoString(state, binding.command);
        if (echo)
            AddLine(binding.command);
    }
    // Bound commands have already run by now, so they work even while the console is locked or
    // hidden. Only the overlay's own keys stop here.
    if (locked)
        return;
    if (!visible) {
        if (key.code == kKeyToggle)
            visible = true;
        return;
    }
    switch (key.code) {
    case kKeyBackspace:
        if (!commandLine.empty())
            commandLine.pop_back();
        break;
    case kKeyEnter: {
        // Copied because the command runs script that could change the console while it is still
        // in use. The command line is cleared only afterwards.
        const std::string line = commandLine;
        AddLine(line);
        Execute(line);
        history.push_back(line);
        // One past the newest entry, so the first press of Up recalls the line just entered.
        historyPosition = static_cast<int>(history.size());
        commandLine.clear();
        break;
    }
    case kKeyUp:
        if (historyPosition > 0) {
            --historyPosition;
            commandLine = history[static_cast<size_t>(historyPosition)];
        }
        break;
    case kKeyDown:
        // Stops at the newest entry: with 3 entries, position 1 moves to 2, and at 2 the key does
        // nothing.
        if (static_cast<int>(history.size()) - historyPosition > 1) {
            ++historyPosition;
            commandLine = history[static_cast<size_t>(historyPosition)];
        }
        break;
    case kKeyInsert:
        // Shift+Insert pastes at the end of the line; nothing is run until Enter.
        if (shift) {
            std::string text;
            if (input::GetClipboardText(text) && !text.empty())
                commandLine += text;
        }
        break;
    case kKeyToggle:
        visible = false;
        break;
    default:
        break;
    }
}

void Console::OnChar(unsigned int ch) {
    if (!visible)
        return;
    // The test on the full value matters because the mask alone would let 0x141 through as 0x41,
    // the letter A. Codes below 32, such as Backspace and Enter, are left to OnKeyDown.
    const unsigned int low = ch & 0xFF;
    if (low >= 32 && low <= 127 && ch < 128)
        commandLine += static_cast<char>(low);
}

} // namespace console
