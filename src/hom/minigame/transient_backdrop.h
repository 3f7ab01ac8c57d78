#pragma once
// A second background for table boards: a full-screen picture and images that drift and wrap around
// the screen, read from and written to the tables "Transient" and "Transient_Background".
#include <memory>
#include <string>
#include <vector>

#include "foundation/vec2.h"
#include "ui/ui_sprite.h"

struct lua_State;

namespace script {
class WriteLua;
}

namespace table {

class TransientImage {
public:
    TransientImage() = default;
    virtual ~TransientImage() = default;
    TransientImage(const TransientImage&) = delete;
    TransientImage& operator=(const TransientImage&) = delete;

    void Setup(const std::string& image, const math::Vec2& pos, const math::Vec2& dir);
    virtual void Tick(float dt, bool drift);
    virtual void Render();
    bool HitTest(const math::Vec2& point) const;

    ui::UISprite sprite;
    math::Vec2 position;
    math::Vec2 start;
    math::Vec2 velocity;
    int layer = 0;
    std::string imageName;
    bool active = true;
};

class TransientBackdrop {
public:
    TransientBackdrop() = default;
    virtual ~TransientBackdrop();
    TransientBackdrop(const TransientBackdrop&) = delete;
    TransientBackdrop& operator=(const TransientBackdrop&) = delete;

    virtual void Clear();
    virtual void Tick(float dt, bool drift);
    virtual void RenderBackground();
    virtual void RenderImages();
    virtual bool LoadFromFile(const std::string& path, bool clear);
    virtual bool SaveToFile(const std::string& path);
    virtual math::Vec2 GetOffset() const { return math::Vec2(0.0f, 0.0f); }
    virtual bool IsScrolling() const { return false; }
    virtual bool IsEmpty() const { return images.empty(); }

    void Render();
    bool Read(lua_State* state);
    void Write(script::WriteLua& writer) const;
    TransientImage* AddImage(const std::string& image, const math::Vec2& pos, const math::Vec2& dir,
                             int layer);
    TransientImage* HitTest(const math::Vec2& point) const;
    // Takes the image out of the list; the caller keeps it or lets it go.
    std::unique_ptr<TransientImage> RemoveImage(TransientImage* image);
    void SetBackground(const std::string& image);

    const std::vector<std::unique_ptr<TransientImage>>& GetImages() const { return images; }
    const std::string& GetFileName() const { return fileName; }
    const std::string& GetBackgroundName() const { return backgroundName; }

private:
    ui::UISprite background;
    std::string backgroundName;
    std::string fileName;
    std::vector<std::unique_ptr<TransientImage>> images;
};

class TransientBackdropHolder {
public:
    explicit TransientBackdropHolder(bool withBackdrop);
    virtual ~TransientBackdropHolder();
    TransientBackdropHolder(const TransientBackdropHolder&) = delete;
    TransientBackdropHolder& operator=(const TransientBackdropHolder&) = delete;

    TransientImage* HitTest(const math::Vec2& point) const;
    std::unique_ptr<TransientImage> RemoveImage(TransientImage* image);
    TransientBackdrop* GetBackdrop() const { return backdrop.get(); }

protected:
    std::unique_ptr<TransientBackdrop> backdrop;
};

// The far corner of a full-screen picture's texture area: the share of the picture's real pixels that
// the screen covers, at most all of it.
math::Vec2 ScreenTextureArea(int imageWidth, int imageHeight);
// Sets a sprite made from an image file to that area; sprite-set entries keep their own.
void FitTextureToScreen(ui::UISprite& sprite);

} // namespace table
