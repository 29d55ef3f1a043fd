// The words after a subcommand's name: its options, PLACE and EVENT.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "almanaccli/report.h"
#include "almanaccli/sky.h"

namespace tellura::almanaccli {

// Which options a subcommand takes.
struct Grammar {
    bool event = false;    // EVENT first (next, wait)
    bool date = false;     // --date
    bool month = false;    // --month
    bool format = false;   // --format
    bool offset = false;   // --offset
};

struct Request {
    bool help = false;
    std::optional<Event> event;
    std::string placeName;                 // the words of PLACE, joined by blanks
    std::optional<double> latitude, longitude;
    std::optional<LocalMoment> at;         // --date, a local date (at 12:00) or date and time
    std::optional<int> year, month;        // --month YYYY-MM, or YYYY for all twelve
    std::string zone;                      // --tz, empty for the computer's
    Format format = Format::Text;
    int offsetSeconds = 0;
    std::string dir;                       // --dir
};

// false with a one-line message naming the value and what is allowed.
bool parseRequest(std::span<const std::string_view> args, const Grammar& grammar, Request& out, std::string& error);

// "2026-12-26" or "2026-12-26T18:30" in the years 0 to 3000 of the programs'
// calendar (Julian before 1582-10-15).
bool readLocalDate(std::string_view text, LocalMoment& out);
// "-30m", "+1h15m", "90s", "-2h": at most a day either way.
bool readDuration(std::string_view text, int& seconds);

}  // namespace tellura::almanaccli
