// The true-colour picture: a render with the maps already prepared for the
// size (what a window or a wallpaper pays each frame), against a plain copy
// of a frame of that size (the memory's floor); and the once-per-size work,
// reading the maps and preparing them.
#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <memory>

#include "daynight/daynight.h"
#include "daynight/labels/labels.h"
#include "daynight/texture_file.h"
#include "daynight/threads.h"

namespace {

using namespace tellura::daynight;

const Texture& dayMap() {
    static const Texture t = readTexture(std::string(TELLURA_DATA_DIR) + "/" + dayTextureFile);
    return t;
}
const Texture& nightMap() {
    static const Texture t = readTexture(std::string(TELLURA_DATA_DIR) + "/" + nightTextureFile);
    return t;
}

Size sizeOf(const benchmark::State& state) {
    return {state.range(0) ? Projection::Kind::globe : Projection::Kind::flat, static_cast<int>(state.range(1)),
            static_cast<int>(state.range(2))};
}

// A moment near the solstice with the terminator across both hemispheres.
Scene scene() {
    Scene s;
    s.moment.julianDate = 2461400.75;   // 2026-12-26 06:00 UT
    s.observer.where = {41.5, -81.7};
    return s;
}

void renderPrepared(benchmark::State& state) {
    const Size size = sizeOf(state);
    const PreparedTextures prepared = prepareTextures(dayMap(), nightMap(), size);
    Options options;
    options.projection = size.kind;
    options.width = size.width;
    options.height = size.height;
    const Scene s = scene();
    Frame frame;
    renderInto(frame, s, options, prepared);
    for (auto _ : state) {
        renderInto(frame, s, options, prepared);
        benchmark::DoNotOptimize(frame.image.pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(frame.image.pixels.size()));
}
// Arguments: globe (0 flat, 1 globe), width, height.
BENCHMARK(renderPrepared)->Args({0, 1920, 1080})->Args({0, 3840, 2160})->Args({1, 2160, 2160})
    ->Unit(benchmark::kMillisecond);

// A globe seen from the observer, its view prepared once as a window or a
// wallpaper of that view would (the render above samples the maps as it
// draws, as a view from the Sun or the Moon must).
void renderGlobeFromPreparedView(benchmark::State& state) {
    const Size size = sizeOf(state);
    PreparedTextures prepared = prepareTextures(dayMap(), nightMap(), size);
    const Scene s = scene();
    prepareGlobeView(prepared, s.observer.where);
    Options options;
    options.projection = size.kind;
    options.width = size.width;
    options.height = size.height;
    Frame frame;
    renderInto(frame, s, options, prepared);
    for (auto _ : state) {
        renderInto(frame, s, options, prepared);
        benchmark::DoNotOptimize(frame.image.pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(frame.image.pixels.size()));
}
BENCHMARK(renderGlobeFromPreparedView)->Args({1, 2160, 2160})->Unit(benchmark::kMillisecond);

// A globe seen from the Sun (range 0) or the Moon (1): a view that moves
// with the moment, so the maps are sampled as it draws.
void renderGlobeSeenFrom(benchmark::State& state) {
    const Size size{Projection::Kind::globe, 2160, 2160};
    const PreparedTextures prepared = prepareTextures(dayMap(), nightMap(), size);
    Options options;
    options.projection = size.kind;
    options.width = size.width;
    options.height = size.height;
    options.lookFrom = state.range(0) ? Options::LookFrom::moon : Options::LookFrom::sun;
    const Scene s = scene();
    Frame frame;
    renderInto(frame, s, options, prepared);
    for (auto _ : state) {
        renderInto(frame, s, options, prepared);
        benchmark::DoNotOptimize(frame.image.pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(frame.image.pixels.size()));
}
BENCHMARK(renderGlobeSeenFrom)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same renders with the rows in bands on range(3) threads: wall time.
void renderPreparedOnThreads(benchmark::State& state) {
    const Size size = sizeOf(state);
    const PreparedTextures prepared = prepareTextures(dayMap(), nightMap(), size);
    const ThreadBands threads(static_cast<int>(state.range(3)));
    Options options;
    options.projection = size.kind;
    options.width = size.width;
    options.height = size.height;
    options.bands = &threads;
    const Scene s = scene();
    Frame frame;
    renderInto(frame, s, options, prepared);
    for (auto _ : state) {
        renderInto(frame, s, options, prepared);
        benchmark::DoNotOptimize(frame.image.pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(frame.image.pixels.size()));
}
BENCHMARK(renderPreparedOnThreads)->Args({0, 1920, 1080, 4})->Args({0, 3840, 2160, 4})->Args({1, 2160, 2160, 4})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: one frame of the same size copied.
void copyFrame(benchmark::State& state) {
    const std::size_t bytes = static_cast<std::size_t>(state.range(1)) * state.range(2) * 4;
    std::vector<std::uint8_t> from(bytes, 1), to(bytes, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}
BENCHMARK(copyFrame)->Args({0, 1920, 1080})->Args({0, 3840, 2160})->Args({1, 2160, 2160})
    ->Unit(benchmark::kMillisecond);

void prepareForSize(benchmark::State& state) {
    const Size size = sizeOf(state);
    dayMap();
    nightMap();
    for (auto _ : state) {
        PreparedTextures p = prepareTextures(dayMap(), nightMap(), size);
        benchmark::DoNotOptimize(p.day.data());
    }
}
BENCHMARK(prepareForSize)->Args({0, 1920, 1080})->Args({0, 3840, 2160})->Args({1, 2160, 2160})
    ->Unit(benchmark::kMillisecond);

void prepareForSizeOnThreads(benchmark::State& state) {
    const Size size = sizeOf(state);
    const ThreadBands threads(static_cast<int>(state.range(3)));
    dayMap();
    nightMap();
    for (auto _ : state) {
        PreparedTextures p = prepareTextures(dayMap(), nightMap(), size, &threads);
        benchmark::DoNotOptimize(p.day.data());
    }
}
BENCHMARK(prepareForSizeOnThreads)->Args({0, 1920, 1080, 4})->Args({0, 3840, 2160, 4})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// What a window does when its size changes: the maps prepared for the new
// size and the picture drawn, both on range(3) threads (0: one a core;
// wall time).
void resizeWindow(benchmark::State& state) {
    const Size size = sizeOf(state);
    const ThreadBands threads(static_cast<int>(state.range(3)));
    Options options;
    options.projection = size.kind;
    options.width = size.width;
    options.height = size.height;
    options.bands = &threads;
    const Scene s = scene();
    dayMap();
    nightMap();
    Frame frame;
    for (auto _ : state) {
        const PreparedTextures p = prepareTextures(dayMap(), nightMap(), size, &threads);
        renderInto(frame, s, options, p);
        benchmark::DoNotOptimize(frame.image.pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(resizeWindow)->Args({0, 2560, 1440, 2})->Args({0, 2560, 1440, 4})->Args({0, 2560, 1440, 0})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// A window's timed redraw at 2560 x 1440: the terminator moved by half a
// pixel (17 s), the frame brought up to date in part (range 0: 1) or drawn
// whole (0), with the labels and on one core. The steps go back and forth.
void windowRedraw(benchmark::State& state) {
    const Size size{Projection::Kind::flat, 2560, 1440};
    const PreparedTextures prepared = prepareTextures(dayMap(), nightMap(), size);
    const MapLabels labels(defaultLabelFont());
    Options options;
    options.width = size.width;
    options.height = size.height;
    options.painter = &labels;
    Scene s = scene();
    s.places = {{{51.5, -0.1}, "London"}, {{40.7, -74.0}, "New York"}, {{35.7, 139.7}, "Tokyo"}};
    const double start = s.moment.julianDate;
    Frame frame;
    renderInto(frame, s, options, prepared);
    long long pixels = 0;
    for (auto _ : state) {
        s.moment.julianDate = s.moment.julianDate == start ? start + 17.0 / 86400 : start;
        if (state.range(0)) {
            for (const PixelBox& b : updateInto(frame, s, options, prepared)) pixels += 1LL * b.width * b.height;
        } else {
            renderInto(frame, s, options, prepared);
            pixels += 2560LL * 1440;
        }
        benchmark::DoNotOptimize(frame.image.pixels.data());
        benchmark::ClobberMemory();
    }
    state.counters["changed"] = benchmark::Counter(double(pixels) / double(state.iterations()) / (2560.0 * 1440));
}
BENCHMARK(windowRedraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Decoding one map at full size, and scaled by the decoder for a picture
// 1920 wide.
void readMap(benchmark::State& state) {
    const std::string path = std::string(TELLURA_DATA_DIR) + "/" + dayTextureFile;
    for (auto _ : state) {
        Texture t = readTexture(path, static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(t.rgb.data());
    }
}
BENCHMARK(readMap)->Arg(0)->Arg(1920)->Unit(benchmark::kMillisecond);

}  // namespace
