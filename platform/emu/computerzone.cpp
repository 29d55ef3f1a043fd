/*
 * Asks the C library, the environment and the system's files for the computer's offset from
 * universal time, its standard zone and its zone name. computerZoneAt() builds on
 * computerSecondsAhead(), while the name is looked up separately and passes through zoneNameOf().
 * Failures come back as 0, no value or an empty string.
 */
#include "platform/emu/computerzone.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace tellura::emu {

double universalNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

long computerSecondsAhead(double universalSeconds) {
    // Rounds down, not towards zero, so half a second before 1970 is second -1.
    const std::time_t t = std::time_t(std::floor(universalSeconds));
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    return local.tm_gmtoff;
}

std::optional<ComputerZone> computerZoneAt(double universalSeconds) {
    const std::time_t t = std::time_t(std::floor(universalSeconds));
    std::tm local{};
    if (!localtime_r(&t, &local)) return std::nullopt;
    // 1 January and 1 July of that year, at noon universal time.
    std::tm january{};
    january.tm_year = local.tm_year;
    january.tm_mday = 1;
    january.tm_hour = 12;
    std::tm july = january;
    july.tm_mon = 6;
    const long standard = std::min(computerSecondsAhead(double(timegm(&january))),
                                   computerSecondsAhead(double(timegm(&july))));
    if (standard > 12 * 3600L || standard < -12 * 3600L) return std::nullopt;
    // Zones count in hours west, from 0 up to 24: five hours behind gives 5, one hour ahead gives
    // -1 and then 23.
    double west = -double(standard) / 3600.0;
    if (west < 0) west += 24.0;
    ComputerZone zone;
    zone.standardZone = float(west);
    zone.daylight = local.tm_gmtoff > standard;
    return zone;
}

std::string zoneNameOf(std::string_view value) {
    if (!value.empty() && value.front() == ':') value.remove_prefix(1);
    // "/usr/share/zoneinfo/posix/Europe/Berlin" loses everything through "zoneinfo/", nine
    // characters long, and then "posix/". Any other absolute path names no zone.
    const std::size_t at = value.rfind("zoneinfo/");
    if (at != std::string_view::npos) value.remove_prefix(at + 9);
    else if (!value.empty() && value.front() == '/') return "";
    // The copies of the database with other leap-second rules.
    for (std::string_view tree : {"posix/", "right/"})
        if (value.starts_with(tree)) value.remove_prefix(tree.size());
    return std::string(value);
}

std::string computerZoneName() {
    // When TZ is set it decides alone, even if it yields no name.
    if (const char* tz = std::getenv("TZ")) return zoneNameOf(tz);
    std::error_code e;
    // With the error code, a file that is no link does not throw but leads on to /etc/timezone.
    const std::filesystem::path link = std::filesystem::read_symlink("/etc/localtime", e);
    if (!e) return zoneNameOf(link.string());
    std::ifstream file("/etc/timezone");
    std::string name;
    if (file >> name) return zoneNameOf(name);
    return "";
}

}  // namespace tellura::emu
