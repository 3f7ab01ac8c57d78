#include "platform/window/message_box.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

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
} // namespace

void SetMessageSink(MessageSink sink) { Sink() = std::move(sink); }

void ShowMessageBox(const std::string& caption, const std::string& text) {
    if (Sink()) {
        Sink()(caption, text);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    if (CanShowBox())
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), nullptr);
}

} // namespace window
