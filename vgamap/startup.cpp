#include "vgamap/startup.h"

#include "vgamap/tlv35.h"
#include "core/datafile.h"
#include "core/stop.h"
#include "screens/daylight.h"
#include "screens/flow.h"
#include "vgamap/loop.h"
#include "vgamap/mapbuild.h"
#include "vgamap/mapinstall.h"
#include "vgamap/zonefinder.h"

namespace tellura::vgamap {

namespace {

void installHooks(Tlv35& app) {
    app.session.findZone = [](Session& session) { findZone(session); };
    app.session.showZoneMap = [&app](Session&) { showZoneMap(app); };
    app.session.beforeHandOver = [&app](Session&) { app.pc.mouse.reset(); };
}

void detectMouse(Tlv35& app) {
    app.mouseDriver = app.pc.mouse.present();
    if (!app.mouseDriver) app.settings().mouseReadout = 0;
}


}  // namespace

// The files the map screens read only when a key asks for them (another
// map, the zone lines, the zone finder, the mouse readout): a broken
// installation stops at start, not in the middle of a session. The
// gazetteer and help file are not among them: without them their screens
// say so and the program goes on.
void requireInstallation() {
    for (int map = 1; map <= 3; ++map)
        for (int plane = 0; plane < 4; ++plane) requireDataFile(mapPlaneFileName(map, plane));
    for (const char* name : {"V35TZDR.DAT", "V35TZDET.DAT", "MSLOOKUP.DAT"}) requireDataFile(name);
}

void startUp(Tlv35& app) {
    app.pc.console.clear();
    installHooks(app);
    app.session.load();
    requireInstallation();
    app.session.evaluateSky();
    detectMouse(app);
    app.session.readShown();
    installMap(app, app.settings().mapNumber);
}

void quit(Tlv35& app, bool waitForKey) {
    app.session.saveIfChanged();
    app.pc.mouse.reset();
    if (waitForKey) {
        try {
            showExitScreen(app.session);
        } catch (const WindowClosed&) {
            // Closing the window on the exit screen ends it like a key.
        }
    } else {
        drawExitScreen(app.session);
    }
    TextConsole& console = app.pc.console;
    console.setMode(DisplayMode::Text25);
    console.setColour(7, 0);
    console.clear();
}

}  // namespace tellura::vgamap

namespace tellura {

void closedDuringTlv35Companion(Program running) {
    if (running != Program::TINTCARD && running != Program::LEAFVIEW) return;
    PresentSettings settings;
    HighlightedLocations places;
    try {
        loadPresentSettings(Edition::VGA, settings, places);
    } catch (const FatalStop&) {
        // Nothing to reset (a companion started on its own, without
        // settings); the next start of TLV35 reports the file.
        return;
    }
    if (settings.returnTarget != ReturnTarget::None) {
        settings.returnTarget = ReturnTarget::None;
        savePresentSettings(Edition::VGA, settings, places);
    }
}

Program runTlv35(Pc& pc) {
    vgamap::Tlv35 app(pc);
    ClockZoneRelease release{pc.clock};
    vgamap::startUp(app);
    return runEdition(app.session,
                      {.map = [&] { return vgamap::runMapScreen(app); },
                       .resume = [&] { return vgamap::resumeFromCompanion(app); },
                       .quit = [&] { vgamap::quit(app, true); },
                       .closed = [&] { vgamap::quit(app, false); }},
                      Go::Resume);
}

void runTlv35LiveMap(Pc& pc, int map) {
    vgamap::Tlv35 app(pc);
    ClockZoneRelease release{pc.clock};
    app.session.saves = false;
    vgamap::startUp(app);
    PresentSettings& settings = app.settings();
    if (map >= 1 && map <= 3 && map != settings.mapNumber) {
        settings.mapNumber = std::int16_t(map);
        vgamap::installMap(app, map);
    }
    settings.returnTarget = ReturnTarget::None;
    vgamap::runMapScreen(app);
}

}  // namespace tellura
