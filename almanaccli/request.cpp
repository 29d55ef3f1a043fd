/*
 * Reads the command line of a subcommand into a Request. parseRequest walks the words once from
 * left to right; the Grammar says which options belong to the subcommand and whether it takes an
 * event, and small readers turn dates and durations into values. The first error ends the walk
 * with a message, and rules that need the whole line are checked after it. The Request is complete
 * only when true is returned.
 */
#include "almanaccli/request.h"

#include <cstdlib>
#include <utility>

namespace tellura::almanaccli {

namespace {

std::string shown(std::string_view value) {
    constexpr std::size_t Longest = 40;
    std::string out = "'";
    // A longer value keeps its first 37 characters, which with the three points makes 40 again.
    if (value.size() <= Longest) return out.append(value).append("'");
    return out.append(value.substr(0, Longest - 3)).append("...'");
}

bool digits(std::string_view text, std::size_t at, std::size_t count, int& out) {
    // Exactly count digits are wanted, so signs and blanks fail too. After a failure out may hold
    // part of a number.
    if (at + count > text.size()) return false;
    out = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

bool readLocalDate(std::string_view text, LocalMoment& out) {
    LocalMoment m;
    // The length has to be tested first, because text[4] and text[7] are read right after it.
    if ((text.size() != 10 && text.size() != 16) || text[4] != '-' || text[7] != '-' ||
        !digits(text, 0, 4, m.date.year) || !digits(text, 5, 2, m.date.month) || !digits(text, 8, 2, m.date.day))
        return false;
    // monthLength is asked only once the month is known to be 1 to 12.
    if (m.date.year > 3000 || m.date.month < 1 || m.date.month > 12 || m.date.day < 1 ||
        m.date.day > monthLength(m.date.year, m.date.month))
        return false;
    if (text.size() == 16) {
        if ((text[10] != 'T' && text[10] != ' ') || text[13] != ':' || !digits(text, 11, 2, m.hour) ||
            !digits(text, 14, 2, m.minute) || m.hour > 23 || m.minute > 59)
            return false;
    }
    // Copied only now, so a refused text leaves out untouched. A date without a time keeps the
    // hour and minute that LocalMoment starts with.
    out = m;
    return true;
}

bool readDuration(std::string_view text, int& seconds) {
    std::string_view rest = text;
    int sign = 1;
    if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
        sign = rest[0] == '-' ? -1 : 1;
        rest.remove_prefix(1);
    }
    if (rest.empty()) return false;
    long total = 0;
    const char units[] = {'h', 'm', 's'};
    const long scale[] = {3600, 60, 1};
    int next = 0;   // units come in this order, each at most once
    while (!rest.empty()) {
        std::size_t n = 0;
        while (n < rest.size() && n < 6 && rest[n] >= '0' && rest[n] <= '9') ++n;
        // Each number needs a unit behind it, so 90 alone is refused. At most six digits are
        // taken; a seventh stands where the unit is looked for and fails there.
        if (n == 0 || n == rest.size()) return false;
        const long value = std::strtol(std::string(rest.substr(0, n)).c_str(), nullptr, 10);
        const char unit = rest[n];
        int u = next;
        while (u < 3 && units[u] != unit) ++u;
        if (u == 3) return false;
        // 1h15m adds 3600 and 15 * 60 to 4500 seconds. Setting next behind the unit just used is
        // what refuses 15m1h and 1h1h.
        total += value * scale[u];
        next = u + 1;
        rest.remove_prefix(n + 1);
    }
    // The limit holds for the sum without its sign: 24h passes either way, 24h1s does not.
    if (total > 86400) return false;
    seconds = sign * static_cast<int>(total);
    return true;
}

bool parseRequest(std::span<const std::string_view> args, const Grammar& grammar, Request& out, std::string& error) {
    out = Request{};
    // Where the grammar has no event, it counts as already seen, and bare words all go to the
    // place name.
    bool sawEvent = !grammar.event;
    bool sawLat = false, sawLon = false, sawDate = false, sawMonth = false, sawTz = false, sawFormat = false,
         sawOffset = false, sawDir = false, sawHelp = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string option(args[i]), value;
        bool inlineValue = false;
        if (option.rfind("--", 0) == 0) {
            // The first = divides option and value, so the value may hold another one.
            const std::size_t equals = option.find('=');
            if (equals != std::string::npos) {
                value = option.substr(equals + 1);
                option.resize(equals);
                inlineValue = true;
            }
        }
        // An option's value may start with a minus (--lon -0.12, --offset -30m).
        auto takeValue = [&](const char* what) {
            if (!inlineValue) {
                // A following word with two dashes is not taken as the value: --date --tz is an
                // error of --date. Otherwise ++i makes the loop pass over the word used here.
                if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                    error = option + " needs " + what;
                    return false;
                }
                value = args[++i];
            }
            if (value.empty()) {
                error = option + " needs " + what + ", not an empty text";
                return false;
            }
            return true;
        };
        auto once = [&](bool& seen) {
            if (seen) error = option + " is given twice";
            // exchange marks the option as seen and tells whether it was before. The conditions
            // below call this ahead of takeValue, so a repeated option is reported before its
            // value is looked at.
            return !std::exchange(seen, true);
        };
        // Every word is read, --help or not: an error anywhere wins over
        // help, wherever it stands.
        if (option == "--help" || option == "-h") {
            if (inlineValue) {
                error = option + " takes no value, not " + shown(value);
                return false;
            }
            if (!once(sawHelp)) return false;
            out.help = true;
        } else if (option == "--lat" || option == "--lon") {
            const bool lat = option == "--lat";
            if (!once(lat ? sawLat : sawLon) || !takeValue(lat ? "a latitude" : "a longitude")) return false;
            double v = 0;
            // readCoordinate writes its own message; readLocalDate and readDuration only return
            // false, so their messages are made here.
            if (!readCoordinate(value, lat ? Axis::Latitude : Axis::Longitude, v, error)) return false;
            (lat ? out.latitude : out.longitude) = v;
        } else if (option == "--date" && grammar.date) {
            if (!once(sawDate) || !takeValue("a date YYYY-MM-DD")) return false;
            LocalMoment m;
            if (!readLocalDate(value, m)) {
                error = "--date: " + shown(value) + " is not a date YYYY-MM-DD (or YYYY-MM-DDTHH:MM) of the years "
                        "0000 to 3000";
                return false;
            }
            out.at = m;
        } else if (option == "--month" && grammar.month) {
            if (!once(sawMonth) || !takeValue("a month YYYY-MM")) return false;
            int year = 0, month = 0;
            // 2024 means the whole year and leaves the month unset; 2024-05 sets both.
            const bool whole = value.size() == 4 && digits(value, 0, 4, year);
            const bool one = value.size() == 7 && value[4] == '-' && digits(value, 0, 4, year) &&
                             digits(value, 5, 2, month) && month >= 1 && month <= 12;
            if ((!whole && !one) || year > 3000) {
                error = "--month: " + shown(value) + " is not a month YYYY-MM (or a year YYYY) of the years 0000 to 3000";
                return false;
            }
            out.year = year;
            if (one) out.month = month;
        } else if (option == "--tz") {
            if (!once(sawTz) || !takeValue("a time zone such as Europe/Paris")) return false;
            out.zone = value;
        } else if (option == "--format" && grammar.format) {
            if (!once(sawFormat) || !takeValue("text, json or csv")) return false;
            if (value == "text") out.format = Format::Text;
            else if (value == "json") out.format = Format::Json;
            else if (value == "csv") out.format = Format::Csv;
            else {
                error = "--format: " + shown(value) + " is not a format (text, json or csv)";
                return false;
            }
        } else if (option == "--offset" && grammar.offset) {
            if (!once(sawOffset) || !takeValue("a duration such as -30m")) return false;
            if (!readDuration(value, out.offsetSeconds)) {
                error = "--offset: " + shown(value) + " is not a duration such as -30m, +1h15m or 90s (at most 24h "
                        "either way)";
                return false;
            }
        } else if (option == "--dir") {
            if (!once(sawDir) || !takeValue("a directory")) return false;
            out.dir = value;
        } else if (option.size() > 1 && option[0] == '-' && !(option[1] >= '0' && option[1] <= '9')) {
            // Known options that this subcommand lacks end here too, since their branches test the
            // grammar. A minus before a digit is no option, so -5 goes on as a bare word.
            error = "unknown option " + shown(option);
            return false;
        } else if (!sawEvent) {
            // The first bare word must be the event; the ones after it form the place.
            Event e;
            if (!eventNamed(option, e)) {
                std::string names;
                for (const char* n : eventNames) names += (names.empty() ? "" : ", ") + std::string(n);
                error = "unknown event " + shown(option) + " (the events are " + names + ")";
                return false;
            }
            out.event = e;
            sawEvent = true;
        } else {
            // Words are joined with one blank, so San Diego needs no quotes on the command line.
            out.placeName += (out.placeName.empty() ? "" : " ") + option;
        }
    }
    // Help needs no EVENT.
    if (!sawEvent && !out.help) {
        error = "an EVENT is needed (sunrise, sunset, noon, civil-dawn, civil-dusk, nautical-dawn, nautical-dusk, "
                "astronomical-dawn or astronomical-dusk)";
        return false;
    }
    // Checked after the walk because the two may come in either order. Unlike the missing EVENT,
    // this is an error even with --help.
    if (sawLat != sawLon) {
        error = std::string(sawLat ? "--lat" : "--lon") + " goes with " + (sawLat ? "--lon" : "--lat");
        return false;
    }
    if (sawLat && !out.placeName.empty()) {
        error = "a place " + shown(out.placeName) + " and --lat/--lon: give one of them";
        return false;
    }
    return true;
}

}  // namespace tellura::almanaccli
