#pragma once
// The registry of fonts by name, the default font and the queue of debug text drawn once a frame.
#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/named_set.h"
#include "foundation/vec2.h"
#include "graphics/font.h"

class FontManager : public num::NamedSet<Font> {
public:
    struct PrintRecord {
        std::string text;
        Font* font = nullptr;
        math::Vec2 position;
        uint32_t color = 0xFFFFFFFF;
    };

    // Formatted texts are cut to fit this many bytes with their terminator.
    static constexpr int kPrintBuffer = 1024;

    static FontManager& Instance();
    ~FontManager() override;

    // Makes the shipped font files usable by face name; with a face, builds the "Default" font.
    bool Init(const std::string& face, int width, int height);
    Font* AddFont(const std::string& name, const std::string& face, int width, int height, bool dropShadow,
                  int weight, uint8_t charset);
    Font* AddBitmapFont(const std::string& name, const std::string& file);
    void Shutdown();
    // Deletes the font of that name; queued lines and the default font stop pointing at it.
    bool RemoveFont(const std::string& name);

    void Print(const math::Vec2& position, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void PrintWithFont(Font* font, const math::Vec2& position, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    void PrintCentered(const math::Vec2& position, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
    void PrintCenteredWithFont(Font* font, const math::Vec2& position, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    // Draws and empties the queue.
    void Flush();

    Font* GetDefaultFont() const { return defaultFont; }
    void SetDefaultFont(Font* font) { defaultFont = font; }
    const std::vector<PrintRecord>& GetQueue() const { return queue; }

    uint32_t printColor = 0xFFFFFFFF;

private:
    FontManager();
    void Queue(Font* font, const math::Vec2& position, const std::string& text);
    void QueueCentered(Font* font, Font* measureWith, const math::Vec2& position, const std::string& text);
    static std::string Format(const char* format, va_list args);
    // Every shipped font file of one pattern.
    static std::vector<std::string> FontFiles(const std::string& pattern);

    Font* defaultFont = nullptr;
    std::vector<PrintRecord> queue;
};
