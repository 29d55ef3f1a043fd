/*
 * Spends a program's waiting time on the machine's clock, one tick per idle poll, and adds the
 * ticks up until queued input or a full allowance resets the sum.
 */
#include "platform/emu/idlehost.h"

#include <chrono>
#include <thread>

namespace tellura::emu {

void letClockRun(Machine& machine, double seconds) {
    if (seconds <= 0) return;
    if (machine.clock.isVirtual()) machine.clock.advance(seconds);
    else std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void IdleHost::poll(Machine& m) {
    if (m.inputQueued()) idleRun_ = 0;
}

void IdleHost::idle(Machine& m) {
    letClockRun(m, options.tick);
    idleRun_ += options.tick;
    // The 1e-9 absorbs rounding: ten ticks of 0.1 add up to slightly less than 1.0, yet must fill
    // an allowance of 1.
    if (idleRun_ + 1e-9 >= options.allowance) {
        idleRun_ = 0;
        if (options.onStarved) options.onStarved(m);
    }
    if (options.onIdle) options.onIdle(m);
}

}  // namespace tellura::emu
