// The dispatcher of the text screens: the whole map of where each screen
// leads, in one loop.
#include "screens/flow.h"

#include "astro/engine.h"
#include "helppager/pager.h"
#include "screens/screens.h"

namespace tellura {

Go runTextScreens(Session& session, Go start) {
    Go next = start;
    Go helpFrom = Go::MainMenu;   // the menu that asked for help
    for (;;) {
        switch (next) {
        case Go::MainMenu:
        case Go::MainMenuRedraw:
            next = screens::mainMenu(session, next == Go::MainMenu);
            if (next == Go::Help) helpFrom = Go::MainMenu;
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
            next = Go::MainMenu;
            break;
        case Go::Solunar:
            screens::showSolunarTable(session);
            next = Go::MainMenuRedraw;
            break;
        case Go::Help:
            if (session.vga()) {
                session.settings.returnTarget = helpFrom == Go::ChangeMenu ? ReturnTarget::Change : ReturnTarget::Main;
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
