// Zone entry (with the zone map on MAP) and the standard/daylight switch.
#include "core/lineinput.h"
#include "core/picture.h"
#include "screens/screens.h"
#include "screens/text.h"

namespace tellura::screens {

namespace {

// TLV35 takes MAP in any mix of cases; TLC35 only MAP or map.
bool asksForMap(const Session& session, const std::string& answer) {
    if (session.vga()) return upperCase(answer) == "MAP";
    return answer == "MAP" || answer == "map";
}

}  // namespace

void enterTimeZone(Session& session) {
    TextConsole& console = session.pc.console;
    for (;;) {
        textMode80(session);
        console.setColour(11, 0);
        console.locateRow(5);
        for (std::string_view text : {
                 "There are 24 TIME ZONES around the world.  The scale used",
                 "by TELLURA starts at zero for the zone occupied by",
                 "Greenwich, England, and increases as they proceed westward",
                 "around the world up to a value of 23.  Thus, for example,",
                 "New York is in zone 5, Melbourne in 14, and Rome in 23.",
             }) {
            console.writeLine(formatPicture("          &", {text}));
        }
        blankLines(console, 5);
        console.setColour(14, 0);
        console.writeLine("              enter 'MAP' to display time zone map to aid you,");
        const std::string answer =
            inputFields(console, "               or enter desired time zone number (0 thru 23):  ",
                        {FieldKind::Text})[0].text;
        if (asksForMap(session, answer)) {
            if (session.showZoneMap) session.showZoneMap(session);
            continue;
        }
        // "00" and "0.0" are not the text 0, and their value is not above 0.
        // Checked as stored: 23.99999999 would round up to zone 24.
        const float zone = single(leadingNumber(answer));
        if (answer == "0" || (zone > 0 && zone < 24)) {
            session.settings.timeZone = zone;
            return;
        }
        console.beep();
    }
}

void switchStdDst(Session& session) {
    PresentSettings& s = session.settings;
    if (session.vga()) {
        s.daylightSaving = s.daylightSaving == 0 ? 1.0f : 0.0f;
        return;
    }
    TextConsole& console = session.pc.console;
    console.clear();
    console.setColour(14, 0);
    console.locateRow(8);
    const std::string answer =
        inputFields(console, "              STANDARD or DAYLIGHT SAVINGS TIME?  (S or D): ",
                    {FieldKind::Text})[0].text;
    s.daylightSaving = (answer == "D" || answer == "d") ? 1.0f : 0.0f;
}

}  // namespace tellura::screens
