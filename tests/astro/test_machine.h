// The engine on the headless PC, with its clock set by the test. The last
// evaluation is kept as a program keeps it, so a day without rise and set
// shows the times of the evaluation before.
#pragma once

#include "astro/engine.h"
#include "core/settings.h"
#include "platform/headless/headless_pc.h"
#include "tests/support/settings.h"

namespace tellura::astro::testing {

struct TestMachine {
    HeadlessPc headless;
    ShownDateTime shown;
    SunMoonState sky;

    TestMachine() = default;
    TestMachine(int year, int month, int day, int hour, int minute, int second = 0) {
        setClock(year, month, day, hour, minute, second);
    }
    void setClock(int year, int month, int day, int hour, int minute, int second = 0) {
        headless.setClock(year, month, day, hour, minute, second);
    }
    Moment now(const PresentSettings& settings) { return readClock(headless.pc().clock, settings.clockOffsetDays); }
    const SunMoonState& evaluate(const PresentSettings& settings) {
        const Moment moment = now(settings);
        shown = shownDateTime(moment);
        sky = evaluateSunAndMoon(moment, placeOf(settings), sky.riseAndSet());
        return sky;
    }
    AlmanacFacts almanac(const PresentSettings& settings) {
        const AlmanacFacts facts = almanacFacts(now(settings), placeOf(settings), sky.riseAndSet());
        sky = facts.sky;
        return facts;
    }
};

using tellura::testing::cleveland;
using tellura::testing::Saving;

}  // namespace tellura::astro::testing
