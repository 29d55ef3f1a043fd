// Twilight against an independent ephemeris (tools/accuracy/twilight.csv,
// made with the same package as the accuracy table), and where it stops.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "astro/timebase.h"
#include "astro/twilight.h"

namespace tellura::astro {
namespace {

// The model's day Sun with two terms of the centre and a fixed obliquity
// is off by a few hundredths of a degree; at the slant the Sun sinks at in
// these places that is under two minutes. Three minutes leave room for the
// rounding to the minute and the half minute the engine adds.
constexpr double toleranceMinutes = 3.0;

constexpr Twilight kinds[] = {Twilight::Civil, Twilight::Nautical, Twilight::Astronomical};

struct Case {
    std::string place, date;
    float latitude = 0, longitude = 0, zone = 0;   // north and east positive; hours ahead of UT
    std::optional<double> reference[3][2];         // minutes after local midnight: dawn, dusk
};

std::vector<Case> readCases() {
    std::ifstream in(TELLURA_SOURCE_DIR "/tools/accuracy/twilight.csv");
    std::vector<Case> cases;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#' || line.rfind("place,", 0) == 0) continue;
        std::vector<std::string> f;
        std::stringstream row(line);
        for (std::string cell; std::getline(row, cell, ',');) f.push_back(cell);
        f.resize(11);
        Case c;
        c.place = f[0];
        c.latitude = std::stof(f[1]);
        c.longitude = std::stof(f[2]);
        c.zone = std::stof(f[3]);
        c.date = f[4];
        for (int k = 0; k < 3; ++k)
            for (int e = 0; e < 2; ++e)
                if (!f[5 + 2 * k + e].empty()) c.reference[k][e] = std::stod(f[5 + 2 * k + e]);
        cases.push_back(c);
    }
    return cases;
}

// The engine's twilight of the case in minutes of local standard time, as
// sunrise is computed: the day Sun of local noon, the half minute added,
// rounded to the minute.
std::optional<double> engineMinutes(const Case& c, Twilight kind, bool dusk) {
    const int year = std::stoi(c.date.substr(0, 4)), month = std::stoi(c.date.substr(5, 2)),
              day = std::stoi(c.date.substr(8, 2));
    const double noon = calendarToJulian(day + 0.5, float(month), float(year)) - c.zone / 24.0;
    const DaySun sun = computeSunForDay(static_cast<float>(noon - daySunEpoch));
    Observer observer;
    observer.latitudeRadians = degToRad(c.latitude);
    observer.longitudeRadians = degToRad(-c.longitude);
    observer.zoneMeridianRadians = degToRad(15.0f * -c.zone);
    const RiseSetHourAngle h = twilightHourAngle(sun, observer.latitudeRadians, kind);
    if (std::fabs(h.cosine) > 1.0f) return std::nullopt;
    const ClockTime t = angleToClock(eventTimeAngle(dusk ? h.hourAngle : -h.hourAngle, sun, observer) + halfMinuteAngle);
    return t.hours * 60.0 + t.minutes;
}

TEST(Twilight, AgreesWithTheEphemeris) {
    const std::vector<Case> cases = readCases();
    ASSERT_GE(cases.size(), 20u);
    for (const Case& c : cases) {
        for (int k = 0; k < 3; ++k) {
            for (int e = 0; e < 2; ++e) {
                const std::string what = c.place + " " + c.date + " twilight " + std::to_string(k) +
                                         (e ? " dusk" : " dawn");
                const std::optional<double> ours = engineMinutes(c, kinds[k], e == 1);
                ASSERT_EQ(ours.has_value(), c.reference[k][e].has_value()) << what;
                if (ours) {
                    EXPECT_NEAR(*ours, *c.reference[k][e], toleranceMinutes) << what;
                }
            }
        }
    }
}

// Deeper twilight comes earlier in the morning and later in the evening,
// and the altitude's sine is that of 6, 12 and 18 degrees.
TEST(Twilight, DeeperIsFurtherFromNoon) {
    const DaySun sun = computeSunForDay(5000.0f);
    const float latitude = degToRad(45.0f);
    float previous = riseSetHourAngle(sun, latitude).hourAngle;
    for (Twilight kind : kinds) {
        const RiseSetHourAngle h = twilightHourAngle(sun, latitude, kind);
        EXPECT_GT(h.hourAngle, previous);
        previous = h.hourAngle;
    }
    EXPECT_NEAR(twilightAltitudeSine(Twilight::Civil), std::sin(-6 * M_PI / 180), 1e-7);
    EXPECT_NEAR(twilightAltitudeSine(Twilight::Nautical), std::sin(-12 * M_PI / 180), 1e-7);
    EXPECT_NEAR(twilightAltitudeSine(Twilight::Astronomical), std::sin(-18 * M_PI / 180), 1e-7);
}

// White nights: in June at 60 N the Sun sinks 6 degrees but never 12
// (cos H < -1: it stays above that depth), at 70 N it stays up;
// in December at 80 N it never comes within 6 degrees of the horizon.
TEST(Twilight, PolarDaysAndNights) {
    const float june = static_cast<float>(calendarToJulian(21.5, 6, 2026) - daySunEpoch);
    const float december = static_cast<float>(calendarToJulian(21.5, 12, 2026) - daySunEpoch);
    EXPECT_LE(std::fabs(twilightHourAngle(computeSunForDay(june), degToRad(60.0f), Twilight::Civil).cosine), 1.0f);
    EXPECT_LT(twilightHourAngle(computeSunForDay(june), degToRad(60.0f), Twilight::Nautical).cosine, -1.0f);
    EXPECT_LT(twilightHourAngle(computeSunForDay(june), degToRad(60.0f), Twilight::Astronomical).cosine, -1.0f);
    for (Twilight kind : kinds)
        EXPECT_LT(twilightHourAngle(computeSunForDay(june), degToRad(70.0f), kind).cosine, -1.0f);
    EXPECT_GT(twilightHourAngle(computeSunForDay(december), degToRad(80.0f), Twilight::Civil).cosine, 1.0f);
}

}  // namespace
}  // namespace tellura::astro
