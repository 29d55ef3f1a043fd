// The emulated PC's heavy paths: whole-screen fills and turning a VGA frame
// into window pixels.
//
// Goals: VGA whole-screen flood fill <= 2 ms; CGA whole-screen fill
// <= 0.5 ms; a 640 x 480
// frame with its palette, scaled to 1280 x 960, <= 1 ms of CPU; a line
// between the ends of the integers no slower than twice one across the
// screen.
#include <benchmark/benchmark.h>

#include <climits>
#include <vector>

#include "platform/emu/machine.h"
#include "platform/emu/present.h"
#include "platform/headless/headless_pc.h"

namespace {

using namespace tellura;

void VgaWholeScreenFloodFill(benchmark::State& state) {
    HeadlessPc h;
    h.pc().console.setMode(DisplayMode::Vga640);
    auto& vga = h.pc().vga;
    vga.rectangle(0, 0, 639, 479, 15);
    int colour = 1;
    for (auto _ : state) {
        // A new colour each time, so that every fill really paints.
        vga.floodFill(320, 240, colour, 15);
        colour = colour % 14 + 1;
        benchmark::DoNotOptimize(vga.pixel(320, 240));
    }
    state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(VgaWholeScreenFloodFill)->Unit(benchmark::kMillisecond);

void VgaFloodFillOfTheDaySide(benchmark::State& state) {
    // The map's shading: a curved boundary and a fill bounded by itself.
    HeadlessPc h;
    h.pc().console.setMode(DisplayMode::Vga640);
    auto& vga = h.pc().vga;
    for (auto _ : state) {
        state.PauseTiming();
        vga.clear();
        vga.rectangle(63, 47, 639, 446, 8);
        vga.line(63, 400, 351, 60, 8);
        vga.lineFromPen(639, 400, 8);
        state.ResumeTiming();
        vga.floodFill(350, 180, 8, 8);
    }
}
BENCHMARK(VgaFloodFillOfTheDaySide)->Unit(benchmark::kMillisecond);

void CgaWholeScreenFill(benchmark::State& state) {
    HeadlessPc h;
    h.pc().console.setMode(DisplayMode::Cga320);
    auto& cga = h.pc().cga;
    int colour = 0;
    for (auto _ : state) {
        cga.floodFill(160, 100, colour, 3);
        colour = (colour + 1) % 3;
        benchmark::DoNotOptimize(cga.pixel(160, 100));
    }
    state.SetItemsProcessed(state.iterations() * 320 * 200);
}
BENCHMARK(CgaWholeScreenFill)->Unit(benchmark::kMillisecond);

void PresentVgaFrameScaled(benchmark::State& state) {
    HeadlessPc h;
    h.pc().console.setMode(DisplayMode::Vga640);
    auto& vga = h.pc().vga;
    for (int y = 0; y < 480; ++y) vga.line(0, y, 639, y, (y / 30) % 16);
    const int width = int(state.range(0)), height = width * 3 / 4;
    std::vector<std::uint32_t> window(std::size_t(width) * height);
    std::vector<std::uint32_t> scratch;
    const emu::Rect area = emu::pictureArea(width, height);
    for (auto _ : state) {
        emu::presentScaled(h.machine(), emu::Rect{0, 0, 640, 480}, false, window.data(), width, area,
                           emu::PixelFormat{}, scratch);
        benchmark::DoNotOptimize(window.data());
    }
}
BENCHMARK(PresentVgaFrameScaled)->Arg(640)->Arg(1280)->Arg(1600)->Arg(1920)->Unit(benchmark::kMillisecond);

void PresentClockPanelChange(benchmark::State& state) {
    // What the live map redraws each second: a few text cells.
    HeadlessPc h;
    h.pc().console.setMode(DisplayMode::Vga640);
    std::vector<std::uint32_t> window(1280 * 960);
    std::vector<std::uint32_t> scratch;
    const emu::Rect area = emu::pictureArea(1280, 960);
    for (auto _ : state) {
        emu::presentScaled(h.machine(), emu::Rect{0, 16 * 18, 64, 16 * 19}, false, window.data(), 1280, area,
                           emu::PixelFormat{}, scratch);
        benchmark::DoNotOptimize(window.data());
    }
}
BENCHMARK(PresentClockPanelChange)->Unit(benchmark::kMicrosecond);

// No drawing call costs more than a screenful: a line between the ends of
// the integers (arg 1), or a box round them, takes about what a line across
// the screen (arg 0) takes.
void VgaLineAcrossTheScreenOrTheIntegers(benchmark::State& state) {
    HeadlessPc h;
    h.pc().console.setMode(DisplayMode::Vga640);
    auto& vga = h.pc().vga;
    const bool wild = state.range(0) == 1;
    int colour = 1;
    for (auto _ : state) {
        if (wild) vga.line(INT_MIN, INT_MIN + 7, INT_MAX, INT_MAX - 9, colour);
        else vga.line(0, 0, 639, 479, colour);
        colour = colour % 14 + 1;
        benchmark::DoNotOptimize(vga.pixel(320, 240));
    }
}
BENCHMARK(VgaLineAcrossTheScreenOrTheIntegers)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void VgaBoxRoundTheIntegers(benchmark::State& state) {
    HeadlessPc h;
    h.pc().console.setMode(DisplayMode::Vga640);
    auto& vga = h.pc().vga;
    int colour = 1;
    for (auto _ : state) {
        vga.rectangle(-1000000000, 5, 1000000000, 2000000000, colour);
        colour = colour % 14 + 1;
        benchmark::DoNotOptimize(vga.pixel(320, 5));
    }
}
BENCHMARK(VgaBoxRoundTheIntegers)->Unit(benchmark::kMicrosecond);

}  // namespace
