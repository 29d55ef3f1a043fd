// The closing notice in its starred box, shared by both editions.
#include <array>
#include <string>

#include "core/lineinput.h"
#include "core/picture.h"
#include "screens/flow.h"
#include "screens/text.h"

namespace tellura {

namespace {

// Notice lines 1..19 between the stars; empty ones stay blank. Line 1 is
// where the title goes.
constexpr std::array<std::string_view, 19> noticeText = {
    "",
    "",
    "An astronomy clock and almanac",
    "",
    "The world map shows where it is day and where it is night,",
    "the points beneath the Sun and the Moon, the standard time",
    "of every zone and a running local and Greenwich clock.",
    "",
    "The almanac gives sunrise and sunset, the seasons, the",
    "equation of time and the age and phase of the Moon.",
    "",
    "Your settings are kept in small files in this directory",
    "and come back the next time the program is started.",
    "Times are shown on the clock of the zone you have chosen.",
    "",
    "Thank you for following the sky with TELLURA.",
    "Clear skies!",
    "",
    "Press any key to leave the program.",
};

// Columns between the two side stars. With the stars and the five spaces printed before it, a row
// covers columns 6 to 76.
constexpr int innerWidth = 69;

// Centres the text by overwriting part of a blank row, so the row keeps its width: the 12
// characters of "Clear skies!" get (69 - 12) / 2 = 28 spaces before them and 29 after. The text
// may have at most 69 characters: the subtraction is unsigned and would wrap to a huge position,
// at which replace throws.
std::string noticeLine(std::string_view text) {
    std::string line(innerWidth, ' ');
    std::size_t left = (innerWidth - text.size()) / 2;
    line.replace(left, text.size(), text);
    return "*" + line + "*";
}

}  // namespace

void drawExitScreen(Session& session) {
    TextConsole& console = session.pc.console;
    console.setMode(DisplayMode::Text25);
    console.setColour(11, 0);
    console.clear();
    console.writeLine(formatPicture("     &", {screens::starRow}));
    for (std::string_view text : noticeText) {
        // The view points into a temporary string that lives until this statement ends, so it is
        // used here and not kept.
        console.writeLine(formatPicture("     &", {std::string_view(noticeLine(text))}));
    }
    console.writeLine(formatPicture("     &", {screens::starRow}));
    console.newLine();
    console.setColour(14, 0);
    console.write("                              PRESS ANY KEY TO EXIT");
    // Written after the box, because the loop above would blank row 2 again.
    screens::at(console, 2, 28, "T E L L U R A    3.5");
}

void showExitScreen(Session& session) {
    drawExitScreen(session);
    waitKey(session.pc.console);
}

}  // namespace tellura
