/*
 * Answers tellura's almanac questions: reports for a day or month, the time of the next event, or
 * a sleep until it. Each entry point describes itself in a Command and hands run() a body; run()
 * parses the words, answers --help, settles the zone and then the place, and calls the body with
 * both. The bodies compute from those and write through print(), whose status becomes the exit
 * status. Helpers give up by throwing Failure, which run() turns into a message and a status. The
 * TZ variable and the current directory are process-wide state changed on the way, so the zone is
 * settled before any directory is entered.
 */
#include "apps/tellura/almanac_commands.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "almanaccli/request.h"
#include "apps/cli/commandline.h"
#include "apps/cli/workdir.h"
#include "astro/timebase.h"
#include "core/datafile.h"
#include "core/stop.h"

namespace tellura::cli {

namespace {

namespace fs = std::filesystem;
using namespace almanaccli;

// A failure that ends the subcommand: its message and exit status.
struct Failure {
    // Shown after "tellura NAME: ", so it carries no prefix or newline of its own.
    std::string message;
    // UsageError here makes run() add the pointer to --help; any other status is reported plainly.
    int status = Stopped;
};

// A string_view need not end in a zero byte, so the name is printed with an explicit length, which
// printf takes as an int.
void say(std::string_view command, const std::string& message) {
    std::fprintf(stderr, "tellura %.*s: %s\n", int(command.size()), command.data(), message.c_str());
}

// Returns the status as well as printing, so that a caller can report and leave in one statement.
int usageError(std::string_view command, const std::string& message) {
    std::fprintf(stderr, "tellura %.*s: %s (see tellura %.*s --help)\n", int(command.size()), command.data(),
                 message.c_str(), int(command.size()), command.data());
    return UsageError;
}

const char* const placeHelp =
    "PLACE is a city of the gazetteer (\"Tokyo\", \"Paris, France\"; case and accents\n"
    "do not matter), or --lat LAT --lon LON in decimal degrees, north and east\n"
    "positive (51.48, -0.12), with N/S/E/W (33.87S, 151.21E) or in degrees and\n"
    "minutes (51d29m). Without one, the observer of the settings is used.\n"
    "\n"
    "  --tz ZONE        times in ZONE of the system's tz database (Europe/Paris,\n"
    "                   UTC); default: the computer's zone\n"
    "  --dir DIR        the settings and the gazetteer of DIR; default: the\n"
    "                   per-user directory ($XDG_DATA_HOME/tellura or\n"
    "                   ~/.local/share/tellura)\n";

const char* const eventHelp =
    "EVENT is sunrise, sunset, noon, civil-dawn, civil-dusk, nautical-dawn,\n"
    "nautical-dusk, astronomical-dawn or astronomical-dusk. Where it does not\n"
    "happen (polar day or night) the next day it does happen counts, at most a\n"
    "year ahead.\n"
    "  --offset DURATION  that long before (-) or after (+) the event: -30m,\n"
    "                   +1h15m, 90s; at most 24h\n"
    "\n";

const char* const formatHelp =
    "  --format FORMAT  text (default), json or csv; json and csv give times as\n"
    "                   ISO 8601 with their offset\n";

// The grammar decides both what parseRequest accepts and which option paragraphs helpOf prints.
// The synopsis is separate text and has to be kept in step with it by hand.
struct Command {
    std::string_view name;
    Grammar grammar;
    std::string synopsis, purpose;
};

// Builds the text from the grammar's flags, so an option's paragraph appears just for the
// subcommands that take it. The place paragraph is unconditional, and the sentence about SIGTERM
// goes to wait alone, matched by name.
std::string helpOf(const Command& c) {
    std::string text = "usage: tellura " + std::string(c.name) + " " + c.synopsis + "\n\n" + c.purpose + "\n\n";
    if (c.grammar.event) text += eventHelp;
    text += placeHelp;
    if (c.grammar.date)
        text += "  --date YYYY-MM-DD  that date at 12:00, or YYYY-MM-DDTHH:MM; years 0 to\n"
                "                   3000, the Julian calendar before 1582-10-15; default: now\n";
    if (c.grammar.month)
        text += "  --month YYYY-MM  that month, or YYYY for all twelve; default: this month\n";
    if (c.grammar.format) text += formatHelp;
    text += "  --help           this text\n\nExit status: 0 success, 1 failure, 2 a usage error";
    text += c.name == "wait" ? "; 143 after SIGTERM.\n" : ".\n";
    return text;
}

// TZ as the computer had it when the process started, before --tz set it.
const std::optional<std::string> computersTz = [] {
    // Copied into a string because a later setenv may invalidate the pointer getenv gave. Unset is
    // kept apart from empty: without TZ the C library uses the system's zone, while an empty TZ
    // means UTC.
    const char* tz = std::getenv("TZ");
    return tz ? std::optional<std::string>(tz) : std::nullopt;
}();

// Puts back either state, set or unset. The change holds for the whole process.
void setTz(const std::optional<std::string>& tz) {
    if (tz) ::setenv("TZ", tz->c_str(), 1);
    else ::unsetenv("TZ");
    // Makes the C library take up the changed variable for later local-time conversions.
    tzset();
}

// Settings just made start from the computer's own zone, not the one --tz
// names.
std::string startFreshSettingsInComputersZone(const std::vector<std::string>& copied) {
    // With no files copied there are no fresh settings, and TZ is left untouched.
    if (copied.empty()) return "";
    const char* now = std::getenv("TZ");
    // Has to be a copy: the setTz below changes the variable that `now` points into.
    const std::optional<std::string> current = now ? std::optional<std::string>(now) : std::nullopt;
    setTz(computersTz);
    std::string kept;
    try {
        kept = startFreshSettings(copied);
    } catch (...) {
        // The zone chosen for this run is put back on failure as well as on success, since later
        // conversions depend on it.
        setTz(current);
        throw;
    }
    setTz(current);
    return kept;
}

// The working directory: --dir, or the per-user one seeded from the
// installation, made the current directory (the settings are read there).
void enterDirectory(const Request& r) {
    // Stays empty without --dir, which selects the per-user directory below. With --dir nothing is
    // seeded, `copied` stays empty and the settings found there are not restarted.
    fs::path dir = r.dir;
    std::string error;
    std::vector<std::string> copied;
    if (dir.empty()) {
        if (!perUserDirectory(dir, error) || !seedDirectory(dir, installedData(ownExecutable()), error, &copied))
            throw Failure{error};
    }
    // The data files are then opened by bare name, such as GAZ35.DAT, so this must succeed before
    // any of them is read.
    if (::chdir(dir.c_str()) != 0) throw Failure{"cannot work in " + dir.string() + ": " + std::strerror(errno)};
    // Settings made here start from the computer's zone, as the programs'
    // do; standard output is the report, so the note goes to standard error.
    try {
        const std::string kept = startFreshSettingsInComputersZone(copied);
        if (!kept.empty()) std::fprintf(stderr, "tellura: %s.\n", kept.c_str());
    } catch (const FatalStop& stop) {
        // Rethrown as a Failure so that run() reports it under the subcommand's name with status
        // 1.
        throw Failure{stop.what()};
    }
}

// Tries the sources in order: coordinates, a name in the gazetteer, the observer of the settings.
// Longitudes in the result are positive to the east.
Place placeOf(const Request& r) {
    // Coordinates need no file, so no directory is made or entered for them. The longitude must be
    // set whenever the latitude is.
    if (r.latitude) return {coordinatesText(*r.latitude, *r.longitude), *r.latitude, *r.longitude};
    enterDirectory(r);
    if (!r.placeName.empty()) {
        // Only the gazetteer is read for a name: its 25 pages of 17 records
        // of 62 bytes, as the gazetteer screen reads it.
        std::string why;
        // 25 * 17 * 62 is 26350 bytes; of a longer file just that beginning is used.
        const std::optional<std::string> file = tryReadDataFile("GAZ35.DAT", 25 * 17 * 62, Oversize::KeepStart, &why);
        if (!file) throw Failure{"the gazetteer GAZ35.DAT " + (why.empty() ? std::string("cannot be read") : why)};
        const std::vector<Place> found = findPlaces(readGazetteer(*file), r.placeName);
        if (found.empty())
            throw Failure{"unknown place '" + r.placeName.substr(0, 60) +
                              "' (a city of the gazetteer such as \"Tokyo\" or \"Paris, France\", or --lat and --lon)",
                          UsageError};
        // An ambiguous name is refused rather than settled by taking the first match; the message
        // lists the candidates, parted by semicolons, for the user to choose from.
        if (found.size() > 1) {
            std::string names;
            for (const Place& p : found) names += (names.empty() ? "" : "; ") + p.name;
            throw Failure{"'" + r.placeName + "' is more than one place: " + names + " (name one of them)",
                          UsageError};
        }
        return found.front();
    }
    PresentSettings settings;
    HighlightedLocations places;
    try {
        loadPresentSettings(Edition::VGA, settings, places);
    } catch (const FatalStop& stop) {
        throw Failure{stop.what()};
    }
    // The settings count longitude positive to the west, the opposite of Place, so the sign is
    // turned: a stored 75 becomes -75, that is 75 degrees west.
    return {"the observer of the settings", settings.latitude, -static_cast<double>(settings.longitude)};
}

// An empty name means the computer's zone. An unknown one is the user's mistake and so ends with
// the usage status.
Zone zoneOf(const Request& r) {
    if (r.zone.empty()) return Zone::computers();
    Zone z;
    std::string error;
    if (!Zone::named(r.zone, z, error)) throw Failure{error, UsageError};
    return z;
}

// The present in universal time, independent of TZ. A double near today's Julian dates resolves
// about 40 microseconds, ample for sleepUntil's comparison.
double nowJulianDate() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return astro::julianDateOfUnixSeconds(t.tv_sec + t.tv_nsec * 1e-9);
}

LocalMoment momentOf(const Request& r, const Zone& zone) {
    // --date is already a local date and time, so it is taken as it stands; just the present needs
    // converting into the zone.
    if (r.at) return *r.at;
    return instantOf(nowJulianDate(), zone).local;
}

// Parses, answers --help, and runs `body` with its failures turned into
// messages and statuses.
template <typename Body>
int run(const Command& c, std::span<const std::string_view> args, Body body) {
    Request r;
    std::string error;
    // Parsing comes before the --help test, so a mistake among the words wins over --help.
    if (!parseRequest(args, c.grammar, r, error)) return usageError(c.name, error);
    if (r.help) {
        // Answered before the zone and place are looked at, so help works without settings or a
        // gazetteer.
        std::fputs(helpOf(c).c_str(), stdout);
        return Ok;
    }
    try {
        const Zone zone = zoneOf(r);
        // The braces evaluate left to right: the place is found, with any directory change, before
        // the zone's name is taken. Exceptions other than Failure pass on to the caller.
        return body(r, Header{placeOf(r), zone.name()}, zone);
    } catch (const Failure& f) {
        if (f.status == UsageError) return usageError(c.name, f.message);
        say(c.name, f.message);
        return f.status;
    }
}

// A full disk or a closed pipe is a failure, not a silent success.
int print(std::string_view command, const std::string& text) {
    // The flush is part of the test: fputs may merely fill the buffer, and a full disk then shows
    // up first when the buffer is written out.
    if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return Ok;
    say(command, std::string("cannot write the output: ") + std::strerror(errno));
    return Stopped;
}

const std::string dayOptions =
    "[PLACE | --lat LAT --lon LON] [--date YYYY-MM-DD]\n"
    "                   [--tz ZONE] [--format text|json|csv]";

// wait's signals: SIGTERM ends it with 143 and SIGINT with 130, as a shell
// reports a process those signals ended.
extern "C" void endBySignal(int signal) { _exit(128 + signal); }

// Sleeps until the wall clock reaches the instant. An absolute sleep on the
// wall clock ends early when the clock is set; after that, a suspend or a
// signal the clock is read again.
void sleepUntil(double universalJulianDate) {
    // Split into whole seconds and nanoseconds: 1700000000.25 gives tv_sec 1700000000 and tv_nsec
    // 250000000.
    const double seconds = astro::unixSecondsOfJulianDate(universalJulianDate);
    timespec target{};
    target.tv_sec = static_cast<time_t>(seconds);
    target.tv_nsec = static_cast<long>((seconds - static_cast<double>(target.tv_sec)) * 1e9);
    // The clock decides, not the sleep's return: after an early wake the same absolute target is
    // used again, so interruptions add no drift.
    while (nowJulianDate() < universalJulianDate) {
        // clock_nanosleep returns the error number itself and does not set errno.
        const int result = clock_nanosleep(CLOCK_REALTIME, TIMER_ABSTIME, &target, nullptr);
        if (result != 0 && result != EINTR) return;
    }
}

// next and wait share the grammar and the search; `wait` just decides whether the moment found is
// printed or slept for.
int nextOrWait(std::string_view name, std::span<const std::string_view> args, bool wait) {
    const Command c{name,
                    {.event = true, .offset = true},
                    "EVENT [PLACE | --lat LAT --lon LON] [--offset DURATION]\n"
                    "                   [--tz ZONE]",
                    wait ? "Sleeps until the next EVENT (with the offset) and exits 0 then."
                         : "Prints when the next EVENT (with the offset) is, as ISO 8601 with the offset."};
    return run(c, args, [&](const Request& r, const Header& h, const Zone& zone) {
        // Empty when no such event comes within a year, which ends with status 1 and not with a
        // usage error.
        const std::optional<Instant> at = nextEvent(h.place, zone, *r.event, r.offsetSeconds, nowJulianDate());
        if (!at) {
            say(name, std::string("there is no ") + eventNames[static_cast<int>(*r.event)] + " at " + h.place.name +
                          " within a year");
            // The lambda's return type is deduced, so each return must be an int, as print()'s
            // result is.
            return int(Stopped);
        }
        if (!wait) return print(name, isoText(*at) + "\n");
        // Set just before sleeping; until here the two signals keep the disposition the process
        // started with.
        std::signal(SIGTERM, endBySignal);
        std::signal(SIGINT, endBySignal);
        sleepUntil(at->universalJulianDate);
        return int(Ok);
    });
}

}  // namespace

int runSunCommand(std::span<const std::string_view> args) {
    const Command c{"sun", {.date = true, .format = true}, dayOptions,
                    "The Sun's events of a day: dawns, sunrise, noon, sunset and dusks, the\n"
                    "length of daylight and the Sun's declination."};
    return run(c, args, [&](const Request& r, const Header& h, const Zone& zone) {
        return print("sun", sunReport(h, almanacAt(h.place, zone, momentOf(r, zone)), r.format));
    });
}

int runMoonCommand(std::span<const std::string_view> args) {
    const Command c{"moon", {.date = true, .format = true}, dayOptions,
                    "The Moon: its age, phase and illuminated fraction, and the point beneath it."};
    return run(c, args, [&](const Request& r, const Header& h, const Zone& zone) {
        return print("moon", moonReport(h, almanacAt(h.place, zone, momentOf(r, zone)), r.format));
    });
}

int runAlmanacCommand(std::span<const std::string_view> args) {
    const Command c{"almanac", {.date = true, .format = true}, dayOptions,
                    "Every value of the almanac page: date, Julian date, season, sunrise and\n"
                    "sunset with their changes, daylight, declination, equation of time,\n"
                    "distances, the Moon's age and phase."};
    return run(c, args, [&](const Request& r, const Header& h, const Zone& zone) {
        return print("almanac", almanacReport(h, almanacAt(h.place, zone, momentOf(r, zone)), r.format));
    });
}

int runMonthCommand(std::span<const std::string_view> args) {
    const Command c{"month", {.month = true, .format = true},
                    "[PLACE | --lat LAT --lon LON] [--month YYYY-MM|YYYY]\n"
                    "                   [--tz ZONE] [--format text|json|csv]",
                    "The month table: sunrise, sunset and the Moon's illuminated percentage of\n"
                    "every day, one row a day."};
    return run(c, args, [&](const Request& r, const Header& h, const Zone& zone) {
        // Starts as the whole year. 2024-03 narrows it to first = last = 3, 2024 alone leaves 1 to
        // 12, and no --month takes the present month.
        int year = 0, first = 1, last = 12;
        if (r.year) {
            year = *r.year;
            if (r.month) first = last = *r.month;
        } else {
            // The present is taken in the chosen zone, since near the turn of a month two zones
            // can be in different months.
            const LocalMoment now = instantOf(nowJulianDate(), zone).local;
            year = now.date.year;
            first = last = now.date.month;
        }
        // The rows of all months are gathered first, so that a year comes out as one report under
        // one header.
        std::vector<MonthDay> days;
        for (int m = first; m <= last; ++m) {
            const std::vector<MonthDay> rows = monthTable(h.place, zone, year, m);
            days.insert(days.end(), rows.begin(), rows.end());
        }
        return print("month", monthReport(h, days, r.format));
    });
}

int runNextCommand(std::span<const std::string_view> args) { return nextOrWait("next", args, false); }
int runWaitCommand(std::span<const std::string_view> args) { return nextOrWait("wait", args, true); }

}  // namespace tellura::cli
