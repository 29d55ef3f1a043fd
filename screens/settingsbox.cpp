// The present-settings rows of the Main and Change menus.
#include "astro/engine.h"
#include "core/picture.h"
#include "screens/screens.h"
#include "screens/text.h"

namespace tellura::screens {

// Prints the date and time held in session.shown and does not read the clock, so the caller must
// refresh `shown` first. Six rows are used: with firstRow 10 the last is row 15.
void drawSettingsRows(Session& session, int firstRow) {
    TextConsole& console = session.pc.console;
    const PresentSettings& s = session.settings;
    const ShownDateTime& shown = session.shown;
    console.setColour(11, 0);

    int row = firstRow;
    console.locateRow(row++);
    // A negative year needs a fifth place for its minus sign. The second picture gives it one and
    // drops a space after it, which keeps the closing star in column 67, in line with the rows
    // below.
    if (shown.year >= 0) {
        console.write(formatPicture(
            "              &    &                       ##&##&####         &",
            {"*", "DATE:", shown.month, "/", shown.day, "/", shown.year, "*"}));
    } else {
        console.write(formatPicture(
            "              &    &                       ##&##&#####        &",
            {"*", "DATE:", shown.month, "/", shown.day, "/", shown.year, "*"}));
    }
    console.locateRow(row++);
    console.write(formatPicture(
        "              &    &                       ##&##              &",
        {"*", "TIME:", shown.hour, ":", shown.minute, "*"}));

    auto position = [&](int r, std::string_view label, float degrees, float minutes, float decimal) {
        at(console, r, 15, "*");
        at(console, r, 20, label);
        at(console, r, 47, plainDegrees(degrees, decimal) + "deg " + plainNumber(minutes) + "min");
        at(console, r, 67, "*");
    };
    position(row++, "LATITUDE:", s.latDegrees, s.latMinutes, s.latitude);
    position(row++, "LONGITUDE:", s.lonDegrees, s.lonMinutes, s.longitude);

    at(console, row, 15, "*");
    at(console, row, 20, "TIME ZONE:");
    at(console, row, 47, plainNumber(s.timeZone));
    // The row moves on only with the last piece; an earlier increment would split this line over
    // two rows.
    at(console, row++, 67, "*");

    at(console, row, 15, "*");
    at(console, row, 20, "STD/DST:");
    at(console, row, 48, stdDstLabel(s));
    at(console, row, 67, "*");
}

}  // namespace tellura::screens
