#include "ui/ui_mover.h"

#include <algorithm>

#include "foundation/console.h"
#include "ui/ui_widget.h"

namespace ui {

UIMover::UIMover(UIWidget* widget, float delay, float duration)
    : widget(widget), delay(delay), duration(duration), remaining(duration) {}

bool UIMover::Tick(float dt) {
    if (!finished && delay > 0.0f) {
        delay -= dt;
        if (delay > 0.0f)
            return false;
        dt = -delay;
        delay = 0.0f;
    }
    if (!finished) {
        remaining -= dt;
        if (remaining > 0.0f && duration > 0.0f) {
            Apply(1.0f - remaining / duration);
            return false;
        }
    }
    End();
    if (finish.function)
        finish.function(finish.object, widget);
    if (!command.empty())
        console::Console::Instance().Execute(command);
    return true;
}

void UIMover::FinishNow() {
    remaining = -1.0f;
    delay = 0.0f;
    finished = true;
}

UIMover* UIHide::Create(UIWidget* widget) { return new UIHide(widget); }

void UIHide::Apply(float t) {
    if (t >= 1.0f && widget)
        widget->visible = false;
}

UIMover* UIMove::Create(const Path& path, UIWidget* widget, float delay, float duration,
                        const std::string& command) {
    auto* mover = new UIMove(path, widget, delay, duration);
    mover->command = command;
    return mover;
}

UIMove::UIMove(const Path& path, UIWidget* widget, float delay, float duration)
    : UIMover(widget, delay, duration), path(path) {}

void UIMove::Apply(float t) {
    if (!widget)
        return;
    t = std::clamp(t, 0.0f, 1.0f);
    widget->SetPos(math::Vec2(path.from.x + (path.to.x - path.from.x) * t, path.from.y + (path.to.y - path.from.y) * t));
}

UIMover* UISetImage::Create(UIWidget* widget, float delay, const std::string& image, const std::string& command) {
    auto* mover = new UISetImage(widget, delay, image);
    mover->command = command;
    return mover;
}

UISetImage::UISetImage(UIWidget* widget, float delay, const std::string& image)
    : UIMover(widget, delay, 0.0f), image(image) {}

void UISetImage::Apply(float t) {
    if (t >= 1.0f && widget)
        widget->SetStateImage(0, image);
}

UIMover* UIXFade::Create(const Range& range, UIWidget* widget, float delay, float duration) {
    return new UIXFade(range, widget, delay, duration);
}

UIXFade::UIXFade(const Range& range, UIWidget* widget, float delay, float duration)
    : UIMover(widget, delay, duration), range(range) {}

void UIXFade::Apply(float t) {
    if (!widget)
        return;
    t = std::clamp(t, 0.0f, 1.0f);
    const float alpha = std::clamp(range.from + (range.to - range.from) * t, 0.0f, 255.0f);
    widget->SetAlpha(uint32_t(alpha + 0.5f));
}

} // namespace ui
