// Position entry: instructions, latitude, longitude, confirmation. The first
// screen also leads to the gazetteer, after which the Change menu follows.
#include <cmath>

#include "core/lineinput.h"
#include "core/picture.h"
#include "screens/screens.h"
#include "screens/text.h"

namespace tellura::screens {

namespace {

// The edition's latitude limits and their messages.
struct LatitudeRule {
    // Both tests look at the degrees alone, whose sign tells the hemisphere. They are plain
    // function pointers, so the lambdas given below can't capture anything.
    bool (*tooFarNorth)(float);
    std::string_view northMessage;
    bool (*tooFarSouth)(float);
    std::string_view southMessage;
};

// Here the limits themselves are refused: 80 and -70 both fail, while 79 and -69 pass.
const LatitudeRule vgaLatitude{
    [](float d) { return d >= 80; },
    "          INVALID ENTRY - NORTHERN LATITUDE MUST BE LESS THAN +80 DEG",
    [](float d) { return d <= -70; },
    "          INVALID ENTRY - SOUTHERN LATITUDE MUST BE LESS THAN -70 DEG",
};
// Here the limits themselves are accepted: 80 and -70 pass, while 81 and -71 fail.
const LatitudeRule cgaLatitude{
    [](float d) { return d > 80; },
    "            INVALID ENTRY - NORTHERN LATITUDE MUST NOT EXCEED +80 DEG",
    [](float d) { return d < -70; },
    "            INVALID ENTRY - SOUTHERN LATITUDE MUST NOT EXCEED -70 DEG",
};

// Manual alone leads on to the entry screens. The other two both end enterPosition with an empty
// result.
enum class FirstChoice { Manual, Gazetteer, Leave };

// Draws the instructions, then holds the user until one of the offered keys arrives; other keys
// are ignored without a redraw. The two editions offer different keys, and Leave can come back on
// VGA alone, since the Y/N question has no Escape.
FirstChoice firstScreen(Session& session) {
    TextConsole& console = session.pc.console;
    textMode80(session);
    console.setColour(11, 0);
    console.locateRow(session.vga() ? 2 : 4);
    lines(console, {"                   LATITUDE & LONGITUDE are stated in Degrees",
                    "                      and Minutes of Arc (60ths of Degrees).",
                    "",
                    "              North of equator is positive latitude  (0 to +90 deg)",
                    "              South of equator is negative latitude  (0 to -90 deg)",
                    "",
                    "       West of Greenwich, England is positive longitude  (0 to +180 deg)",
                    "       East of Greenwich, England is negative longitude  (0 to -180 deg)",
                    "", "",
                    "              For example, the coordinates for Cleveland, Ohio are:",
                    "                           LAT:    41 deg  30 min",
                    "                           LONG:   81 deg  42 min",
                    "", "", ""});
    if (session.vga()) {
        console.setColour(14, 0);
        lines(console, {"          ENTER P to proceed with manual LAT/LON input",
                        "          ENTER G for Gazetteer of LAT/LON coordinates for major cities",
                        "          PRESS ESC to return to CHANGE menu"});
        for (;;) {
            const std::string key = nextKey(console);
            if (isLetter(key, 'P')) return FirstChoice::Manual;
            if (isLetter(key, 'G')) return FirstChoice::Gazetteer;
            // The size is tested first so that key[0] is read on a one-character key and a longer
            // key string can't pass for Escape.
            if (key.size() == 1 && key[0] == key::Escape) return FirstChoice::Leave;
        }
    }
    console.setColour(14, 0);
    console.writeLine("         DISPLAY GAZETTEER OF LAT & LONG COORDINATES FOR MAJOR CITIES?");
    console.newLine();
    console.setColour(15, 0);
    console.writeLine("                                 (ENTER Y or N)");
    for (;;) {
        const std::string key = nextKey(console);
        // The question is about showing the gazetteer, so N means going on to manual entry, not
        // leaving.
        if (isLetter(key, 'Y')) return FirstChoice::Gazetteer;
        if (isLetter(key, 'N')) return FirstChoice::Manual;
    }
}

// Reads degrees and minutes at the prompt; minutes lose their sign.
void readDegreesMinutes(TextConsole& console, std::string_view prompt, DegreesMinutes& angle) {
    // The two kinds listed here are the two fields read by index below, so the list and the
    // indexes must change together.
    const auto fields = inputFields(console, prompt, {FieldKind::Number, FieldKind::Number});
    // The degrees keep their sign because it alone carries the hemisphere. A number too large for
    // a float arrives as an infinity, which the callers' limits refuse.
    angle.degrees = single(fields[0].number);
    // With the sign gone, -26,8 and -26,-8 both store -26 and 8. The callers rely on this when
    // they test the minutes against an upper limit only.
    angle.minutes = std::fabs(single(fields[1].number));
    console.newLine();
}

// Waits for a key after the message, because the caller's next pass clears the screen and would
// wipe it unread. The key itself is dropped and does not become part of the new entry.
void refuse(TextConsole& console, std::string_view message, std::string_view again) {
    console.writeLine(message);
    console.newLine();
    console.writeLine(again);
    nextKey(console);
}

// Repeats the whole screen until an entry passes, and offers no way out before that. Each try
// writes straight into `entered`, so a refused value stays there until the next try overwrites it.
void enterLatitude(Session& session, EnteredPosition& entered) {
    TextConsole& console = session.pc.console;
    const LatitudeRule& rule = session.vga() ? vgaLatitude : cgaLatitude;
    for (;;) {
        textMode80(session);
        console.setColour(11, 0);
        console.locateRow(4);
        lines(console, {"         TO ENTER LATITUDE, SEPARATE DEGREES & MINUTES WITH A COMMA", "",
                        "              Northern hemisphere ranges from 0 to +80 degrees",
                        "              Southern hemisphere ranges from 0 to -70 degrees", "", "", "",
                        "                         Examples of valid entries:", "",
                        "                                   41,30",
                        "                                    1,18",
                        "                                   -26,8", "", "", ""});
        console.setColour(14, 0);
        readDegreesMinutes(console, "                         ENTER LATITUDE DEG, MIN: ",
                           entered.latitude);
        // The degrees are judged before the minutes and one message is shown per try: 95,75
        // reports the northern limit and says nothing of the 75.
        std::string_view message;
        if (rule.tooFarNorth(entered.latitude.degrees)) {
            message = rule.northMessage;
        } else if (rule.tooFarSouth(entered.latitude.degrees)) {
            message = rule.southMessage;
        } else if (entered.latitude.minutes > 59) {
            // Minutes may have a fraction, and the test is against 59 rather than 60, so 59.5 is
            // refused as well.
            message = "                   INVALID ENTRY - MINUTES MUST NOT EXCEED 59";
        } else {
            return;
        }
        refuse(console, message, "                       Press any key to re-enter latitude");
    }
}

// Works like enterLatitude, with one pair of limits for both editions.
void enterLongitude(Session& session, EnteredPosition& entered) {
    TextConsole& console = session.pc.console;
    for (;;) {
        // A clear is enough here, since enterLatitude has just set the text mode. Calling this
        // screen first would leave the mode to chance.
        console.clear();
        console.setColour(11, 0);
        console.locateRow(4);
        lines(console, {"        TO ENTER LONGITUDE, ALSO SEPARATE DEGREES & MINUTES WITH A COMMA", "",
                        "               Western hemisphere ranges from 0 to +180 degrees",
                        "               Eastern hemisphere ranges from 0 to -180 degrees", "", "", "",
                        "                          Examples of valid entries:", "",
                        "                                     81,42",
                        "                                      1,18",
                        "                                    -116,4", "", "", ""});
        console.setColour(14, 0);
        readDegreesMinutes(console, "                        ENTER LONGITUDE DEG, MIN: ",
                           entered.longitude);
        std::string_view message;
        // The magnitude covers both hemispheres in one test: 180 and -180 pass, while 181, -181
        // and either infinity fail.
        if (std::fabs(entered.longitude.degrees) > 180) {
            message = "       INVALID ENTRY - LONGITUDE MAGNITUDE MUST NOT EXCEED 180 DEGREES";
        } else if (entered.longitude.minutes > 59) {
            message = "                    INVALID ENTRY - MINUTES MUST NOT EXCEED 59";
        } else {
            return;
        }
        refuse(console, message, "                       Press any key to re-enter longitude");
    }
}

// Shows the pair and waits for C or R without altering it. On false, enterPosition starts over
// from the instructions, not from the latitude prompt.
bool confirmed(Session& session, const EnteredPosition& entered) {
    TextConsole& console = session.pc.console;
    console.clear();
    console.setColour(11, 0);
    console.locateRow(8);
    console.writeLine(formatPicture("                              &   +##&##",
                                    {"LATITUDE:", entered.latitude.degrees, ",", entered.latitude.minutes}));
    // The degrees get one more digit than in the latitude line, because longitude runs to 180
    // while latitude stops at 80. The label starts at the same column in both.
    console.writeLine(formatPicture("                              & +###&##",
                                    {"LONGITUDE:", entered.longitude.degrees, ",", entered.longitude.minutes}));
    console.newLine();
    console.setColour(14, 0);
    console.write("                 Enter C if Correct, R to Re-enter Lat & Long:");
    for (;;) {
        const std::string key = nextKey(console);
        if (isLetter(key, 'C')) return true;
        if (isLetter(key, 'R')) return false;
    }
}

}  // namespace

// Runs the screens in order and hands the position back only through the return value. It writes
// nothing to session.settings itself, so storing the result is up to the caller.
std::optional<EnteredPosition> enterPosition(Session& session) {
    for (;;) {
        switch (firstScreen(session)) {
        case FirstChoice::Leave:
            return std::nullopt;
        case FirstChoice::Gazetteer:
            showGazetteer(session);
            // Looking at the gazetteer does not pick a position, so the caller gets the same empty
            // result as after Escape.
            return std::nullopt;
        case FirstChoice::Manual:
            // This leaves the switch, not the loop, and goes on to the entry below.
            break;
        }
        // Made anew on each round. Both entry screens fill in their degrees and minutes before
        // confirmed reads them, so nothing from a rejected round carries over.
        EnteredPosition entered;
        enterLatitude(session, entered);
        enterLongitude(session, entered);
        if (confirmed(session, entered)) return entered;
    }
}

}  // namespace tellura::screens
