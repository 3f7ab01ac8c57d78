#include "platform/window/message_box.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/os/stop_signals.h"

namespace window {

namespace {
MessageSink& Sink() {
    static MessageSink sink;
    return sink;
}

bool CanShowBox() {
    if (std::getenv("CORVANE_NO_MESSAGE_BOX"))
        return false;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
        return false;
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

// The desktop's box (zenity, or SDL's own) keeps each line whole: a line as wide as a few hundred pixels at
// most, in characters of the box's font (about 7 pixels; 9 allows for wide letters), beside the box's icon,
// padding and frame, fits any screen.
constexpr int kCharWidth = 9;
constexpr int kBoxFrame = 140;
constexpr int kMostTextWidth = 600;
constexpr int kFewestCharacters = 24;
constexpr int kUnknownScreenWidth = 800;

// Characters, not bytes: a French line is as long on the screen as an English one of as many letters.
size_t Characters(std::string_view text) {
    size_t count = 0;
    for (char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// The usable width of the first screen; a guess when the display does not say.
int ScreenWidth() {
    const bool started = SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    SDL_Rect bounds{};
    int width = 0;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetDisplayUsableBounds(0, &bounds) == 0)
        width = bounds.w;
    // Closed again: SDL shows a box without its video the desktop's way.
    if (started)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return width > 0 ? width : kUnknownScreenWidth;
}

// The box's process: the program started afresh, told by these variables that it is there only to show
// a box. A fresh program holds none of the locks that other threads (the GL driver's, the audio mixer's)
// might have held at a fork, and a box run after fork in a child could wait on one of them for ever.
constexpr const char* kBoxCaption = "CORVANE_MESSAGE_BOX_CAPTION";
constexpr const char* kBoxText = "CORVANE_MESSAGE_BOX_TEXT";
constexpr const char* kBoxParent = "CORVANE_MESSAGE_BOX_PARENT";

// Runs before anything else of the program that was started to show a box, shows it and ends.
__attribute__((constructor)) void ShowBoxIfStartedForIt() {
    const char* caption = std::getenv(kBoxCaption);
    const char* text = std::getenv(kBoxText);
    const char* parent = std::getenv(kBoxParent);
    if (caption == nullptr || text == nullptr || parent == nullptr)
        return;
    // A program ended at once (a second request) takes its box with it, also one that ended before this.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (std::to_string(getppid()) != parent)
        _exit(0);
    const std::string laidOut = LayOutBoxText(text, ScreenWidth());
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, laidOut.c_str(), nullptr);
    _exit(0);
}

// Starts the program again to show the box; -1 when it cannot be started.
pid_t StartBoxProcess(const std::string& caption, const std::string& text) {
    std::vector<std::string> variables;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view name(*entry);
        if (name.rfind("CORVANE_MESSAGE_BOX_", 0) != 0)
            variables.emplace_back(*entry);
    }
    variables.push_back(std::string(kBoxCaption) + "=" + caption);
    variables.push_back(std::string(kBoxText) + "=" + text);
    variables.push_back(std::string(kBoxParent) + "=" + std::to_string(getpid()));
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    char name[] = "corvane-message-box";
    char* argv[] = {name, nullptr};

    posix_spawnattr_t attributes;
    if (!os::InitHelperSpawnAttributes(attributes))
        return -1;
    pid_t child = -1;
    if (posix_spawn(&child, "/proc/self/exe", nullptr, &attributes, argv, envp.data()) != 0)
        child = -1;
    posix_spawnattr_destroy(&attributes);
    return child;
}

// The box waits in a process of its own, so that a request to end the program (SIGTERM, SIGINT) while
// the box is open can close it: SDL's box waits for its button without a way out.
void ShowBoxAside(const std::string& caption, const std::string& text) {
    const pid_t child = StartBoxProcess(caption, text);
    if (child < 0) {
        const std::string laidOut = LayOutBoxText(text, ScreenWidth());
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), laidOut.c_str(), nullptr);
        return;
    }
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child || (done < 0 && errno != EINTR))
            return;
        if (os::StopRequested() != 0)
            break;
        poll(nullptr, 0, 50);
    }
    // Asked to end: the box goes.
    os::EndHelperProcess(child);
}
} // namespace

std::string LayOutBoxText(const std::string& text, int screenWidth) {
    const int textWidth = std::min(kMostTextWidth, screenWidth - kBoxFrame);
    const size_t most = size_t(std::max(kFewestCharacters, textWidth / kCharWidth));
    std::string laidOut;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        // The words of one line of the text, a line of the box filled with as many as it takes. A word is
        // never cut: a path is one word, and one longer than a line takes a line of its own.
        size_t length = 0;
        for (size_t at = start; at < end;) {
            const size_t wordEnd = std::min(text.find(' ', at), end);
            const std::string_view word(text.data() + at, wordEnd - at);
            at = wordEnd + 1;
            if (word.empty())
                continue;
            const size_t wordLength = Characters(word);
            if (length > 0 && length + 1 + wordLength > most) {
                laidOut += '\n';
                length = 0;
            } else if (length > 0) {
                laidOut += ' ';
                ++length;
            }
            laidOut += word;
            length += wordLength;
        }
        if (end < text.size())
            laidOut += '\n';
        start = end + 1;
    }
    return laidOut;
}

void SetMessageSink(MessageSink sink) {
    Sink() = std::move(sink);
}

void ShowMessageBox(const std::string& caption, const std::string& text) {
    if (Sink()) {
        Sink()(caption, text);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    if (CanShowBox())
        ShowBoxAside(caption, text);
}

Answer AskYesNo(const std::string& caption, const std::string& text) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
    };
    const SDL_MessageBoxData data = {
        SDL_MESSAGEBOX_ERROR, nullptr, caption.c_str(), text.c_str(), 2, buttons, nullptr};
    int chosen = -1;
    if (SDL_ShowMessageBox(&data, &chosen) != 0)
        return Answer::kUnavailable;
    return chosen == 1 ? Answer::kYes : Answer::kNo;
}

} // namespace window
