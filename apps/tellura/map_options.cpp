/*
 * Turns the words after "map" into one MapRequest or a one-line message. parseMapOptions walks the
 * arguments once, splitting off each option's value and checking it with the small readers above
 * it, and stops at the first error. Only after the last word does it check which options go
 * together, so their order on the command line does not matter. The seen flags carry what was
 * given from the loop to those checks. The readers take the whole text or refuse it; none skips
 * blanks or trailing characters.
 */
#include "apps/tellura/map_options.h"

#include <climits>
#include <cmath>
#include <ctime>

#include "core/moment.h"

namespace tellura::map {

namespace {

// A value as quoted in a message: long ones are cut.
std::string shown(std::string_view value) {
    // Up to 40 characters are quoted whole. A value of 50 shows its first 37, then three dots and
    // "(50 characters)", which keeps the message to one short line.
    constexpr std::size_t Longest = 40;
    std::string quoted = "'";
    if (value.size() <= Longest) return quoted.append(value).append("'");
    return quoted.append(value.substr(0, Longest - 3))
        .append("...' (")
        .append(std::to_string(value.size()))
        .append(" characters)");
}

// The character check comes first because strtod alone would take more forms than wanted. A second
// point passes that check, but strtod stops there, so "1.2.3" fails the test that the end was
// reached. A lone sign or point is refused too.
bool readNumber(std::string_view text, double& value) {
    if (text.empty() || text.size() > 32) return false;
    const std::string copy(text);
    // Digits, one point and a sign only: no hex, exponents or "nan".
    for (std::size_t i = 0; i < copy.size(); ++i) {
        const char c = copy[i];
        if (!((c >= '0' && c <= '9') || c == '.' || ((c == '-' || c == '+') && i == 0))) return false;
    }
    char* end = nullptr;
    value = std::strtod(copy.c_str(), &end);
    return end == copy.c_str() + copy.size() && std::isfinite(value) && copy != "-" && copy != "+";
}

// Takes digits only, without a sign. The limit of six digits keeps the sum at 999999 or less, so
// it cannot overflow an int. value is overwritten even when the result is false.
bool readWhole(std::string_view text, int low, int high, int& value) {
    if (text.empty() || text.size() > 6) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value >= low && value <= high;
}

// A signed angle or a number followed by one of two hemisphere letters.
bool readAngle(std::string_view text, char positive, char negative, double limit, double& out) {
    if (text.empty()) return false;
    double sign = 1;
    // Lower-case letters are raised to capitals, so "75w" and "75W" read alike.
    const char last = char(text.back() >= 'a' ? text.back() - 'a' + 'A' : text.back());
    if (last == positive || last == negative) {
        text.remove_suffix(1);
        // A hemisphere letter already gives the sign, so a written sign beside it is refused:
        // "75W" gives -75, while "-75W" is an error and not a double negation.
        if (text.empty() || text[0] == '-' || text[0] == '+') return false;
        sign = last == positive ? 1 : -1;
    }
    double value;
    // The limit itself is allowed, so 180 and -180 both pass as longitudes. out is written only on
    // success, which leaves the caller's default alone otherwise.
    if (!readNumber(text, value) || std::fabs(value) > limit) return false;
    out = sign * value;
    return true;
}

// Checks the shape only, with bounds far wider than the sizes allowed. A well-formed 10000x5000
// therefore passes here and gets the out-of-range message from parseMapOptions instead of the one
// about the form.
bool readSize(std::string_view text, int& w, int& h) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    return readWhole(text.substr(0, x), 1, 999999, w) && readWhole(text.substr(x + 1), 1, 999999, h);
}

bool endsWithPng(std::string_view name) {
    // There must be a name before the ending: ".png" is too short, and "pictures/.png" has a slash
    // right before its last four characters.
    if (name.size() <= 4 || name[name.size() - 5] == '/') return false;
    std::string tail(name.substr(name.size() - 4));
    for (char& c : tail) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return tail == ".png";
}

}  // namespace

bool readLongitude(std::string_view text, double& east) { return readAngle(text, 'E', 'W', 180, east); }

// Splits at the first comma; a second one would land in the longitude and be refused there.
// "51.5N,0.1W" gives 51.5 and -0.1. north may already be set when the longitude fails, so use both
// only on true.
bool readLatLon(std::string_view text, double& north, double& east) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return false;
    return readAngle(text.substr(0, comma), 'N', 'S', 90, north) && readLongitude(text.substr(comma + 1), east);
}

bool readAtMoment(std::string_view text, std::int64_t& unixSeconds) {
    const bool universal = !text.empty() && (text.back() == 'Z' || text.back() == 'z');
    // The Z is taken off before readMoment sees the text, and decides below between timegm and
    // mktime.
    if (universal) text.remove_suffix(1);
    Moment m;
    if (readMoment(text, m) != MomentFault::None) return false;
    std::tm t{};
    // tm counts years from 1900 and months from 0: July 2024 is stored as 124 and 6.
    t.tm_year = m.year - 1900;
    t.tm_mon = m.month - 1;
    t.tm_mday = m.day;
    t.tm_hour = m.hour;
    t.tm_min = m.minute;
    t.tm_sec = m.second;
    // A negative value has mktime work out from the zone's rules whether summer time holds at that
    // date.
    t.tm_isdst = -1;
    const std::time_t seconds = universal ? timegm(&t) : std::mktime(&t);
    // -1 is both the error result and a real time, the last second before 1970. It is accepted
    // when the date is 31 December 1969, as for 1969-12-31T23:59:59Z.
    if (seconds == std::time_t(-1) && !(t.tm_year == 69 && t.tm_mon == 11 && t.tm_mday == 31)) return false;
    unixSeconds = std::int64_t(seconds);
    return true;
}

bool parseMapOptions(std::span<const std::string_view> args, MapRequest& out, std::string& error) {
    // Starts from the defaults, so nothing stays from an earlier call. After a false result out
    // may be partly filled and is not to be used.
    out = MapRequest{};
    // The request alone cannot tell an option left out from one given its default value, such as
    // --centre 0; the checks after the loop need that difference.
    bool sawOutput = false, sawSize = false, sawAt = false, sawProjection = false, sawCentre = false,
         sawLook = false, sawNoLabels = false, sawDir = false, sawEvery = false, sawThen = false, sawWindow = false,
         sawHelp = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view option = args[i], value;
        bool inlineValue = false;
        // Only words starting with two dashes are split, at the first '=', so a command after
        // --then= may contain more of them. A word such as "-h=1" stays whole and ends as an
        // unknown option.
        if (option.rfind("--", 0) == 0) {
            const std::size_t equals = option.find('=');
            if (equals != std::string_view::npos) {
                value = option.substr(equals + 1);
                option = option.substr(0, equals);
                inlineValue = true;
            }
        }
        // Keeps the spelling the user typed, so a message about --center says --center.
        const std::string name(option);
        // The rest after '=', else the next argument. --then's command may
        // itself start with "--" only when given as --then=COMMAND.
        auto takeValue = [&](const char* what) {
            if (!inlineValue) {
                // A following word with two dashes counts as the next option, not as the value.
                // One dash is let through, so "--centre -75" reads as 75 degrees west.
                if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                    error = name + " needs " + what;
                    return false;
                }
                // Moving i here makes the loop pass over the word just used as a value.
                value = args[++i];
            }
            // Catches both "--dir=" and an empty word after --dir. An empty dir in the request
            // means that none was given, so it must not come from the user.
            if (value.empty()) {
                error = name + " needs " + what + ", not an empty text";
                return false;
            }
            return true;
        };
        // Runs before takeValue in each branch, so a repeated option is reported as such even when
        // its second value is missing.
        auto once = [&](bool& seen) {
            if (seen) {
                error = name + " is given twice";
                return false;
            }
            seen = true;
            return true;
        };
        auto flag = [&](bool& seen) {
            if (inlineValue) {
                error = name + " takes no value, not " + shown(value);
                return false;
            }
            return once(seen);
        };

        // Every word is read, --help or not: an error anywhere wins over
        // help, wherever it stands.
        if (option == "--help" || option == "-h") {
            if (!flag(sawHelp)) return false;
        } else if (option == "--output") {
            if (!once(sawOutput) || !takeValue("a file name ending in .png")) return false;
            // PATH_MAX counts the closing zero byte, so a name of exactly that length is already
            // too long. A zero byte inside would cut the name short when handed to the system as a
            // C string.
            if (!endsWithPng(value) || value.size() >= PATH_MAX || value.find('\0') != std::string_view::npos) {
                error = "--output needs a file name ending in .png, not " + shown(value);
                return false;
            }
            out.output = value;
        } else if (option == "--size") {
            if (!once(sawSize) || !takeValue("a size WxH")) return false;
            int w = 0, h = 0;
            if (!readSize(value, w, h)) {
                error = "--size needs a size WxH such as 1920x1080, not " + shown(value);
                return false;
            }
            if (w < MinWidth || w > MaxWidth || h < MinHeight || h > MaxHeight) {
                // The value can be quoted whole here: readSize has limited it to six digits on
                // each side of the x. The limits are spelled out as text, here and in
                // mapUsageText, and must follow MinWidth, MaxWidth, MinHeight and MaxHeight.
                error = "--size " + std::string(value) + " is out of range: the width goes from 320 to 7680, " +
                        "the height from 200 to 4320";
                return false;
            }
            out.width = w;
            out.height = h;
        } else if (option == "--at") {
            if (!once(sawAt) || !takeValue("a time YYYY-MM-DDTHH:MM:SS or YYYY-MM-DDTHH:MM:SSZ")) return false;
            std::int64_t seconds = 0;
            if (!readAtMoment(value, seconds)) {
                error = "--at needs a real date and time YYYY-MM-DDTHH:MM:SS (local) or with a trailing Z "
                        "(universal) in the years 0000 to 3000, not " +
                        shown(value);
                return false;
            }
            out.at = seconds;
        } else if (option == "--projection") {
            if (!once(sawProjection) || !takeValue("flat or globe")) return false;
            if (value == "flat") out.projection = Projection::Flat;
            else if (value == "globe") out.projection = Projection::Globe;
            else {
                error = "--projection needs flat or globe, not " + shown(value);
                return false;
            }
        } else if (option == "--centre" || option == "--center") {
            if (!once(sawCentre) || !takeValue("a longitude, sun or observer")) return false;
            // The two words are tried before the number. A longitude leaves kind at its default,
            // Longitude.
            if (value == "sun") out.centre.kind = Centre::Sun;
            else if (value == "observer") out.centre.kind = Centre::Observer;
            else if (!readLongitude(value, out.centre.longitudeEast)) {
                error = "--centre needs a longitude (-180 to 180 east positive, or with E or W), sun or "
                        "observer, not " +
                        shown(value);
                return false;
            }
        } else if (option == "--look-from") {
            if (!once(sawLook) || !takeValue("observer, sun, moon or LAT,LON")) return false;
            if (value == "observer") out.lookFrom.kind = LookFrom::Observer;
            else if (value == "sun") out.lookFrom.kind = LookFrom::Sun;
            else if (value == "moon") out.lookFrom.kind = LookFrom::Moon;
            else if (readLatLon(value, out.lookFrom.latitude, out.lookFrom.longitudeEast))
                out.lookFrom.kind = LookFrom::Point;
            else {
                error = "--look-from needs observer, sun, moon or LAT,LON (north and east positive, or with "
                        "N/S and E/W), not " +
                        shown(value);
                return false;
            }
        } else if (option == "--no-labels") {
            if (!flag(sawNoLabels)) return false;
            out.labels = false;
        } else if (option == "--dir") {
            if (!once(sawDir) || !takeValue("a directory")) return false;
            if (value.size() >= PATH_MAX || value.find('\0') != std::string_view::npos) {
                error = "--dir: " + shown(value) + " is no usable path";
                return false;
            }
            out.dir = value;
        } else if (option == "--every") {
            if (!once(sawEvery) || !takeValue("a number of minutes")) return false;
            if (!readWhole(value, 1, 1440, out.everyMinutes)) {
                error = "--every needs a whole number of minutes from 1 to 1440, not " + shown(value);
                return false;
            }
        } else if (option == "--then") {
            if (!once(sawThen) || !takeValue("a command")) return false;
            out.then = value;
        } else if (option == "--window") {
            if (!flag(sawWindow)) return false;
        } else if (option.size() > 1 && option[0] == '-') {
            error = "unknown option " + shown(option);
            return false;
        } else {
            error = "unexpected argument " + shown(option) + " (tellura map takes options only)";
            return false;
        }
    }

    // What goes with what.
    if (sawWindow) {
        // The message names one option even when several clash, in the order --output, --every,
        // --then.
        if (sawOutput || sawEvery || sawThen) {
            error = std::string(sawOutput ? "--output" : sawEvery ? "--every" : "--then") +
                    " does not go with --window (F12 in the window saves a picture)";
            return false;
        }
        if (sawAt) {
            error = "--at does not go with --window (the window shows the present moment)";
            return false;
        }
        out.action = MapRequest::Window;
    } else {
        // Help excuses the missing --output but no other clash: "--help --then x" without --every
        // is still an error.
        if (!sawOutput && !sawHelp) {
            error = "tellura map needs --output FILE.png or --window";
            return false;
        }
        if (sawThen && !sawEvery) {
            error = "--then goes with --every MINUTES";
            return false;
        }
        if (sawEvery && sawAt) {
            error = "--at does not go with --every (wallpaper mode shows the time of each frame)";
            return false;
        }
        out.action = sawEvery ? MapRequest::Wallpaper : MapRequest::Render;
    }
    // Tested after the loop because --projection may stand after --centre. The globe would not use
    // the centre, so it is refused, not silently dropped.
    if (sawCentre && out.projection != Projection::Flat) {
        error = "--centre is for the flat projection (the globe takes --look-from)";
        return false;
    }
    if (sawLook && out.projection != Projection::Globe) {
        error = "--look-from is for --projection globe (the flat map takes --centre)";
        return false;
    }
    // Set last, so that help replaces the action chosen above once everything has been checked.
    if (sawHelp) out.action = MapRequest::Help;
    return true;
}

std::string mapUsageText() {
    return "tellura map - a true-colour picture of the Earth's day and night side\n"
           "\n"
           "usage: tellura map --output FILE.png [--size WxH] [--at YYYY-MM-DDTHH:MM:SS[Z]]\n"
           "                   [--projection flat|globe] [--centre LON|sun|observer]\n"
           "                   [--look-from observer|sun|moon|LAT,LON] [--no-labels]\n"
           "                   [--dir DIR]\n"
           "       tellura map --every MINUTES --output FILE.png [--then COMMAND] [options]\n"
           "       tellura map --window [--size WxH] [options]\n"
           "\n"
           "  --output FILE.png  the picture to write; it appears whole or not at all\n"
           "  --size WxH         320x200 to 7680x4320 (default: the screen's size when\n"
           "                     there is a display, else 1920x1080)\n"
           "  --at TIME          the moment shown: the computer's local time, or universal\n"
           "                     time with a trailing Z (default: now)\n"
           "  --projection P     flat (default) or globe\n"
           "  --centre C         flat map: the longitude at the middle, east positive or\n"
           "                     with E/W (default 0), sun or observer\n"
           "  --look-from V      globe: seen from above the observer (default), the Sun,\n"
           "                     the Moon, or a point LAT,LON\n"
           "  --no-labels        the Earth and twilight only: no text, markers, Sun or Moon\n"
           "  --dir DIR          read the observer (TLV35.DAT) and the highlighted places\n"
           "                     (HLITEV35.DAT) from DIR instead of the per-user directory;\n"
           "                     they are never written\n"
           "  --every MINUTES    wallpaper mode: write the picture at once, then every\n"
           "                     MINUTES minutes on the minute, until SIGTERM or Ctrl+C\n"
           "  --then COMMAND     after each picture run COMMAND, split into words at blanks\n"
           "                     (quotes group words), without a shell; a word {} becomes\n"
           "                     the picture's full path, also given as $TELLURA_MAP\n"
           "  --window           a live window: F11 full screen, F12 a picture, arrows or\n"
           "                     dragging move the centre, Esc or Q quits\n"
           "\n"
           "Exit status: 0 done, 1 a failure (a file that cannot be read or written),\n"
           "2 a usage error.\n";
}

}  // namespace tellura::map
