// Every value the engine hands the maps and the almanac, over thousands of
// clock readings and observers, written out exactly (floats as hex) and
// compared with the dump of the engine as it was when the figures were
// checked by hand. Any change in a rounding, an operation order or a float
// width shows here. On a mismatch the whole dump is written to
// engine_dump.txt so it can be compared line by line with one from an
// earlier build.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <string>

#include "astro/timebase.h"
#include "test_machine.h"

namespace tellura::astro::testing {
namespace {

class Dump {
public:
    void field(const char* name, double v) { add(name, "%a", v); }
    void field(const char* name, float v) { add(name, "%a", static_cast<double>(v)); }
    void field(const char* name, int v) { add(name, "%d", v); }
    void field(const char* name, std::int16_t v) { add(name, "%d", static_cast<int>(v)); }
    void field(const char* name, const std::string& v) {
        text_ += name;
        text_ += '=';
        text_ += v;
        text_ += ' ';
    }
    void endLine() { text_ += '\n'; }
    const std::string& text() const { return text_; }
    std::uint64_t hash() const {
        std::uint64_t h = 14695981039346656037ull;   // FNV-1a
        for (unsigned char c : text_) h = (h ^ c) * 1099511628211ull;
        return h;
    }

private:
    template <typename T>
    void add(const char* name, const char* format, T v) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, format, v);
        text_ += name;
        text_ += '=';
        text_ += buffer;
        text_ += ' ';
    }
    std::string text_;
};

void dumpShown(Dump& d, const ShownDateTime& s) {
    d.field("month", s.month);
    d.field("day", s.day);
    d.field("year", s.year);
    d.field("hour", s.hour);
    d.field("minute", s.minute);
}

void dumpSunPosition(Dump& d, const SunPosition& p) {
    d.field("T", p.centuries);
    d.field("T2", p.centuriesSquared);
    d.field("T3", p.centuriesCubed);
    d.field("L0", p.meanLongitude);
    d.field("L0r", p.meanLongitudeRadians);
    d.field("M", p.meanAnomaly);
    d.field("Mr", p.meanAnomalyRadians);
    d.field("C", p.centreCorrection);
    d.field("trueLon", p.trueLongitude);
    d.field("appLon", p.apparentLongitude);
}

// What the maps read after an evaluation.
void dumpSky(Dump& d, const SunMoonState& s) {
    d.field("evalJD", s.evaluationJulianDate);
    d.field("dayStartJD", s.dayStartJulianDate);
    d.field("sunRA", s.sunRightAscensionHours);
    d.field("sunDec", s.sunDeclinationDegrees);
    d.field("eotMin", s.equationOfTimeMinutes);
    d.field("eotHours", s.equationOfTimeHours);
    d.field("noRiseSet", s.noRiseSet);
    d.field("riseAngle", s.sunriseAngle);
    d.field("setAngle", s.sunsetAngle);
    d.field("prevRise", s.previousSunriseAngle);
    d.field("prevSet", s.previousSunsetAngle);
    d.field("riseHour", s.sunriseHour);
    d.field("riseMinute", s.sunriseMinute);
    d.field("setHour", s.sunsetHour);
    d.field("setMinute", s.sunsetMinute);
    d.field("setHour12", s.sunsetHour12);
    d.field("riseHour12", s.sunriseHour12);
    d.field("daylight", s.daylightPercent);
    d.field("dayLon", s.dayEclipticLongitude);
    d.field("moonRA", s.moonRightAscensionHours);
    d.field("moonDec", s.moonDeclinationDegrees);
    d.field("moonLit", s.moonIlluminatedPercent);
    d.field("trend", std::string(s.moonWaxing ? "WAXING" : "WANING"));
    d.field("trendLower", std::string(s.moonWaxing ? "waxing" : "waning"));
    d.field("moonAge", s.moonAgeDays);
}

// The clock reading, the map evaluation, then what the almanac page gets
// for the same reading.
void dumpCase(Dump& d, TestMachine& m, const PresentSettings& settings) {
    const Moment moment = m.now(settings);
    const Place place = placeOf(settings);
    d.field("clockJD", clockJulianDate(moment));

    const SunMoonState& sky = m.evaluate(settings);
    dumpShown(d, m.shown);
    d.field("localJD", localJulianDate(moment));
    d.field("zone", computeZoneOffset(place.timeZone, place.longitude));
    d.field("dst", daylightOffsetDays(place));
    dumpSky(d, sky);
    // The Sun working values of the evaluation instant.
    dumpSunPosition(d, sunPositionAt(sky.evaluationJulianDate));
    d.endLine();

    const AlmanacFacts facts = m.almanac(settings);
    dumpShown(d, facts.shown);
    d.field("dayOfYear", facts.dayOfYear);
    d.field("almanacJD", facts.julianDate);
    d.field("weekday", facts.weekday);
    d.field("season", facts.season.seasonName);
    d.field("toNext", facts.season.daysToNextSeason);
    d.field("seasonText", facts.season.seasonText);
    const SeasonEvents events = seasonEvents(static_cast<float>(facts.shown.year));
    d.field("seasonEvals", events.sunEvaluations[4]);
    for (double instant : events.instants) d.field("event", instant);
    d.field("moonMiles", facts.distances.moonDistanceMiles);
    d.field("moonPct", facts.distances.moonDistancePercent);
    d.field("sunMiles", facts.distances.sunDistanceMiles);
    d.field("sunPct", facts.distances.sunDistancePercent);
    d.endLine();
}

// A small linear congruential generator: the same cases on every machine.
class Cases {
public:
    std::uint32_t next() {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    int between(int low, int high) { return low + static_cast<int>(next() % static_cast<std::uint32_t>(high - low + 1)); }
    float within(float low, float high) {
        return low + (high - low) * static_cast<float>(next() % 100000u) / 100000.0f;
    }

private:
    std::uint32_t state_ = 12345u;
};

Dump engineDump() {
    Dump d;
    Cases cases;
    TestMachine m;
    for (int i = 0; i < 10000; ++i) {
        PresentSettings s;
        // One case in eight near a pole, where the Sun may neither rise nor set.
        s.latitude = i % 8 == 0 ? cases.within(60.0f, 90.0f) * (i % 16 == 0 ? 1.0f : -1.0f)
                                : cases.within(-90.0f, 90.0f);
        s.longitude = cases.within(-180.0f, 180.0f);
        s.timeZone = static_cast<float>(cases.between(0, 23));
        s.daylightSaving = static_cast<float>(cases.between(0, 1));
        s.clockOffsetDays = i % 5 == 0 ? cases.within(-400.0f, 400.0f) : 0.0;
        const int year = cases.between(1901, 2099);
        const int month = cases.between(1, 12);
        const int day = cases.between(1, 28);
        const int hour = cases.between(0, 23);
        const int minute = cases.between(0, 59);
        m.setClock(year, month, day, hour, minute, cases.between(0, 59));
        dumpCase(d, m, s);
    }
    return d;
}

TEST(EngineDump, EveryFieldAsBefore) {
    const Dump dump = engineDump();
    const std::uint64_t h = dump.hash();
    const std::uint64_t expected = 0xc99252b8ff39ad39ull;
    if (h != expected) {
        std::ofstream("engine_dump.txt") << dump.text();
        ADD_FAILURE() << "engine dump hash " << std::hex << h << " differs from " << expected
                      << "; the dump is in engine_dump.txt";
    }
}

}  // namespace
}  // namespace tellura::astro::testing
