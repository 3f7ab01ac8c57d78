#pragma once
// The bridge to an SWF player kit: a render handler bound to our device, a sound handler and the flash
// driver that hands both to the kit. No player kit is carried: the driver keeps its Init and Shutdown
// for the UI manager's flash switch, but no player is created and no movie is ever opened.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace gfxdev {
class Device;
}

namespace gameswf {

class player; // never made here

// What the kit asks of a renderer; only the part the bridge itself touches is spelled out.
class render_handler {
public:
    virtual ~render_handler() = default;
};

// What the kit asks of a sound output.
class sound_handler {
public:
    virtual ~sound_handler() = default;
    // Returns the new sound's id.
    virtual int create_sound(const void* data, int sampleCount, int format, int rate, bool stereo) = 0;
    virtual void play_sound(int id, int loops) = 0;
    virtual void stop_sound(int id) = 0;
    virtual void delete_sound(int id) = 0;
};

using file_opener_callback = std::FILE* (*)(const char* url);
using fscommand_callback = void (*)(const char* command, const char* argument);
using log_callback = void (*)(bool error, const char* message);

// The kit's registrations, kept process-wide. A null argument removes the registration.
void register_file_opener_callback(file_opener_callback callback);
void register_fscommand_callback(fscommand_callback callback);
void register_log_callback(log_callback callback);
void set_render_handler(render_handler* handler);
void set_sound_handler(sound_handler* handler);
render_handler* get_render_handler();
sound_handler* get_sound_handler();
// The kit's log: hands the text to the registered log callback, if any.
void log_message(bool error, const char* message);

} // namespace gameswf

// The render handler on our device, as the graphics interface hands it out. It holds the device and the
// viewport the movie would be drawn into; with no player nothing is ever drawn through it.
class FlashRenderHandler : public gameswf::render_handler {
public:
    gfxdev::Device* device = nullptr;
    int viewportWidth = 0;
    int viewportHeight = 0;
};

namespace gameswf {

using render_handler_d3d = ::FlashRenderHandler;

// Makes a render handler bound to the device, its viewport the screen size.
FlashRenderHandler* create_render_handler_d3d(gfxdev::Device* device);
// Binds an existing handler to a new device.
void reset_render_handler_d3d(gfxdev::Device* device, FlashRenderHandler* handler);
// Lets go of the device; the handler itself is deleted by its owner.
void release_render_handler_d3d(FlashRenderHandler* handler);

// A sound handler on the audio device. Sounds are never loaded from SWF data: every sound it creates is
// an empty handle.
class sound_handler_bass : public sound_handler {
public:
    int create_sound(const void* data, int sampleCount, int format, int rate, bool stereo) override;
    void play_sound(int id, int loops) override;
    void stop_sound(int id) override;
    void delete_sound(int id) override;

    bool enabled = true;
    std::vector<uint32_t> sounds; // sample handles by sound id; 0 = none
};

sound_handler* create_sound_handler_bass();

} // namespace gameswf

class FlashDriver {
public:
    FlashDriver() = default;
    ~FlashDriver();
    FlashDriver(const FlashDriver&) = delete;
    FlashDriver& operator=(const FlashDriver&) = delete;

    // Registers the callbacks, makes the render and sound handlers and hands them to the kit.
    void Init();
    // Deletes both handlers, takes them back from the kit and drops the player.
    void Shutdown();

    // The callbacks Init registers.
    // Opens a movie's file for reading ("rb"). Only relative names inside the game's folder are opened.
    static std::FILE* OpenFile(const char* url);
    static void OnFsCommand(const char* command, const char* argument);
    static void OnLog(bool error, const char* message);

    std::unique_ptr<gameswf::sound_handler> soundHandler;
    std::unique_ptr<FlashRenderHandler> renderHandler;
    gameswf::player* player = nullptr; // no player kit: stays null
};
