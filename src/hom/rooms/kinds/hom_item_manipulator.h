#pragma once
// A rotate button that puzzle code puts on a room item: it follows its target, shows an off, a mouse-over
// or a pressed icon, and tells its callback when the pointer enters (1), clicks (0) and leaves (2).
#include <string>

#include "hom/rooms/hom_item.h"
#include "ui/ui_sprite.h"

namespace hom {

class HOMItemManipulator : public HOMItem {
public:
    enum Event { kClicked = 0, kEntered = 1, kLeft = 2 };
    using Callback = void (*)(HOMItemManipulator* manipulator, int event, void* user);

    explicit HOMItemManipulator(HOMRoom* room = nullptr);
    ~HOMItemManipulator() override;

    void Init(const std::string& name, const std::string& image, int x, int y, int width, int height,
              int depth, const std::string& extra) override;
    void Update(float dt) override;
    void RenderImage(const math::Vec2& position, const math::Vec2& offset, float zoom) override;
    bool HitTest(const math::Vec2& point) override;
    std::string GetKindName() const override { return "manipulator"; }
    virtual void Detach();

    void Attach(HOMItem* target, Callback callback, void* user);

    HOMItem* GetTarget() const { return target; }
    const ui::UISprite* GetCurrentIcon() const { return current; }
    bool IsHovering() const { return hovering; }
    bool IsPressed() const { return pressed; }
    // One frame of the button with the pointer over the icon or not: the button is read by its state,
    // not by its change, so entering with the button held counts as a press.
    void Track(bool over, bool buttonDown);

    ui::UISprite offIcon;
    ui::UISprite overIcon;
    ui::UISprite pressedIcon;

private:
    void Notify(int event);
    // Where the off icon is drawn: its natural size centred on the manipulator's rectangle.
    void PlaceHitIcon();

    ui::UISprite* current = &offIcon;
    bool hovering = false;
    bool pressed = false;
    HOMItem* target = nullptr;
    Callback callback = nullptr;
    void* user = nullptr;
};

} // namespace hom
