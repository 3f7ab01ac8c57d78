#include "platform/window/message_box.h"

#include <SDL2/SDL.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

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
// The box waits in a process of its own (and of its own group, with whatever SDL starts for it), so that
// a request to end the program (SIGTERM, SIGINT) while the box is open can close it: SDL's box waits
// for its button without a way out.
void ShowBoxAside(const std::string& caption, const std::string& text) {
    // The stop signals wait until the child has its own (default) answer to them: one arriving between
    // the fork and that point would otherwise reach the program's handler in the child and be lost.
    sigset_t stops, previous;
    sigemptyset(&stops);
    sigaddset(&stops, SIGTERM);
    sigaddset(&stops, SIGINT);
    sigprocmask(SIG_BLOCK, &stops, &previous);
    const pid_t child = fork();
    if (child == 0) {
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGINT, SIG_DFL);
        // A program ended at once (a second request) takes its box with it.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        setpgid(0, 0);
        sigprocmask(SIG_SETMASK, &previous, nullptr);
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), nullptr);
        _exit(0);
    }
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    if (child < 0) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), nullptr);
        return;
    }
    setpgid(child, child);
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child || (done < 0 && errno != EINTR))
            return;
        if (os::StopRequested() != 0)
            break;
        poll(nullptr, 0, 50);
    }
    // Asked to end: the box goes, by force when it does not go at once.
    kill(-child, SIGTERM);
    kill(child, SIGTERM);
    for (int i = 0; i < 40; ++i) {
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child || (done < 0 && errno != EINTR))
            return;
        poll(nullptr, 0, 50);
    }
    kill(-child, SIGKILL);
    kill(child, SIGKILL);
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}
} // namespace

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
