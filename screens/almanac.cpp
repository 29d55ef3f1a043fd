// The almanac page: the present moment's date, Julian date, season, sunrise
// and sunset, daylight, declination, equation of time, distances and Moon.
// TLV35 lays it out over 43 rows, TLC35 over 25 with fewer blank rows.
#include <cmath>

#include "astro/engine.h"
#include "core/lineinput.h"
#include "core/picture.h"
#include "screens/screens.h"
#include "screens/text.h"

namespace tellura::screens {

namespace {

using astro::twoPi;

// Blank rows between the groups of lines, per edition.
struct AlmanacGaps {
    // Row counts handed to Page::gap. The two sets below are filled by position, so a field added
    // or moved here must be added or moved in both.
    int afterDate, afterJulian, afterSeason, betweenRiseSetAndDaylight, afterDaylight,
        afterDeclination, afterEquation, betweenDistances, afterMoonDistance, afterAge,
        afterPhase;
};
constexpr AlmanacGaps vgaGaps{3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
constexpr AlmanacGaps cgaGaps{1, 1, 1, 1, 0, 0, 1, 0, 1, 0, 1};

// The tens digit is tested first, because 11 to 13 take "th" in every hundred: 112 has tens digit
// 1 and gives "th", while 122 has 2 and gives "nd".
std::string_view daySuffix(int n) {
    if ((n / 10) % 10 != 1) {
        switch (n % 10) {
        case 1: return "st day of";
        case 2: return "nd day of";
        case 3: return "rd day of";
        default: break;
        }
    }
    return "th day of";
}

// Four digits and a colon with leading zeros: 05:54.
std::string clockText(float hour, float minute) {
    // The casts cut off fractions without rounding. Each digit is then printed as a number of its
    // own, which keeps the zeros: hour 5 and minute 54.7 give 0, 5, 5 and 4, so "05:54".
    const std::int16_t h = static_cast<std::int16_t>(hour);
    const std::int16_t m = static_cast<std::int16_t>(minute);
    return formatPicture("#", {static_cast<std::int16_t>(h / 10)}) +
           formatPicture("#&#", {static_cast<std::int16_t>(h % 10), ":", static_cast<std::int16_t>(m / 10)}) +
           formatPicture("#", {static_cast<std::int16_t>(m % 10)});
}

// Seconds between today's and the comparison day's event, brought back by
// a day when the two fell on either side of midnight.
float changeSeconds(float today, float before) {
    // A full turn of twoPi is a day of 86400 seconds. An event at 6.282 yesterday and 0.001 today
    // gives about -86370, which the correction below turns into about 30 seconds later.
    float change = (today - before) * 86400.0f / twoPi;
    if (change > 50000) change -= 86400;
    if (change < -50000) change += 86400;
    return change;
}

// Writes one row in pieces: a label, its value or values, then end. The label methods leave colour
// 14 set for the value that follows, so a value written without a label takes whatever colour came
// last. whole sets its own colour and finishes the row itself, so no end belongs after it.
class Page {
public:
    explicit Page(TextConsole& console) : console_(console) {}
    void label(std::string_view picture, std::string_view text) {
        console_.setColour(11, 0);
        console_.write(formatPicture(picture, {text}));
        console_.setColour(14, 0);
    }
    // A label written directly, without a picture.
    void plainLabel(std::string_view text) {
        console_.setColour(11, 0);
        console_.write(text);
        console_.setColour(14, 0);
    }
    void value(std::string_view text) { console_.write(text); }
    void end() { console_.newLine(); }
    void gap(int rows) { blankLines(console_, rows); }
    void whole(int colour, std::string_view text) {
        console_.setColour(colour, 0);
        console_.writeLine(text);
    }

private:
    // Held by reference, so the console must outlive the Page.
    TextConsole& console_;
};

// Sunrise and sunset with their changes, then daylight and its change.
void writeRiseAndSet(Page& page, const astro::SunMoonState& sm, const AlmanacGaps& gaps) {
    const float riseChange = changeSeconds(sm.sunriseAngle, sm.previousSunriseAngle);
    const float setChange = changeSeconds(sm.sunsetAngle, sm.previousSunsetAngle);
    // A later sunset lengthens the day and a later sunrise shortens it: sunset 60 seconds later
    // and sunrise 30 earlier give 60 - (-30) = 90 seconds more.
    const float lengthChange = setChange - riseChange;
    auto changeText = [](float change) {
        // The number is printed without its sign because the words give the direction; a change of
        // 0 reads as "later".
        return formatPicture("   #### &", {std::fabs(change), change < 0 ? "seconds earlier than yesterday"
                                                                      : "seconds later than yesterday"});
    };

    page.label("            &", "SUNRISE:          ");
    page.value(clockText(sm.sunriseHour, sm.sunriseMinute) + changeText(riseChange));
    page.end();
    page.label("             &", "SUNSET:          ");
    page.value(clockText(sm.sunsetHour12, sm.sunsetMinute) + changeText(setChange));
    page.end();
    page.gap(gaps.betweenRiseSetAndDaylight);

    // Daylight of 51.04 percent is 12.25 hours, so 12 whole hours; of its 734.98 minutes, 720
    // belong to those hours and the remaining 14.98 round to 15.
    float hours = std::floor(sm.daylightPercent * 24 / 100);
    float minutes = std::floor(sm.daylightPercent * 1440 / 100 - 60 * hours + 0.5f);
    // Rounding can reach 60: 49.99 percent gives 11 hours and 59.86 minutes, which must show as 12
    // hours 0 minutes.
    if (minutes == 60) {
        minutes = 0;
        hours += 1;
    }
    page.label("  &", "DAYLIGHT INTERVAL:                     ");
    page.value(formatPicture("## & ## &", {hours, "hours", minutes, "minutes"}));
    page.end();
    page.whole(14, formatPicture("                                  #### &",
                                 {std::fabs(lengthChange), lengthChange < 0 ? "seconds less than yesterday"
                                                                            : "seconds more than yesterday"}));
    page.gap(gaps.afterDaylight);
}

// The four rows that stand for rise, set and daylight when the Sun neither
// rises nor sets; the daylight row is left out when either value is 0.
void writePolarRows(Page& page, float latitude, float declination) {
    // Takes no gap counts: the extra line ends are its spacing, the same in both editions.
    page.label("     &", "SUNRISE/SUNSET:           ");
    page.value(formatPicture("&+##.#&", {"None at chosen Latitude (", latitude, " deg)"}));
    page.end();
    page.end();
    // A latitude or declination of exactly 0 lies on neither side of the equator, so there are no
    // signs to compare.
    if (latitude != 0 && declination != 0) {
        // With both on the same side the Sun stays up: latitude 80 with declination 20 is
        // continuous daylight, 80 with -20 continuous night.
        const bool sameSide = (latitude > 0) == (declination > 0);
        // The padding is three blanks shorter before "daylight" than before "night", so both texts
        // end in the same column.
        page.plainLabel(sameSide ? "  DAYLIGHT INTERVAL:                   "
                                 : "  DAYLIGHT INTERVAL:                      ");
        page.value(sameSide ? "Continuous daylight" : "Continuous night");
        page.end();
    }
    page.end();
}

void writeDeclination(Page& page, float declinationDegrees, int month) {
    // Rounds to the tenth that is printed, so the wording agrees with the number shown: 23.44
    // becomes 234 tenths, and -0.04 becomes 0.
    const float r = std::floor(declinationDegrees * 10 + 0.5f) * 0.1f;
    // r moves in steps of 0.1, so only a rounded 0 falls inside these limits; comparing with a
    // margin avoids relying on exact float equality.
    const bool onPlane = r > -0.05f && r < 0.05f;
    // The equinox texts are longer than the north and south ones, so their label has less padding.
    page.label(" &", onPlane ? "DECLINATION OF SUN: " : "DECLINATION OF SUN:       ");
    page.value(formatPicture("+##.# &", {r, "degrees"}));
    if (!onPlane) {
        page.value(formatPicture("  &", {r > 0.05f ? "(sun north of equatorial plane)"
                                                  : "(sun south of equatorial plane)"}));
        page.end();
    } else if (month == 3) {
        page.value(formatPicture("  &", {"(sun on equatorial plane - VERNAL EQUINOX!)"}));
        page.end();
    } else if (month == 9) {
        // AUTUMNAL is two letters longer than VERNAL, so this picture starts with one blank
        // instead of two.
        page.value(formatPicture(" &", {"(sun on equatorial plane - AUTUMNAL EQUINOX!)"}));
        page.end();
    }
    // On the plane in another month the line stays open; the next line end closes it.
}

// Splits the size into minutes and seconds and leaves the sign to the words in brackets, where 0
// counts as "earlier".
void writeEquationOfTime(Page& page, double equationOfTimeMinutes) {
    const double size = std::fabs(equationOfTimeMinutes);
    double m = std::floor(size);
    double s = std::floor((size - m) * 60 + 0.5);
    // Seconds rounded up to 60 carry into the minutes: 3.995 gives 3 and 60, shown as 4 min 0 sec.
    if (s > 59) {
        s = 0;
        m += 1;
    }
    page.label("   &", "EQUATION OF TIME:    ");
    page.value(formatPicture("## & ## &", {m, "min", s, "sec"}));
    page.value(formatPicture("  &", {equationOfTimeMinutes < 0 ? "(clock time later than sundial time)"
                                                               : "(clock time earlier than sundial time)"}));
    page.end();
}

// Places only the gap between its two rows; the one after the Moon's distance is left to
// drawAlmanac.
void writeDistances(Page& page, const astro::Distances& distances, const AlmanacGaps& gaps) {
    page.label("    &", "DISTANCE TO SUN:          ");
    page.value(formatPicture("#########, &      ###.####&",
                             {distances.sunDistanceMiles, "miles", distances.sunDistancePercent, "% of mean"}));
    page.end();
    page.gap(gaps.betweenDistances);
    page.label("   &", "DISTANCE TO MOON:            ");
    page.value(formatPicture("#######, &      ###.####&",
                             {distances.moonDistanceMiles, "miles", distances.moonDistancePercent, "% of mean"}));
    page.end();
}

void writeMoon(Page& page, const astro::SunMoonState& sm, const AlmanacGaps& gaps) {
    page.label("        &", "AGE OF MOON:              ");
    page.value(formatPicture("##.# &", {sm.moonAgeDays, "days of its 29.53 day cycle"}));
    page.end();
    // Uses the same 29.53 day cycle that the row above names: an age of 10 days leaves 19.53.
    page.whole(14, formatPicture("                                   ##.# &",
                                 {29.53f - sm.moonAgeDays, "days until next new moon"}));
    page.gap(gaps.afterAge);
    page.label("      &", "PHASE OF MOON:                        ");
    // The lit share alone does not tell which half of the cycle it is, so moonWaxing chooses the
    // word.
    page.value(formatPicture("###.#& &", {sm.moonIlluminatedPercent, "%", sm.moonWaxing ? "waxing" : "waning"}));
    page.end();
}

}  // namespace

// Works out the facts once, stores them in the session and prints them from top to bottom. The
// rows are written one after another, not placed by number, so a row or gap added anywhere moves
// everything below it.
void drawAlmanac(Session& session) {
    TextConsole& console = session.pc.console;
    const PresentSettings& settings = session.settings;
    // The rise and set passed in are those held in session.sky from before, so this call must come
    // before session.sky is replaced below.
    const astro::AlmanacFacts facts = astro::almanacFacts(session.now(), session.place(), session.sky.riseAndSet());
    session.shown = facts.shown;
    session.sky = facts.sky;
    const ShownDateTime& shown = facts.shown;
    const astro::SunMoonState& sm = facts.sky;

    if (session.vga()) {
        console.setMode(DisplayMode::Text43);
    } else {
        textMode80(session);
    }
    console.clear();
    const AlmanacGaps& gaps = session.vga() ? vgaGaps : cgaGaps;
    Page page(console);

    // Three more rows at the top, blank, title, blank, which only the 43 row layout gets.
    if (session.vga()) {
        page.whole(15, "");
        page.whole(15, formatPicture("                           &", {"- - -   A L M A N A C  - - -"}));
        page.end();
    }
    // Day 172 of 2026 reads "June 21, the 172nd day of 2026": the suffix text already carries "day
    // of".
    page.whole(15, formatPicture("                    & & ##& ###& ####",
                                 {weekdayName(facts.weekday), monthName(shown.month), shown.day, ", the",
                                  facts.dayOfYear, daySuffix(facts.dayOfYear), shown.year}));
    page.gap(gaps.afterDate);

    page.label("        &", "JULIAN DATE:                        ");
    page.value(formatPicture("########.##", {facts.julianDate}));
    page.end();
    page.gap(gaps.afterJulian);

    page.label("             &", "SEASON:                           ");
    page.value(facts.season.seasonName);
    page.end();
    page.whole(14, formatPicture("                         ##.# &",
                                 {facts.season.daysToNextSeason, std::string_view(facts.season.seasonText)}));
    page.gap(gaps.afterSeason);

    // Exactly one of the two branches fills the rise, set and daylight part; the declination
    // follows either way.
    if (sm.noRiseSet == 1) {
        writePolarRows(page, settings.latitude, sm.sunDeclinationDegrees);
    } else {
        writeRiseAndSet(page, sm, gaps);
    }
    writeDeclination(page, sm.sunDeclinationDegrees, shown.month);
    page.gap(gaps.afterDeclination);
    writeEquationOfTime(page, sm.equationOfTimeMinutes);
    page.gap(gaps.afterEquation);
    writeDistances(page, facts.distances, gaps);
    page.gap(gaps.afterMoonDistance);
    writeMoon(page, sm, gaps);
    page.gap(gaps.afterPhase);

    page.whole(15, formatPicture("                 &", {"- - - PRESS ANY KEY TO RETURN TO MAIN MENU - - -"}));
}

// The page is drawn once and does not move on with the clock while it waits for a key.
void showAlmanac(Session& session) {
    drawAlmanac(session);
    waitKey(session.pc.console);
    session.pc.console.clear();
}

}  // namespace tellura::screens
