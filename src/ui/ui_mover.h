#pragma once
// Timed animations of one widget: each waits out a delay, drives the widget for a duration and on
// finishing applies its end state, runs an optional script command and calls an optional callback. A
// widget runs its movers one after another.
#include <string>

#include "foundation/callback.h"
#include "foundation/color.h"
#include "foundation/counter.h"
#include "foundation/vec2.h"

namespace ui {

class UIWidget;

class UIMover {
public:
    using FinishCallback = util::Callback<void(UIMover*)>;

    UIMover(UIWidget* widget, float delay, float duration, bool removeWhenFinished);
    virtual ~UIMover();
    UIMover(const UIMover&) = delete;
    UIMover& operator=(const UIMover&) = delete;

    virtual void Tick(float dt);
    // The owning widget calls these on its first mover around its own drawing.
    virtual void PreRender() {}
    virtual void PostRender() {}
    virtual void OnFinished();
    virtual void Apply(float progress) = 0;

    // The duration runs out at once and the finish counts as done (cancelled): the widget's skip.
    void Skip();

    UIWidget* widget;
    std::string command;
    math::Counter durationCounter;
    math::Counter delayCounter;
    bool removeWhenFinished;
    bool cancelled = false;
    bool instant;
    bool done = false;
    bool runningCommand = false;
    FinishCallback finishCallback;
};

// Sets the widget's normal-state image when it ends.
class UISetImage : public UIMover {
public:
    static UISetImage* Create(UIWidget* widget, float delay, const std::string& image,
                              const std::string& command);
    static UISetImage* Create(UIWidget* widget, float delay, const std::string& image);
    UISetImage(UIWidget* widget, float delay, const std::string& image);

    void Apply(float progress) override;
    void OnFinished() override;

    std::string image;
};

// Slides the widget (relative to its parent) from one place to another.
class UIMove : public UIMover {
public:
    struct Path {
        math::Vec2 from;
        math::Vec2 to;
    };
    static UIMove* Create(const Path& path, UIWidget* widget, float delay, float duration,
                          const std::string& command);
    static UIMove* Create(const math::Vec2& to, const math::Vec2& from, UIWidget* widget, float delay,
                          float duration);
    UIMove(const Path& path, UIWidget* widget, float delay, float duration);

    void Apply(float progress) override;
    void OnFinished() override;

    Path path;
};

// Hides the widget when its turn comes; it finishes silently.
class UIHide : public UIMover {
public:
    static UIHide* Create(UIWidget* widget);
    explicit UIHide(UIWidget* widget);

    void Apply(float progress) override;
    void OnFinished() override;
};

// Fades the widget's colour; the creators change only the alpha.
class UIXFade : public UIMover {
public:
    struct Range {
        float from;
        float to;
    };
    static UIXFade* CreateWithCommand(const Range& alpha, UIWidget* widget, float delay, float duration,
                                      const std::string& command);
    static UIXFade* Create(const Range& alpha, UIWidget* widget, float delay, float duration);
    UIXFade(const math::Color& from, const math::Color& to, UIWidget* widget, float delay, float duration);

    void Apply(float progress) override;
    void OnFinished() override;

    math::Color from;
    math::Color to;
};

} // namespace ui
