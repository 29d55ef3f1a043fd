// The engine on the headless PC, with its clock set by the test.
#pragma once

#include "astro/engine.h"
#include "core/settings.h"
#include "platform/headless/headless_pc.h"

namespace tellura::astro::testing {

struct TestMachine {
    HeadlessPc headless;
    Engine engine{headless.pc()};
    ShownDateTime shown;

    TestMachine() = default;
    TestMachine(int year, int month, int day, int hour, int minute, int second = 0) {
        setClock(year, month, day, hour, minute, second);
    }
    void setClock(int year, int month, int day, int hour, int minute, int second = 0) {
        headless.setClock(year, month, day, hour, minute, second);
    }
    const SunMoonState& evaluate(const PresentSettings& settings) {
        engine.evaluateSunAndMoon(settings, shown);
        return engine.state();
    }
};

// The observer the reference cases use: Cleveland, on daylight saving time.
inline PresentSettings cleveland() {
    PresentSettings s;
    s.timeZone = 5;
    s.latitude = 41.5f;
    s.longitude = 81.7f;
    s.daylightSaving = 1;
    return s;
}

}  // namespace tellura::astro::testing
