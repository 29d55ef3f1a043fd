/*
 * Finds the current season and the days left until the next equinox or solstice. Each event starts
 * as a mean instant from a polynomial in the year and is then refined against the Sun's apparent
 * longitude. computeSeason picks the first event still ahead, and its index also selects the row
 * of texts, so the table and the list of refined events must keep the same order.
 */
#include <cmath>

#include "astro/season.h"
#include "astro/sun.h"
#include "astro/timebase.h"

namespace tellura::astro {

namespace {

struct SeasonRow {
    const char* northernName;
    const char* northernText;
    const char* southernName;
    const char* southernText;
};

// One row per next event, in the order the events are refined.
constexpr SeasonRow seasonRows[5] = {
    {"Winter", "days until beginning of Spring (vernal equinox)", "Summer",
     "days until beginning of Autumn (vernal equinox)"},
    {"Spring", "days until beginning of Summer (summer solstice)", "Autumn",
     "days until beginning of Winter (summer solstice)"},
    {"Summer", "days until beginning of Autumn (autumnal equinox)", "Winter",
     "days until beginning of Spring (autumnal equinox)"},
    {"Autumn", "days until beginning of Winter (winter solstice)", "Spring",
     "days until beginning of Summer (winter solstice)"},
    {"Winter", "days until beginning of Spring (vernal equinox)", "Summer",
     "days until beginning of Autumn (vernal equinox)"},
};

// The higher terms count in thousands of years. For 2000 the sum is about 2451623.81, which falls
// on 20 March.
double marchEquinox(double year) {
    const double y = year / 1000.0;
    return 1721139.2855 + 365.2421376 * year + 0.067919 * y * y - 0.0027879 * y * y * y;
}
double juneSolstice(double year) {
    const double y = year / 1000.0;
    return 1721233.2486 + 365.2417284 * year - 0.053018 * y * y + 0.009332 * y * y * y;
}
double septemberEquinox(double year) {
    const double y = year / 1000.0;
    return 1721325.6978 + 365.2425055 * year - 0.126689 * y * y + 0.0019401 * y * y * y;
}
double decemberSolstice(double year) {
    const double y = year / 1000.0;
    return 1721414.392 + 365.2428898 * year - 0.010965 * y * y - 0.0084885 * y * y * y;
}

struct RefinedEvent {
    double instant = 0;
    int sunEvaluations = 0;
};

RefinedEvent refineSeasonEvent(double meanInstant, float targetLongitude) {
    RefinedEvent event{meanInstant, 0};
    double correction;
    do {
        const SunPosition p = sunPositionAt(event.instant);
        ++event.sunEvaluations;
        volatile float difference =
            static_cast<float>(static_cast<double>(targetLongitude) - p.apparentLongitude);
        // The sine takes care of the jump at 360 degrees: for target 0 and longitude 359 the
        // difference is -359, and the correction comes out as +1.01 days. The factor 58 is close
        // to the days the Sun needs for one radian.
        correction = static_cast<double>(58.0f) * static_cast<double>(std::sin(degToRad(difference)));
        event.instant += correction;
    } while (std::fabs(correction) > 0.1 && event.sunEvaluations < 10);
    // The last correction is already included. The loop runs at least once and stops after ten
    // evaluations even if the steps have not become small.
    return event;
}

}  // namespace

SeasonEvents seasonEvents(float year) {
    const double y = year;
    const RefinedEvent refined[5] = {
        refineSeasonEvent(marchEquinox(y), 0.0f),
        refineSeasonEvent(juneSolstice(y), 90.0f),
        refineSeasonEvent(septemberEquinox(y), 180.0f),
        refineSeasonEvent(decemberSolstice(y), 270.0f),
        refineSeasonEvent(marchEquinox(y + 1.0), 0.0f),
    };
    SeasonEvents events;
    for (int i = 0; i < 5; ++i) {
        events.instants[i] = refined[i].instant;
        events.sunEvaluations[i] = refined[i].sunEvaluations;
    }
    return events;
}

SeasonInfo computeSeason(float latitude, const ShownDateTime& shown, double almanacJulianDate) {
    const SeasonEvents events = seasonEvents(static_cast<float>(shown.year));
    // Stays 4 when all four events of the shown year are past; the next one is then the March
    // equinox of the following year, and row 4 repeats the texts of row 0.
    int next = 4;
    for (int i = 0; i < 4; ++i) {
        // An instant exactly on an event counts as past it, so the new season begins there.
        if (almanacJulianDate < events.instants[i]) {
            next = i;
            break;
        }
    }
    const SeasonRow& row = seasonRows[next];
    // The equator itself takes the northern names.
    const bool northern = latitude >= 0.0f;
    SeasonInfo info;
    info.seasonName = northern ? row.northernName : row.southernName;
    info.seasonText = northern ? row.northernText : row.southernText;
    info.daysToNextSeason = static_cast<float>(events.instants[next] - almanacJulianDate);
    return info;
}

}  // namespace tellura::astro
