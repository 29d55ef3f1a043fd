// The single text screens behind runTextScreens. Each draws itself, reads
// keys and returns; screens that lead elsewhere return a Go for the
// dispatcher. Exposed so that tests can drive one screen at a time.
#pragma once

#include <optional>

#include "core/degrees.h"
#include "screens/session.h"

namespace tellura::screens {

// Main menu: the full entry (Go::MainMenu) refreshes the clock reading (and
// in TLV35 clears returnTarget) before drawing, Go::MainMenuRedraw only
// draws. Returns the key's wish:
// Map, ChangeMenu, Almanac, Solunar, Quit or Help.
Go mainMenu(Session& session, bool fullEntry);
void drawMainMenu(Session& session);   // the screen alone, from the present record

// Change menu: refreshes the clock reading, draws, and acts on one key.
// Actions that change a setting save and return ChangeMenu (redisplay).
Go changeMenu(Session& session);
void drawChangeMenu(Session& session);

// The present-settings rows (date, time, latitude, longitude, zone,
// standard/daylight) from `firstRow`, as both menus show them.
void drawSettingsRows(Session& session, int firstRow);

// Time and date entry: return once a valid entry has set clockOffsetDays.
void enterTime(Session& session);
void enterDate(Session& session);

// A position as entered and confirmed.
struct EnteredPosition {
    DegreesMinutes latitude;
    DegreesMinutes longitude;
};

// Position entry with its confirmation. Empty when the user left its first
// screen by Escape or through the gazetteer: the caller then goes to the
// Change menu, changing nothing.
std::optional<EnteredPosition> enterPosition(Session& session);
// The gazetteer viewer over "GAZ35.DAT"; returns on Escape.
void showGazetteer(Session& session);

// Zone entry (until valid) and the standard/daylight switch.
void enterTimeZone(Session& session);
void switchStdDst(Session& session);

// Highlighted locations menu: returns ChangeMenu (after R, which saves, or
// when the position entry was abandoned).
Go highlightedLocationsMenu(Session& session);
void drawHighlightsMenu(Session& session);
void deleteHighlightedLocation(Session& session);

// Almanac page (it evaluates the present moment itself and keeps that sky
// as the session's last) and solunar table; both return when done and leave
// the screen cleared.
void showAlmanac(Session& session);
void drawAlmanac(Session& session);   // the page without waiting
void showSolunarTable(Session& session);

}  // namespace tellura::screens
