// Engine timings: one Sun and Moon evaluation, the season search, the
// almanac's distances, and one month of the solunar table's per-day work.
#include <benchmark/benchmark.h>

#include "astro/engine.h"
#include "tests/support/settings.h"

namespace {

using namespace tellura;
using namespace tellura::astro;

class FixedClock : public SystemClock {
public:
    ClockReading now() override { return {"06-21-1994", "12:00:00", 43200}; }
    double elapsed() override { return 0; }
};

// Midsummer with daylight saving, as the reference case of the tests.
PresentSettings cleveland() { return testing::cleveland(testing::Saving::Daylight); }

void EvaluateSunAndMoon(benchmark::State& state) {
    FixedClock clock;
    const PresentSettings settings = cleveland();
    SunMoonState sky;
    for (auto _ : state) {
        sky = evaluateSunAndMoon(readClock(clock, settings.clockOffsetDays), placeOf(settings), sky.riseAndSet());
        benchmark::DoNotOptimize(sky.moonAgeDays);
    }
}
BENCHMARK(EvaluateSunAndMoon);

// Deep in the polar night the comparison day is far back: two months at
// 79.9 N (the entry screens' limit); at the pole the search gives up after a year.
class MidwinterClock : public SystemClock {
public:
    ClockReading now() override { return {"12-21-1994", "12:00:00", 43200}; }
    double elapsed() override { return 0; }
};

void EvaluateSunAndMoonPolarNight(benchmark::State& state) {
    MidwinterClock clock;
    PresentSettings settings = cleveland();
    settings.latitude = static_cast<float>(state.range(0)) / 10;
    SunMoonState sky;
    for (auto _ : state) {
        sky = evaluateSunAndMoon(readClock(clock, settings.clockOffsetDays), placeOf(settings), sky.riseAndSet());
        benchmark::DoNotOptimize(sky.previousSunriseAngle);
    }
}
BENCHMARK(EvaluateSunAndMoonPolarNight)->Arg(799)->Arg(900);

void ComputeSeason(benchmark::State& state) {
    FixedClock clock;
    const PresentSettings settings = cleveland();
    const Moment moment = readClock(clock, settings.clockOffsetDays);
    const ShownDateTime shown = shownDateTime(moment);
    const double instant = almanacJulianDate(moment, placeOf(settings));
    for (auto _ : state) {
        SeasonInfo info = computeSeason(settings.latitude, shown, instant);
        benchmark::DoNotOptimize(info.daysToNextSeason);
    }
}
BENCHMARK(ComputeSeason);

void ComputeDistances(benchmark::State& state) {
    for (auto _ : state) {
        const Distances d = distancesAt(2449525.1667);
        benchmark::DoNotOptimize(d.sunDistanceMiles);
    }
}
BENCHMARK(ComputeDistances);

// 31 days of July 1994: the Sun of local noon, its rise and set, and the Moon.
void SolunarMonth(benchmark::State& state) {
    const PresentSettings settings = cleveland();
    const Place place = placeOf(settings);
    const Observer observer = observerOf(place);
    for (auto _ : state) {
        float total = 0;
        for (int day = 1; day <= 31; ++day) {
            const double noon = localNoonJulianDate(day, 7, 1994, place);
            const float d = static_cast<float>(noon - daySunEpoch);
            const DaySun sun = computeSunForDay(d);
            const RiseSetHourAngle h = riseSetHourAngle(sun, observer.latitudeRadians);
            total += eventTimeAngle(-h.hourAngle, sun, observer) + eventTimeAngle(h.hourAngle, sun, observer);
            const MoonPosition moon = computeMoon(d);
            total += moonIllumination(moon.moonEclipticLongitude, sun.eclipticLongitude);
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(SolunarMonth);

}  // namespace
