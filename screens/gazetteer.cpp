// The gazetteer: 25 pages of 17 fixed 62-byte records from "GAZ35.DAT".
#include <fstream>
#include <string>
#include <vector>

#include "core/picture.h"
#include "screens/screens.h"
#include "screens/text.h"

namespace tellura::screens {

namespace {

constexpr int recordBytes = 62;
constexpr int recordsPerPage = 17;
constexpr int pages = 25;

struct Footer {
    std::string_view keys, actions;
};

Footer footerOf(int page) {
    if (page == 1)
        return {"     PG DN:                         END:                          ESC:",
                "  Next screen                   Last screen               Return to TELLURA"};
    if (page == pages)
        return {"      PG UP:                        HOME:                         ESC:",
                "  Previous screen               First screen              Return to TELLURA"};
    return {"PG UP: Previous screen.        HOME: First screen.                 ESC:",
            "PG DN: Next screen.            END:  Last screen.           Return to TELLURA"};
}

// Records past the end of a short file show as blank rows; a missing file
// says so on the first record row and the viewer still pages and leaves.
void drawPage(Session& session, std::ifstream& file, bool present, int page) {
    TextConsole& console = session.pc.console;
    console.clear();
    console.setColour(11, 0);
    console.locateRow(1);
    console.writeLine(formatPicture(
        "& ## &", {"STATE or                              LATITUDE       LONGITUDE      Pg",
                   static_cast<std::int16_t>(page), "of 25"}));
    console.writeLine("COUNTRY              CITY             DEG   MIN      DEG   MIN");
    console.writeLine("--------------------------------------------------------------");
    if (!present) {
        at(console, 4, 1, "(the gazetteer file GAZ35.DAT is not in this directory)");
    } else {
        for (int i = 0; i < recordsPerPage; ++i) {
            const long record = static_cast<long>(page - 1) * recordsPerPage + i;
            std::string text(recordBytes, '\0');
            file.clear();
            file.seekg(record * recordBytes);
            file.read(text.data(), recordBytes);
            text.resize(static_cast<std::size_t>(file.gcount()));
            at(console, 4 + i, 1, text);
        }
    }
    console.setColour(14, 0);
    const Footer footer = footerOf(page);
    at(console, 22, 1, footer.keys);
    at(console, 23, 1, footer.actions);
}

}  // namespace

void showGazetteer(Session& session) {
    TextConsole& console = session.pc.console;
    textMode80(session);
    console.setColour(11, 0);
    std::ifstream file("GAZ35.DAT", std::ios::binary);
    const bool present = file.is_open();
    int page = 1;
    drawPage(session, file, present, page);
    for (;;) {
        const std::string key = nextKey(console);
        if (key.size() == 1 && key[0] == key::Escape) return;
        if (key.size() != 2 || key[0] != '\0') continue;
        switch (key[1]) {
        case scan::PgUp:
            if (page == 1) continue;
            --page;
            break;
        case scan::PgDn:
            if (page == pages) continue;
            ++page;
            break;
        case scan::Home:
            page = 1;
            break;
        case scan::End:
            page = pages;
            break;
        default:
            continue;
        }
        drawPage(session, file, present, page);
    }
}

}  // namespace tellura::screens
