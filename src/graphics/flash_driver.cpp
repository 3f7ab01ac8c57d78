/*
 * Keeps one process-wide record of callbacks and handlers, which the driver fills in Init and
 * takes its handlers out of in Shutdown. The record holds plain pointers; FlashDriver owns both
 * handlers, so they must be unregistered before they are deleted. Text given to log_message
 * reaches the engine log through OnLog once Init has registered it. The three callbacks stay
 * registered after Shutdown, which works because they are static functions that use no driver
 * object.
 */
#include "graphics/flash_driver.h"

#include <cstring>
#include <filesystem>

#include "foundation/log.h"
#include "foundation/screen_values.h"
#include "graphics/graphics.h"

namespace gameswf {

namespace {

struct Registrations {
    file_opener_callback fileOpener = nullptr;
    fscommand_callback fscommand = nullptr;
    log_callback log = nullptr;
    render_handler* renderer = nullptr;
    sound_handler* sound = nullptr;
};

// The local static is built on the first call, so a registration made during static initialisation
// does not depend on the order of source files.
Registrations& Kit() {
    static Registrations registrations;
    return registrations;
}

} // namespace

void register_file_opener_callback(file_opener_callback callback) {
    Kit().fileOpener = callback;
}

void register_fscommand_callback(fscommand_callback callback) {
    Kit().fscommand = callback;
}

void register_log_callback(log_callback callback) {
    Kit().log = callback;
}

void set_render_handler(render_handler* handler) {
    Kit().renderer = handler;
}

void set_sound_handler(sound_handler* handler) {
    Kit().sound = handler;
}

render_handler* get_render_handler() {
    return Kit().renderer;
}

sound_handler* get_sound_handler() {
    return Kit().sound;
}

// With no callback registered the message is dropped, not kept for a later one.
void log_message(bool error, const char* message) {
    if (Kit().log != nullptr && message != nullptr)
        Kit().log(error, message);
}

FlashRenderHandler* create_render_handler_d3d(gfxdev::Device* device) {
    auto* handler = new FlashRenderHandler();
    reset_render_handler_d3d(device, handler);
    return handler;
}

void reset_render_handler_d3d(gfxdev::Device* device, FlashRenderHandler* handler) {
    if (handler == nullptr)
        return;
    handler->device = device;
    // The size is copied now and does not follow later changes of the screen values; a new size
    // needs another call.
    handler->viewportWidth = static_cast<int>(screen::values.width);
    handler->viewportHeight = static_cast<int>(screen::values.height);
}

void release_render_handler_d3d(FlashRenderHandler* handler) {
    if (handler != nullptr)
        handler->device = nullptr;
}

int sound_handler_bass::create_sound(const void* data, int sampleCount, int format, int rate, bool stereo) {
    (void)data;
    (void)sampleCount;
    (void)format;
    (void)rate;
    (void)stereo;
    if (enabled)
        log_message(true, "Unable to load sound\n");
    // The id is the slot's index: 0 for the first sound, 1 for the second. Stopping clears a slot
    // without removing it, so other ids keep their meaning.
    sounds.push_back(0);
    return static_cast<int>(sounds.size()) - 1;
}

// Nothing is ever loaded, so every handle stays empty: there is nothing to play or to free.
void sound_handler_bass::play_sound(int, int) {}

void sound_handler_bass::stop_sound(int id) {
    if (id >= 0 && id < static_cast<int>(sounds.size()))
        sounds[id] = 0;
}

void sound_handler_bass::delete_sound(int) {}

sound_handler* create_sound_handler_bass() {
    return new sound_handler_bass();
}

} // namespace gameswf

FlashDriver::~FlashDriver() {
    Shutdown();
}

void FlashDriver::Init() {
    gameswf::register_file_opener_callback(&FlashDriver::OpenFile);
    gameswf::register_fscommand_callback(&FlashDriver::OnFsCommand);
    gameswf::register_log_callback(&FlashDriver::OnLog);
    if (Graphics* graphics = Graphics::Instance())
        renderHandler.reset(graphics->CreateFlashRenderHandler());
    soundHandler.reset(gameswf::create_sound_handler_bass());
    gameswf::set_render_handler(renderHandler.get());
    gameswf::set_sound_handler(soundHandler.get());
    // There is no player kit to make a player from: the driver stays idle.
    ELOG(MSG_COMMENT) << "No SWF player available: flash driver idle";
}

void FlashDriver::Shutdown() {
    // The comparison leaves a handler registered by someone else in place. A second Shutdown finds
    // null pointers and changes nothing of its own.
    if (gameswf::get_sound_handler() == soundHandler.get())
        gameswf::set_sound_handler(nullptr);
    if (gameswf::get_render_handler() == renderHandler.get())
        gameswf::set_render_handler(nullptr);
    soundHandler.reset();
    if (renderHandler) {
        gameswf::release_render_handler_d3d(renderHandler.get());
        renderHandler.reset();
    }
    player = nullptr;
}

std::FILE* FlashDriver::OpenFile(const char* url) {
    if (url == nullptr || *url == '\0')
        return nullptr;
    // A movie names its files; it must not reach outside the game's folder.
    const std::filesystem::path path(url);
    // On Windows "C:movie.swf" counts as relative although it names a drive, hence the separate
    // root name test.
    bool inside = !path.is_absolute() && !path.has_root_name();
    for (const auto& part : path) {
        // Whole path parts are compared, so "a/../b.swf" is refused while "a..b.swf" passes.
        if (part == "..")
            inside = false;
    }
    if (!inside) {
        ELOG(MSG_WARNING) << "Refused movie file " << url;
        return nullptr;
    }
    return std::fopen(url, "rb");
}

void FlashDriver::OnFsCommand(const char* command, const char* argument) {
    ELOG(MSG_COMMENT) << "fs_callback: '";
    ELOG(MSG_COMMENT) << "   Command  : " << (command != nullptr ? command : "");
    ELOG(MSG_COMMENT) << "   Argument : " << (argument != nullptr ? argument : "");
}

void FlashDriver::OnLog(bool error, const char* message) {
    if (message == nullptr)
        return;
    if (error)
        ELOG(MSG_ERROR) << message;
    else
        ELOG(MSG_COMMENT) << message;
}
