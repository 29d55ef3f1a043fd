/*
 * Writes the dates, position, clocks, map name, key hints and Sun and Moon rows at fixed text
 * positions. drawPanel hands its inputs to one helper for each section, and nothing is kept
 * between calls. sunRowText and moonRowText only build strings, which drawSunAndMoonRows places;
 * drawClockFields also works alone, to refresh minutes and seconds between full redraws.
 */
#include "vgamap/panel.h"

#include <cmath>
#include <string>

#include "core/picture.h"
#include "vgamap/overlays.h"

namespace tellura::vgamap {

namespace {

// Each word fills eight characters, the panel's width, so that one fully replaces another when the
// map changes.
constexpr const char* mapWords[] = {"elevat'n", " natural", "national"};

void write(VgaScreen& vga, int row, int column, std::string_view text, int colour) {
    vga.textAt(row, column, text, colour);
}

std::string dateText(double julianDate) {
    astro::CalendarDate date = astro::julianToCalendar(julianDate);
    return formatPicture("& ##", {monthAbbreviation(date.month), date.day});
}

void drawDates(VgaScreen& vga, const astro::SunMoonState& sky) {
    double dayStart = sky.dayStartJulianDate;
    write(vga, 1, 1, dateText(dayStart), ValueColour);
    // Adding one to a Julian date gives the next day, so month and year ends need no care here.
    // The year below belongs to the first date.
    write(vga, 2, 1, dateText(dayStart + 1), ValueColour);
    std::int16_t year = astro::julianToCalendar(dayStart).year;
    // A negative year gets a fifth place for its minus sign.
    write(vga, 3, 1, formatPicture(year < 0 ? "#####" : "####", {year}), ValueColour);
}

void drawArrow(VgaScreen& vga, int colour) {
    // The shaft rises from (35,60), bends at (50,38) and runs right to the tip at (65,38); the
    // last two strokes start again from the tip to form the head.
    vga.line(35, 60, 50, 38, colour);
    vga.lineFromPen(65, 38, colour);
    vga.line(65, 38, 60, 35, colour);
    vga.line(65, 38, 60, 41, colour);
}

void drawLegend(VgaScreen& vga, int label) {
    const char* legend[] = {"TIMEZONE", "HOURS:", "Add 1 in", "daylight", "savings", "areas"};
    for (int i = 0; i < 6; ++i) write(vga, 5 + i, 1, legend[i], label);
}

void drawPosition(VgaScreen& vga, const PresentSettings& settings, int label) {
    write(vga, 13, 1, "LAT:", label);
    write(vga, 14, 1,
          degreesField("+###", settings.latDegrees, settings.latitude) +
              formatPicture(" ##", {settings.latMinutes}),
          ValueColour);
    write(vga, 15, 1, "LONG:", label);
    write(vga, 16, 1,
          degreesField("+###", settings.lonDegrees, settings.longitude) +
              formatPicture(" ##", {settings.lonMinutes}),
          ValueColour);
}

// "##&" with the hour and ":", a leading zero over the blank below 10.
void drawHourField(VgaScreen& vga, int row, int hour) {
    write(vga, row, 1, formatPicture("##&", {hour, std::string_view(":")}), ValueColour);
    if (hour < 10) write(vga, row, 1, "0", ValueColour);
}

void drawTimes(VgaScreen& vga, const PanelInputs& in) {
    int label = in.labelColour;
    write(vga, 18, 1, "LOCAL", label);
    write(vga, 19, 1, in.settings.daylightSaving == 1 ? "DAYLIGHT" : "STANDARD", label);
    write(vga, 20, 1, "TIME:", label);
    drawHourField(vga, 21, astro::twelveHour(in.shown.hour));
    write(vga, 22, 1, formatPicture("  &", {std::string_view(in.shown.hour < 12 ? "(AM)" : "(PM)")}),
          ValueColour);
    write(vga, 23, 1, "GMT:", label);
    float gmt = astro::greenwichHours(astro::placeOf(in.settings), in.shown.hour, in.shown.minute, in.clockSeconds);
    // Rounding down keeps the hour in step with the minutes beside it: 18.75 shows as 18, where
    // rounding to nearest would give 19.
    drawHourField(vga, 24, static_cast<int>(std::floor(gmt)));
    drawClockFields(vga, in.shown.minute, in.clockSeconds);
}

void drawMapName(VgaScreen& vga, int mapNumber, int label) {
    write(vga, 26, 1, "MAP: ", label);
    write(vga, 26, 6, std::to_string(mapNumber), ValueColour);
    // The number is written whatever it is, the word only when it can index mapWords.
    if (mapNumber >= 1 && mapNumber <= 3) write(vga, 27, 1, mapWords[mapNumber - 1], ValueColour);
}

void drawHints(VgaScreen& vga, int label) {
    write(vga, 29, 2, "ESC", 15);
    write(vga, 29, 5, " for Main Menu", label);
    write(vga, 30, 2, "M", 15);
    write(vga, 30, 3, " for Map Options", label);
    vga.rectangle(0, 447, 150, 479, 15);
}

void drawSunAndMoonRows(VgaScreen& vga, const PanelInputs& in) {
    const astro::SunMoonState& state = in.sky;
    write(vga, 29, 24, "SUN", in.labelColour);
    write(vga, 29, 30, "RISE  SET   DAYLIGHT", in.labelColour);
    std::string sun = sunRowText(state, in.settings.latitude);
    if (!sun.empty()) {
        // A risen and set Sun starts in column 29; the no-rise texts in 30.
        int column = state.noRiseSet == 0 ? 29 : 30;
        write(vga, 30, column, sun, ValueColour);
    }
    write(vga, 29, 54, "MOON", in.labelColour);
    write(vga, 29, 62, "AGE       PHASE", in.labelColour);
    write(vga, 30, 60, moonRowText(state), ValueColour);
}

}  // namespace

std::string_view monthAbbreviation(int month) {
    static constexpr std::string_view names[13] = {"",    "JAN", "FEB", "MAR", "APR", "May", "JUN",
                                                   "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    // The empty first entry lets months 1 to 12 index directly; the range is not checked.
    return names[month];
}

std::string sunRowText(const astro::SunMoonState& state, float latitude) {
    if (state.noRiseSet == 0) {
        std::string text = formatPicture(
            "##&## ##&##   ##.##&",
            {state.sunriseHour, std::string_view(":"), state.sunriseMinute, state.sunsetHour12,
             std::string_view(":"), state.sunsetMinute, state.daylightPercent, std::string_view("%")});
        // The picture has fixed widths, with the tens of the minutes at offsets 3 and 9. A sunrise
        // at 6:05 is formatted with a blank there, which the zero replaces, so these offsets must
        // follow any change of the picture.
        if (state.sunriseMinute < 10) text[3] = '0';   // column 32
        if (state.sunsetMinute < 10) text[9] = '0';    // column 38
        return text;
    }
    float declination = state.sunDeclinationDegrees;
    // With no rising or setting, a Sun on the observer's side of the equator is up all day and one
    // on the other side stays down: latitude 75 with declination 20 gives 100%.
    if ((latitude > 0 && declination > 0) || (latitude < 0 && declination < 0))
        return formatPicture("&", {std::string_view("---   ---     100%")});
    if ((latitude > 0 && declination < 0) || (latitude < 0 && declination > 0))
        return formatPicture("&", {std::string_view("---   ---      0%")});
    // A latitude or declination of exactly zero fits neither case, and drawSunAndMoonRows then
    // writes no Sun values.
    return "";
}

std::string moonRowText(const astro::SunMoonState& state) {
    float lit = state.moonIlluminatedPercent;
    std::string_view day = "DAY";
    if (lit <= 2.5f) return formatPicture("##.# &     &", {state.moonAgeDays, day, std::string_view("NEW")});
    if (lit >= 97.5f)
        return formatPicture("##.# &    &", {state.moonAgeDays, day, std::string_view("FULL")});
    // The share is now above 2.5 and below 97.5, so two digits hold it and 100 never reaches this
    // picture.
    return formatPicture("##.# &  ##& &", {state.moonAgeDays, day, lit, std::string_view("%"),
                                            std::string_view(state.moonWaxing ? "WAXING" : "WANING")});
}

// Minute 5 and second 7 come out as 05:07. The same text serves both clocks, and the hours in
// front are left alone, so a change of hour needs drawPanel.
void drawClockFields(VgaScreen& vga, int minute, int seconds) {
    std::string text = formatPicture("##&##", {minute, std::string_view(":"), seconds});
    if (minute < 10) text[0] = '0';
    if (seconds < 10) text[3] = '0';
    write(vga, 21, 4, text, ValueColour);
    write(vga, 24, 4, text, ValueColour);
}

void drawPanel(VgaScreen& vga, const PanelInputs& in) {
    drawDates(vga, in.sky);
    drawArrow(vga, in.labelColour);
    drawLegend(vga, in.labelColour);
    drawPosition(vga, in.settings, in.labelColour);
    drawTimes(vga, in);
    drawMapName(vga, in.settings.mapNumber, in.labelColour);
    drawHints(vga, in.labelColour);
    drawSunAndMoonRows(vga, in);
}

}  // namespace tellura::vgamap
