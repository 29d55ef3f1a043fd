// The PC in memory, for tests, benchmarks and the scripted runner: a virtual
// clock, queued keys and mouse, and PNG pictures of the screen.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/pc.h"

namespace tellura {

namespace emu {
class Machine;
}

class HeadlessPc {
public:
    HeadlessPc();
    ~HeadlessPc();

    Pc& pc();

    // A fixed clock reading (taken in the zone of the settings the program
    // sets the clock to); afterwards it moves only when idle polls advance
    // it. Until set, the clock is such a virtual clock starting at the
    // present universal time; useRealClock() makes it follow the computer's clock (idle
    // polls then sleep).
    void setClock(int year, int month, int day, int hour, int minute, double second);
    void useRealClock();
    void setMousePresent(bool present);

    // Queued input, consumed by inkey() in order. A mouse move takes effect
    // when the queue reaches it (at the next inkey() or mouse state read).
    void typeText(const std::string& text);       // each character one key
    void pressExtended(char scanCode);            // "\0" + scan code
    void moveMouse(int x, int y, int buttons);

    // When inkey() finds nothing queued it advances the virtual clock by one
    // idle tick (or the real clock sleeps). After `seconds` of idle time in
    // a row with nothing queued, onStarved() runs; by default it throws
    // WindowClosed, which unwinds a screen under test.
    void setIdleAllowance(double seconds);        // default 5 s
    void setIdleTick(double seconds);             // default 0.05 s
    std::function<void()> onStarved;

    // The user closes the window: inkey() throws WindowClosed from now on.
    void closeWindow();

    // What the screen shows.
    std::string textRow(int row) const;           // the row's characters, UTF-8
    bool savePng(const std::string& path) const;
    int beeps() const;                            // beeps sounded so far

    // The emulated machine underneath, for the platform's own tools.
    emu::Machine& machine();
    const emu::Machine& machine() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tellura
