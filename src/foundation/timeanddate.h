#pragma once
// Day numbers (whole days since 1 January 1970) for the calendar: the local day of a time stamp, and the
// week, month and day of month of a day number.
#include <cstdint>

namespace TimeAndDate {

// The local calendar day of a time stamp (seconds since 1970, UTC); 0 with a warning when the platform
// cannot convert it.
int32_t LocalDayFromTimeStamp(int64_t timeStamp);
int32_t Today();
// The first day of the day's week, starting on Sunday or on Monday.
int32_t WeekStart(int32_t day, bool sundayFirst);
// 0 (January) to 11.
int MonthOfDay(int32_t day);
// 1 to 31.
int DayOfMonth(int32_t day);

} // namespace TimeAndDate
