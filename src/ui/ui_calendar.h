#pragma once
// The widget kind "calendar": a grid of the last weeks, one cell per day under a row of weekday
// headings, coloured by month, with today highlighted.
#include <cstdint>
#include <string>

#include "ui/tr_sprite.h"
#include "ui/ui_textbox.h"
#include "ui/ui_widget.h"

namespace ui {

class UICalendar : public UIWidget {
public:
    enum CellSprite { kWeekDayCell = 0, kEvenMonthCell = 1, kOddMonthCell = 2, kTodayHighlight = 3 };

    explicit UICalendar(UIWidget* parent = nullptr, const std::string& name = std::string());
    ~UICalendar() override;

    bool Load(const script::LuaObject& table) override;
    bool Render(bool force) override;
    void RefreshText() override;
    void RefreshFont() override;

    // The day the grid starts on (a Monday).
    int32_t GridStart() const { return firstDay + dayOffset; }

    // A row of seven cells a week: more weeks than this would not fit the screen.
    static constexpr int kMaxWeeks = 52;

    int weeks = 4;
    int32_t firstDay = 0;
    int32_t dayOffset = 0;
    UITextBox headings[7];
    TrSprite cells[4];

private:
    void PlaceOnCell(TrSprite& sprite, const math::Vec2& cellPos, const math::Vec2& cellSize);
};

} // namespace ui
