// The dispatcher of the text screens: the whole map of where each screen
// leads, in one loop.
#include "screens/flow.h"

#include "astro/engine.h"
#include "core/stop.h"
#include "helppager/pager.h"
#include "screens/screens.h"

namespace tellura {

// Each pass turns one Go value into the next: a menu returns the user's choice, while the other
// screens are followed by a fixed step. It returns only at a value that has no text screen here,
// or when TLV35 asks for help.
Go runTextScreens(Session& session, Go start) {
    Go next = start;
    Go helpFrom = Go::MainMenu;   // the menu that asked for help
    for (;;) {
        switch (next) {
        case Go::MainMenu:
        case Go::MainMenuRedraw:
            // The flag is true for a full entry. MainMenuRedraw, used after the solunar table,
            // draws the menu without reading the shown moment again.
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
                // The target is set before the save so that the saved settings hold it; the hook
                // runs after both, just before the hand-over is returned.
                session.settings.returnTarget = helpFrom == Go::ChangeMenu ? ReturnTarget::Change : ReturnTarget::Main;
                session.save();
                if (session.beforeHandOver) session.beforeHandOver(session);
                return Go::StartLeafview;
            }
            runHelpPager(session.pc, "HELPC35.DAT");
            next = helpFrom;
            break;
        case Go::Map:
        case Go::Resume:
        case Go::Quit:
        case Go::StartLeafview:
        case Go::StartTintcard:
            return next;
        }
    }
}

// Map, Resume, Quit and the two hand-overs are handled here; other values go to runTextScreens,
// whose result passes through the same switch. steps.map is called without a test and so must be
// set, while the other three may be empty.
Program runEdition(Session& session, const EditionSteps& steps, Go start) {
    Go next = start;
    try {
        for (;;) {
            switch (next) {
            case Go::Map: next = steps.map(); break;
            case Go::Resume: next = steps.resume ? steps.resume() : Go::Map; break;
            case Go::Quit:
                if (steps.quit) steps.quit();
                return Program::None;
            case Go::StartLeafview: return Program::LEAFVIEW;
            case Go::StartTintcard: return Program::TINTCARD;
            default: next = runTextScreens(session, next); break;
            }
        }
    } catch (const WindowClosed&) {
        // The catch surrounds the whole loop, so a window closed in a menu, on the map or during
        // the quit steps ends here alike.
        if (steps.closed) steps.closed();
        return Program::None;
    }
}

}  // namespace tellura
