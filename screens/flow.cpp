// The dispatcher of the text screens: the whole map of where each screen
// leads, in one loop.
#include "screens/flow.h"

#include "astro/engine.h"
#include "helppager/pager.h"
#include "screens/screens.h"

namespace tellura {

Go runTextScreens(Session& session, Go start) {
    Go next = start;
    Go helpFrom = Go::MainMenuA;   // the menu that asked for help
    for (;;) {
        switch (next) {
        case Go::MainMenuA:
        case Go::MainMenuB:
            next = screens::mainMenu(session, next == Go::MainMenuA);
            if (next == Go::Help) helpFrom = Go::MainMenuA;
            break;
        case Go::ChangeMenu:
            next = screens::changeMenu(session);
            if (next == Go::Help) helpFrom = Go::ChangeMenu;
            break;
        case Go::HighlightsMenu:
            next = screens::highlightedLocationsMenu(session);
            break;
        case Go::Almanac:
            screens::showAlmanac(session);
            next = Go::MainMenuA;
            break;
        case Go::Solunar:
            screens::showSolunarTable(session);
            next = Go::MainMenuB;
            break;
        case Go::Help:
            if (session.vga()) {
                session.settings.returnTarget = helpFrom == Go::ChangeMenu ? "CHANGE" : "MAIN";
                session.save();
                if (session.beforeHandOver) session.beforeHandOver(session);
                return Go::StartLeafview;
            }
            runHelpPager(session.pc, "HELPC35.DAT");
            next = helpFrom;
            break;
        case Go::Map:
        case Go::Quit:
        case Go::StartLeafview:
            return next;
        }
    }
}

}  // namespace tellura
