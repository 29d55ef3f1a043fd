/*
 * Runs the live map as a small state machine in which each step names the next until one says
 * Leave. Build and Redraw both lead to Refresh, which draws the clock and then goes on to Poll, or
 * back to drawing on a timed second. Poll handles at most one key, the mouse and the change of
 * second. The steps share app.map, whose remembered marker, readout, parity and timed second
 * decide what must be drawn again.
 */
#include "vgamap/loop.h"

#include <cmath>

#include "screens/daylight.h"
#include "screens/text.h"
#include "vgamap/mapbuild.h"
#include "vgamap/mapinstall.h"
#include "vgamap/mouse.h"
#include "vgamap/options.h"
#include "vgamap/overlays.h"
#include "vgamap/palettes.h"
#include "vgamap/panel.h"

namespace tellura::vgamap {

namespace {

enum class Next { Poll, Refresh, Redraw, Build, Leave };

// The exit counts only when next is Leave; the other steps keep its default.
struct Outcome {
    Next next = Next::Poll;
    Go exit = Go::MainMenuRedraw;
};

constexpr double NoticeSeconds = 2.5;

// Flips a stored 0/1 setting and returns the new state; a value other than 1 counts as off and
// becomes 1.
bool toggle(std::int16_t& flag) {
    flag = flag == 1 ? 0 : 1;
    return flag == 1;
}

// Refresh: the clock fields, then the timed work of this second.
Next refresh(Tlv35& app) {
    const astro::Moment now = refreshPanelClock(app);
    int seconds = clockSecondsOf(now);

    // Each timed second does its work once, however quickly the map is
    // rebuilt and the loop comes back to this second.
    int secondOfDay = static_cast<int>(std::floor(now.secondsOfDay));
    TimedWork work = timedWorkAt(app.session.shown.minute, seconds);
    if (work == TimedWork::None || secondOfDay == app.map.lastTimedSecond) return Next::Poll;
    // Stored before the work is done: at 12:05:01 the value is 43501, and the Refresh that follows
    // the redraw in that same second finds it and goes on to Poll.
    app.map.lastTimedSecond = secondOfDay;
    if (work == TimedWork::Build) {
        followComputerDaylight(app.session);
        app.pc.vga.clear();
        return Next::Build;
    }
    // The redraw sets the mouse up again through setUpMouse when it is in use.
    app.pc.mouse.reset();
    return Next::Redraw;
}

// A step past either limit is taken back without touching the palette, which already shows that
// limit.
void changeBrightness(Tlv35& app, int step) {
    PresentSettings& s = app.settings();
    s.brightness = std::int16_t(s.brightness + step);
    if (s.brightness > MaxBrightness) s.brightness = MaxBrightness;
    else if (s.brightness < MinBrightness) s.brightness = MinBrightness;
    else setMapPalette(app.pc.vga, s.mapNumber, s.brightness);
}

void mouseRequiredNotice(Tlv35& app) {
    app.pc.console.beep();
    app.pc.vga.textAt(10, 35, "  MOUSE REQUIRED -", 8);
    app.pc.vga.textAt(11, 35, "DRIVER NOT DETECTED", 8);
    // Measured as elapsed time, so midnight inside the wait changes nothing;
    // keys typed meanwhile stay queued for the loop.
    double start = app.pc.clock.elapsed();
    while (app.pc.clock.elapsed() - start < NoticeSeconds) app.pc.console.idle();
}

// Both ways end in a redraw, which wipes the notice or sets up the mouse just switched on.
// Switching off needs its own reset, because a redraw leaves an unused mouse alone.
Next toggleMouse(Tlv35& app) {
    if (!app.mouseDriver) {
        mouseRequiredNotice(app);
        return Next::Redraw;
    }
    if (!toggle(app.settings().mouseReadout)) app.pc.mouse.reset();
    return Next::Redraw;
}

// Drawn again only when its colour changes or something was drawn over it,
// so an idle map touches no pixel between the seconds.
void drawObserverMarker(Tlv35& app, int colour) {
    // A markerShown of -1 matches neither blink colour, 0 or 8, and so forces the marker to be
    // drawn at the next poll.
    if (colour == app.map.markerShown) return;
    if (onMapRows(app.map.observerRow)) drawPlus(app.pc.vga, app.map.observerColumn, app.map.observerRow, colour);
    app.map.markerShown = colour;
}

// One pass of the poll; Next::Poll to poll again.
Outcome poll(Tlv35& app) {
    PresentSettings& s = app.settings();
    std::string key = app.pc.console.inkey();
    int digit = clockSecondsOf(app.session.now()) % 10;
    drawObserverMarker(app, digit % 2 == 0 ? 0 : 8);

    std::string upper = screens::upperCase(key);
    bool handled = true;
    if (extendedScan(key) == scan::Up) changeBrightness(app, +1);
    else if (extendedScan(key) == scan::Down) changeBrightness(app, -1);
    else if (upper == "M") {
        // A second M takes the panel away by redrawing the map, which also clears optionsShown.
        if (app.map.optionsShown) return {Next::Redraw};
        app.map.optionsShown = true;
        drawOptionsPanel(app.pc.vga, app.labelColour);
        // The panel may cover the marker and the readout, so both are forgotten here and drawn
        // afresh.
        app.map.markerShown = -1;
        app.map.readoutShown.clear();
    } else if (upper == "1" || upper == "2" || upper == "3") {
        int map = upper[0] - '0';
        // The number of the map already shown is accepted but costs no file reading and no build.
        if (map != s.mapNumber) {
            s.mapNumber = std::int16_t(map);
            installMap(app, map);
            return {Next::Build};
        }
    } else if (upper == "T") {
        toggle(s.showZoneLines);
        return {Next::Redraw};
    } else if (upper == "A") {
        toggle(s.showAnalemma);
        return {Next::Redraw};
    } else if (upper == "C") {
        toggle(s.showCities);
        return {Next::Redraw};
    } else if (upper == "L") {
        return {toggleMouse(app)};
    } else {
        handled = false;
    }

    // An empty key also counts as unhandled, so the readout follows the cursor while nothing is
    // typed. E and Escape are not marked handled either and reach their tests below after the
    // mouse work.
    if (!handled && app.mouseInUse()) {
        showMouseReadout(app);
        if (offerRelocation(app)) return {Next::Build};
    }
    // The colour chart goes with map 1 alone; on the other maps E does nothing. The session is
    // saved before control passes to the companion.
    if (upper == "E" && s.mapNumber == 1) {
        app.session.save();
        app.pc.mouse.reset();
        return {Next::Leave, Go::StartTintcard};
    }
    if (key.size() == 1 && key[0] == key::Escape) {
        app.pc.vga.clear();
        return {Next::Leave, Go::MainMenuRedraw};
    }
    // Parity is enough to notice a new second: after second 17 is drawn the parity is 1, and at 18
    // the digit 8 gives 0, so one Refresh follows.
    if (digit % 2 != app.map.secondsParity) {
        app.map.secondsParity = digit % 2;
        return {Next::Refresh};
    }
    return {Next::Poll};
}

}  // namespace

astro::Moment refreshPanelClock(Tlv35& app) {
    const astro::Moment now = app.session.readShown();
    int seconds = clockSecondsOf(now);
    drawClockFields(app.pc.vga, app.session.shown.minute, seconds);
    // The parity of the second actually drawn, which may be later than the one poll saw.
    app.map.secondsParity = seconds % 2;
    return now;
}

TimedWork timedWorkAt(int minute, int second) {
    int last = minute % 10;
    // Must come first, since minute 0 also ends in 0 and would otherwise match the redraw below.
    if (minute == 0 && second == 1) return TimedWork::Build;
    if (second == 1 && (last == 0 || last == 5)) return TimedWork::Redraw;
    // Together with the test above this spaces the redraws about two and a half minutes apart:
    // 5:01, 7:30, 10:01, 12:30.
    if (second == 30 && (last == 2 || last == 7)) return TimedWork::Redraw;
    return TimedWork::None;
}

Go runMapScreen(Tlv35& app) {
    Outcome step{Next::Build};
    for (;;) {
        switch (step.next) {
        case Next::Build:
        case Next::Redraw: {
            if (step.next == Next::Build)
                buildMapScreen(app);
            else
                redrawMapScreen(app);
            // Drawing takes time, so the clock fields are brought up to date before polling
            // starts.
            step = {Next::Refresh};
            break;
        }
        case Next::Refresh: step = {refresh(app)}; break;
        case Next::Poll: step = poll(app); break;
        case Next::Leave: return step.exit;
        }
    }
}

}  // namespace tellura::vgamap
