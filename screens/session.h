// What the text screens of both editions share for one program run, and the
// places they can send the user next. Screens return a Go; one program loop
// (screens/flow.h) dispatches them for either edition, so screens never
// call each other deeply.
#pragma once

#include <functional>
#include <string>

#include "astro/engine.h"
#include "core/pc.h"
#include "core/settings.h"

namespace tellura {

enum class Go {
    Map,             // the live map with its full build
    MainMenu,        // Main menu, full entry (fresh clock reading, return target cleared)
    MainMenuRedraw,  // Main menu, redraw only
    ChangeMenu,
    HighlightsMenu,
    Almanac,
    Solunar,
    Help,            // TLC35: the built-in pager, then back where it came from
    StartLeafview,   // TLV35: hand over to LEAFVIEW (settings already saved)
    StartTintcard,   // TLV35: hand over to TINTCARD (settings already saved)
    Quit,            // the edition's quit sequence
    Resume,          // TLV35 back from a companion: the screen its return target names
};

struct Session {
    Pc& pc;
    Edition edition;
    PresentSettings settings;
    HighlightedLocations places;
    ShownDateTime shown;
    // The last evaluation of the Sun and Moon: what the map of the last build
    // shows, and the rise and set a day without them keeps.
    astro::SunMoonState sky;

    // Edition hooks. findZone runs after a confirmed new position and may
    // set settings.timeZone; showZoneMap answers the zone prompt's MAP.
    std::function<void(Session&)> findZone;
    std::function<void(Session&)> showZoneMap;
    // TLV35 resets the mouse driver before handing over; TLC35 has no mouse.
    std::function<void(Session&)> beforeHandOver;

    // False for a picture of the live map, which writes nothing.
    bool saves = true;

    bool vga() const { return edition == Edition::VGA; }
    // The clock read once, with the settings' clock offset.
    astro::Moment now() const { return astro::readClock(pc.clock, settings.clockOffsetDays); }
    astro::Place place() const { return astro::placeOf(settings); }
    // Reads the clock into `shown` and returns the moment read.
    astro::Moment readShown() {
        const astro::Moment moment = now();
        shown = astro::shownDateTime(moment);
        return moment;
    }
    // Reads the clock and evaluates the Sun and Moon of that moment into
    // `shown` and `sky`.
    astro::Moment evaluateSky() {
        const astro::Moment moment = readShown();
        sky = astro::evaluateSunAndMoon(moment, place(), sky.riseAndSet());
        return moment;
    }

    // Reads both files (loadPresentSettings), sets the clock to them
    // (setClockToSettings) and checks that the clock offset keeps this
    // run's clock within the years 0 to 3000; stops with FatalStop
    // otherwise.
    void load();
    // Writes both files (savePresentSettings).
    void save();
    // Writes both files only when they would differ from what this run last
    // read or wrote: a quit with nothing changed writes nothing.
    void saveIfChanged();
    // The files' text as this run last read or wrote them.
    std::string filesOnDisk;

    std::string filesText() const;
};

}  // namespace tellura
