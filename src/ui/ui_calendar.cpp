/*
 * Draws a month-coloured grid of days under a row of weekday headings. The constructor prepares
 * the headings and fixes the first day, Load reads the number of weeks and the cell images, and
 * Render places every cell from the widget's current position and size. The four cell sprites are
 * shared: each is moved and drawn again for every cell that needs it.
 */
#include "ui/ui_calendar.h"

#include <algorithm>

#include "foundation/log.h"
#include "foundation/scripthelper.h"
#include "foundation/timeanddate.h"
#include "graphics/font_manager.h"
#include "ui/ui_manager.h"

namespace ui {

namespace {

// Column order, Monday first; it must match the weekday that GridStart falls on.
const wchar_t* const kWeekDays[7] = {L"WEEKDAY_MONDAY",   L"WEEKDAY_TUESDAY", L"WEEKDAY_WEDNESDAY",
                                     L"WEEKDAY_THURSDAY", L"WEEKDAY_FRIDAY",  L"WEEKDAY_SATURDAY",
                                     L"WEEKDAY_SUNDAY"};

constexpr uint32_t kDayNumberColor = 0xAFFFFFFFu;

} // namespace

UICalendar::UICalendar(UIWidget* owner, const std::string& widgetName) : UIWidget(owner, widgetName) {
    type = kTypeCalendar;
    for (int i = 0; i < 7; ++i) {
        UITextBox& heading = headings[i];
        heading.color = textBox.color;
        heading.SetFont(textBox.GetFontName());
        heading.hJust = UITextBox::kHCenter;
        heading.vJust = UITextBox::kVCenter;
        heading.SetEditable(false);
        heading.owner = this;
        heading.SetText(kWeekDays[i]);
    }
    // Weeks start on Monday. The grid is fixed now: it starts on the Monday three weeks before the
    // current week's.
    const int32_t today = TimeAndDate::Today();
    firstDay = TimeAndDate::WeekStart(today - 60, false);
    // If today is the Wednesday of the week starting on Monday M, firstDay is M - 63 and dayOffset
    // is 42, so the grid starts at M - 21. With four weeks the current week is the bottom row.
    dayOffset = std::max<int32_t>(0, TimeAndDate::WeekStart(today, false) + 7 - 7 * 4 - firstDay);
}

UICalendar::~UICalendar() = default;

bool UICalendar::Load(const script::LuaObject& table) {
    UIWidget::Load(table);
    weeks = script::GetInt(table, "WeeksCount", 4);
    // Only the upper limit is applied here; zero or a negative count passes and Render then draws
    // no grid.
    if (weeks > kMaxWeeks) {
        ELOG(MSG_WARNING) << UIManager::LoadingFile() << ": calendar " << name << " WeeksCount " << weeks
                          << " is more than " << kMaxWeeks << "; " << kMaxWeeks << " taken";
        weeks = kMaxWeeks;
    }
    const char* const keys[4] = {"WeekDayCellImage", "EvenMonthCellImage", "OddMonthCellImage",
                                 "CurDayHightlightImage"};
    for (int i = 0; i < 4; ++i) {
        std::string image;
        script::GetString(image, table, keys[i], "");
        if (!image.empty())
            cells[i].Setup(image, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false, false, true, false,
                           0xFFFFFFFFu);
    }
    return true;
}

// Shows the sprite again, as Render hides the ones not in use, and tints it with the widget's own
// colour. SetCentred takes half the size and the centre, hence the halves.
void UICalendar::PlaceOnCell(TrSprite& sprite, const math::Vec2& cellPos, const math::Vec2& cellSize) {
    sprite.visible = true;
    sprite.SetCentred(cellSize * 0.5f, cellPos + cellSize * 0.5f);
    sprite.SetColor(color);
    sprite.Render();
}

bool UICalendar::Render(bool force) {
    if (!UIWidget::Render(force))
        return false;
    if (weeks <= 0)
        return true;
    FontManager& fonts = FontManager::Instance();
    Font* font = textBox.GetFont();
    // One extra row holds the headings, so the days start at row 1: day index 9 lands in column 2,
    // row 2.
    const math::Vec2 cell(size.x / 7.0f, size.y / float(weeks + 1));
    auto cellAt = [&](int column, int row) {
        return pos + math::Vec2(float(column) * cell.x, float(row) * cell.y);
    };
    const int32_t start = GridStart();
    for (int i = 0; i < 7 * weeks; ++i) {
        const int32_t day = start + i;
        const math::Vec2 at = cellAt(i % 7, i / 7 + 1);
        // Neighbouring months differ in parity, December to January included, so the colour
        // changes at each month boundary.
        const bool odd = TimeAndDate::MonthOfDay(day) % 2 == 1;
        cells[odd ? kEvenMonthCell : kOddMonthCell].visible = false;
        PlaceOnCell(cells[odd ? kOddMonthCell : kEvenMonthCell], at, cell);
        // The print colour is shared by users of the font manager, so it is put back after each
        // number.
        const uint32_t saved = fonts.printColor;
        fonts.printColor = kDayNumberColor;
        fonts.PrintCenteredWithFont(font, at + cell * 0.5f, "%d", TimeAndDate::DayOfMonth(day));
        fonts.printColor = saved;
    }
    cells[kTodayHighlight].visible = false;
    // Today is read on every draw while the grid start stays fixed, so the highlight moves on
    // after midnight. Index 23 is column 2, row 4; with three weeks it lies outside the 21 cells
    // and nothing is highlighted.
    const int32_t todayIndex = TimeAndDate::Today() - start;
    if (todayIndex >= 0 && todayIndex < 7 * weeks)
        PlaceOnCell(cells[kTodayHighlight], cellAt(todayIndex % 7, todayIndex / 7 + 1), cell);
    fonts.Flush();
    for (int column = 0; column < 7; ++column) {
        const math::Vec2 at = cellAt(column, 0);
        PlaceOnCell(cells[kWeekDayCell], at, cell);
        headings[column].SetRect(at, cell);
        headings[column].Render();
    }
    fonts.Flush();
    return true;
}

// The headings are text ids: a language change translates them again.
void UICalendar::RefreshText() {
    UIWidget::RefreshText();
    for (UITextBox& heading : headings)
        heading.Refresh();
}

void UICalendar::RefreshFont() {
    UIWidget::RefreshFont();
    for (UITextBox& heading : headings)
        heading.SetFont(heading.GetFontName());
}

} // namespace ui
