/*
 * Shows one image of a list and can roll to another, one neighbour at a time, wrapping round at
 * both ends. Tick calls Step while a target is set; Step runs the timer, moves the current index
 * when it ends and clears the target on arrival. Render uses the same index, rolling direction and
 * timer to place the outgoing and incoming images.
 */
#include "ui/ui_roller.h"

#include <algorithm>

#include "foundation/scoped_restore.h"
#include "foundation/screen_values.h"
#include "foundation/scripthelper.h"
#include "foundation/write_lua.h"
#include "ui/ui_manager.h"

namespace ui {

UIRollerWidget::UIRollerWidget(UIWidget* owner, const std::string& widgetName) : UIWidget(owner, widgetName) {
    type = kTypeRoller;
}

UIRollerWidget::~UIRollerWidget() = default;

void UIRollerWidget::AddEntry(const std::string& image) {
    // Entries are held by pointer, so a sprite keeps its address while the list grows. The image
    // name is kept for SaveExtra.
    auto entry = std::make_unique<Entry>();
    entry->image = image;
    entry->sprite.Setup(image, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
    entries.push_back(std::move(entry));
}

bool UIRollerWidget::Load(const script::LuaObject& table) {
    UIWidget::Load(table);
    currentIndex = script::GetInt(table, "Current", 0);
    direction = script::GetInt(table, "Dir", 1);
    const float duration = script::GetFloat(table, "Duration", 1.0f);
    // A duration of zero or less is ignored and the timer stays as it was.
    if (duration > 0.0f)
        stepTimer = math::Counter(duration, duration);
    const script::LuaObject list = table.GetByName("Entries");
    if (list.IsTable()) {
        const int count = list.GetCount();
        for (int i = 1; i <= count; ++i) {
            const script::LuaObject entry = list.GetByIndex(i);
            if (entry.IsString())
                AddEntry(entry.GetString());
        }
    }
    // The index can only be clamped once the entries are read. An empty list gives -1, which Tick
    // and Render take as nothing to show.
    currentIndex = entries.empty() ? -1 : std::clamp(currentIndex, 0, int(entries.size()) - 1);
    targetIndex = -1;
    rolling = 0;
    return true;
}

bool UIRollerWidget::SaveExtra(script::WriteLua& w) {
    // The target and a step in progress are not saved; Load starts at rest on the current entry.
    w.WriteInt("Current", currentIndex);
    w.WriteInt("Dir", direction);
    w.WriteFloat("Duration", stepTimer.duration);
    w.BeginTable("Entries");
    for (const auto& entry : entries)
        w.PrintLine("\"%s\",", script::WriteLua::Escape(entry->image).c_str());
    w.EndTable(true);
    return true;
}

void UIRollerWidget::Step(float dt) {
    // Both indexes must be zero or more, which Tick checks before the call; the upper bounds are
    // checked here.
    const int n = int(entries.size());
    if (n == 0 || currentIndex >= n || targetIndex >= n)
        return;
    // Distances round the ring, each from 0 to n - 1. With 5 entries, going from 4 to 1 takes (1 -
    // 4 + 5) % 5 = 2 steps forward or (4 - 1 + 5) % 5 = 3 backward.
    const int forward = (targetIndex - currentIndex + n) % n;
    const int backward = (currentIndex - targetIndex + n) % n;
    int steps;
    if (rolling > 0) {
        // A roll under way counts its remaining steps in its own direction, even if the other way
        // is shorter.
        steps = forward;
    } else if (rolling < 0) {
        steps = backward;
    } else {
        rolling = forward <= backward ? 1 : -1;
        steps = std::min(forward, backward);
    }
    if (steps == 0) {
        rolling = 0;
        targetIndex = -1;
        return;
    }
    // Farther targets step faster.
    stepTimer.Advance(dt * float(steps));
    if (!stepTimer.IsDone())
        return;
    if (direction != 0)
        rolling = direction > 0 ? 1 : -1;
    else
        rolling = forward <= backward ? 1 : -1;
    // Adding n keeps the remainder from going negative: with 5 entries, a step back from 0 gives
    // (0 - 1 + 5) % 5 = 4.
    currentIndex = (currentIndex + rolling + n) % n;
    // Time left over after the end of the timer is dropped, so a tick moves the index by one entry
    // at most.
    stepTimer.remaining = stepTimer.duration;
    if (currentIndex == targetIndex) {
        rolling = 0;
        targetIndex = -1;
    }
}

bool UIRollerWidget::Tick(float dt) {
    for (auto& entry : entries)
        entry->sprite.Update(dt);
    if (currentIndex >= 0 && targetIndex >= 0)
        Step(dt);
    return UIWidget::Tick(dt);
}

bool UIRollerWidget::Render(bool force) {
    if (!force && (!visible || IsDragged()))
        return false;
    if (currentIndex < 0 || currentIndex >= int(entries.size()))
        return false;
    UISprite& current = entries[size_t(currentIndex)]->sprite;
    if (rolling == 0 || targetIndex < 0) {
        current.SetRect(pos, size, rotation, scale, color);
        current.Render();
        return true;
    }
    // A step in progress: the outgoing entry slides out as the incoming one slides in, both clipped to
    // the widget.
    const int n = int(entries.size());
    UISprite& incoming = entries[size_t((currentIndex + rolling + n) % n)]->sprite;
    // The two images stay exactly one height apart. With height 0.2, progress 0.25 and rolling 1,
    // shift is 0.05: the current image sits 0.05 above the widget's top and the incoming one 0.15
    // below it. Rolling -1 mirrors this.
    const float shift = stepTimer.GetProgress() * size.y * float(rolling);
    util::ScopedRestore snap(&screen::values.pixelSnap, false);
    const math::Vec2 clipMax = pos + size;
    current.SetRect(math::Vec2(pos.x, pos.y - shift), size, rotation, scale, color);
    current.RenderClipped(pos, clipMax);
    incoming.SetRect(math::Vec2(pos.x, pos.y - shift + size.y * float(rolling)), size, rotation, scale,
                     color);
    incoming.RenderClipped(pos, clipMax);
    return true;
}

std::unique_ptr<UIWidget> UIRollerWidget::Clone() {
    auto copy = std::make_unique<UIRollerWidget>(parent, NextCloneName());
    CopyInto(*copy);
    copy->currentIndex = currentIndex;
    copy->targetIndex = targetIndex;
    copy->direction = direction;
    copy->rolling = rolling;
    copy->stepTimer = stepTimer;
    return copy;
}

} // namespace ui
