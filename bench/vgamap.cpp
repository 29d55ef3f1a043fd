// The VGA map's costs: the whole map screen build (a new sky's, the shading
// drawn again), a map switch (keys 1, 2, 3 within the minute: the four
// planes read and installed, then the build, which keeps that sky's
// shading), the redraw every two and a half minutes, the once-a-second
// panel refresh, a zone finder call that tries all 24 zones, and a key the
// live map does nothing with.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include <unistd.h>

#include "core/stop.h"
#include "platform/headless/headless_pc.h"
#include "vgamap/loop.h"
#include "vgamap/mapbuild.h"
#include "vgamap/mapinstall.h"
#include "vgamap/startup.h"
#include "vgamap/zonefinder.h"

namespace {

using namespace tellura;

// A working directory seeded with the installation files, and TLV35 started
// up in it as far as its first map build.
struct Installed {
    Installed() {
        char pattern[] = "/tmp/tellura-bench-vgamap-XXXXXX";
        dir = mkdtemp(pattern);
        for (const auto& entry : std::filesystem::directory_iterator(TELLURA_DATA_DIR))
            if (entry.is_regular_file()) std::filesystem::copy_file(entry.path(), dir / entry.path().filename());
        std::filesystem::current_path(dir);
        headless.setClock(1994, 6, 21, 19, 4, 7);
        headless.setMousePresent(true);
        app = std::make_unique<vgamap::Tlv35>(headless.pc());
        vgamap::startUp(*app);
        // Every overlay on, the mouse in use: the dearest build.
        PresentSettings& s = app->settings();
        s.showZoneLines = s.showAnalemma = s.showCities = s.mouseReadout = 1;
        vgamap::buildMapScreen(*app);
    }
    ~Installed() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    std::filesystem::path dir;
    HeadlessPc headless;
    std::unique_ptr<vgamap::Tlv35> app;
};

Installed& installed() {
    static Installed once;
    return once;
}

void MapScreenBuild(benchmark::State& state) {
    auto& app = *installed().app;
    for (auto _ : state) {
        app.shadingOf.reset();   // as for the hourly build's new sky
        vgamap::buildMapScreen(app);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(MapScreenBuild)->Unit(benchmark::kMillisecond);

void MapSwitch(benchmark::State& state) {
    auto& app = *installed().app;
    const std::int16_t kept = app.settings().mapNumber;
    int map = 1;
    for (auto _ : state) {
        map = map % 3 + 1;
        app.settings().mapNumber = std::int16_t(map);
        vgamap::installMap(app, map);
        vgamap::buildMapScreen(app);
        benchmark::ClobberMemory();
    }
    app.settings().mapNumber = kept;
    vgamap::installMap(app, kept);
    vgamap::buildMapScreen(app);
}
BENCHMARK(MapSwitch)->Unit(benchmark::kMillisecond);

void MapRedraw(benchmark::State& state) {
    auto& app = *installed().app;
    for (auto _ : state) {
        vgamap::redrawMapScreen(app);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(MapRedraw)->Unit(benchmark::kMillisecond);

void PanelRefreshPerSecond(benchmark::State& state) {
    auto& app = *installed().app;
    for (auto _ : state) benchmark::DoNotOptimize(vgamap::refreshPanelClock(app));
}
BENCHMARK(PanelRefreshPerSecond)->Unit(benchmark::kMicrosecond);

void ZoneFinderAllZones(benchmark::State& state) {
    auto& app = *installed().app;
    // Auckland's zone 12 is the last one tried.
    PresentSettings& s = app.settings();
    PresentSettings kept = s;
    s.latitude = -36.85f;
    s.longitude = -174.76f;
    for (auto _ : state) {
        app.session.findZone(app.session);
        if (s.timeZone != 12) state.SkipWithError("Auckland not found in zone 12");
    }
    s = kept;
}
BENCHMARK(ZoneFinderAllZones)->Unit(benchmark::kMillisecond);

// What the program itself spends on a key it does nothing with: the key
// read, the loop's round with the clock and the mouse readout, and the next
// wait, which finds the next key there. No window system is involved; what
// one adds is measured by platform/key-cpu.sh.
void LiveMapKeyThatDoesNothing(benchmark::State& state) {
    Installed fresh;
    HeadlessPc& pc = fresh.headless;
    pc.setIdleTick(1e-6);   // a wait passes a microsecond of the virtual clock
    pc.setIdleAllowance(1e-6);
    pc.onStarved = [&] {
        if (!state.KeepRunning()) throw WindowClosed();
        pc.typeText("x");
    };
    try {
        vgamap::runMapScreen(*fresh.app);
        state.SkipWithError("the live map ended on x");
    } catch (const WindowClosed&) {
    }
}
BENCHMARK(LiveMapKeyThatDoesNothing)->Unit(benchmark::kMicrosecond);

}  // namespace
