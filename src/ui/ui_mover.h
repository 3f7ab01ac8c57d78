#pragma once
// Timed changes a widget runs on itself: hide, move, set an image, fade.
#include <string>

#include "foundation/vec2.h"

namespace ui {

class UIWidget;

class UIMover {
public:
    // Called when the mover ends.
    struct Finish {
        using Function = void (*)(void* object, UIWidget* widget);
        void* object = nullptr;
        Function function = nullptr;
    };

    UIMover(UIWidget* widget, float delay, float duration);
    virtual ~UIMover() = default;

    // Advances the mover; true once it has ended (the widget then deletes it).
    bool Tick(float dt);
    // Ends at once: the next tick completes it.
    void FinishNow();

    UIWidget* widget;
    float delay;
    float duration;
    float remaining;
    bool finished = false;
    std::string command;
    Finish finish;

protected:
    // t runs from 0 to 1 over the duration.
    virtual void Apply(float t) = 0;
    virtual void End() { Apply(1.0f); }
};

class UIHide : public UIMover {
public:
    static UIMover* Create(UIWidget* widget);
    explicit UIHide(UIWidget* widget) : UIMover(widget, 0.0f, 0.0f) {}

protected:
    void Apply(float t) override;
};

class UIMove : public UIMover {
public:
    struct Path {
        math::Vec2 from;
        math::Vec2 to;
    };
    static UIMover* Create(const Path& path, UIWidget* widget, float delay, float duration,
                           const std::string& command);
    UIMove(const Path& path, UIWidget* widget, float delay, float duration);

    Path path;

protected:
    void Apply(float t) override;
};

class UISetImage : public UIMover {
public:
    static UIMover* Create(UIWidget* widget, float delay, const std::string& image, const std::string& command);
    UISetImage(UIWidget* widget, float delay, const std::string& image);

    std::string image;

protected:
    void Apply(float t) override;
};

class UIXFade : public UIMover {
public:
    struct Range {
        float from;
        float to;
    };
    static UIMover* Create(const Range& range, UIWidget* widget, float delay, float duration);
    UIXFade(const Range& range, UIWidget* widget, float delay, float duration);

    Range range;

protected:
    void Apply(float t) override;
};

} // namespace ui
