// Change menu: the present settings and the keys that change them. After
// every change the settings are saved and the menu shows itself again.
#include "astro/engine.h"
#include "screens/screens.h"
#include "screens/text.h"

namespace tellura::screens {

namespace {

// TLV35: each key letter in yellow, its text in light cyan.
void drawItemsVga(TextConsole& console) {
    // Places the cursor only for the letter; the text follows on from it, and whatever is written
    // next continues the same row.
    auto item = [&](int row, std::string_view letter, std::string_view text) {
        console.setColour(14, 0);
        at(console, row, 15, letter);
        console.setColour(11, 0);
        console.write(text);
    };
    // The blanks at the end of the text carry the cursor to where the notice begins. That notice
    // is written in colour 0 on 11, with the key's name picked out in 14, and goes on in the row
    // of the next item.
    item(14, "D", " to CHANGE DATE                ");
    console.setColour(0, 11);
    console.write(" Press ");
    console.setColour(14, 11);
    console.write("SPACE BAR");
    console.setColour(0, 11);
    console.write(" for ");
    item(15, "T", " to CHANGE TIME                ");
    console.setColour(0, 11);
    console.write(" SYSTEM time & date. ");
    item(16, "S", " to CHANGE STD/DST");
    item(17, "L", " to CHANGE LAT/LONG (or use mouse when in main map display)");
    item(18, "Z", " to CHANGE ZONE");
    item(19, "I", " for HIGHLIGHTED LOCATIONS MENU");
    item(20, "P", " to PROCEED (with present settings)");
    item(21, "Q", " to QUIT PROGRAM  (return to DOS)");
    item(22, "H", " for HELP");
    console.setColour(14, 0);
    // The letters are listed in the order of the items above, which differs between the editions;
    // an item moved or added needs the same change here.
    at(console, 23, 20, "ENTER  D, T, S, L, Z, I, P, Q, H, or SPACE");
}

// TLC35: each item one light-cyan text, in its own order.
void drawItemsCga(TextConsole& console) {
    console.setColour(11, 0);
    at(console, 14, 15, "D to CHANGE DATE                ");
    console.setColour(0, 11);
    console.write(" Press SPACE BAR for ");
    // The notice left colour 0 on 11 behind, so the item colours have to be set again before the
    // next text.
    console.setColour(11, 0);
    at(console, 15, 15, "T to CHANGE TIME                ");
    console.setColour(0, 11);
    console.write(" SYSTEM time & date. ");
    console.setColour(11, 0);
    at(console, 16, 15, "L to CHANGE LAT/LONG");
    at(console, 17, 15, "Z to CHANGE ZONE");
    at(console, 18, 15, "S to CHANGE STD/DST");
    at(console, 19, 15, "I for HIGHLIGHTED LOCATIONS MENU");
    at(console, 20, 15, "P to PROCEED (with present settings)");
    at(console, 21, 15, "Q to QUIT PROGRAM  (return to DOS)");
    at(console, 22, 15, "H for HELP");
    console.setColour(14, 0);
    at(console, 23, 20, "ENTER  D, T, L, Z, S, I, P, Q, H, or SPACE");
}

}  // namespace

// Draws the frame, the settings and the edition's own list of keys, and reads no key itself.
void drawChangeMenu(Session& session) {
    TextConsole& console = session.pc.console;
    textMode80(session);
    console.setColour(12, 0);
    at(console, 1, 31, "C H A N G E    M E N U");
    console.setColour(11, 0);
    at(console, 3, 15, "* * * * * * * * * * * * * * * * * * * * * * * * * * *");
    at(console, 4, 15, "*");
    at(console, 4, 34, "PRESENT SETTINGS");
    at(console, 4, 67, "*");
    at(console, 5, 15, "*");
    at(console, 5, 67, "*");
    // The settings start at row 6 and have to end above row 12, where the frame is closed.
    drawSettingsRows(session, 6);
    at(console, 12, 15, "* * * * * * * * * * * * * * * * * * * * * * * * * * *");
    if (session.vga()) {
        drawItemsVga(console);
    } else {
        drawItemsCga(console);
    }
}

namespace {

// The position is kept twice, as degrees with minutes and as decimal degrees, and both forms must
// change together. Saving is left to changeMenu.
void storePosition(Session& session, const EnteredPosition& entered) {
    PresentSettings& s = session.settings;
    s.latDegrees = entered.latitude.degrees;
    s.latMinutes = entered.latitude.minutes;
    s.lonDegrees = entered.longitude.degrees;
    s.lonMinutes = entered.longitude.minutes;
    s.latitude = decimalDegrees(entered.latitude);
    s.longitude = decimalDegrees(entered.longitude);
}

}  // namespace

// Draws the menu, acts on one key and returns where to go next. After a change it returns
// Go::ChangeMenu instead of looping, so the new values appear when the caller enters the menu
// again.
Go changeMenu(Session& session) {
    if (session.vga()) session.settings.returnTarget = ReturnTarget::None;
    session.readShown();
    drawChangeMenu(session);
    for (;;) {
        const std::string key = nextKey(session.pc.console);
        if (isLetter(key, 'T')) {
            enterTime(session);
        } else if (isLetter(key, 'D')) {
            enterDate(session);
        } else if (key == " ") {
            // With an offset of 0 days the program's time is the system clock's own again.
            session.settings.clockOffsetDays = 0;
        } else if (isLetter(key, 'L')) {
            const std::optional<EnteredPosition> entered = enterPosition(session);
            // Without an entered position nothing is stored or saved, and no zone is looked up;
            // the menu is just shown again.
            if (!entered) return Go::ChangeMenu;
            storePosition(session, *entered);
            // findZone may be unset, so it is tested before the call. It runs after storePosition
            // so that the session already holds the new position.
            if (session.findZone) session.findZone(session);
        } else if (isLetter(key, 'Z')) {
            enterTimeZone(session);
        } else if (isLetter(key, 'S')) {
            switchStdDst(session);
        } else if (isLetter(key, 'I')) {
            // This and the other keys that leave the menu skip the save below; each earlier change
            // was saved when it was made.
            return Go::HighlightsMenu;
        } else if (isLetter(key, 'P')) {
            return Go::Map;
        } else if (isLetter(key, 'Q')) {
            return Go::Quit;
        } else if (isLetter(key, 'H')) {
            return Go::Help;
        } else {
            // An unknown key only waits for the next one, with no redrawing and no saving.
            continue;
        }
        // Reached after T, D, the space bar, L with a position, Z and S, so a new key that changes
        // a setting should fall through to here and not return early.
        session.save();
        return Go::ChangeMenu;
    }
}

}  // namespace tellura::screens
