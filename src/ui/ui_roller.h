#pragma once
// The widget kind "roller": shows one image out of a list of entries. It carries a stepping mechanism
// that rolls towards a target entry, one entry per timer run; nothing in the system sets a target, so
// it only moves when a caller sets targetIndex.
#include <memory>
#include <string>
#include <vector>

#include "foundation/counter.h"
#include "ui/ui_sprite.h"
#include "ui/ui_widget.h"

namespace ui {

class UIRollerWidget : public UIWidget {
public:
    struct Entry {
        std::string image;
        UISprite sprite;
    };

    explicit UIRollerWidget(UIWidget* parent = nullptr, const std::string& name = std::string());
    ~UIRollerWidget() override;

    bool Load(const script::LuaObject& table) override;
    bool SaveExtra(script::WriteLua& writer) override;
    bool Tick(float dt) override;
    bool Render(bool force) override;
    std::unique_ptr<UIWidget> Clone() override;

    void AddEntry(const std::string& image);
    int GetEntryCount() const { return int(entries.size()); }

    std::vector<std::unique_ptr<Entry>> entries;
    int currentIndex = -1;
    int targetIndex = -1;
    int direction = 1; // Dir
    int rolling = 0;   // the direction of the step in progress
    math::Counter stepTimer{1.0f, 1.0f};

private:
    void Step(float dt);
};

} // namespace ui
