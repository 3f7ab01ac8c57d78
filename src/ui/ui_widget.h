#pragma once
// The base widget: a named node of a panel tree with flags, colour, position, event callbacks and
// scripts, keyboard links and movers. Kinds with their own data derive from it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/vec2.h"

namespace script {
class LuaObject;
}

namespace ui {

class UIWidget;
class UIProgress;
class UISlider;
class UIMover;

enum UIWidgetEvent : int {
    kEventLmbRelease = 14,
    kEventSliderChange = 16,
    kEventTextEnter = 18,
    kEventLeftKey = 23,
    kEventRightKey = 24,
    kEventTabKey = 25,
    kEventCount = 28,
};

enum UIWidgetType : int {
    kTypeWidget = 0,
    kTypeProgress = 1,
    kTypeSlider = 2,
    kTypeCheckBox = 6,
    kTypeMovie = 9,
};

// {object, function}, called with (object, event id, widget).
struct UIEventCallback {
    using Function = void (*)(void* object, int event, UIWidget* widget);
    void* object = nullptr;
    Function function = nullptr;
};

class UIWidget {
public:
    UIWidget();
    virtual ~UIWidget();
    UIWidget(const UIWidget&) = delete;
    UIWidget& operator=(const UIWidget&) = delete;

    // Reads the widget table of a panel file (name, flags, text, children).
    virtual bool Load(const script::LuaObject& table);

    UIWidget* FindChild(const std::string& name);
    UIWidget* FindChildF(const char* format, int number);
    UISlider* FindSlider(const std::string& name);
    UIWidget* FindCheckBox(const std::string& name);
    UIProgress* FindProgress(const std::string& name);
    UIWidget* AddChild(std::unique_ptr<UIWidget> child);

    void FireEvent(int event);
    void SetText(const std::string& text);
    virtual void SetTextW(const std::wstring& text);
    static void SetTextF(UIWidget* widget, const char* format, ...) __attribute__((format(printf, 2, 3)));
    std::string GetDisplayText() const { return text; }
    void SetTextColor(int r, int g, int b, int a);
    virtual void SetColor(int r, int g, int b, int a);
    virtual void SetPos(const math::Vec2& position);
    void SetStateImage(int state, const std::string& file);

    virtual bool Render(bool force);
    virtual bool Tick(float dt);
    virtual void StopMedia();
    virtual void WarmUp();
    void ReloadLocalizedImages();
    virtual void RefreshFont();
    virtual void RefreshText();
    virtual void ApplySnap(const math::Vec2& min, const math::Vec2& max);

    void AddMover(UIMover* mover);
    void ClearMovers();
    void FinishMovers();
    bool HasMovers() const { return !movers.empty(); }

    uint32_t GetAlpha() const { return color >> 24; }
    void SetAlpha(uint32_t alpha) { color = (color & 0x00FFFFFFu) | ((alpha & 0xFFu) << 24); }

    std::string name;
    int type = kTypeWidget;
    bool visible = true;
    bool enabled = true;
    bool blockAll = false;
    uint32_t color = 0xFFFFFFFFu;
    uint32_t textColor = 0xFFFFFFFFu;
    math::Vec2 position;
    UIEventCallback callbacks[kEventCount];
    std::string scripts[kEventCount];
    std::string prevLink;
    std::string nextLink;
    bool keyboardSelect = false;
    bool ticked = false;        // check boxes
    float value = 0.0f;         // sliders, 0 to 1
    std::string fontName;       // text boxes
    bool editable[2] = {false, false};
    std::string text;
    std::vector<std::string> stateImages;
    UIWidget* parent = nullptr;
    std::vector<std::unique_ptr<UIWidget>> children;
    std::vector<std::unique_ptr<UIMover>> movers;
};

} // namespace ui
