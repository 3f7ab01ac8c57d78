/*
 * Steps widget animations from delay to end state. The static creators build a mover, give it its
 * command and hand it to the widget with AddMover; from then on Tick drives it. Tick uses up the
 * delay, then feeds Apply a progress from 0 to 1 and calls OnFinished when the duration runs out.
 * The subclasses' OnFinished sets the exact end state first and, except in UIHide, goes on to the
 * base version for the command and callback.
 */
#include "ui/ui_mover.h"

#include <algorithm>

#include "foundation/console.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace ui {

UIMover::UIMover(UIWidget* owner, float delay, float duration, bool remove)
    : widget(owner), durationCounter(duration), delayCounter(delay), removeWhenFinished(remove),
      instant(duration <= 0.0f) {}

UIMover::~UIMover() = default;

void UIMover::Tick(float dt) {
    if (!delayCounter.IsDone()) {
        // A delay of 0 still takes this tick.
        delayCounter.Advance(dt);
        return;
    }
    // Movers without a duration never reach Apply. The done flag is set after OnFinished because
    // UIHide::OnFinished returns at once if it is already set.
    if (instant) {
        OnFinished();
        done = true;
        return;
    }
    // A duration already used up here, as Skip leaves it, ends the mover, yet the tick still
    // applies progress 1, so a skipped move or fade lands on its end state.
    if (durationCounter.IsDone() && delayCounter.IsDone())
        done = true;
    const float duration = durationCounter.duration;
    // Measured before this tick's time is taken off: 0.5 left of 2 gives 0.75. After Skip, -1 left
    // of 2 would give 1.5, hence the clamp.
    const float progress =
        duration > 0.0f ? std::clamp(1.0f - durationCounter.remaining / duration, 0.0f, 1.0f) : 1.0f;
    Apply(progress);
    durationCounter.Advance(dt);
    if (durationCounter.IsDone() && !cancelled)
        OnFinished();
}

void UIMover::OnFinished() {
    if (cancelled)
        return;
    if (removeWhenFinished)
        done = true;
    if (!command.empty()) {
        runningCommand = true;
        // Called only so that the manager exists before the command runs.
        UIManager::Instance();
        console::Console::Instance().Execute(command);
        // Members are used again after the command, so the mover must outlive it.
        runningCommand = false;
    }
    if (finishCallback)
        finishCallback(this);
}

// The delay is left alone, and cancelled keeps the command and callback from running.
void UIMover::Skip() {
    durationCounter.remaining = -1.0f;
    cancelled = true;
}

// ---------------------------------------------------------------------------------------------------

UISetImage* UISetImage::Create(UIWidget* widget, float delay, const std::string& image,
                               const std::string& command) {
    if (!widget)
        return nullptr;
    auto* mover = new UISetImage(widget, delay, image);
    mover->command = command;
    widget->AddMover(mover);
    return mover;
}

UISetImage* UISetImage::Create(UIWidget* widget, float delay, const std::string& image) {
    return Create(widget, delay, image, std::string());
}

// The negative duration makes it instant, so the image changes on the first tick after the delay.
UISetImage::UISetImage(UIWidget* owner, float delay, const std::string& name)
    : UIMover(owner, delay, -1.0f, true), image(name) {}

void UISetImage::Apply(float) {}

void UISetImage::OnFinished() {
    // Comes before the base call, so the command already finds the new image; a skipped mover
    // still sets it.
    if (widget)
        widget->SetStateImage(0, image);
    UIMover::OnFinished();
}

// ---------------------------------------------------------------------------------------------------

UIMove* UIMove::Create(const Path& path, UIWidget* widget, float delay, float duration,
                       const std::string& command) {
    if (!widget)
        return nullptr;
    auto* mover = new UIMove(path, widget, delay, duration);
    mover->command = command;
    widget->AddMover(mover);
    return mover;
}

// The destination comes first here, the reverse of the order in Path.
UIMove* UIMove::Create(const math::Vec2& to, const math::Vec2& from, UIWidget* widget, float delay,
                       float duration) {
    return Create(Path{from, to}, widget, delay, duration, std::string());
}

UIMove::UIMove(const Path& p, UIWidget* owner, float delay, float duration)
    : UIMover(owner, delay, duration, true), path(p) {}

void UIMove::Apply(float progress) {
    if (widget)
        widget->SetPos(path.from + (path.to - path.from) * progress);
}

void UIMove::OnFinished() {
    if (widget)
        widget->SetPos(path.to);
    UIMover::OnFinished();
}

// ---------------------------------------------------------------------------------------------------

UIHide* UIHide::Create(UIWidget* widget) {
    if (!widget)
        return nullptr;
    auto* mover = new UIHide(widget);
    widget->AddMover(mover);
    return mover;
}

UIHide::UIHide(UIWidget* owner) : UIMover(owner, 0.0f, 0.0f, true) {}

void UIHide::Apply(float) {}

void UIHide::OnFinished() {
    // Both flags are set before SetVisible, so a nested or second call does nothing. The base
    // version is not called: no command or callback runs.
    if (done)
        return;
    done = true;
    cancelled = true;
    if (widget)
        widget->SetVisible(false);
}

// ---------------------------------------------------------------------------------------------------

UIXFade* UIXFade::CreateWithCommand(const Range& alpha, UIWidget* widget, float delay, float duration,
                                    const std::string& command) {
    if (!widget)
        return nullptr;
    // Only the alpha changes: red, green and blue stay as they are now.
    const uint32_t c = widget->color;
    // Red sits in bits 16 to 23, so 0xFF8000 gives 1, about 0.5 and 0. They are read at creation;
    // a colour set during the delay is overwritten once the fade starts.
    const float r = float((c >> 16) & 0xFF) / 255.0f;
    const float g = float((c >> 8) & 0xFF) / 255.0f;
    const float b = float(c & 0xFF) / 255.0f;
    auto* mover = new UIXFade(math::Color(r, g, b, alpha.from), math::Color(r, g, b, alpha.to), widget, delay,
                              duration);
    mover->command = command;
    widget->AddMover(mover);
    return mover;
}

UIXFade* UIXFade::Create(const Range& alpha, UIWidget* widget, float delay, float duration) {
    return CreateWithCommand(alpha, widget, delay, duration, std::string());
}

UIXFade::UIXFade(const math::Color& a, const math::Color& b, UIWidget* owner, float delay, float duration)
    : UIMover(owner, delay, duration, true), from(a), to(b) {}

void UIXFade::Apply(float progress) {
    if (!widget)
        return;
    const math::Color c = from + (to - from) * progress;
    widget->SetColor(c.r, c.g, c.b, c.a);
}

void UIXFade::OnFinished() {
    // The last Apply before the finish stops short of progress 1, so the final colour is set here.
    if (widget)
        widget->SetColor(to.r, to.g, to.b, to.a);
    UIMover::OnFinished();
}

} // namespace ui
