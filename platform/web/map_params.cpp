#include "platform/web/map_params.h"

#include "core/printable.h"
#include "platform/web/params.h"

namespace tellura::web {

namespace {

// A parameter's name as a message shows it: control bytes as escapes, cut
// after 40 characters.
std::string shownName(std::string_view name) { return printableText(name); }

}  // namespace

MapParams parseMapParams(std::string_view query) {
    MapParams p;
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    bool seenClock = false;
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view part = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        if (part.empty()) continue;
        const std::string_view name = part.substr(0, part.find('='));
        if (name == "clock") {
            if (seenClock) {
                p.errors.push_back("The parameter clock is given twice.");
                continue;
            }
            seenClock = true;
            // The programs' page reads the clock: the same forms, the same
            // messages.
            const PageParams page = parsePageParams(part, {"TLV35"});
            p.errors.insert(p.errors.end(), page.errors.begin(), page.errors.end());
            if (page.hasClock) {
                p.hasClock = true;
                p.clock = {page.year, page.month, page.day, page.hour, page.minute, page.second};
            }
        } else {
            p.errors.push_back("The parameter \"" + shownName(name) + "\" is not known: this page takes clock.");
        }
    }
    return p;
}

}  // namespace tellura::web
