// The text screens of both editions, run as one loop: each screen returns
// where the user goes next and runTextScreens dispatches, so no screen calls
// another and the stack stays flat however long the user wanders.
#pragma once

#include "screens/session.h"

namespace tellura {

// Runs the Main menu (full entry or redraw), the Change menu and everything they
// lead to, starting at `start`, until the user leaves the text screens.
// Returns
//   Go::Map            P on either menu: the edition builds its map;
//   Go::Quit           Q on either menu: the edition runs its quit sequence,
//                      which calls showExitScreen;
//   Go::StartLeafview  TLV35's H: returnTarget set, settings saved and
//                      session.beforeHandOver already run.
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
