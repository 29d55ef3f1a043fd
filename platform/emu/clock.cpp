/*
 * Gives the programs their date, time of day and elapsed seconds, either from the computer's clock
 * or from a virtual one that moves on only through advance(). Virtual time is a count of
 * microseconds in fixed_, normally universal time since 1970. While pending_ is set, fixed_
 * instead holds a local reading whose zone is still to come, and setToZoneOf() converts it once
 * the zone is given. now() takes the local seconds and clockReading() turns them into texts.
 */
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/emu/computerzone.h"
#include "platform/emu/machine.h"

namespace tellura::emu {

namespace {
// Days since 1970-01-01 of a proleptic Gregorian date, and back.
long long daysFromCivil(long long y, int m, int d) {
    // Years are counted from March, so that a leap day falls at the end; January and February
    // belong to the year before. For 1970-01-01 this gives era 4, year 369 of it and day 306, and
    // the sum comes to 719468, so the result is 0.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(long long z, long long& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    // The corrections take out the leap days before dividing by 365. The last day of an era,
    // 146096, becomes 145999 and so stays in year 399.
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2);
}

// Two decimal digits of a value 0..99 at `at`.
void twoDigits(char* at, int value) {
    at[0] = char('0' + value / 10);
    at[1] = char('0' + value % 10);
}

// The steady clock does not jump when the system time is set.
double monotonicSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

// Rounding down keeps times before 1970 right: -1 second is day -1 with 86399 seconds gone,
// 12-31-1969 23:59:59.
ClockReading clockReading(double localSeconds) {
    const double dayStart = std::floor(localSeconds / 86400.0) * 86400.0;
    const long long days = (long long)(dayStart / 86400.0);
    double inDay = localSeconds - dayStart;
    if (inDay < 0) inDay = 0;
    // The largest value below a full day, so the time never reads 24:00:00.
    if (inDay >= 86400.0) inDay = std::nextafter(86400.0, 0.0);
    const int whole = int(inDay);
    // The programs read the clock at every poll: the texts are made again
    // only when the second changes, and by hand for the usual years.
    thread_local long long lastDays = 0;
    // No second of a day equals -1, so the first call on each thread always makes the texts.
    thread_local int lastWhole = -1;
    thread_local ClockReading last;
    if (days != lastDays || whole != lastWhole) {
        long long y;
        int m, d;
        civilFromDays(days, y, m, d);
        char date[32] = "MM-DD-YYYY", time[16] = "HH:MM:SS";
        if (y >= 0 && y <= 9999) {
            twoDigits(date, m);
            twoDigits(date + 3, d);
            twoDigits(date + 6, int(y / 100));
            twoDigits(date + 8, int(y % 100));
        } else {
            std::snprintf(date, sizeof date, "%02d-%02d-%04lld", m, d, y);
        }
        twoDigits(time, whole / 3600);
        twoDigits(time + 3, whole / 60 % 60);
        twoDigits(time + 6, whole % 60);
        last.date = date;
        last.time = time;
        lastDays = days;
        lastWhole = whole;
    }
    // The seconds are fresh with their fraction even when the texts are reused.
    return ClockReading{last.date, last.time, inDay};
}

EmuClock::EmuClock() = default;

ClockReading EmuClock::now() { return clockReading(localSeconds()); }

double EmuClock::elapsed() {
    if (virtual_) return double(virtualElapsed_) / 1e6;
    // Set at the first call in real time, so real elapsed time counts from then, for all clocks
    // together.
    static const double start = monotonicSeconds();
    return monotonicSeconds() - start;
}

double EmuClock::secondsAhead() const {
    if (zone_) return localHoursAheadOfUniversal(*zone_) * 3600.0;
    return double(computerSecondsAhead(universalSeconds()));
}

// Only the pointer is kept, so the settings must outlive their use here. Null returns the clock to
// the computer's own zone.
void EmuClock::setToZoneOf(const PresentSettings* settings) {
    zone_ = settings;
    // A reading given before any program set the clock is that program's.
    if (pending_ && zone_) {
        // A reading of 12:00 in a zone one hour ahead becomes 11:00 universal. secondsAhead() uses
        // zone_, which must therefore be set first.
        fixed_ -= std::llround(secondsAhead() * 1e6);
        pending_ = false;
    }
}

std::optional<ComputerZone> EmuClock::computerZone() { return computerZoneAt(universalSeconds()); }

void EmuClock::setFixed(int year, int month, int day, int hour, int minute, double second) {
    setFixedUniversal(year, month, day, hour, minute, second);
    // Must follow setFixedUniversal(), which clears the flag.
    pending_ = true;
    // Already set to a zone: the reading is that zone's at once.
    setToZoneOf(zone_);
}

void EmuClock::setFixedUniversal(int year, int month, int day, int hour, int minute, double second) {
    virtual_ = true;
    pending_ = false;
    fixed_ = (daysFromCivil(year, month, day) * 86400LL + hour * 3600LL + minute * 60LL) * 1000000LL +
             std::llround(second * 1e6);
}

void EmuClock::useReal() {
    virtual_ = false;
    pending_ = false;
}

// Starts on a whole second of the computer's clock, with elapsed time back at 0.
void EmuClock::startVirtualNow() {
    fixed_ = std::llround(std::floor(universalNow()) * 1e6);
    pending_ = false;
    virtualElapsed_ = 0;
    virtual_ = true;
}

void EmuClock::advance(double seconds) {
    if (!virtual_) return;
    const long long micro = std::llround(seconds * 1e6);
    fixed_ += micro;
    virtualElapsed_ += micro;
}

double EmuClock::universalSeconds() const {
    if (!virtual_) return universalNow();
    // With no zone given yet, a pending reading counts as the computer's local time.
    return double(fixed_) / 1e6 - (pending_ ? double(computerSecondsAhead(double(fixed_) / 1e6)) : 0.0);
}

double EmuClock::localSeconds() const {
    // Handed back exactly as it was set, with no zone applied.
    if (virtual_ && pending_) return double(fixed_) / 1e6;
    return universalSeconds() + secondsAhead();
}

}  // namespace tellura::emu
