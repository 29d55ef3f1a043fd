// The map benchmarks of bench/vgamap.cpp compiled for the browser with the
// page's own flags (ASYNCIFY included): the whole map screen build and the
// redraw, timed in the page and printed to its console. Run through
// tests/web/measure.mjs.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/emu/idlehost.h"
#include "platform/emu/machine.h"
#include "vgamap/mapbuild.h"
#include "vgamap/startup.h"

namespace {

using namespace tellura;

template <class Work>
double bestMs(Work work) {
    std::vector<double> runs;
    for (int round = 0; round < 7; ++round) {
        const double start = emscripten_get_now();
        int n = 0;
        while (emscripten_get_now() - start < 200) {
            work();
            ++n;
        }
        runs.push_back((emscripten_get_now() - start) / n);
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

}  // namespace

int main() {
    std::filesystem::create_directory("/work");
    for (const auto& entry : std::filesystem::directory_iterator("/install"))
        std::filesystem::copy_file(entry.path(), "/work" / entry.path().filename());
    std::filesystem::current_path("/work");
    emu::Machine machine;
    emu::IdleHost host;   // polls cost nothing: the clock stands still, as in the benchmark
    machine.setHost(&host);
    machine.clock.setFixed(1994, 6, 21, 19, 4, 7);
    vgamap::Tlv35 app(machine.pc());
    vgamap::startUp(app);
    PresentSettings& s = app.settings();
    s.showZoneLines = s.showAnalemma = s.showCities = s.mouseReadout = 1;
    vgamap::buildMapScreen(app);
    // A new sky's build, the shading drawn again, as each hour's.
    const double build = bestMs([&] {
        app.shadingOf.reset();
        vgamap::buildMapScreen(app);
    });
    const double redraw = bestMs([&] { vgamap::redrawMapScreen(app); });
    std::printf("bench MapScreenBuild %.3f ms\nbench MapRedraw %.3f ms\n", build, redraw);
    return 0;
}
