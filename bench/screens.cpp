// Drawing each text screen once on the headless PC (the goal is at most
// 0.2 ms a screen). Key waits are left out: only the drawing is timed.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "astro/engine.h"
#include "helppager/pager.h"
#include "platform/headless/headless_pc.h"
#include "screens/flow.h"
#include "screens/screens.h"
#include "tests/support/settings.h"

namespace {

using namespace tellura;

struct Bench {
    HeadlessPc headless;
    Session session{headless.pc(), Edition::VGA, {}, {}, {}, {}, {}, {}, {}, true, {}};
    explicit Bench(Edition edition) {
        session.edition = edition;
        headless.setClock(1994, 6, 21, 12, 0, 0);
        session.settings = testing::cleveland(testing::Saving::Daylight);
        for (int i = 0; i < HighlightedLocations::Capacity; ++i) {
            auto& place = session.places.entries[static_cast<std::size_t>(i)];
            place.latitude = -33.5f + static_cast<float>(i);
            place.longitude = -151.25f + static_cast<float>(i);
            place.comment = "PLACE          ";
        }
        session.places.count = HighlightedLocations::Capacity;
        session.evaluateSky();
    }
};

void MainMenu(benchmark::State& state) {
    Bench b(Edition::VGA);
    for (auto _ : state) screens::drawMainMenu(b.session);
}
BENCHMARK(MainMenu);

void ChangeMenu(benchmark::State& state) {
    Bench b(static_cast<Edition>(state.range(0)));
    for (auto _ : state) screens::drawChangeMenu(b.session);
}
BENCHMARK(ChangeMenu)->Arg(static_cast<int>(Edition::VGA))->Arg(static_cast<int>(Edition::CGA));

void HighlightsMenuWithTenPlaces(benchmark::State& state) {
    Bench b(Edition::VGA);
    for (auto _ : state) screens::drawHighlightsMenu(b.session);
}
BENCHMARK(HighlightsMenuWithTenPlaces);

// The page with its own clock reading, season, Sun position and distances.
void AlmanacPage(benchmark::State& state) {
    Bench b(static_cast<Edition>(state.range(0)));
    for (auto _ : state) screens::drawAlmanac(b.session);
}
BENCHMARK(AlmanacPage)->Arg(static_cast<int>(Edition::VGA))->Arg(static_cast<int>(Edition::CGA));

void ExitScreen(benchmark::State& state) {
    Bench b(Edition::VGA);
    for (auto _ : state) drawExitScreen(b.session);
}
BENCHMARK(ExitScreen);

// One gazetteer page read from the installation's file, left by Escape.
void GazetteerPage(benchmark::State& state) {
    Bench b(Edition::VGA);
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(TELLURA_DATA_DIR);
    for (auto _ : state) {
        b.headless.typeText("\033");
        screens::showGazetteer(b.session);
    }
    std::filesystem::current_path(previous);
}
BENCHMARK(GazetteerPage);

// A whole month of the solunar table, entry typed and the last key given.
void SolunarMonth(benchmark::State& state) {
    Bench b(Edition::VGA);
    // Sixteen row polls find no key; only the final wait runs out of idle
    // time, and the key it then gets ends the table.
    b.headless.setIdleTick(1e-6);
    b.headless.setIdleAllowance(1e-4);
    for (auto _ : state) {
        b.headless.typeText("7,1994\r");
        b.headless.onStarved = [&] { b.headless.typeText(" "); };
        screens::showSolunarTable(b.session);
    }
}
BENCHMARK(SolunarMonth);

// The entry screens with their answer already typed: each is drawn once and
// its line read from the queue, so the figure is the drawing plus the
// parsing of one line.
void DateEntry(benchmark::State& state) {
    Bench b(Edition::VGA);
    for (auto _ : state) {
        b.headless.typeText("7,4,1776\r");
        screens::enterDate(b.session);
    }
}
BENCHMARK(DateEntry);

void TimeEntry(benchmark::State& state) {
    Bench b(Edition::VGA);
    for (auto _ : state) {
        b.headless.typeText("9,5\r");
        screens::enterTime(b.session);
    }
}
BENCHMARK(TimeEntry);

void TimeZoneEntry(benchmark::State& state) {
    Bench b(Edition::VGA);
    for (auto _ : state) {
        b.headless.typeText("5\r");
        screens::enterTimeZone(b.session);
    }
}
BENCHMARK(TimeZoneEntry);

void StdDstEntry(benchmark::State& state) {
    Bench b(Edition::CGA);
    for (auto _ : state) {
        b.headless.typeText("D\r");
        screens::switchStdDst(b.session);
    }
}
BENCHMARK(StdDstEntry);

// Three screens: the first one, latitude, longitude, and the confirmation.
void PositionEntryToTheConfirmation(benchmark::State& state) {
    Bench b(Edition::VGA);
    for (auto _ : state) {
        b.headless.typeText("p41,30\r81,42\rc");
        benchmark::DoNotOptimize(screens::enterPosition(b.session));
    }
}
BENCHMARK(PositionEntryToTheConfirmation);

void DeleteScreenWithTenPlaces(benchmark::State& state) {
    Bench b(Edition::VGA);
    for (auto _ : state) {
        b.headless.typeText("N\r");
        screens::deleteHighlightedLocation(b.session);
    }
}
BENCHMARK(DeleteScreenWithTenPlaces);

// The first help page read from the installation's file, left by Escape.
void HelpPage(benchmark::State& state) {
    Bench b(Edition::VGA);
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(TELLURA_DATA_DIR);
    for (auto _ : state) {
        b.headless.typeText("\033");
        runHelpPager(b.headless.pc(), state.range(0) ? "HELPV35.DAT" : "HELPC35.DAT");
    }
    std::filesystem::current_path(previous);
}
BENCHMARK(HelpPage)->Arg(1)->Arg(0);

}  // namespace
