// Highlighted locations: the list, adding one with a comment, deleting.
#include <algorithm>
#include <cmath>

#include "core/lineinput.h"
#include "core/picture.h"
#include "screens/screens.h"
#include "screens/text.h"

namespace tellura::screens {

namespace {

// Longest comment accepted, and the width to which TLV35 pads the comments it stores.
constexpr std::size_t commentLimit = 15;

void writeStarRow(TextConsole& console) {
    console.locate(console.cursorRow(), 6);
    console.writeLine(starRow);
}

// The row is read once at the start because each write moves the cursor; the closing newLine then
// leaves it where the first entry row goes.
void writeHeaderRow(TextConsole& console) {
    const int row = console.cursorRow();
    at(console, row, 6, "*");
    at(console, row, 10, "#");
    at(console, row, 23, "LAT");
    at(console, row, 44, "LONG");
    at(console, row, 60, "COMMENT");
    at(console, row, 76, "*");
    console.newLine();
}

// Writes one row per stored place from the cursor down, for both the menu and the delete screen.
// The number shown is the index plus 1, the same number removeEntry takes.
void writeEntryRows(Session& session) {
    TextConsole& console = session.pc.console;
    const HighlightedLocations& places = session.places;
    // The second test keeps the index inside the table even if count were larger than Capacity.
    for (int i = 0; i < places.count && i < HighlightedLocations::Capacity; ++i) {
        const HighlightedLocation& place = places.entries[static_cast<std::size_t>(i)];
        const DegreesMinutes lat = splitDegrees(place.latitude);
        const DegreesMinutes lon = splitDegrees(place.longitude);
        const int row = console.cursorRow();
        at(console, row, 6, "*");
        at(console, row, 9, plainNumber(i + 1));
        at(console, row, 17, plainNumber(lat.degrees) + "deg");
        at(console, row, 25, plainNumber(lat.minutes) + "min");
        at(console, row, 38, plainNumber(lon.degrees) + "deg");
        at(console, row, 46, plainNumber(lon.minutes) + "min");
        at(console, row, 60, place.comment);
        at(console, row, 76, "*");
        console.newLine();
    }
}

}  // namespace

// Draws the whole menu from session.places and leaves the key to menuChoice. Everything below the
// title is placed relative to the cursor, so the choices move down as the list grows.
void drawHighlightsMenu(Session& session) {
    TextConsole& console = session.pc.console;
    console.clear();
    console.setColour(12, 0);
    at(console, 1, 16, "H I G H L I G H T E D    L O C A T I O N S    M E N U");
    console.setColour(11, 0);
    console.locateRow(3);
    writeStarRow(console);
    // An empty list gets a fixed box of three rows with NONE in the middle one. The cursor is then
    // set to the fourth row, where the closing star row belongs.
    if (session.places.count == 0) {
        const int row = console.cursorRow();
        at(console, row, 6, "*");
        at(console, row, 76, "*");
        at(console, row + 1, 6, "*");
        at(console, row + 1, 40, "NONE");
        at(console, row + 1, 76, "*");
        at(console, row + 2, 6, "*");
        at(console, row + 2, 76, "*");
        console.locateRow(row + 3);
    } else {
        writeHeaderRow(console);
        writeEntryRows(session);
    }
    writeStarRow(console);
    console.newLine();
    for (std::string_view text : {"A to ADD a location (limit 10)", "D to DELETE one or more locations",
                                  "R to RETURN to the CHANGE MENU"}) {
        console.locate(console.cursorRow(), 26);
        console.writeLine(text);
    }
    blankLines(console, 2);
    console.setColour(14, 0);
    console.locate(console.cursorRow(), 32);
    console.write("ENTER A, D or R");
}

namespace {

// Asks for the comment until it fits, then adds the place.
void addWithComment(Session& session, const EnteredPosition& entered) {
    TextConsole& console = session.pc.console;
    std::string comment;
    for (;;) {
        console.clear();
        console.setColour(11, 0);
        console.locateRow(5);
        lines(console, {"                  Enter comment for location - (name of city, etc.)",
                        "                         Limit of 15 characters - no commas.",
                        "                          If no comment, press RETURN key.", ""});
        console.setColour(14, 0);
        comment = inputFields(console, "                                 COMMENT: ", {FieldKind::Text})[0].text;
        // An empty comment passes too: pressing RETURN alone adds the place without one.
        if (comment.size() <= commentLimit) break;
        console.setColour(7, 0);
        console.locateRow(12);
        lines(console, {"                          INVALID ENTRY - 15 CHARACTERS MAX", "",
                        "                          Press any key to re-enter comment"});
        nextKey(console);
    }
    HighlightedLocations& places = session.places;
    // With count entries in use, the first free slot has the index count: three places fill 0 to 2
    // and the new one goes to 3. The count is raised only after the slot is filled.
    HighlightedLocation& place = places.entries[static_cast<std::size_t>(places.count)];
    place.latitude = decimalDegrees(entered.latitude);
    place.longitude = decimalDegrees(entered.longitude);
    // The loop above let through at most 15 characters, so this only adds spaces and never cuts: a
    // comment of 5 characters gets 10 spaces.
    if (session.vga()) comment.resize(commentLimit, ' ');
    place.comment = comment;
    ++places.count;
}

// A cleared slot in TLV35 has a comment of 15 spaces, the same width as the padded comments of
// used slots.
HighlightedLocation emptySlot(const Session& session) {
    HighlightedLocation slot;
    if (session.vga()) slot.comment = std::string(commentLimit, ' ');
    return slot;
}

// Entries after `number` move down one place; the freed last slot is cleared.
void removeEntry(Session& session, int number) {
    HighlightedLocations& places = session.places;
    const auto first = places.entries.begin() + (number - 1);
    const auto end = places.entries.begin() + places.count;
    std::move(first + 1, end, first);
    *(end - 1) = emptySlot(session);
    --places.count;
}

// Waits for A, D or R. A on a full list only answers with the limit message
// and waits for the next key.
char menuChoice(Session& session) {
    TextConsole& console = session.pc.console;
    for (;;) {
        const std::string key = nextKey(console);
        if (isLetter(key, 'D')) return 'D';
        if (isLetter(key, 'R')) return 'R';
        if (!isLetter(key, 'A')) continue;
        // A is returned only while a slot is free, which addWithComment relies on when it writes
        // at index count.
        if (session.places.count < HighlightedLocations::Capacity) return 'A';
        console.setColour(15, 0);
        // With ten places listed the prompt stands on row 22, so the two lines of this message, on
        // rows 21 and 22, replace it with one that no longer offers A.
        console.locateRow(21);
        lines(console, {"                      INVALID ENTRY - LIMIT OF TEN LOCATIONS",
                        "                                Enter (D) or (R)"});
    }
}

}  // namespace

// The menu is drawn anew on each pass, because adding and deleting both clear the screen and
// change the list.
Go highlightedLocationsMenu(Session& session) {
    for (;;) {
        drawHighlightsMenu(session);
        switch (menuChoice(session)) {
        case 'A': {
            const std::optional<EnteredPosition> entered = enterPosition(session);
            // Without a position there is nothing to add, and the user goes to the Change menu
            // rather than back to this one.
            if (!entered) return Go::ChangeMenu;
            addWithComment(session, *entered);
            break;
        }
        case 'D':
            deleteHighlightedLocation(session);
            break;
        default:   // R
            // Adding and deleting change the list in the session; R saves before leaving.
            session.save();
            return Go::ChangeMenu;
        }
    }
}

// Shows the numbered list and asks until the answer is N, A or a listed number. One answer deletes
// one place or all of them and then returns, so removing several by number means choosing D again.
// On an empty list no number is accepted, and only N or A leads out.
void deleteHighlightedLocation(Session& session) {
    TextConsole& console = session.pc.console;
    HighlightedLocations& places = session.places;
    for (;;) {
        console.clear();
        console.setColour(11, 0);
        writeStarRow(console);
        writeHeaderRow(console);
        writeEntryRows(session);
        writeStarRow(console);
        blankLines(console, 2);
        console.setColour(14, 0);
        const std::string answer = inputFields(
            console, "         ENTER # OF LOCATION TO BE DELETED (A for All; N for None): ",
            {FieldKind::Text})[0].text;
        if (answer == "N" || answer == "n") return;
        if (answer == "A" || answer == "a") {
            // The slots are cleared along with the count, so no old place stays in the table
            // behind it.
            places.count = 0;
            places.entries.fill(emptySlot(session));
            return;
        }
        // A fraction is rounded down before the range test: 2.7 deletes place 2, while 0.7 becomes
        // 0 and is refused. The test comes before the cast, so only a value from 1 to count is
        // turned into an int.
        const double n = std::floor(leadingNumber(answer));
        if (n >= 1 && n <= places.count) {
            removeEntry(session, static_cast<int>(n));
            return;
        }
        console.setColour(12, 0);
        lines(console, {"", "", "        INVALID - ENTRY MUST BE 'A', 'N', OR # OF AN EXISTING LOCATION", "",
                        "                           Press any key to re-enter"});
        console.setColour(14, 0);
        nextKey(console);
    }
}

}  // namespace tellura::screens
