#include "helppager/pager.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "core/datafile.h"
#include "core/lineinput.h"
#include "core/picture.h"

namespace tellura {

namespace {

constexpr int recordBytes = 80;
constexpr int recordsPerPage = 18;
constexpr int pageBytes = recordBytes * recordsPerPage;

// A help file's page count and its page header: "HELP - page", the number
// in the picture's field, then the closing text.
struct HelpLayout {
    int pages;
    const char* headerPicture;
    const char* ofText;
};
constexpr HelpLayout vgaLayout = {10, "                           & ## &", "of 10"};
constexpr HelpLayout cgaLayout = {7, "                           & # &", "of 7"};

struct Footer {
    const char* keys;
    const char* actions;
};
constexpr Footer firstPageFooter = {
    "   PG DN:                         END:                          ESC:",
    " Next page                     Last page                 Return to TELLURA"};
constexpr Footer lastPageFooter = {
    "    PG UP:                        HOME:                         ESC:",
    " Previous page                 First page                Return to TELLURA"};
constexpr Footer middlePageFooter = {
    "PG UP: Previous page           HOME: First page                    ESC:",
    "PG DN: Next page               END:  Last page              Return to TELLURA"};

// The 18 records of a page, each padded to a full row; records the file
// does not hold are blank.
std::string readPage(const std::string& file, int page) {
    std::string bytes(pageBytes, ' ');
    const std::size_t start = static_cast<std::size_t>(page - 1) * pageBytes;
    if (start < file.size()) bytes.replace(0, std::min<std::size_t>(pageBytes, file.size() - start),
                                           file, start, pageBytes);
    return bytes;
}

void drawPage(TextConsole& console, const std::string& file, const HelpLayout& layout, int page) {
    console.setColour(14, 0);
    console.clear();
    console.writeLine(formatPicture(layout.headerPicture, {std::string_view("HELP - page"),
                                                           static_cast<std::int16_t>(page),
                                                           std::string_view(layout.ofText)}));
    console.setColour(11, 0);
    const std::string records = readPage(file, page);
    // Each record fills its row exactly, so ending the line adds no blank row.
    for (int r = 0; r < recordsPerPage; ++r)
        console.writeLine(std::string_view(records).substr(static_cast<std::size_t>(r) * recordBytes,
                                                           recordBytes));
    console.writeLine();
    const Footer& footer = page == 1              ? firstPageFooter
                           : page == layout.pages ? lastPageFooter
                                                  : middlePageFooter;
    console.setColour(14, 0);
    console.writeLine(footer.keys);
    console.writeLine(footer.actions);
}

// A file that is there but cannot be read (a directory, a device) says why.
void reportMissing(TextConsole& console, const char* fileName, const std::string& why) {
    console.setColour(14, 0);
    console.clear();
    console.locate(6, 20);
    console.write(std::string("HELP FILE ") + fileName + (why.empty() ? " NOT FOUND" : " CANNOT BE READ"));
    if (!why.empty()) {
        console.locate(7, 20);
        console.write("(" + why + ")");
    }
    console.locate(8, 20);
    console.write("Press any key to return");
    waitKey(console);
}

// The page a paging key leads to (drawn again even when it is the same), or
// 0 for a key that is ignored.
int pageAfter(const std::string& key, int page, int pages) {
    switch (extendedScan(key)) {
    case scan::PgUp: return page > 1 ? page - 1 : 0;
    case scan::PgDn: return page < pages ? page + 1 : 0;
    case scan::Home: return 1;
    case scan::End: return pages;
    default: return 0;
    }
}

}  // namespace

void runHelpPager(Pc& pc, const char* fileName) {
    const HelpLayout& layout = std::strcmp(fileName, "HELPC35.DAT") == 0 ? cgaLayout : vgaLayout;
    TextConsole& console = pc.console;
    console.setMode(DisplayMode::Text25);
    console.setColour(11, 0);
    console.clear();
    // Records beyond the last page are never shown, so never read.
    std::string why;
    const std::optional<std::string> read =
        tryReadDataFile(fileName, static_cast<std::size_t>(layout.pages) * pageBytes, Oversize::KeepStart, &why);
    if (!read) {
        // Only a file that is not there at all reads as missing; whatever
        // stops even the look (a directory that cannot be searched) is said.
        std::error_code error;
        const auto status = std::filesystem::symlink_status(fileName, error);
        if (status.type() == std::filesystem::file_type::not_found) why.clear();
        reportMissing(console, fileName, why);
        return;
    }
    const std::string& file = *read;
    int page = 1;
    for (;;) {
        drawPage(console, file, layout, page);
        int next = 0;
        while (!next) {
            const std::string key = waitKey(console);
            if (key[0] == key::Escape) return;   // the file closes on the way out
            next = pageAfter(key, page, layout.pages);
        }
        page = next;
    }
}

}  // namespace tellura
