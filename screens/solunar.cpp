// The solunar table: sunrise, sunset and the Moon's illumination for every
// day of an entered month, two days to a row.
#include <cmath>

#include "astro/engine.h"
#include "core/lineinput.h"
#include "core/picture.h"
#include "screens/screens.h"
#include "screens/text.h"

namespace tellura::screens {

namespace {

// Layout of the two-column table. For a real month, rows + step equals days, so the right half of
// the last row is the last day: 16 + 15 = 31, 14 + 14 = 28.
struct MonthShape {
    int days = 0;     // 0 for a month that is not a whole number
    int rows = 0;
    int step = 0;     // day on the right = day on the left + step
};

// From 1582 on the year is rounded (to nearest, a half to even) before the
// century rule; before it a year with a fraction is no leap year.
bool isLeapYear(float year) {
    // Before 1582 every fourth year is a leap year with no century exception, so 1500 has 29 days
    // in February.
    if (year < 1582) return std::fmod(year, 4.0f) == 0;
    // Rounding comes first, so 2023.5 counts as 2024 and is a leap year, while 1899.5 counts as
    // 1900 and is not.
    const auto whole = static_cast<long long>(std::nearbyint(year));
    return whole % 4 == 0 && (whole % 100 != 0 || whole % 400 == 0);
}

// The month is compared exactly, so 2.5 matches no case and leaves days and rows at 0. The table
// then shows its headings and no day rows.
MonthShape monthShape(float month, float year) {
    MonthShape shape;
    if (month == 1 || month == 3 || month == 5 || month == 7 || month == 8 || month == 10 ||
        month == 12) {
        shape.days = 31;
    } else if (month == 4 || month == 6 || month == 9 || month == 11) {
        shape.days = 30;
    } else if (month == 2) {
        shape.days = isLeapYear(year) ? 29 : 28;
    }
    switch (shape.days) {
    case 31: shape.rows = 16; shape.step = 15; break;
    case 30: shape.rows = 15; shape.step = 15; break;
    case 29: shape.rows = 15; shape.step = 14; break;
    case 28: shape.rows = 14; shape.step = 14; break;
    default: break;
    }
    return shape;
}

// Asks until both numbers are in range, then returns them through the references. Fractions are
// let through, which is why monthShape and isLeapYear deal with them.
void askMonthYear(Session& session, float& month, float& year) {
    TextConsole& console = session.pc.console;
    textMode80(session);
    for (;;) {
        console.setColour(14, 0);
        lines(console, {"                 To enter month & year for Solunar data display", "",
                        "                      * Use comma to separate month & year",
                        "                      * Year must be from 0 to 3000",
                        "                      * Month must be from 1 to 12",
                        "                      * Examples of valid entries:", "",
                        "                                  7,1492",
                        "                                   3,517",
                        "                                 10,2024", ""});
        console.setColour(7, 0);
        const auto fields = inputFields(console, "                      ENTER M, Y: ",
                                        {FieldKind::Number, FieldKind::Number});
        month = single(fields[0].number);
        year = single(fields[1].number);
        if (month >= 1 && month <= 12 && year >= 0 && year <= 3000) return;
        console.beep();
        // The screen is cleared before the message, not after, so the message stays above the
        // prompt that the next pass writes.
        console.clear();
        console.setColour(4, 0);
        console.writeLine("INVALID ENTRY - RETRY");
        blankLines(console, 2);
    }
}

// One day's half of a row, 39 characters.
std::string half(Session& session, const astro::Observer& observer, int day, float month, float year) {
    // One instant, local noon of the day at the session's place, serves both the Sun and the Moon
    // figures of this half row.
    const double noon = astro::localNoonJulianDate(day, month, year, session.place());
    // The subtraction is done in double and only the difference is narrowed. A float near 2451545
    // can tell apart no less than a quarter of a day.
    const float d = static_cast<float>(noon - astro::daySunEpoch);
    const astro::DaySun sun = astro::computeSunForDay(d);
    const astro::RiseSetHourAngle rs = astro::riseSetHourAngle(sun, observer.latitudeRadians);
    const auto dayNumber = static_cast<std::int16_t>(day);

    std::string text;
    // A cosine of magnitude 1 or more gives no usable hour angle: the Sun stays up or stays down
    // all day, and both events read "none".
    if (std::fabs(rs.cosine) >= 1) {
        // This comes to 25 characters, as many as the two times take, so the Moon column stays in
        // line.
        text = formatPicture("       ##    &    &", {dayNumber, "none", "none"});
    } else {
        const float dst = session.settings.daylightSaving;
        auto event = [&](float hourAngle, std::string_view wide, std::string_view narrow,
                         bool withDay) {
            const float angle = astro::eventTimeAngle(hourAngle, sun, observer) + astro::halfMinuteAngle;
            const astro::ClockTime t = astro::angleToClock(angle);
            // daylightSaving is 1 or 0 as switchStdDst sets it. Taking it off turns 19 into 18
            // when it is on, in keeping with the heading that tells the reader to add an hour.
            const float hour = t.hours - dst;
            // TLC35 writes a minute below 10 without its zero.
            if (t.minutes >= 10 || !session.vga()) {
                return withDay ? formatPicture(wide, {dayNumber, hour, ":", t.minutes})
                               : formatPicture(wide, {hour, ":", t.minutes});
            }
            // The zero is part of the separator and the minute takes one digit, so 5 prints as
            // ":05" and the width stays that of the wide picture.
            return withDay ? formatPicture(narrow, {dayNumber, hour, ":0", t.minutes})
                           : formatPicture(narrow, {hour, ":0", t.minutes});
        };
        // Sunrise lies before noon, hence the negative hour angle, and sunset the same angle after
        // it. The day number goes with the first event only.
        text = event(-rs.hourAngle, "       ##   ##&##", "       ##   ##&#", true) +
               event(rs.hourAngle, "   ##&##", "   ##&#", false);
    }
    const astro::MoonPosition moon = astro::computeMoon(d);
    const float lit = astro::moonIllumination(moon.moonEclipticLongitude, sun.eclipticLongitude);
    return text + formatPicture("  ###.#&      ", {lit, "%"});
}

}  // namespace

// Asks for the month, draws headings and footer, then computes the table row by row.
void showSolunarTable(Session& session) {
    TextConsole& console = session.pc.console;
    const PresentSettings& s = session.settings;
    float month = 0, year = 0;
    askMonthYear(session, month, year);
    const MonthShape shape = monthShape(month, year);
    // A fractional month still needs a name: 7.5 rounds to 8, August. askMonthYear keeps the month
    // within 1 to 12, so the rounded index stays inside the name table.
    const auto nameIndex = static_cast<std::size_t>(std::nearbyint(month));

    console.clear();
    console.setColour(11, 0);
    console.write(formatPicture("      &", {"SOLUNAR DATA FOR:"}));
    console.setColour(14, 0);
    // The degrees come through degreesField, "+##" and "+###".
    console.writeLine(formatPicture("      & &&##  & &&##      & #####",
                                    {"Lat", degreesField("+##", s.latDegrees, s.latitude), ",", s.latMinutes, "Lon",
                                     degreesField("+###", s.lonDegrees, s.longitude), ",", s.lonMinutes,
                                     monthName(static_cast<int>(nameIndex)), year}));
    console.setColour(12, 0);
    console.writeLine(formatPicture("                   &", {"(add one hour for daylight savings time)"}));
    console.setColour(11, 0);
    console.locateRow(4);
    console.write(formatPicture("      &  &  &  &             &  &  &  &",
                                {"Day", "Sunrise", "Sunset", "Moon", "Day", "Sunrise", "Sunset", "Moon"}));
    console.setColour(15, 0);
    // The footer is written before the day rows so that it can be read while they are computed.
    // The cursor must then go back up to row 5.
    console.locateRow(23);
    console.write(formatPicture("           &", {"* * * * *  PRESS ANY KEY TO RETURN TO MAIN MENU  * * * * *"}));
    console.locateRow(5);
    console.setColour(14, 0);

    const astro::Observer observer = astro::observerOf(session.place());
    // Each pass starts with a new line, so the first day lands on row 6 and a sixteenth row on row
    // 21, clear of the footer on row 23.
    for (int r = 1; r <= shape.rows; ++r) {
        if (!console.inkey().empty()) return;
        console.newLine();
        // The repeated middle day of a 29- or 31-day month is left blank.
        const bool blankLeft = (shape.days == 29 && r == 15) || (shape.days == 31 && r == 16);
        // The blank is 39 characters, the width of a half, so the right half keeps its column. In
        // a 31-day month day 16 already stands on the right of row 1.
        console.write(blankLeft ? formatPicture("                                      &", {" "})
                                : half(session, observer, r, month, year));
        console.write(half(session, observer, r + shape.step, month, year));
    }
    waitKey(console);
    console.clear();
}

}  // namespace tellura::screens
