// A wall-clock moment as the command line, the runner and the page take it:
// "YYYY-MM-DDTHH:MM:SS" of a real date in the years 0 to 3000 the programs
// can show.
#pragma once

#include <string_view>

namespace tellura {

struct Moment {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// What is wrong with a moment's text, so each caller can say it its own way.
enum class MomentFault { None, Form, Year, Month, Day, Time };

MomentFault readMoment(std::string_view text, Moment& out);

// A clock value of the command line and the runner: a moment followed by Z
// is universal time (`universal` set); without it, the PC's clock reading.
MomentFault readClockMoment(std::string_view text, Moment& out, bool& universal);

bool isLeapYear(int year);              // Julian before 1582, Gregorian from it
int daysInMonth(int year, int month);   // month 1..12

}  // namespace tellura
