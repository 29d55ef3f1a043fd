// Core services: picture formatting, and a settings save and load in a
// scratch working directory.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "core/picture.h"
#include "core/settings.h"

namespace {

using namespace tellura;

void formatPictureDateRow(benchmark::State& state) {
    using sv = std::string_view;
    for (auto _ : state) {
        // Arguments fill the picture's fields from left to right, text for & and numbers for the #
        // groups, so the eight values must keep this order.
        std::string row = formatPicture("              &    &                       ##&##&####         &",
                                        {sv("*"), sv("DATE:"), 7, sv("/"), 4, sv("/"), 1776, sv("*")});
        benchmark::DoNotOptimize(row);
    }
}
BENCHMARK(formatPictureDateRow);

void formatPictureDistances(benchmark::State& state) {
    using sv = std::string_view;
    for (auto _ : state) {
        // Covers an integer and a fractional field in one picture, each followed by a text field.
        std::string row = formatPicture("#######, &      ###.####&", {238857, sv("miles"), 101.6734f, sv("% of mean")});
        benchmark::DoNotOptimize(row);
    }
}
BENCHMARK(formatPictureDistances);

void settingsSaveAndLoad(benchmark::State& state) {
    const auto previous = std::filesystem::current_path();
    // mkdtemp writes the chosen name over the X's, so this must be a writable array; afterwards it
    // holds the directory's path.
    char pattern[] = "/tmp/tellura-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        state.SkipWithError("no scratch directory");
        return;
    }
    // The save and load calls take no path, so the working directory is what keeps their files in
    // the scratch place.
    std::filesystem::current_path(pattern);

    PresentSettings settings;
    settings.timeZone = 5;
    settings.latitude = 41.5f;
    settings.longitude = 81.7f;
    // 3652 days and 37.5 minutes, so the offset has a fraction of a day to store as well.
    settings.clockOffsetDays = 3652.0260416666665;
    HighlightedLocations places;
    places.count = 10;
    for (auto& place : places.entries) place = {30.05f, -31.25f, "CAIRO"};

    // Each pass times one save and one load together, into freshly constructed objects.
    for (auto _ : state) {
        savePresentSettings(Edition::VGA, settings, places);
        PresentSettings loaded;
        HighlightedLocations loadedPlaces;
        loadPresentSettings(Edition::VGA, loaded, loadedPlaces);
        benchmark::DoNotOptimize(loaded);
    }

    // Restored before the removal, so the process does not stay in a deleted directory while later
    // benchmarks run.
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(pattern);
}
BENCHMARK(settingsSaveAndLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
