// Main menu: the present settings in their starred box and the six choices.
#include "astro/engine.h"
#include "screens/screens.h"
#include "screens/text.h"

namespace tellura::screens {

// Draws only; the keys are read by mainMenu. The settings rows start at row 5, inside a box whose
// top is on row 3 and whose bottom is on row 11.
void drawMainMenu(Session& session) {
    TextConsole& console = session.pc.console;
    textMode80(session);
    console.setColour(12, 0);
    at(console, 1, 33, "M A I N   M E N U");
    console.setColour(11, 0);
    at(console, 3, 15, "* * * * * * * * * PRESENT  SETTINGS * * * * * * * * *");
    at(console, 4, 15, "*");
    at(console, 4, 67, "*");
    drawSettingsRows(session, 5);
    at(console, 11, 15, "* * * * * * * * * * * * * * * * * * * * * * * * * * *");

    // TLC35 leaves four blank rows under the box instead of three.
    const int first = session.vga() ? 15 : 16;
    at(console, first + 0, 25, "P to PROCEED WITH PRESENT SETTINGS");
    at(console, first + 1, 25, "C to CHANGE SETTINGS");
    at(console, first + 2, 25, "A for ALMANAC SCREEN");
    at(console, first + 3, 25, "S for MONTH'S SOLUNAR DATA");
    at(console, first + 4, 25, "Q to QUIT PROGRAM  (return to DOS)");
    at(console, first + 5, 25, "H for HELP");
    console.setColour(14, 0);
    // One row stays free between the last choice and the prompt, which puts the prompt on row 22
    // in TLV35 and on row 23 in TLC35.
    console.locateRow(first + 7);
    console.writeLine("                          ENTER  P, C, A, S, Q, or H:");
}

// A full entry drops any return target left from an earlier help request, in memory only as
// nothing is saved here, and reads the shown moment before drawing. A redraw skips both. Other
// keys are ignored without drawing again.
Go mainMenu(Session& session, bool fullEntry) {
    if (fullEntry) {
        if (session.vga()) session.settings.returnTarget = ReturnTarget::None;
        session.readShown();
    }
    drawMainMenu(session);
    for (;;) {
        const std::string key = nextKey(session.pc.console);
        if (isLetter(key, 'P')) return Go::Map;
        if (isLetter(key, 'C')) return Go::ChangeMenu;
        if (isLetter(key, 'A')) return Go::Almanac;
        if (isLetter(key, 'S')) return Go::Solunar;
        if (isLetter(key, 'Q')) return Go::Quit;
        if (isLetter(key, 'H')) return Go::Help;
    }
}

}  // namespace tellura::screens
