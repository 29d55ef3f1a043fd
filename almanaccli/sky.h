// The engine's numbers for a place, a local date and a zone: the events of
// a day, the Moon, the almanac page's values and the month table's rows.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "almanaccli/place.h"
#include "almanaccli/zone.h"
#include "astro/engine.h"
#include "core/settings.h"

namespace tellura::almanaccli {

// A date of the programs' calendar (Julian before 1582-10-15).
struct LocalDate {
    int year = 2000, month = 1, day = 1;
};

// A local date and clock time in the zone.
struct LocalMoment {
    LocalDate date;
    int hour = 12, minute = 0, second = 0;
};

// An instant, with the zone's reading of it.
struct Instant {
    double universalJulianDate = 0;
    LocalMoment local;        // in the zone at that instant
    int offsetMinutes = 0;    // of the zone at that instant
};
std::string isoText(const Instant& instant);   // 2026-12-26T16:33:00+09:00
std::string clockText(const Instant& instant); // 16:33
std::string dateText(const LocalDate& date);   // 2026-12-26

// The nine events of a day, in the order of `eventNames`.
enum class Event {
    AstronomicalDawn, NauticalDawn, CivilDawn, Sunrise, Noon, Sunset, CivilDusk, NauticalDusk, AstronomicalDusk
};
inline constexpr int eventCount = 9;
// "astronomical-dawn" ... as the command line names them.
extern const std::array<const char*, eventCount> eventNames;
// "astronomicalDawn" ... as JSON and CSV name them.
extern const std::array<const char*, eventCount> eventFields;
bool eventNamed(std::string_view name, Event& out);

// The present settings the screens would hold for the place with the zone's
// offset: the zone hours and the daylight-saving switch, the position in
// degrees and minutes.
PresentSettings settingsFor(const Place& place, const ZoneOffset& offset);

// The Julian date of a local date at 0 h, in the programs' calendar.
double localMidnight(const LocalDate& date);
// The local date and time of a local Julian date, to the second.
LocalMoment localMomentOf(double localJulianDate);
// The instant a universal Julian date is, read in the zone.
Instant instantOf(double universalJulianDate, const Zone& zone);

struct DayEvents {
    LocalDate date;
    std::array<std::optional<Instant>, eventCount> events;   // none when it does not happen that day
    // Why an event is missing: the Sun stays above its altitude all day
    // (+1) or below it (-1).
    std::array<int, eventCount> missing{};
    // Sunrise to sunset, minutes (as the almanac page rounds them); 1440 in
    // polar day, 0 in polar night.
    int daylightMinutes = 0;
    enum Polar { None, Day, Night } polar = None;
    float moonIlluminatedPercent = 0;   // the month table's Moon of local noon
};

// The events of a local date's day: the day Sun of local noon, each time
// rounded to the minute as the screens do; dawns before and dusks after
// that day's noon. offsetSeconds is added to every event.
DayEvents dayEvents(const Place& place, const Zone& zone, const LocalDate& date, int offsetSeconds = 0);

// What the almanac page shows for the place at a local moment.
struct Almanac {
    LocalMoment moment;
    Instant instant;                        // the same moment
    ZoneOffset offset;
    astro::AlmanacFacts facts;
    DayEvents day;
    float sunriseChangeSeconds = 0, sunsetChangeSeconds = 0, daylightChangeSeconds = 0;
    float sunDeclinationShown = 0;          // to a tenth, as the page rounds it
    double moonSubLatitude = 0, moonSubLongitude = 0;   // degrees, north and east positive
    Instant evaluated;                      // the instant of the Sun and Moon values
};
Almanac almanacAt(const Place& place, const Zone& zone, const LocalMoment& moment);

// One row of the month table.
struct MonthDay {
    LocalDate date;
    std::optional<Instant> sunrise, sunset;   // none as the table writes "none"
    float moonIlluminatedPercent = 0;
};
std::vector<MonthDay> monthTable(const Place& place, const Zone& zone, int year, int month);

// The first event (with the offset added) strictly after `after`, searched
// from the day before `after` up to a year ahead; none when it does not
// happen in that time.
std::optional<Instant> nextEvent(const Place& place, const Zone& zone, Event event, int offsetSeconds,
                                 double afterUniversalJulianDate);

// Days in a month of the programs' calendar.
int monthLength(int year, int month);

}  // namespace tellura::almanaccli
