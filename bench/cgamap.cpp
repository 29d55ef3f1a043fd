// The CGA map's work per event on the headless PC: the full build, the
// hourly rebuild, the five-minute shift with its compose, the per-second
// clock fields, and one zone-finder call.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "astro/engine.h"
#include "cgamap/imageblocks.h"
#include "cgamap/mapscreen.h"
#include "cgamap/panel.h"
#include "cgamap/zonefinder.h"
#include "platform/headless/headless_pc.h"
#include "screens/session.h"
#include "tests/support/settings.h"

namespace {

using namespace tellura;

// A map screen for Cleveland over the installation's world map, run from a
// scratch directory holding a copy of it.
struct MapBench {
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::path directory = std::filesystem::temp_directory_path() / "tlc35-bench";
    HeadlessPc headless;
    cgamap::Tlc35 app{headless.pc()};
    Session& session = app.session;
    cgamap::MapScreen map{app};

    MapBench() {
        std::filesystem::create_directories(directory);
        std::filesystem::copy_file(std::filesystem::path(TELLURA_DATA_DIR) / "MAPC35.DAT",
                                   directory / "MAPC35.DAT",
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::current_path(directory);
        headless.setClock(1994, 6, 21, 21, 30, 10);
        session.settings = testing::cleveland();
        session.places.count = 3;
        session.places.entries[0] = {40.75f, 73.98f, "NEW YORK"};
        session.places.entries[1] = {51.48f, 0, "GREENWICH"};
        session.places.entries[2] = {-33.87f, -151.2f, "SYDNEY"};
    }
    ~MapBench() {
        std::filesystem::current_path(previous);
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    }
};

void fullBuild(benchmark::State& state) {
    MapBench bench;
    for (auto _ : state) bench.map.fullBuild();
}
BENCHMARK(fullBuild)->Unit(benchmark::kMillisecond);

void hourlyRebuild(benchmark::State& state) {
    MapBench bench;
    bench.map.fullBuild();
    for (auto _ : state) bench.map.hourlyRebuild();
}
BENCHMARK(hourlyRebuild)->Unit(benchmark::kMillisecond);

void fiveMinuteShiftWithCompose(benchmark::State& state) {
    MapBench bench;
    bench.map.fullBuild();
    for (auto _ : state) bench.map.fiveMinuteShift();
}
BENCHMARK(fiveMinuteShiftWithCompose)->Unit(benchmark::kMicrosecond);

void clockFields(benchmark::State& state) {
    MapBench bench;
    bench.map.fullBuild();
    int second = 0;
    ShownDateTime shown;
    shown.hour = 12;
    shown.minute = 30;
    for (auto _ : state) {
        cgamap::drawClockFields(bench.headless.pc().cga, shown, second, 17.5f);
        second = (second + 1) % 60;
    }
}
BENCHMARK(clockFields)->Unit(benchmark::kMicrosecond);

// Cleveland is found with the seventh outline, Auckland only with the last.
void zoneFinder(benchmark::State& state, float latitude, float longitude) {
    HeadlessPc headless;
    Pc& pc = headless.pc();
    pc.console.setMode(DisplayMode::Cga320);
    for (auto _ : state)
        benchmark::DoNotOptimize(cgamap::zoneOfPosition(pc.cga, pc.console, latitude, longitude));
}
BENCHMARK_CAPTURE(zoneFinder, cleveland, 41.5f, 81.7f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(zoneFinder, auckland, -36.85f, -174.77f)->Unit(benchmark::kMillisecond);

}  // namespace
