#include "vgamap/startup.h"

#include "vgamap/tlv35.h"
#include "core/datafile.h"
#include "core/stop.h"
#include "screens/daylight.h"
#include "screens/flow.h"
#include "vgamap/loop.h"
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

Go goFrom(MapExit exit) {
    switch (exit) {
    case MapExit::MainMenu: return Go::MainMenu;
    case MapExit::ChangeMenu: return Go::ChangeMenu;
    default: return Go::MainMenuRedraw;
    }
}

Program dispatch(Tlv35& app) {
    Go next = Go::Map;
    for (;;) {
        switch (next) {
        case Go::Map: {
            MapExit exit = runMapScreen(app);
            if (exit == MapExit::Tintcard) return Program::TINTCARD;
            next = goFrom(exit);
            break;
        }
        case Go::Quit: quit(app, true); return Program::None;
        case Go::StartLeafview: return Program::LEAFVIEW;
        default: next = runTextScreens(app.session, next); break;
        }
    }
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
    app.engine.evaluateSunAndMoon(app.settings(), app.session.shown);
    detectMouse(app);
    app.engine.readCurrentTime(app.settings(), app.session.shown);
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

void quitTlv35AfterCompanion() {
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
    try {
        return vgamap::dispatch(app);
    } catch (const WindowClosed&) {
        vgamap::quit(app, false);
        return Program::None;
    }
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
