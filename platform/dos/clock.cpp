// Date and time come from the machine's clock, which the host started and
// Set Time and Set Date change; the host's own clock is never read or set.
// Calendar arithmetic is done in the machine's local time as DOS keeps it,
// with no time zone: time() counts the machine's wall clock from 1970.

#include "platform/dos/dos.h"
#include "platform/machine/machine.h"

#include <cstdio>
#include <ctime>

namespace dos {
namespace {

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t year, int month, int day) {
    year -= month <= 2;
    int64_t era = (year >= 0 ? year : year - 399) / 400;
    int64_t year_of_era = year - era * 400;
    int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * 146097 + day_of_era - 719468;
}

} // namespace

void gettime(TimeOfDay* t) {
    machine::DateTime now = machine::Now();
    t->ti_hour = static_cast<uint8_t>(now.hour);
    t->ti_min = static_cast<uint8_t>(now.minute);
    t->ti_sec = static_cast<uint8_t>(now.second);
    t->ti_hund = static_cast<uint8_t>(now.hundredths);
}

void getdate(Date* d) {
    machine::DateTime now = machine::Now();
    d->da_year = static_cast<int16_t>(now.year);
    d->da_mon = static_cast<uint8_t>(now.month);
    d->da_day = static_cast<uint8_t>(now.day);
}

int settime(const TimeOfDay* t) {
    machine::DateTime when = machine::Now();
    when.hour = t->ti_hour;
    when.minute = t->ti_min;
    when.second = t->ti_sec;
    when.hundredths = t->ti_hund;
    return machine::SetNow(when) ? 0 : -1;
}

int setdate(const Date* d) {
    machine::DateTime when = machine::Now();
    when.year = d->da_year;
    when.month = d->da_mon;
    when.day = d->da_day;
    return machine::SetNow(when) ? 0 : -1;
}

time_t time(time_t* out) {
    machine::DateTime now = machine::Now();
    time_t seconds = DaysFromCivil(now.year, now.month, now.day) * 86400 + now.hour * 3600 +
                     now.minute * 60 + now.second;
    if (out)
        *out = seconds;
    return seconds;
}

std::string ctime(time_t when) {
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::time_t seconds = static_cast<std::time_t>(when);
    std::tm tm{};
    gmtime_r(&seconds, &tm); // plain calendar arithmetic: the clock has no zone
    char text[64];
    std::snprintf(text, sizeof text, "%s %s %2d %02d:%02d:%02d %d\n", kDays[tm.tm_wday],
                  kMonths[tm.tm_mon], tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                  tm.tm_year + 1900);
    return text;
}

long clock() {
    return static_cast<long>(machine::ProcessMilliseconds() * 182 / 10000);
}

} // namespace dos
