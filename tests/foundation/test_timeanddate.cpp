/*
 * Checks the calendar helpers of TimeAndDate, which count days from 1 January 1970 as day 0.
 * Tables of days or time stamps are fed through one test body per suite. Local days depend on the
 * process time zone, so ZoneScope sets TZ for the length of a test and its destructor restores it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

#include "file_test_support.h"
#include "foundation/timeanddate.h"

namespace {

// Sets the process time zone for one test and puts the old one back.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            // Copied at once, since the text getenv points to may change with the setenv below.
            previous = old;
        }
        setenv("TZ", zone, 1);
        // The C library may keep using the old zone until tzset reads TZ again.
        tzset();
    }
    ~ZoneScope() {
        // An unset TZ and an empty one are different states, so a missing value leads to unsetenv.
        if (previous) {
            setenv("TZ", previous->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> previous;
};

struct LocalDayCase {
    const char* zone;
    int64_t stamp;
    int32_t day;
};

class LocalDay : public ::testing::TestWithParam<LocalDayCase> {};

TEST_P(LocalDay, UsesTheOffsetInForceIncludingSummerTime) {
    const LocalDayCase c = GetParam();
    ZoneScope zone(c.zone);
    EXPECT_EQ(TimeAndDate::LocalDayFromTimeStamp(c.stamp), c.day) << c.zone << " " << c.stamp;
}

// Days: 20649 = 15 July 2026, 20650 = 16 July 2026, 20469 = 16 January 2026.
constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";
// The rule strings carry their own summer time dates. Their offsets count westwards: EST5 is five
// hours behind UTC, CET-1 one hour ahead.
constexpr const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";
// Stamp 1784154600 is 22:30 UTC on day 20649. Berlin, two hours ahead in summer, already has day
// 20650, while New York, four hours behind, still has 20649.
INSTANTIATE_TEST_SUITE_P(Zones, LocalDay,
                         ::testing::Values(LocalDayCase{"UTC0", 0, 0}, LocalDayCase{"UTC0", 86399, 0},
                                           LocalDayCase{"UTC0", 86400, 1},
                                           // 00:30 summer time on 16 July (22:30 UTC the day before)
                                           LocalDayCase{kBerlin, 1784154600, 20650},
                                           // 23:30 summer time on 15 July
                                           LocalDayCase{kBerlin, 1784151000, 20649},
                                           // 00:30 winter time on 16 January
                                           LocalDayCase{kBerlin, 1768519800, 20469},
                                           // 00:30 summer time on 16 July, west of Greenwich
                                           LocalDayCase{kNewYork, 1784176200, 20650},
                                           LocalDayCase{kNewYork, 1784154600, 20649}));

TEST(TimeAndDate, UnconvertibleStampGivesDayZeroAndAWarning) {
    testsupport::LogCapture capture;
    EXPECT_EQ(TimeAndDate::LocalDayFromTimeStamp(std::numeric_limits<int64_t>::max()), 0);
    ASSERT_EQ(capture.Count("Invalid timestamp in TimeAndDate::LocalDayFromTimeStamp"), 1);
    EXPECT_TRUE(capture.Contains("[MSG_WARNING]"));
}

TEST(TimeAndDate, TodayIsTheLocalDayOfNow) {
    ZoneScope zone(kBerlin);
    // Reading the clock before and after lets the test pass even if midnight falls between the
    // calls.
    const int64_t before = static_cast<int64_t>(std::time(nullptr));
    const int32_t today = TimeAndDate::Today();
    const int64_t after = static_cast<int64_t>(std::time(nullptr));
    EXPECT_GE(today, TimeAndDate::LocalDayFromTimeStamp(before));
    EXPECT_LE(today, TimeAndDate::LocalDayFromTimeStamp(after));
    EXPECT_GT(today, 20000); // after 2024
}

struct WeekCase {
    int32_t day;
    int32_t sundayFirst;
    int32_t mondayFirst;
};

// Day 3 is itself a Sunday, so its week starts at 3 by the Sunday rule but at -3, the Monday
// before, by the other. Starts before day 0 are negative.
class WeekStart : public ::testing::TestWithParam<WeekCase> {};

TEST_P(WeekStart, BothWeekConventions) {
    const WeekCase c = GetParam();
    EXPECT_EQ(TimeAndDate::WeekStart(c.day, true), c.sundayFirst);
    EXPECT_EQ(TimeAndDate::WeekStart(c.day, false), c.mondayFirst);
}

// Day 0 is a Thursday; day 3 a Sunday; day 6 a Wednesday; 20650 (16 July 2026) a Thursday.
INSTANTIATE_TEST_SUITE_P(Days, WeekStart,
                         ::testing::Values(WeekCase{6, 3, 4}, WeekCase{3, 3, -3}, WeekCase{0, -4, -3},
                                           WeekCase{4, 3, 4}, WeekCase{20650, 20646, 20647},
                                           WeekCase{-1, -4, -3}));

// Months count from 0 and days of the month from 1, so day 31 is month 1, day 1.
struct MonthCase {
    int32_t day;
    int month;
    int dayOfMonth;
};

class MonthFields : public ::testing::TestWithParam<MonthCase> {};

TEST_P(MonthFields, ReadFromTheUtcCalendar) {
    const MonthCase c = GetParam();
    // In New York the moment day 0 begins in UTC still belongs to 31 December, so a local reading
    // would show up.
    ZoneScope zone(kNewYork); // the local zone plays no part
    EXPECT_EQ(TimeAndDate::MonthOfDay(c.day), c.month);
    EXPECT_EQ(TimeAndDate::DayOfMonth(c.day), c.dayOfMonth);
}

INSTANTIATE_TEST_SUITE_P(Days, MonthFields,
                         ::testing::Values(MonthCase{0, 0, 1}, MonthCase{30, 0, 31}, MonthCase{31, 1, 1},
                                           MonthCase{59, 2, 1}, MonthCase{19782, 1, 29},
                                           MonthCase{20818, 11, 31}, MonthCase{-1, 11, 31}));

} // namespace
