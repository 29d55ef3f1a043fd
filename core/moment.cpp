/*
 * Checks a moment's text and turns it into numbers, with the calendar rules needed to tell whether
 * the day exists. readClockMoment takes off a trailing Z and leaves the rest to readMoment.
 */
#include "core/moment.h"

#include <cstddef>

namespace tellura {
namespace {

// The caller must make sure that at + count lies within the text; no bounds are checked here.
bool digitsAt(std::string_view text, std::size_t at, std::size_t count, int& value) {
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

// The programs count Julian dates before 1582 (every fourth year a leap
// year, 1500 and 100 among them), Gregorian ones after.
bool isLeapYear(int year) {
    if (year < 1582) return year % 4 == 0;
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // February 1500 has 29 days, February 1700 has 28.
    return days[month - 1] + (month == 2 && isLeapYear(year) ? 1 : 0);
}

// The length is tested first, which makes the fixed positions after it valid. On a fault the
// output may already be partly filled.
MomentFault readMoment(std::string_view text, Moment& m) {
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || (text[10] != 'T' && text[10] != 't') ||
        text[13] != ':' || text[16] != ':' || !digitsAt(text, 0, 4, m.year) || !digitsAt(text, 5, 2, m.month) ||
        !digitsAt(text, 8, 2, m.day) || !digitsAt(text, 11, 2, m.hour) || !digitsAt(text, 14, 2, m.minute) ||
        !digitsAt(text, 17, 2, m.second))
        return MomentFault::Form;
    if (m.year > 3000) return MomentFault::Year;
    // Must come before the day's test, since daysInMonth indexes its table by month.
    if (m.month < 1 || m.month > 12) return MomentFault::Month;
    if (m.day < 1 || m.day > daysInMonth(m.year, m.month)) return MomentFault::Day;
    if (m.hour > 23 || m.minute > 59 || m.second > 59) return MomentFault::Time;
    return MomentFault::None;
}

MomentFault readClockMoment(std::string_view text, Moment& m, bool& universal) {
    universal = !text.empty() && (text.back() == 'Z' || text.back() == 'z');
    if (universal) text.remove_suffix(1);
    return readMoment(text, m);
}

}  // namespace tellura
