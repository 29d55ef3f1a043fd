/*
 * Gives freshly made settings files a start from the computer's time zone. seedFreshSettings reads
 * the places table, has findZonePlace pick the zone's line, and passes the result through
 * startFromComputerZone into each edition's settings, which are loaded, changed and saved in turn.
 * Without a usable place nothing is saved, and the returned line describes the first edition's
 * settings. Throughout, the hemisphere travels as the sign bit of the degrees, so that -0 still
 * means south or east.
 */
#include "core/firststart.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/datafile.h"

namespace tellura {

namespace {

// A whole number with an optional sign; "-0" keeps its sign.
bool readWhole(std::string_view text, float& out) {
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    // Three digits at most, after the sign, keep the value within 999; a lone "-" or an empty
    // field is refused here too.
    if (text.empty() || text.size() > 3) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    // Converted to float before the minus is applied: an integer zero has no sign to keep, while
    // -float(0) is -0.
    out = negative ? -float(value) : float(value);
    return true;
}

// The minutes move the angle away from zero on its own side. Testing the sign bit, not "< 0",
// makes -0 degrees 30 minutes come out as -0.5.
float decimalOf(float degrees, float minutes) {
    return std::signbit(degrees) ? degrees - minutes / 60 : degrees + minutes / 60;
}

std::string place(const PresentSettings& s) {
    char text[96];
    std::snprintf(text, sizeof text, "%g deg %g min %c, %g deg %g min %c", std::fabs(s.latDegrees), s.latMinutes,
                  std::signbit(s.latDegrees) ? 'S' : 'N', std::fabs(s.lonDegrees), s.lonMinutes,
                  std::signbit(s.lonDegrees) ? 'E' : 'W');
    return text;
}

}  // namespace

// The first line with five fields and the wanted name decides: if its numbers are bad the result
// is empty, and later lines are not tried.
std::optional<ZonePlace> findZonePlace(std::string_view table, std::string_view zoneName) {
    if (zoneName.empty()) return std::nullopt;
    while (!table.empty()) {
        const std::size_t end = table.find('\n');
        std::string_view line = table.substr(0, end);
        // The last line may lack its newline; the table is then emptied, which ends the loop.
        table.remove_prefix(end == std::string_view::npos ? table.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        std::string_view fields[5];
        int n = 0;
        for (; n < 5 && !line.empty(); ++n) {
            const std::size_t comma = line.find(',');
            fields[n] = line.substr(0, comma);
            line.remove_prefix(comma == std::string_view::npos ? line.size() : comma + 1);
        }
        // A line with fewer than five fields is passed over even if its name matches; text after a
        // fifth comma is ignored.
        if (n != 5 || fields[0] != zoneName) continue;
        ZonePlace p;
        if (readWhole(fields[1], p.latDegrees) && readWhole(fields[2], p.latMinutes) &&
            readWhole(fields[3], p.lonDegrees) && readWhole(fields[4], p.lonMinutes) &&
            std::fabs(p.latDegrees) <= 90 && std::fabs(p.lonDegrees) <= 180 && p.latMinutes < 60 &&
            p.lonMinutes < 60)
            return p;
        return std::nullopt;
    }
    return std::nullopt;
}

void startFromComputerZone(PresentSettings& s, const ComputerZone& zone, const ZonePlace& place) {
    s.timeZone = zone.standardZone;
    s.daylightSaving = zone.daylight ? 1.0f : 0.0f;
    s.latDegrees = place.latDegrees;
    s.latMinutes = place.latMinutes;
    s.lonDegrees = place.lonDegrees;
    s.lonMinutes = place.lonMinutes;
    // The decimal position is set along with the degrees and minutes, so both forms in the
    // settings describe the same place.
    s.latitude = decimalOf(place.latDegrees, place.latMinutes);
    s.longitude = decimalOf(place.lonDegrees, place.lonMinutes);
}

std::string seedFreshSettings(const std::vector<Edition>& editions, const std::string& zoneName,
                              const std::optional<ComputerZone>& zone) {
    if (editions.empty()) return "";
    std::optional<ZonePlace> found;
    std::string why;
    if (zoneName.empty() || !zone) {
        why = "the computer's time zone is not known";
    } else {
        const std::optional<std::string> table = tryReadDataFile(zonePlacesFileName, 1 << 20, Oversize::Refuse);
        if (table) found = findZonePlace(*table, zoneName);
        // Places beyond what the position entry takes (the Antarctic
        // stations) are not a start the user could have made either.
        if (found && (found->latDegrees >= 80 || found->latDegrees <= -70)) found.reset();
        if (!found)
            why = "the computer's time zone " + zoneName + (table ? " has no place in " : " is not looked up: no ") +
                  zonePlacesFileName;
    }
    if (!found) {
        PresentSettings shipped;
        HighlightedLocations places;
        loadPresentSettings(editions.front(), shipped, places);
        char zoneText[32];
        std::snprintf(zoneText, sizeof zoneText, "%g", shipped.timeZone);
        return why + ", so the settings start as shipped: zone " + zoneText + " on " +
               (shipped.daylightSaving == 1 ? "daylight saving" : "standard") + " time at " + place(shipped) +
               " (the Change menu's Z, S and L set your own)";
    }
    // The highlighted places are loaded only to be handed back unchanged, since saving takes them
    // together with the settings.
    for (Edition edition : editions) {
        PresentSettings settings;
        HighlightedLocations places;
        loadPresentSettings(edition, settings, places);
        startFromComputerZone(settings, *zone, *found);
        savePresentSettings(edition, settings, places);
    }
    return "";
}

}  // namespace tellura
