/*
 * Turns time stamps into day numbers and reads calendar fields back out of them. The local zone
 * matters only in the first step, where its offset is added; from then on a day number is read as
 * UTC, so neither zone nor daylight saving can shift it again. WeekStart, MonthOfDay and
 * DayOfMonth share DayFields and return a fallback when it fails.
 */
#include "foundation/timeanddate.h"

#include <ctime>
#include <limits>

#include "foundation/log.h"

namespace TimeAndDate {

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// The UTC calendar fields ten seconds past the day's midnight.
bool DayFields(int32_t day, std::tm& fields) {
    // Day 1 gives 86410, which is 00:00:10 UTC on 2 January 1970.
    const std::time_t t = static_cast<std::time_t>(day) * kSecondsPerDay + 10;
    return gmtime_r(&t, &fields) != nullptr;
}

} // namespace

int32_t LocalDayFromTimeStamp(int64_t timeStamp) {
    const std::time_t t = static_cast<std::time_t>(timeStamp);
    std::tm local{};
    std::tm utc{};
    if (localtime_r(&t, &local) != nullptr && gmtime_r(&t, &utc) != nullptr) {
        // The offset in force at t, daylight saving included.
        const int64_t day = (timeStamp + static_cast<int64_t>(local.tm_gmtoff)) / kSecondsPerDay;
        if (day >= std::numeric_limits<int32_t>::min() && day <= std::numeric_limits<int32_t>::max()) {
            return static_cast<int32_t>(day);
        }
    }
    ELOG(MSG_WARNING) << "Invalid timestamp in TimeAndDate::LocalDayFromTimeStamp";
    return 0;
}

int32_t Today() {
    return LocalDayFromTimeStamp(static_cast<int64_t>(std::time(nullptr)));
}

int32_t WeekStart(int32_t day, bool sundayFirst) {
    std::tm fields{};
    if (!DayFields(day, fields)) {
        return day;
    }
    const int weekday = fields.tm_wday; // 0 Sunday to 6 Saturday
    if (sundayFirst) {
        return day - weekday;
    }
    // Sunday ends a week that starts on Monday, so it goes back six days; Wednesday (3) goes back
    // two.
    return day - (weekday == 0 ? 6 : weekday - 1);
}

int MonthOfDay(int32_t day) {
    std::tm fields{};
    return DayFields(day, fields) ? fields.tm_mon : 0;
}

int DayOfMonth(int32_t day) {
    std::tm fields{};
    return DayFields(day, fields) ? fields.tm_mday : 1;
}

} // namespace TimeAndDate
