// The gazetteer: 25 pages of 17 fixed 62-byte records from "GAZ35.DAT".
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/datafile.h"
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

// Records past the end of a short file show as blank rows; a file missing
// or unreadable says so on the first record row and the viewer still pages
// and leaves.
void drawPage(Session& session, const std::optional<std::string>& file, const std::string& why, int page) {
    TextConsole& console = session.pc.console;
    console.clear();
    console.setColour(11, 0);
    console.locateRow(1);
    console.writeLine(formatPicture(
        "& ## &", {"STATE or                              LATITUDE       LONGITUDE      Pg",
                   static_cast<std::int16_t>(page), "of 25"}));
    console.writeLine("COUNTRY              CITY             DEG   MIN      DEG   MIN");
    console.writeLine("--------------------------------------------------------------");
    if (!file) {
        at(console, 4, 1, why.empty() ? "(the gazetteer file GAZ35.DAT is not in this directory)"
                                      : "(the gazetteer file GAZ35.DAT cannot be read:");
        if (!why.empty()) at(console, 5, 2, why + ")");
    } else {
        for (int i = 0; i < recordsPerPage; ++i) {
            const std::size_t start = (static_cast<std::size_t>(page - 1) * recordsPerPage + i) * recordBytes;
            if (start < file->size()) at(console, 4 + i, 1, file->substr(start, recordBytes));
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
    // Records beyond the last page are never shown, so never read.
    std::string why;
    const std::optional<std::string> file =
        tryReadDataFile("GAZ35.DAT", std::size_t(pages) * recordsPerPage * recordBytes, Oversize::KeepStart, &why);
    // Only a file that is not there at all reads as missing; whatever stops
    // even the look (a directory that cannot be searched) is said.
    std::error_code error;
    const auto status = std::filesystem::symlink_status("GAZ35.DAT", error);
    if (!file && status.type() == std::filesystem::file_type::not_found) why.clear();
    int page = 1;
    drawPage(session, file, why, page);
    for (;;) {
        const std::string key = nextKey(console);
        if (key.size() == 1 && key[0] == key::Escape) return;
        switch (extendedScan(key)) {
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
        drawPage(session, file, why, page);
    }
}

}  // namespace tellura::screens
