/*
 * Turns a place, a zone and a local date or moment into the engine's astronomical numbers and the
 * texts that show them. dayEvents is the centre: settingsFor puts the place and the zone's offset
 * in the engine's terms, the day's Sun gives hour angles, and instantOf makes each one an Instant.
 * almanacAt, monthTable and nextEvent build on it for a single moment, a run of days and a forward
 * search. Local times are Julian dates shifted by the zone's offset, so Universal Time is local
 * time minus offset. Event arrays are indexed by Event, and an empty entry means the event does
 * not happen that day.
 */
#include "almanaccli/sky.h"

#include <cmath>
#include <cstdio>

#include "astro/twilight.h"

namespace tellura::almanaccli {

// Both tables keep the order of Event, because eventNamed turns an index straight into an Event. A
// value added or moved in the enum has to be added or moved here too.
const std::array<const char*, eventCount> eventNames = {
    "astronomical-dawn", "nautical-dawn", "civil-dawn", "sunrise",         "noon",
    "sunset",            "civil-dusk",    "nautical-dusk", "astronomical-dusk"};
const std::array<const char*, eventCount> eventFields = {
    "astronomicalDawn", "nauticalDawn", "civilDawn", "sunrise",         "noon",
    "sunset",           "civilDusk",    "nauticalDusk", "astronomicalDusk"};

// Matches the whole name, case included, and leaves out untouched when nothing fits.
bool eventNamed(std::string_view name, Event& out) {
    for (int i = 0; i < eventCount; ++i) {
        if (name == eventNames[i]) {
            out = static_cast<Event>(i);
            return true;
        }
    }
    return false;
}

namespace {

// A clock that always reads one local moment.
class FixedClock : public SystemClock {
public:
    // The date text has the month first, 12-26-2026 for 26 December, and the time is given twice,
    // as text and as seconds since midnight: 18:30:00 is 66600.
    explicit FixedClock(const LocalMoment& m) {
        char date[32], time[32];
        std::snprintf(date, sizeof date, "%02d-%02d-%04d", m.date.month, m.date.day, m.date.year);
        std::snprintf(time, sizeof time, "%02d:%02d:%02d", m.hour, m.minute, m.second);
        reading_.date = date;
        reading_.time = time;
        reading_.seconds = m.hour * 3600.0 + m.minute * 60.0 + m.second;
    }
    ClockReading now() override { return reading_; }
    double elapsed() override { return 0; }

private:
    ClockReading reading_;
};

// Degrees and minutes as the position entry keeps them: the sign on the
// degrees, the minutes rounded and never negative.
void degreesAndMinutes(float value, float& degrees, float& minutes) {
    const double size = std::fabs(static_cast<double>(value));
    double whole = std::floor(size);
    double parts = std::floor((size - whole) * 60 + 0.5);
    // Rounding can fill a whole degree: 35.996 has 59.76 minutes, which round to 60 and so become
    // 36 degrees 0 minutes.
    if (parts >= 60) {
        parts = 0;
        whole += 1;
    }
    degrees = static_cast<float>(value < 0 ? -whole : whole);
    minutes = static_cast<float>(parts);
}

// The page's daylight: whole hours and minutes of a percentage of a day.
int daylightMinutesOf(float daylightPercent) {
    // 40 percent of a day is 9.6 hours: 9 whole hours, then 576 - 540 = 36 minutes, so 576 is
    // returned.
    float hours = std::floor(daylightPercent * 24 / 100);
    float minutes = std::floor(daylightPercent * 1440 / 100 - 60 * hours + 0.5f);
    if (minutes == 60) {
        minutes = 0;
        hours += 1;
    }
    return static_cast<int>(hours * 60 + minutes);
}

float changeSeconds(float today, float before) {
    float change = (today - before) * 86400.0f / astro::twoPi;
    // A full turn stands for a day, so an event that slips across the zero angle seems to jump by
    // almost 86400 seconds. From 86340 to 20 the difference is -86320, and adding a day gives the
    // true change of 80.
    if (change > 50000) change -= 86400;
    if (change < -50000) change += 86400;
    return change;
}

LocalDate dateOf(const astro::CalendarDate& c) { return {c.year, c.month, c.day}; }

}  // namespace

// The engine takes day, month, year in that order. Julian days begin at noon, so a midnight ends
// in .5 and adding 0.5 to it gives noon of the same date.
double localMidnight(const LocalDate& date) {
    return astro::calendarToJulian(date.day, static_cast<float>(date.month), static_cast<float>(date.year));
}

LocalMoment localMomentOf(double localJulianDate) {
    // The whole number found here is the Julian date of that calendar date's noon, and what is
    // left over is the time since midnight.
    double day = std::floor(localJulianDate + 0.5);
    long long seconds = std::llround((localJulianDate + 0.5 - day) * 86400.0);
    // Rounding to the second can reach 24:00:00, as for 23:59:59.6; that is 00:00:00 of the next
    // date.
    if (seconds >= 86400) {
        seconds -= 86400;
        day += 1;
    }
    LocalMoment m;
    m.date = dateOf(astro::julianToCalendar(day));
    m.hour = static_cast<int>(seconds / 3600);
    m.minute = static_cast<int>(seconds / 60 % 60);
    m.second = static_cast<int>(seconds % 60);
    return m;
}

Instant instantOf(double universalJulianDate, const Zone& zone) {
    Instant i;
    i.universalJulianDate = universalJulianDate;
    // The offset is looked up at the instant itself, so the local reading is right on both sides
    // of a clock change.
    i.offsetMinutes = zone.at(universalJulianDate).totalMinutes;
    i.local = localMomentOf(universalJulianDate + i.offsetMinutes / 1440.0);
    return i;
}

std::string dateText(const LocalDate& date) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

std::string isoText(const Instant& instant) {
    char text[64];
    std::snprintf(text, sizeof text, "%sT%02d:%02d:%02d%s", dateText(instant.local.date).c_str(), instant.local.hour,
                  instant.local.minute, instant.local.second, offsetText(instant.offsetMinutes).c_str());
    return text;
}

std::string clockText(const Instant& instant) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", instant.local.hour, instant.local.minute);
    return text;
}

int monthLength(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Before 1582 every fourth year is a leap year, so February 1500 has 29 days while February
    // 1900 has 28. The month must be 1 to 12, as it indexes the table unchecked.
    const bool leap = year < 1582 ? year % 4 == 0 : (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return days[month - 1] + (month == 2 && leap ? 1 : 0);
}

PresentSettings settingsFor(const Place& place, const ZoneOffset& offset) {
    PresentSettings s;
    s.latitude = static_cast<float>(place.latitude);
    // Place counts longitude positive to the east, the settings positive to the west; the tests on
    // s.longitude below rely on this sign, negative being east.
    s.longitude = static_cast<float>(-place.longitude);
    degreesAndMinutes(s.latitude, s.latDegrees, s.latMinutes);
    degreesAndMinutes(s.longitude, s.lonDegrees, s.lonMinutes);
    // The zone is hours west of Greenwich, 0 up to 24; zones 13 to 23 lie
    // east of it and zone 12 on the side of the longitude. An offset the
    // zones cannot hold (12 hours on the other side of the date line, 13
    // and 14 hours east) is the nearest zone with the rest carried as
    // daylight saving, which the engine adds the same way.
    const double daylight = offset.daylightMinutes / 60.0;
    // Standard time only, with the daylight part taken out. New York in summer has a total of -240
    // and 60 of daylight, which gives 5 hours west and a daylight saving of 1.
    const double west = -(offset.totalMinutes - offset.daylightMinutes) / 60.0;
    double zone = west, extra = 0;
    if (west > 12 || (west == 12 && s.longitude < 0)) {
        zone = 11;
        extra = 11 - west;
    } else if (west < -12 || (west == -12 && s.longitude >= 0)) {
        zone = 13;
        // Zone 13 is 11 hours east, so an offset of +13:00 (west = -13) becomes zone 13 with 2
        // extra hours.
        extra = -11 - west;
    } else if (west == -12) {
        zone = 12;
    } else if (west < 0) {
        // Nine hours east is west = -9, which is zone 15.
        zone = west + 24;
    }
    s.timeZone = static_cast<float>(zone);
    s.daylightSaving = static_cast<float>(daylight + extra);
    return s;
}

DayEvents dayEvents(const Place& place, const Zone& zone, const LocalDate& date, int offsetSeconds) {
    DayEvents out;
    out.date = date;
    const double midnight = localMidnight(date);
    // One offset, that of local noon, serves the settings and the arithmetic of the whole day.
    // instantOf reads the zone again for each event, so a dawn before that day's clock change
    // still shows the clock then in force.
    const ZoneOffset offset = zone.atLocal(midnight + 0.5);
    const PresentSettings settings = settingsFor(place, offset);
    const astro::Place sitePlace = astro::placeOf(settings);
    const astro::Observer observer = astro::observerOf(sitePlace);
    // The day Sun of local noon, as the screens take it.
    const double noon = astro::localNoonJulianDate(date.day, static_cast<float>(date.month),
                                                   static_cast<float>(date.year), sitePlace);
    const float d = static_cast<float>(noon - astro::daySunEpoch);
    const astro::DaySun sun = astro::computeSunForDay(d);
    const astro::MoonPosition moon = astro::computeMoon(d);
    out.moonIlluminatedPercent = astro::moonIllumination(moon.moonEclipticLongitude, sun.eclipticLongitude);

    auto clockMinutes = [&](float hourAngle) {
        // Half a minute is added before the seconds are dropped, which rounds to the nearest
        // minute.
        const astro::ClockTime t =
            astro::angleToClock(astro::eventTimeAngle(hourAngle, sun, observer) + astro::halfMinuteAngle);
        return static_cast<int>(t.hours) * 60 + static_cast<int>(t.minutes);
    };
    const int noonMinutes = clockMinutes(0);
    // Clock minutes have lost their date, so they are first brought to within 12 hours of noon.
    // With noon at 13:30 (810), a sunset at 00:10 (10) is 800 minutes too early and becomes 1450,
    // ten past midnight on the next date. The offset asked for is added after this, so it can move
    // an event to another date.
    auto put = [&](Event e, int minutes) {
        while (minutes - noonMinutes > 720) minutes -= 1440;
        while (minutes - noonMinutes < -720) minutes += 1440;
        const double ut = midnight + (minutes - offset.totalMinutes) / 1440.0 + offsetSeconds / 86400.0;
        out.events[static_cast<int>(e)] = instantOf(ut, zone);
    };
    put(Event::Noon, noonMinutes);

    const astro::RiseSetHourAngle rs = astro::riseSetHourAngle(sun, observer.latitudeRadians);
    // A cosine beyond 1 in size means the Sun does not cross the horizon that day: negative when
    // it stays up, positive when it stays down. Sunrise and sunset then stay empty and only
    // missing tells why.
    if (std::fabs(rs.cosine) > 1.0f) {
        out.polar = rs.cosine < 0 ? DayEvents::Day : DayEvents::Night;
        out.daylightMinutes = out.polar == DayEvents::Day ? 1440 : 0;
        out.missing[static_cast<int>(Event::Sunrise)] = out.missing[static_cast<int>(Event::Sunset)] =
            rs.cosine < 0 ? 1 : -1;
    } else {
        // The length of the day comes from these angles and not from the two rounded times, so it
        // can differ by a minute from the sunset shown minus the sunrise shown.
        float rise = astro::eventTimeAngle(-rs.hourAngle, sun, observer) + astro::halfMinuteAngle;
        float set = astro::eventTimeAngle(rs.hourAngle, sun, observer) + astro::halfMinuteAngle;
        put(Event::Sunrise, clockMinutes(-rs.hourAngle));
        put(Event::Sunset, clockMinutes(rs.hourAngle));
        // A sunset past midnight has the smaller angle and needs a full turn added before the
        // subtraction.
        if (set < rise) set += astro::twoPi;
        out.daylightMinutes = daylightMinutesOf((set - rise) * 100.0f / astro::twoPi);
    }
    const struct {
        astro::Twilight kind;
        Event dawn, dusk;
    } twilights[] = {{astro::Twilight::Civil, Event::CivilDawn, Event::CivilDusk},
                     {astro::Twilight::Nautical, Event::NauticalDawn, Event::NauticalDusk},
                     {astro::Twilight::Astronomical, Event::AstronomicalDawn, Event::AstronomicalDusk}};
    for (const auto& t : twilights) {
        const astro::RiseSetHourAngle h = astro::twilightHourAngle(sun, observer.latitudeRadians, t.kind);
        // Each twilight is tested by itself, since a summer night in the north can have civil dusk
        // but no astronomical dusk.
        if (std::fabs(h.cosine) > 1.0f) {
            out.missing[static_cast<int>(t.dawn)] = out.missing[static_cast<int>(t.dusk)] = h.cosine < 0 ? 1 : -1;
            continue;
        }
        put(t.dawn, clockMinutes(-h.hourAngle));
        put(t.dusk, clockMinutes(h.hourAngle));
    }
    return out;
}

Almanac almanacAt(const Place& place, const Zone& zone, const LocalMoment& moment) {
    Almanac a;
    a.moment = moment;
    const double local = localMidnight(moment.date) + (moment.hour * 3600 + moment.minute * 60 + moment.second) / 86400.0;
    a.offset = zone.atLocal(local);
    // The offset found for the local time turns it into Universal Time, and instantOf then reads
    // that instant back in the zone.
    a.instant = instantOf(local - a.offset.totalMinutes / 1440.0, zone);
    const PresentSettings settings = settingsFor(place, a.offset);
    // The engine takes its time from a SystemClock, so the moment asked for is handed over as a
    // clock that stands still.
    FixedClock clock(moment);
    a.facts = astro::almanacFacts(astro::readClock(clock, settings.clockOffsetDays), astro::placeOf(settings), {});
    const astro::SunMoonState& sky = a.facts.sky;
    a.day = dayEvents(place, zone, moment.date);
    a.sunriseChangeSeconds = changeSeconds(sky.sunriseAngle, sky.previousSunriseAngle);
    a.sunsetChangeSeconds = changeSeconds(sky.sunsetAngle, sky.previousSunsetAngle);
    // A sunrise 60 seconds earlier (-60) and a sunset 70 later make the day 130 seconds longer.
    a.daylightChangeSeconds = a.sunsetChangeSeconds - a.sunriseChangeSeconds;
    a.sunDeclinationShown = std::floor(sky.sunDeclinationDegrees * 10 + 0.5f) * 0.1f;

    a.evaluated = instantOf(sky.evaluationJulianDate, zone);
    // Beneath the Sun local apparent time is noon; the Moon stands east of
    // it by the difference of their right ascensions, as a star of greater
    // right ascension crosses the meridian later.
    const double ut = sky.evaluationJulianDate + 0.5;
    const double utHours = (ut - std::floor(ut)) * 24;
    // The Earth turns 15 degrees an hour: at 15 h UT, with no equation of time, the Sun stands
    // over longitude -45, which is 45 west.
    const double sunLongitude = -15 * (utHours + sky.equationOfTimeHours - 12);
    double moonLongitude = sunLongitude + 15 * (sky.moonRightAscensionHours - sky.sunRightAscensionHours);
    // fmod leaves a value between -360 and 360 with its sign kept, so one correction is enough to
    // bring it above -180 and up to 180: 190 becomes -170.
    moonLongitude = std::fmod(moonLongitude, 360.0);
    if (moonLongitude > 180) moonLongitude -= 360;
    if (moonLongitude <= -180) moonLongitude += 360;
    a.moonSubLongitude = moonLongitude;
    a.moonSubLatitude = sky.moonDeclinationDegrees;
    return a;
}

std::vector<MonthDay> monthTable(const Place& place, const Zone& zone, int year, int month) {
    std::vector<MonthDay> rows;
    for (int day = 1; day <= monthLength(year, month); ++day) {
        const DayEvents e = dayEvents(place, zone, {year, month, day});
        MonthDay row;
        row.date = e.date;
        // Copied as it is, so a day without a sunrise keeps an empty entry in its row.
        row.sunrise = e.events[static_cast<int>(Event::Sunrise)];
        row.sunset = e.events[static_cast<int>(Event::Sunset)];
        row.moonIlluminatedPercent = e.moonIlluminatedPercent;
        rows.push_back(row);
    }
    return rows;
}

std::optional<Instant> nextEvent(const Place& place, const Zone& zone, Event event, int offsetSeconds,
                                 double afterUniversalJulianDate) {
    const ZoneOffset offset = zone.at(afterUniversalJulianDate);
    // The whole Julian date of the local day that holds the starting moment; adding i to it steps
    // by calendar days, also across the change of calendar.
    const double localDay = std::floor(afterUniversalJulianDate + offset.totalMinutes / 1440.0 + 0.5);
    // An offset of up to a day either way can bring the day before's event
    // (or the one of two days before) past the moment.
    for (int i = -2; i <= 367; ++i) {
        const LocalDate date = dateOf(astro::julianToCalendar(localDay + i));
        const DayEvents day = dayEvents(place, zone, date, offsetSeconds);
        const std::optional<Instant>& at = day.events[static_cast<int>(event)];
        // The half second of margin keeps an event equal to the starting moment from being
        // returned again through rounding, so passing a result back in finds the next one. Days
        // are tried in order and the first match ends the search.
        if (at && at->universalJulianDate > afterUniversalJulianDate + 0.5 / 86400.0) return at;
    }
    return std::nullopt;
}

}  // namespace tellura::almanaccli
