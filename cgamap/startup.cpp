#include "cgamap/startup.h"

#include "cgamap/tlc35.h"
#include "astro/engine.h"
#include "cgamap/imageblocks.h"
#include "cgamap/mapscreen.h"
#include "cgamap/state.h"
#include "cgamap/zonefinder.h"
#include "cgamap/zonemap.h"
#include "core/stop.h"
#include "screens/daylight.h"
#include "screens/flow.h"

namespace tellura {

namespace cgamap {

void quitSequence(Session& session) {
    showExitScreen(session);
    TextConsole& console = session.pc.console;
    console.setMode(DisplayMode::Text25);
    console.setColour(7, 0);
    console.clear();
}

}  // namespace cgamap

namespace {

Program run(Pc& pc, bool saves) {
    cgamap::Tlc35 app(pc);
    Session& session = app.session;
    session.saves = saves;
    ClockZoneRelease release{pc.clock};
    session.load();
    session.evaluateSky();

    session.findZone = [](Session& s) { cgamap::findTimeZone(s); };
    session.showZoneMap = [&app](Session& s) { cgamap::showZoneMap(s, app.blocks); };
    cgamap::MapScreen map(app);

    // The program opens on the live map, not a menu; Escape there leads to
    // the Main menu, P on a menu back to a full build of the map. It hands
    // over to no program, and a closed window ends it at once, with nothing
    // to wait for or save.
    return runEdition(session,
                      {.map = [&] { return map.run(); },
                       .resume = {},
                       .quit = [&] { cgamap::quitSequence(session); },
                       .closed = {}},
                      Go::Map);
}

}  // namespace

Program runTlc35(Pc& pc) { return run(pc, true); }

Program runTlc35LiveMap(Pc& pc) { return run(pc, false); }

}  // namespace tellura
