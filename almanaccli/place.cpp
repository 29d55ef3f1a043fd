/*
 * Turns what the user typed and what the gazetteer holds into signed degrees, and matches place
 * names. readCoordinate reads one coordinate text, and readGazetteer cuts fixed-width records into
 * Places. findPlaces compares names only after foldName has brought both sides to the same form.
 * In the results north and east are positive, and coordinatesText turns the signs back into
 * letters.
 */
#include "almanaccli/place.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tellura::almanaccli {

namespace {

std::string trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

// Digits with at most one decimal point; false when there are none.
bool readNumber(std::string_view& text, double& out, bool whole) {
    std::size_t n = 0;
    bool digits = false, point = false;
    while (n < text.size()) {
        const char c = text[n];
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' && !point && !whole) {
            point = true;
        } else {
            break;
        }
        ++n;
    }
    // On failure text is left as it was, since the prefix is removed only after this check.
    if (!digits || n > 20) return false;
    out = std::strtod(std::string(text.substr(0, n)).c_str(), nullptr);
    text.remove_prefix(n);
    return true;
}

// Latin letters with accents as UTF-8 (U+00C0 to U+017F) to their base.
char baseLetter(unsigned code) {
    static const char latin1[] =   // U+00C0..U+00FF
        "AAAAAAACEEEEIIIIDNOOOOO*OUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty";
    static const char extendedA[] =   // U+0100..U+017F
        "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiJjJjKkkLlLlLlLlLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
    // Each table is indexed by the distance from its first code, so it needs one character per
    // code, in code order. The 0 below tells foldName that there is no base letter.
    if (code >= 0xC0 && code <= 0xFF) return latin1[code - 0xC0];
    if (code >= 0x100 && code <= 0x17F) return extendedA[code - 0x100];
    return 0;
}

}  // namespace

bool readCoordinate(std::string_view text, Axis axis, double& out, std::string& error) {
    const bool latitude = axis == Axis::Latitude;
    const std::string option = latitude ? "--lat" : "--lon";
    const double limit = latitude ? 90 : 180;
    // The message is written before the checks, so the early returns below need no text of their
    // own; success clears it at the end.
    error = option + ": '" + std::string(text.substr(0, 40)) + "' is not a " + (latitude ? "latitude" : "longitude") +
            " (decimal degrees " + (latitude ? "-90 to 90, north" : "-180 to 180, east") +
            " positive, such as " + (latitude ? "51.48, 33.87S" : "-0.12, 0.12W") + " or 51d29m)";
    std::string_view rest = text;
    double sign = 1;
    bool signed_ = false;
    if (!rest.empty() && (rest[0] == '-' || rest[0] == '+')) {
        sign = rest[0] == '-' ? -1 : 1;
        signed_ = true;
        rest.remove_prefix(1);
    }
    double degrees = 0, minutes = 0, seconds = 0;
    // A d anywhere chooses the form with minutes and seconds, where degrees must be whole: 51.5d
    // is refused, because readNumber stops at the point and no d follows.
    const bool sexagesimal = rest.find_first_of("dD") != std::string_view::npos;
    if (!readNumber(rest, degrees, sexagesimal)) return false;
    if (sexagesimal) {
        if (rest.empty() || (rest[0] != 'd' && rest[0] != 'D')) return false;
        rest.remove_prefix(1);
        // Minutes and seconds may be left out, but digits standing here need their unit: 51d
        // passes, 51d29 does not.
        if (!rest.empty() && rest[0] >= '0' && rest[0] <= '9') {
            if (!readNumber(rest, minutes, false) || rest.empty() || (rest[0] != 'm' && rest[0] != 'M')) return false;
            rest.remove_prefix(1);
            if (minutes >= 60) return false;
            if (!rest.empty() && rest[0] >= '0' && rest[0] <= '9') {
                if (!readNumber(rest, seconds, false) || rest.empty() || (rest[0] != 's' && rest[0] != 'S'))
                    return false;
                rest.remove_prefix(1);
                if (seconds >= 60) return false;
            }
        }
    }
    // All that may remain is one hemisphere letter that fits the axis, and not after a sign, so
    // -33.87S is refused. Clearing bit 0x20 makes the letter upper case.
    if (!rest.empty()) {
        const char h = static_cast<char>(rest[0] & ~0x20);
        const bool fits = latitude ? (h == 'N' || h == 'S') : (h == 'E' || h == 'W');
        if (rest.size() != 1 || !fits || signed_) return false;
        sign = (h == 'S' || h == 'W') ? -1 : 1;
    }
    // 33d52m30s gives 33 + 52/60 + 30/3600 = 33.875. The limit is checked on the sum, so 90d0m1s
    // is no latitude.
    const double value = degrees + minutes / 60 + seconds / 3600;
    if (value > limit) return false;
    out = sign * value;
    if (out == 0) out = 0;   // no -0
    error.clear();
    return true;
}

std::vector<Place> readGazetteer(std::string_view file) {
    constexpr std::size_t recordBytes = 62;
    std::vector<Place> places;
    // The step counts bytes, so each line has to be exactly this long, its line end included. A
    // shorter remainder at the end is not read.
    for (std::size_t at = 0; at + recordBytes <= file.size(); at += recordBytes) {
        const std::string_view record = file.substr(at, recordBytes);
        const std::string country = trimmed(record.substr(0, 21)), city = trimmed(record.substr(21, 17));
        if (city.empty()) continue;
        // Four whole numbers: degrees and minutes of latitude, then of longitude.
        const std::string numbers(record.substr(38));
        int v[4] = {};
        bool negative[4] = {};
        const char* p = numbers.c_str();
        bool read = true;
        for (int i = 0; i < 4 && read; ++i) {
            while (*p == ' ') ++p;
            // The sign is taken from the text because strtol turns -0 into 0, and a place at -0
            // degrees 30 minutes would land on the wrong side of zero.
            negative[i] = *p == '-';
            char* end = nullptr;
            const long n = std::strtol(p, &end, 10);
            read = end != p && std::labs(n) < 1000;
            v[i] = static_cast<int>(std::labs(n));
            p = end;
        }
        if (!read) continue;
        Place place;
        place.name = country.empty() ? city : city + ", " + country;
        place.latitude = (negative[0] ? -1 : 1) * (v[0] + v[1] / 60.0);
        // The file counts west as positive, hence the leading minus: -139 degrees 42 minutes
        // becomes +139.7.
        place.longitude = -(negative[2] ? -1 : 1) * (v[2] + v[3] / 60.0);
        if (place.longitude == 0) place.longitude = 0;
        places.push_back(place);
    }
    return places;
}

std::string foldName(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        char base = 0;
        if (c < 0x80) {
            base = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        } else if ((c & 0xE0) == 0xC0 && i + 1 < name.size()) {
            // The two bytes carry 5 and 6 bits of the code: C3 A9 gives 3 * 64 + 0x29 = 0xE9, an e
            // with an acute accent.
            const unsigned code = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(name[i + 1]) & 0x3Fu);
            ++i;
            base = baseLetter(code);
            if (base >= 'A' && base <= 'Z') base = static_cast<char>(base - 'A' + 'a');
            if (!base) base = '?';
        } else {
            base = '?';
        }
        if (base == ' ' || base == '\t') {
            // A blank is added only after something else, which drops leading blanks and joins
            // runs; the loop at the end removes a trailing one.
            if (!out.empty() && out.back() != ' ') out += ' ';
            continue;
        }
        out += base;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::vector<Place> findPlaces(const std::vector<Place>& gazetteer, std::string_view name) {
    const std::string wanted = foldName(name);
    std::vector<Place> found;
    // The whole name, then the city alone.
    for (const Place& p : gazetteer)
        if (foldName(p.name) == wanted) found.push_back(p);
    if (!found.empty()) return found;
    for (const Place& p : gazetteer) {
        // The last comma divides city from country. Without one, rfind gives npos and substr keeps
        // the whole name.
        const std::size_t comma = p.name.rfind(", ");
        if (foldName(p.name.substr(0, comma)) == wanted) found.push_back(p);
    }
    return found;
}

std::string coordinatesText(double latitude, double longitude) {
    char text[48];
    std::snprintf(text, sizeof text, "%.2f%c %.2f%c", std::fabs(latitude), latitude < 0 ? 'S' : 'N',
                  std::fabs(longitude), longitude < 0 ? 'W' : 'E');
    return text;
}

}  // namespace tellura::almanaccli
