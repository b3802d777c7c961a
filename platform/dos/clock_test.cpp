// The DOS clock is the machine's: reading, setting, refusing, and ticks.

#include "platform/dos/dos.h"
#include "platform/machine/testing.h"

#include <gtest/gtest.h>

namespace {

TEST(Clock, ReadsTheMachineClock) {
    machine::TestMachine m({.clock = "1994-06-15 09:30:05"});
    dos::TimeOfDay t;
    dos::Date d;
    dos::gettime(&t);
    dos::getdate(&d);
    EXPECT_EQ(t.ti_hour, 9);
    EXPECT_EQ(t.ti_min, 30);
    EXPECT_EQ(t.ti_sec, 5);
    EXPECT_EQ(d.da_year, 1994);
    EXPECT_EQ(d.da_mon, 6);
    EXPECT_EQ(d.da_day, 15);
    dos::time_t now = dos::time(nullptr);
    // 8931 days from 1970-01-01 to 1994-06-15 make 771638400 seconds, and 09:30:05 adds 34205.
    EXPECT_EQ(now, 771672605);
    EXPECT_EQ(dos::ctime(now), "Wed Jun 15 09:30:05 1994\n");
    // Twenty days on is July 5; the day is padded to two places, hence the two blanks.
    EXPECT_EQ(dos::ctime(dos::time(nullptr) + 86400 * 20), "Tue Jul  5 09:30:05 1994\n");
}

TEST(Clock, SettingChangesTheMachineClock) {
    machine::TestMachine m({.clock = "1994-06-15 09:30:00"});
    dos::TimeOfDay t{23, 59, 58, 0};
    ASSERT_EQ(dos::settime(&t), 0);
    // Each setter reads the current moment and replaces just its own fields, so the time set above
    // must survive the change of date.
    dos::Date d{1996, 2, 29};
    ASSERT_EQ(dos::setdate(&d), 0);
    EXPECT_EQ(dos::ctime(dos::time(nullptr)), "Thu Feb 29 23:59:58 1996\n");
    // Three seconds past 23:59:58 cross midnight, and since the day is February 29 they cross the
    // month as well.
    machine::delay(3000);
    EXPECT_EQ(dos::ctime(dos::time(nullptr)), "Fri Mar  1 00:00:01 1996\n");
    // The fields are bytes, as on DOS: a minute typed as 300 arrives as 44.
    dos::TimeOfDay wrapped;
    // 300 - 256 = 44, a valid minute, so settime accepts it.
    wrapped.ti_hour = 10;
    wrapped.ti_min = static_cast<uint8_t>(300);
    ASSERT_EQ(dos::settime(&wrapped), 0);
    dos::gettime(&t);
    EXPECT_EQ(t.ti_min, 44);
}

TEST(Clock, RefusedValuesChangeNothing) {
    machine::TestMachine m({.clock = "1994-06-15 09:30:00"});
    // Apart from the hour 25, each time has one field exactly one past its largest value.
    const dos::TimeOfDay times[] = {
        {24, 0, 0, 0}, {25, 0, 0, 0}, {9, 60, 0, 0}, {9, 0, 60, 0}, {9, 0, 0, 100}};
    // These cover days missing from their month, years on either side of 1980 to 2099, and months
    // and days out of range.
    const dos::Date dates[] = {{1994, 4, 31}, {1995, 2, 29}, {1900, 2, 29}, {1979, 12, 31},
                               {2100, 1, 1},  {1994, 13, 1}, {1994, 0, 1},  {1994, 6, 0}};
    std::string before = dos::ctime(dos::time(nullptr));
    for (const dos::TimeOfDay& t : times)
        EXPECT_EQ(dos::settime(&t), -1) << int(t.ti_hour) << ":" << int(t.ti_min);
    for (const dos::Date& d : dates)
        EXPECT_EQ(dos::setdate(&d), -1) << d.da_year << "-" << int(d.da_mon);
    EXPECT_EQ(dos::ctime(dos::time(nullptr)), before);
    // The first and last dates accepted, and a leap day in a century year divisible by 400.
    const dos::Date edges[] = {{1980, 1, 1}, {2099, 12, 31}, {2000, 2, 29}};
    for (const dos::Date& d : edges)
        EXPECT_EQ(dos::setdate(&d), 0) << d.da_year;
}

TEST(Clock, ClockCountsTicksSinceTheProgramStarted) {
    machine::TestMachine m;
    EXPECT_EQ(dos::clock(), 0);
    machine::delay(1000);
    // 1000 ms * 182 / 10000 is 18.2, cut to 18.
    EXPECT_EQ(dos::clock(), 18);
    machine::delay(9000);
    // Ticks are worked out from the total of 10000 ms, giving 182. Adding up the cut results of
    // the two delays, 18 and 163, would give 181.
    EXPECT_EQ(dos::clock(), 182);
}

} // namespace
