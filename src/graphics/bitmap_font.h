#pragma once
// A font whose glyphs are cut from one picture, described by a Lua font file.
#include <memory>
#include <string>

#include "graphics/font.h"

class Image;

class BitmapFont : public Font {
public:
    explicit BitmapFont(const std::string& name);
    ~BitmapFont() override;

    // Loads the file given as face; the numbers are not used.
    bool Create(const std::string& face, int width, int height, bool dropShadow, uint8_t charset,
                int weight) override;
    void DrawTextW(const std::wstring& text, const math::Vec2& position, const math::Vec2& box, uint32_t flags,
                   uint32_t color, int reserved = 0) override;
    void UnloadTexture() override;
    bool Reload() override;
    void BindTexture() override;
    virtual bool Load(const std::string& file);

    const std::string& GetFontFile() const { return fontFile; }
    const std::string& GetImageFile() const { return imageFile; }
    Image* GetImage() const { return image.get(); }

private:
    std::string fontFile;
    std::string imageFile;
    std::unique_ptr<Image> image;
};
