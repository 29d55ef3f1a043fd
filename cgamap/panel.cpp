/*
 * Writes the map's surrounding text in the stroke font at fixed pixel positions. A build draws the
 * labels and then the values over them, and the caller captures the result as one panel image.
 * Between builds only the two clocks are cleared and redrawn, each second. Every value function
 * makes its own pen and sets its own position and colour, while within a function the pen carries
 * on from where the last glyph ended.
 */
#include "cgamap/panel.h"

#include <cmath>
#include <cstdlib>

#include "cgamap/strokefont.h"

namespace tellura::cgamap {

namespace {

constexpr int StripBaseline = 199;   // bottom row of the map + 13

// Rounds down, not toward zero: -0.5 gives -1. The degree fields therefore take the absolute value
// first.
int wholePart(float value) { return static_cast<int>(std::floor(value)); }

// The digits of v in tens, units, point, then `decimals` decimal digits,
// each decimal the integer part of the remaining fraction times 10. A tens
// digit of 0 is a 2-pixel blank.
void decimalField(StrokePen& pen, float value, int decimals) {
    // 47.323 with two decimals gives 4 and 7, then 3 from 3.23 and 2 from 2.3. Further decimals
    // are cut off, so callers add half a unit of the last place beforehand. Hundreds are dropped,
    // so the field suits values from 0 to below 100.
    const int whole = wholePart(value);
    pen.digit(whole / 10 % 10, blankZeroDigits);
    pen.digit(whole % 10);
    pen.drawGlyph('.');
    float remaining = value - static_cast<float>(whole);
    for (int i = 0; i < decimals; ++i) {
        remaining *= 10.0f;
        const int digit = wholePart(remaining);
        pen.digit(digit);
        remaining -= static_cast<float>(digit);
    }
}

// Minutes and seconds after the hour's colon; the whole row is cleared
// first, so no stroke of an earlier digit is left over.
void clockField(StrokePen& pen, int bottom, int minute, int seconds) {
    // A fixed start to the right of the hour and its colon, which a different pen has drawn.
    pen.moveTo(10, bottom);
    pen.setColour(3);
    pen.twoDigits(minute);
    pen.drawGlyph(':');
    pen.twoDigits(seconds);
}

}  // namespace

void drawPanelLabels(CgaScreen& screen) {
    StrokePen pen(screen);
    pen.write(8, 27, "TIME", 2);
    pen.pointer();
    pen.write(7, 33, "ZONE", 2);
    pen.write(6, 39, "HOUR:", 2);
    pen.write(2, 46, "(", 2);
    // AM in colour 3 and PM in colour 1 are the key to the hour labels on the map, which use the
    // same two colours.
    pen.setColour(3);
    pen.text("AM");
    pen.setColour(2);
    pen.text("-");
    pen.setColour(1);
    pen.text("PM");
    pen.setColour(2);
    pen.text(")");
    pen.write(2, 53, "ADD", 2);
    pen.skip(2);
    pen.text("1");
    pen.skip(2);
    pen.text("IN");
    pen.write(0, 59, "DAYLIGHT", 2);
    // Adds one pixel at the position the pen holds after the word, so it has to follow the write
    // directly.
    screen.setPixel(pen.x(), pen.y(), 2);
    pen.write(2, 65, "SAVINGS", 2);
    pen.write(5, 71, "AREAS", 2);
    pen.write(7, 84, "LAT:", 2);
    pen.write(5, 99, "LONG:", 2);
    pen.write(6, 137, "TIME:", 2);
    pen.write(0, 167, "GREEN'CH", 2);
    screen.setPixel(pen.x(), pen.y(), 2);
    pen.write(6, 173, "MEAN", 2);
    pen.write(6, 179, "TIME:", 2);
    pen.write(29, 196, "SUN:", 2);
    pen.write(65, 193, "RISE:", 2);
    pen.write(92, 193, "SET:", 2);
    pen.write(116, 193, "DAYLIGHT:", 2);
    pen.write(172, 196, "MOON:", 2);
    pen.write(217, 193, "AGE:", 2);
    pen.write(250, 193, "PHASE:", 2);
    screen.rectangle(284, 186, 319, 199, 1);
    pen.write(296, 191, "ESC", 1);
    pen.write(286, 197, "FOR", 1);
    pen.skip(4);
    pen.text("MENU");
}

// The first date stands beside the upper bar and the next day's beside the lower one. Adding 1 to
// the Julian date before converting carries over month and year ends, as from 31 January to 1
// February.
void drawBarDates(CgaScreen& screen, double dayStartJulianDate) {
    StrokePen pen(screen);
    const double days[2] = {dayStartJulianDate, dayStartJulianDate + 1};
    const int bottoms[2] = {4, 10};
    for (int i = 0; i < 2; ++i) {
        const astro::CalendarDate date = astro::julianToCalendar(days[i]);
        pen.moveTo(0, bottoms[i]);
        pen.setColour(3);
        pen.month(date.month);
        pen.skip(2);
        pen.twoDigits(date.day);
        pen.setColour(2);
        pen.arrow();
    }
}

void drawYear(CgaScreen& screen, int year) {
    StrokePen pen(screen);
    pen.moveTo(0, 16);
    pen.setColour(3);
    if (year < 0) pen.drawGlyph('-');
    // In C++ the remainder of a negative number is not positive, so the digits are taken from the
    // magnitude: -44 gives the minus sign, then 0, 0, 4, 4.
    const int magnitude = std::abs(year);
    pen.digit(magnitude / 1000 % 10);
    pen.digit(magnitude / 100 % 10);
    pen.digit(magnitude / 10 % 10);
    pen.digit(magnitude % 10);
}

void drawLatitude(CgaScreen& screen, const PresentSettings& settings) {
    StrokePen pen(screen);
    pen.moveTo(0, 90);
    pen.setColour(3);
    // The sign comes from the whole signed latitude, not from the degrees, so half a degree south
    // still gets its minus although its degrees are 0. Zero itself gets a plus.
    pen.drawGlyph(settings.latitude < 0 ? '-' : '+');
    pen.skip(1);
    pen.twoDigits(wholePart(std::fabs(settings.latDegrees)));
    pen.drawGlyph(glyph::Degree);
    pen.twoDigits(wholePart(settings.latMinutes));
    pen.drawGlyph(glyph::Minute);
}

void drawLongitude(CgaScreen& screen, const PresentSettings& settings) {
    StrokePen pen(screen);
    pen.moveTo(0, 105);
    pen.setColour(3);
    // West is positive, so a place east of Greenwich shows a minus.
    pen.drawGlyph(settings.longitude < 0 ? '-' : '+');
    pen.skip(1);
    const int degrees = wholePart(std::fabs(settings.lonDegrees));
    // 122 degrees are drawn as 1 and then 22.
    pen.digit(degrees / 100 % 10, noneZeroDigits);
    pen.twoDigits(degrees % 100);
    pen.drawGlyph(glyph::Degree);
    pen.twoDigits(wholePart(settings.lonMinutes));
    pen.drawGlyph(glyph::Minute);
}

// Draws the hour, its colon and the AM or PM line only; the minutes and seconds are added by
// drawClockFields. The half of the day is taken from the 24-hour value, since the 12-hour one no
// longer tells it.
void drawLocalHour(CgaScreen& screen, int hour) {
    StrokePen pen(screen);
    const int hour12 = astro::twelveHour(hour);
    pen.moveTo(0, 143);
    pen.setColour(3);
    pen.twoDigits(hour12);
    pen.drawGlyph(':');
    pen.moveTo(7, 150);
    pen.text("(");
    pen.drawGlyph(hour < 12 ? 'A' : 'P');
    pen.text("M)");
}

// Both forms end on row 131, just above the fixed TIME label; the daylight form needs a third line
// and so starts 6 rows higher.
void drawStandardOrDaylight(CgaScreen& screen, float daylightSaving) {
    StrokePen pen(screen);
    if (daylightSaving == 0) {
        pen.write(5, 125, "LOCAL", 2);
        pen.write(0, 131, "ST'ND'RD", 2);
    } else {
        pen.write(5, 119, "LOCAL", 2);
        pen.write(0, 125, "DAYLIGHT", 2);
        screen.setPixel(pen.x(), pen.y(), 2);
        pen.write(0, 131, "SAVINGS", 2);
    }
}

void drawGreenwichHour(CgaScreen& screen, float greenwichHours) {
    StrokePen pen(screen);
    pen.moveTo(0, 185);
    pen.setColour(3);
    pen.twoDigits(wholePart(greenwichHours));
    pen.drawGlyph(':');
}

void drawSunStrip(CgaScreen& screen, const astro::SunMoonState& sunMoon, float latitude) {
    StrokePen pen(screen);
    pen.setColour(3);
    // With no sunrise or sunset the times become dashes. Latitude and declination of the same sign
    // mean a Sun that stays up: 70 with 23.4 gives 100%, 70 with -23.4 gives 0%. If either is
    // exactly 0, no percentage is written.
    if (sunMoon.noRiseSet == 1) {
        pen.write(66, StripBaseline, "---", 3);
        pen.write(92, StripBaseline, "---", 3);
        const float declination = sunMoon.sunDeclinationDegrees;
        if ((latitude > 0 && declination > 0) || (latitude < 0 && declination < 0))
            pen.write(123, StripBaseline, "100%", 3);
        else if ((latitude > 0 && declination < 0) || (latitude < 0 && declination > 0))
            pen.write(127, StripBaseline, "0%", 3);
        return;
    }
    pen.moveTo(64, StripBaseline);
    pen.twoDigits(sunMoon.sunriseHour12);
    pen.drawGlyph(':');
    // Minutes are cut, not rounded, so 59.7 shows 59 and can't turn into 60 beside an unchanged
    // hour.
    pen.twoDigits(wholePart(sunMoon.sunriseMinute));
    pen.moveTo(89, StripBaseline);
    pen.twoDigits(sunMoon.sunsetHour12);
    pen.drawGlyph(':');
    pen.twoDigits(wholePart(sunMoon.sunsetMinute));
    pen.moveTo(120, StripBaseline);
    // 47.318 becomes 47.323 and prints as 47.32; without the added 0.005 it would print 47.31.
    decimalField(pen, sunMoon.daylightPercent + 0.005f, 2);
    pen.skip(3);
    pen.drawGlyph('%');
}

void drawMoonStrip(CgaScreen& screen, const astro::SunMoonState& sunMoon,
                   std::string_view moonTrend) {
    StrokePen pen(screen);
    pen.moveTo(208, StripBaseline);
    pen.setColour(3);
    // An age of 14.76 becomes 14.81 and prints as 14.8.
    decimalField(pen, sunMoon.moonAgeDays + 0.05f, 1);
    pen.skip(3);
    pen.text("DAY");

    // The phase goes by the rounded percentage.
    const int percent = wholePart(sunMoon.moonIlluminatedPercent + 0.5f);
    pen.moveTo(242, StripBaseline);
    // 97.5 rounds to 98 and reads FULL, and 2.4 rounds to 2 and reads NEW. Only 3 to 97 are left
    // for the number, so two digits are enough.
    if (percent > 97) {
        pen.skip(11);
        pen.text("FULL");
    } else if (percent < 3) {
        pen.skip(13);
        pen.text("NEW");
    } else {
        pen.digit(percent / 10 % 10, blankZeroDigits);
        pen.digit(percent % 10);
        pen.text("%WA");
        // Completes the word as WAXING or WANING; a trend other than "WAX" counts as waning.
        pen.drawGlyph(moonTrend == "WAX" ? 'X' : 'N');
        pen.text("ING");
    }
}

void drawPanelValues(CgaScreen& screen, const PanelData& data) {
    drawBarDates(screen, data.sunMoon.dayStartJulianDate);
    // The year belongs to the upper bar's date, so when that is 31 December the lower bar's 1
    // January is already in the next year.
    drawYear(screen, astro::julianToCalendar(data.sunMoon.dayStartJulianDate).year);
    drawLatitude(screen, data.settings);
    drawLongitude(screen, data.settings);
    drawLocalHour(screen, data.shown.hour);
    drawStandardOrDaylight(screen, data.settings.daylightSaving);
    drawGreenwichHour(screen, data.greenwichHours);
    drawSunStrip(screen, data.sunMoon, data.settings.latitude);
    drawMoonStrip(screen, data.sunMoon, data.moonTrend);
}

void drawClockFields(CgaScreen& screen, const ShownDateTime& shown, int seconds, float greenwichHours) {
    // The hours are redrawn with the seconds: they change at the turn of
    // the hour, a second before the rebuild.
    StrokePen pen(screen);
    // Each row is cleared before the hour is drawn, because the hour and clockField share it and a
    // later clearing would wipe the hour out. The rectangles end at column 27, short of the map
    // frame at 30.
    screen.filledRectangle(0, 139, 27, 143, 0);
    screen.filledRectangle(7, 146, 27, 150, 0);
    drawLocalHour(screen, shown.hour);
    clockField(pen, 143, shown.minute, seconds);
    screen.filledRectangle(0, 181, 27, 185, 0);
    drawGreenwichHour(screen, greenwichHours);
    clockField(pen, 185, shown.minute, seconds);
}

}  // namespace tellura::cgamap
