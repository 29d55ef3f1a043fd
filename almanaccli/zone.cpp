/*
 * Reads zone offsets from the C library and checks zone names against the files of the tz
 * database. A Zone holds only a name, and at() does not consult it: the answers come from the
 * process's TZ setting, so the latest successful named() decides them for every Zone object.
 * Choose the zone first, then ask at() or atLocal().
 */
#include "almanaccli/zone.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "astro/timebase.h"

namespace tellura::almanaccli {

namespace {

namespace fs = std::filesystem;

// Rounds to the nearest second, so that a Julian date a hair below a clock change is not read as
// the second before it.
std::time_t unixTime(double universalJulianDate) {
    return static_cast<std::time_t>(std::floor(astro::unixSecondsOfJulianDate(universalJulianDate) + 0.5));
}

struct Reading {
    int minutes = 0;
    bool daylight = false;
};

Reading readAt(std::time_t t) {
    std::tm tm{};
    // A time the library cannot convert reads as UT without daylight saving.
    if (!localtime_r(&t, &tm)) return {};
    return {static_cast<int>(std::lround(tm.tm_gmtoff / 60.0)), tm.tm_isdst > 0};
}

// Names as the database spells them; nothing that climbs out of it.
bool plausibleName(std::string_view name) {
    if (name.empty() || name.size() > 64 || name.front() == '/' || name.back() == '/') return false;
    if (name.find("..") != std::string_view::npos || name.find("//") != std::string_view::npos) return false;
    for (char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
                        c == '_' || c == '-' || c == '+';
        if (!ok) return false;
    }
    return true;
}

fs::path zoneDirectory() {
    const char* dir = std::getenv("TZDIR");
    return dir && *dir ? fs::path(dir) : fs::path("/usr/share/zoneinfo");
}

// A directory such as Europe fails the first test, and a file that is too short or lacks the TZif
// mark fails the last.
bool isZoneFile(const fs::path& path) {
    std::error_code e;
    if (!fs::is_regular_file(path, e)) return false;
    std::ifstream in(path, std::ios::binary);
    char magic[4] = {};
    return in.read(magic, 4) && std::string_view(magic, 4) == "TZif";
}

}  // namespace

Zone Zone::computers() {
    Zone z;
    const char* tz = std::getenv("TZ");
    if (tz && *tz) {
        z.name_ = tz[0] == ':' ? tz + 1 : tz;
    } else {
        std::error_code e;
        const fs::path target = fs::read_symlink("/etc/localtime", e);
        const std::string text = target.string();
        const std::size_t at = text.find("zoneinfo/");
        // A link to /usr/share/zoneinfo/Asia/Tokyo gives "Asia/Tokyo"; a plain file gives "local".
        z.name_ = !e && at != std::string::npos ? text.substr(at + 9) : "local";
    }
    tzset();
    return z;
}

bool Zone::named(std::string_view name, Zone& out, std::string& error) {
    const std::string text(name);
    if (!plausibleName(name) || !isZoneFile(zoneDirectory() / text)) {
        error = "--tz: '" + text.substr(0, 64) +
                "' is not a time zone of this system's tz database (a name such as Europe/Paris, "
                "America/New_York or UTC)";
        return false;
    }
    ::setenv("TZ", (":" + text).c_str(), 1);
    // localtime_r need not look at TZ again by itself, so tzset has to follow the change.
    tzset();
    out.name_ = text;
    return true;
}

ZoneOffset Zone::at(double universalJulianDate) const {
    const std::time_t t = unixTime(universalJulianDate);
    const Reading now = readAt(t);
    ZoneOffset offset{now.minutes, 0};
    if (!now.daylight) return offset;
    // The daylight part is what the nearest standard time of the year lacks.
    for (int months = 1; months <= 12; ++months) {
        for (int sign : {-1, 1}) {
            // Looks 30 days back, 30 ahead, 60 back and so on. For Paris in mid July the first
            // standard time met is 120 days back, in March: 120 - 60 gives 60.
            const Reading other = readAt(t + sign * std::time_t(months) * 30 * 86400);
            if (!other.daylight) {
                offset.daylightMinutes = now.minutes - other.minutes;
                return offset;
            }
        }
    }
    offset.daylightMinutes = 60;
    return offset;
}

ZoneOffset Zone::atLocal(double localJulianDate) const {
    // Twice: the offset of the instant that the first guess makes of it.
    const ZoneOffset guess = at(localJulianDate);
    // On the morning New York goes to summer time at 07:00 UT, 03:30 local first reads as 03:30
    // UT, still -300; the second look, at 08:30 UT, gives the right -240.
    return at(localJulianDate - guess.totalMinutes / 1440.0);
}

std::string offsetText(int totalMinutes) {
    // The sign is written apart, since -30 / 60 is 0 and would lose it.
    const int size = std::abs(totalMinutes);
    char text[16];
    std::snprintf(text, sizeof text, "%c%02d:%02d", totalMinutes < 0 ? '-' : '+', size / 60, size % 60);
    return text;
}

}  // namespace tellura::almanaccli
