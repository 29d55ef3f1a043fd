// Both editions' programs, run as one loop: each screen returns where the
// user goes next and runEdition dispatches, so no screen calls another and
// the stack stays flat however long the user wanders. What differs between
// the editions comes in as small functions.
#pragma once

#include <functional>

#include "screens/session.h"

namespace tellura {

// An edition's own steps.
struct EditionSteps {
    std::function<Go()> map;        // Go::Map: the live map; returns where the user goes next
    std::function<Go()> resume;     // Go::Resume: where to come back to (Go::Map when nowhere)
    std::function<void()> quit;     // Go::Quit: the quit sequence, exit screen included
    std::function<void()> closed;   // the window closed: what is done before the program ends
};

// Runs an edition from `start` until it quits or hands over; returns the
// program to start in its place (Program::None to end). The window closing
// ends it after steps.closed.
Program runEdition(Session& session, const EditionSteps& steps, Go start);

// Runs the Main menu (full entry or redraw), the Change menu and everything they
// lead to, starting at `start`, until the user leaves the text screens.
// Returns
//   Go::Map            P on either menu: the edition builds its map;
//   Go::Quit           Q on either menu: the edition runs its quit sequence,
//                      which calls showExitScreen;
//   Go::StartLeafview  TLV35's H: returnTarget set, settings saved and
//                      session.beforeHandOver already run;
// and the edition's steps given as `start` (Go::Resume, Go::StartTintcard)
// unchanged.
// TLC35's H shows the built-in pager over "HELPC35.DAT" and carries on.
// WindowClosed from the console passes through unchanged.
Go runTextScreens(Session& session, Go start);

// The closing notice: 80 x 25 text, the starred box with the title, "PRESS
// ANY KEY TO EXIT"; then waits for any key and returns. The caller does not
// wait again: it goes on with its own quit steps (text mode, colour 7 on 0,
// clear, and TLV35's file deletions).
void showExitScreen(Session& session);

// The same screen drawn without waiting (tests, benchmark).
void drawExitScreen(Session& session);

}  // namespace tellura
