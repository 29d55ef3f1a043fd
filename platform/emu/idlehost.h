// The host of a PC with no screen to show: the headless PC's, the scripted
// runner's, the snapshot's and the browser benchmark's. An idle poll lets
// the clock run one tick, then does what its user asked for: count idle
// time until a limit, hand the turn to a script, take a picture.
#pragma once

#include <functional>
#include <limits>

#include "platform/emu/machine.h"

namespace tellura::emu {

// Lets the machine's clock run `seconds`: a virtual clock advances, a real
// one is slept through.
void letClockRun(Machine& machine, double seconds);

struct IdleOptions {
    double tick = 0;   // seconds each idle poll lets the clock run; 0: it stands still
    // After `allowance` seconds of idle polls in a row with nothing queued,
    // onStarved runs (and the count starts again).
    double allowance = std::numeric_limits<double>::infinity();
    std::function<void(Machine&)> onStarved;
    // Every idle poll, after its tick.
    std::function<void(Machine&)> onIdle;
};

class IdleHost final : public Host {
public:
    void poll(Machine& m) override;
    void idle(Machine& m) override;

    IdleOptions options;   // set before the machine first polls

private:
    double idleRun_ = 0;
};

}  // namespace tellura::emu
