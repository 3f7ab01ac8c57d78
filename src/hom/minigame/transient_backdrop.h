#pragma once
// A second background for table boards: a full-screen picture and elements, images that lie at a layer
// number and drift across the screen, coming back in at the opposite edge. Read from and written to the
// tables "Transient" and "Transient_Background".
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

class TransientBackdrop;

// One drifting image of a backdrop.
class TransientElement {
public:
    explicit TransientElement(TransientBackdrop* backdrop = nullptr);
    virtual ~TransientElement();
    TransientElement(const TransientElement&) = delete;
    TransientElement& operator=(const TransientElement&) = delete;

    // The sprite's own update result. With drift, the element moves by its direction and wraps: past an
    // edge it comes back fully outside the opposite one.
    virtual bool Tick(float dt, bool drift);
    virtual bool Render();
    // The rectangle the element was last drawn in; never while hidden.
    bool HitTest(const math::Vec2& point) const;

    void Setup(const std::string& image, const math::Vec2& pos, const math::Vec2& dir);

    ui::UISprite sprite;
    math::Vec2 position;
    // "Pos" as read: what is written back.
    math::Vec2 startPosition;
    // "Dir": screen fractions per second.
    math::Vec2 direction;
    int layer = 0;
    TransientBackdrop* backdrop = nullptr;
    std::string imageName;
    bool visible = true;
};

class TransientBackdrop {
public:
    TransientBackdrop();
    virtual ~TransientBackdrop();
    TransientBackdrop(const TransientBackdrop&) = delete;
    TransientBackdrop& operator=(const TransientBackdrop&) = delete;

    // Deletes the elements and releases the picture; the file name and the picture's rectangles stay.
    virtual void Clear();
    virtual void Tick(float dt, bool drift);
    // The picture alone; false, drawing nothing, without one.
    virtual bool Render();
    // Every element in list order, at its exact position (pixel snapping off while they draw).
    virtual void RenderElements();
    virtual bool Load(const std::string& path, bool clear);
    virtual bool Save(const std::string& path);
    virtual math::Vec2 GetOrigin() const { return math::Vec2(0.0f, 0.0f); }
    virtual bool IsScrolling() const { return false; }
    // Elements only: the picture does not count.
    virtual bool IsEmpty() const { return elements.empty(); }

    // Loads the picture and spreads it over the screen; a picture larger than the screen on an axis is
    // shown one pixel per screen pixel from its top-left corner on that axis.
    void SetBackgroundImage(const std::string& name);
    void RenderAll();
    // The topmost visible element under the point.
    TransientElement* ElementAt(const math::Vec2& point) const;
    // Takes the element out of the list. Deleted with deleteIt; otherwise it is handed back.
    std::unique_ptr<TransientElement> RemoveElement(TransientElement* element, bool deleteIt);
    // A new element, after every element of its layer or a lower one.
    TransientElement* AddElement(const std::string& image, const math::Vec2& pos, const math::Vec2& dir,
                                 int layer);
    // Reads the tables "Transient" and "Transient_Background"; whether "Transient" is a table.
    bool Read(lua_State* state);
    // Writes the two tables as Save does, into a file the caller has open.
    void Write(script::WriteLua& writer) const;

    const std::vector<std::unique_ptr<TransientElement>>& GetElements() const { return elements; }
    const std::string& GetFileName() const { return fileName; }
    const ui::UISprite& GetSprite() const { return sprite; }

private:
    void ClearAll();

    ui::UISprite sprite;
    std::string fileName;
    std::vector<std::unique_ptr<TransientElement>> elements;
};

// The base of table boards: owns the board's backdrop, when it has one.
class TransientBackdropHolder {
public:
    explicit TransientBackdropHolder(bool withBackdrop);
    virtual ~TransientBackdropHolder();
    TransientBackdropHolder(const TransientBackdropHolder&) = delete;
    TransientBackdropHolder& operator=(const TransientBackdropHolder&) = delete;

    TransientElement* TransientAt(const math::Vec2& point) const;
    std::unique_ptr<TransientElement> RemoveTransient(TransientElement* element, bool deleteIt);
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
