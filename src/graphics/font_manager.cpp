/*
 * Keeps fonts by name and collects text lines to be drawn together in one Flush. The print methods
 * format their text at once, store it with a font, a position and the current printColor, and
 * leave drawing to Flush. A null font in a queued line stands for the default font, which is
 * looked up only when the line is drawn. The set owns its fonts, so code that deletes one must
 * first clear the default font and the queued lines that point at it.
 */
#include "graphics/font_manager.h"

#include <cstdio>

#include "foundation/directory_list.h"
#include "foundation/log.h"
#include "graphics/bitmap_font.h"
#include "graphics/graphics.h"
#include "graphics/ttf.h"

FontManager& FontManager::Instance() {
    static FontManager instance;
    return instance;
}

FontManager::FontManager() : num::NamedSet<Font>(true, true) {}

FontManager::~FontManager() {
    Shutdown();
}

std::vector<std::string> FontManager::FontFiles(const std::string& pattern) {
    util::DirectoryList list;
    list.Scan(pattern);
    std::vector<std::string> files;
    for (int i = 0; i < list.GetCount(); ++i) {
        const util::DirectoryList::Entry* entry = list.GetEntry(i);
        if (entry != nullptr && (entry->attributes & util::DirectoryList::kFolder) == 0) {
            files.push_back(entry->path);
        }
    }
    return files;
}

// A repeated call with a face rebuilds the existing "Default" font in place, so pointers to it
// stay valid. With an empty face the default font is left null, and it stays so until
// SetDefaultFont is called or Flush picks one.
bool FontManager::Init(const std::string& face, int width, int height) {
    // OpenType files are installed as well as TrueType ones, since Shutdown withdraws both.
    for (const char* pattern : {"fonts/*.ttf", "fonts/*.otf"}) {
        for (const std::string& file : FontFiles(pattern)) {
            ttf::Registry::Instance().AddFontFile(file);
        }
    }
    defaultFont = nullptr;
    if (!face.empty()) {
        Font* font = Find("Default");
        if (font == nullptr) {
            Graphics* graphics = Graphics::Instance();
            font = graphics != nullptr ? graphics->CreateFont("Default") : nullptr;
            // A refused font does not belong to the set, so it is deleted here and the font
            // already holding the name is used instead.
            if (font != nullptr && !Add("Default", font)) {
                delete font;
                font = Find("Default");
            }
        }
        if (font != nullptr) {
            font->Build(face, width, height, 500, 0, false);
        }
        defaultFont = font;
    }
    return true;
}

Font* FontManager::AddFont(const std::string& name, const std::string& face, int width, int height,
                           bool dropShadow, int weight, uint8_t charset) {
    if (name.empty() || face.empty()) {
        return nullptr;
    }
    // An existing font is returned as it is, without applying the new face or size. To change one,
    // remove it first or call Build on it.
    if (Font* existing = Find(name)) {
        return existing;
    }
    Graphics* graphics = Graphics::Instance();
    Font* font = graphics != nullptr ? graphics->CreateFont(name) : nullptr;
    if (font == nullptr) {
        return nullptr;
    }
    font->Build(face, width, height, weight, charset, dropShadow);
    Add(name, font);
    return font;
}

Font* FontManager::AddBitmapFont(const std::string& name, const std::string& file) {
    if (Font* existing = Find(name)) {
        return existing;
    }
    auto* font = new BitmapFont(name);
    font->Create(file, 0, 0, false, 0, 900);
    if (!Add(name, font)) {
        delete font;
        return Find(name);
    }
    return font;
}

// Pointers are cleared before Remove deletes the font. Lines already queued with it are not lost:
// their font becomes null, so Flush draws them in the default font.
bool FontManager::RemoveFont(const std::string& name) {
    Font* font = Find(name);
    if (font == nullptr) {
        return false;
    }
    if (defaultFont == font) {
        defaultFont = nullptr;
    }
    for (PrintRecord& record : queue) {
        if (record.font == font) {
            record.font = nullptr;
        }
    }
    return Remove(name);
}

// The destructor calls this too, so it can run twice. The second time the set and the queue are
// already empty, and the font files are scanned and handed to the registry again.
void FontManager::Shutdown() {
    defaultFont = nullptr;
    Clear();
    // Lines queued and never drawn go with the fonts: a later start would draw them in its first frame.
    queue.clear();
    for (const char* pattern : {"fonts/*.ttf", "fonts/*.otf"}) {
        for (const std::string& file : FontFiles(pattern)) {
            ttf::Registry::Instance().RemoveFontFile(file);
        }
    }
}

std::string FontManager::Format(const char* format, va_list args) {
    if (format == nullptr) {
        return std::string();
    }
    char buffer[kPrintBuffer];
    const int written = std::vsnprintf(buffer, sizeof(buffer), format, args);
    if (written < 0) {
        return std::string();
    }
    std::string text(buffer);
    // vsnprintf returns the length the whole text would have had, so a value of 1024 or more means
    // the buffer holds only the first 1023 bytes.
    if (written >= kPrintBuffer) {
        // Cut before a character whose UTF-8 bytes did not all fit.
        size_t start = text.size();
        // Walks back over UTF-8 continuation bytes to the lead byte of the last character. If the
        // text ends in E2 82, the first two bytes of a three-byte character, start goes from 1023
        // to 1022 and the lead byte is at 1021. Only 2 of its 3 bytes are there, so the text is
        // cut to 1021 bytes. A complete last character is kept.
        while (start > 0 && (uint8_t(text[start - 1]) & 0xC0) == 0x80) {
            --start;
        }
        if (start > 0 && uint8_t(text[start - 1]) >= 0xC0) {
            const uint8_t lead = uint8_t(text[start - 1]);
            const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
            if (text.size() - (start - 1) < length) {
                text.resize(start - 1);
            }
        }
    }
    return text;
}

void FontManager::Queue(Font* font, const math::Vec2& position, const std::string& text) {
    queue.push_back(PrintRecord{text, font, position, printColor});
}

void FontManager::QueueCentered(Font* font, Font* measureWith, const math::Vec2& position,
                                const std::string& text) {
    math::Vec2 at = position;
    // Position is the centre of the text: a measured size of 0.2 by 0.04 at (0.5, 0.5) puts the
    // line at (0.4, 0.48). Without a font to measure with, the position is used unchanged.
    if (measureWith != nullptr) {
        math::Vec2 origin(0.0f, 0.0f);
        math::Vec2 size(0.0f, 0.0f);
        measureWith->MeasureText(text, math::Vec2(1.0f, 1.0f), origin, size, Font::kMeasureFlags);
        at = math::Vec2(position.x - size.x * 0.5f, position.y - size.y * 0.5f);
    }
    Queue(font, at, text);
}

void FontManager::Print(const math::Vec2& position, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = Format(format, args);
    va_end(args);
    Queue(nullptr, position, text);
}

void FontManager::PrintWithFont(Font* font, const math::Vec2& position, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = Format(format, args);
    va_end(args);
    Queue(font, position, text);
}

void FontManager::PrintCentered(const math::Vec2& position, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = Format(format, args);
    va_end(args);
    // The font is queued as null while the current default does the measuring, so a default
    // changed before Flush draws the line with the new font at the old offset.
    QueueCentered(nullptr, defaultFont, position, text);
}

void FontManager::PrintCenteredWithFont(Font* font, const math::Vec2& position, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = Format(format, args);
    va_end(args);
    Font* used = font != nullptr ? font : defaultFont;
    QueueCentered(used, used, position, text);
}

void FontManager::Flush() {
    if (defaultFont == nullptr) {
        ELOG(MSG_WARNING) << "Invalid default font!";
        if (Empty()) {
            ELOG(MSG_WARNING) << "No valid fonts!!";
            return;
        }
        // The font picked here is kept as the default, so later calls neither warn nor search
        // again. "SmallFont" is preferred, then the first non-null font in the set's order.
        defaultFont = Find("SmallFont");
        if (defaultFont == nullptr) {
            for (const auto& entry : *this) {
                if (entry.second != nullptr) {
                    defaultFont = entry.second;
                    break;
                }
            }
        }
        if (defaultFont == nullptr) {
            return;
        }
    }
    for (const PrintRecord& record : queue) {
        Font* font = record.font != nullptr ? record.font : defaultFont;
        font->DrawText(record.text, record.position, math::Vec2(1.0f, 1.0f), 0, record.color);
    }
    queue.clear();
    // A printColor set by a caller lasts until the next Flush. Lines already queued carry their
    // own copy of the color.
    printColor = 0xFFFFFFFF;
    defaultFont->EndBatch();
}
