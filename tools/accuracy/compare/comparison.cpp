/*
 * Measures how far the engine's almanac figures lie from reference values and prints the errors as
 * Markdown tables. readReferences turns CSV text into checked rows; accuracyReport runs
 * almanacFigures on each row, then asks sortedErrors for the sizes of one quantity at a time and
 * reads median, 95th percentile and largest from the sorted list. Rows and figures are matched by
 * index, so both vectors must keep the same order and length. The two README functions work on
 * plain text and share the markers. Bad input leaves by exception, before a partial report is
 * returned.
 */
#include "comparison.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>

#include "astro/engine.h"

namespace tellura::accuracy {

namespace {

constexpr double kmPerMile = 1.609344;
// The length of the circle on which Moon ages are compared: ages of 29.4 and 0.1 days lie about
// 0.23 days apart, not 29.3.
constexpr double synodicMonth = 29.530589;
constexpr std::string_view beginMarker = "<!-- accuracy tables: make accuracy prints them -->";
constexpr std::string_view endMarker = "<!-- end of accuracy tables -->";

std::string where(const std::string& name, int line) { return name + ":" + std::to_string(line) + ": "; }

// Splits at each comma and knows no quoting, so a place name must not hold a comma. An empty line
// gives no fields at all, which readReferences reports as a wrong field count.
std::vector<std::string> splitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, ',')) fields.push_back(field);
    // getline yields nothing after a final comma, so "a,b," would lose its empty third field and
    // the row would look one column short.
    if (!line.empty() && line.back() == ',') fields.emplace_back();
    return fields;
}

double numberField(const std::string& text, const std::string& column, const std::string& at) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use, so the end pointer must reach the end of
    // the text: "12x" is refused. Empty text would pass that test and needs its own. "nan" and
    // "inf" are numbers to strtod, hence the finite check.
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v))
        throw BadReferences(at + column + " \"" + text + "\" is not a number");
    return v;
}

// The clock of the machine the page runs on, stopped at one reading.
class StoppedClock : public SystemClock {
public:
    // The date goes in as month-day-year, as in 06-21-2026. The time text and the seconds must
    // name the same instant, here noon, or 43200 seconds.
    StoppedClock(int year, int month, int day) {
        char date[16];
        std::snprintf(date, sizeof date, "%02d-%02d-%04d", month, day, year);
        reading_.date = date;
        reading_.time = "12:00:00";
        reading_.seconds = 12 * 3600;
    }
    ClockReading now() override { return reading_; }
    double elapsed() override { return 0; }

private:
    ClockReading reading_;
};

// The settings of a place: TELLURA counts zones and longitudes westward.
PresentSettings settingsOf(const Reference& r) {
    PresentSettings s;
    s.latitude = static_cast<float>(r.latitude);
    s.longitude = static_cast<float>(-r.longitude);
    // Zones ahead of Universal Time wrap round the day: -5 becomes 5, and 1 becomes 23. With zones
    // held to 12 either way by readReferences, the result stays from 0 to below 24.
    s.timeZone = static_cast<float>(r.zone <= 0 ? -r.zone : 24 - r.zone);
    // The degrees carry the sign and the minutes do not: latitude -33.75 gives -33 and 45, and
    // longitude 151.25 east gives -151 and 15.
    s.latDegrees = static_cast<float>(std::trunc(r.latitude));
    s.latMinutes = static_cast<float>(std::round(std::fabs(r.latitude - std::trunc(r.latitude)) * 60));
    s.lonDegrees = static_cast<float>(std::trunc(-r.longitude));
    s.lonMinutes = static_cast<float>(std::round(std::fabs(r.longitude - std::trunc(r.longitude)) * 60));
    // The reference times are standard time, so a daylight saving hour would shift each sunrise
    // and sunset by 60 minutes.
    s.daylightSaving = 0;
    return s;
}

// a - b on a circle of the given length, in (-length/2, length/2].
double apart(double a, double b, double length) {
    // fmod keeps the sign of a - b and leaves less than one full length, so a single correction is
    // enough. For a sunset at 5 against 1438 minutes, -1433 becomes 7. Exactly minus half a length
    // becomes plus half.
    double d = std::fmod(a - b, length);
    if (d > length / 2) d -= length;
    if (d <= -length / 2) d += length;
    return d;
}

// The size is without sign. The pointer leads into the caller's vector of references, which must
// outlive the errors and must not grow meanwhile.
struct Error {
    double size;
    const Reference* at;
};

// One column of figures to compare. The long name heads a row of the main table, the short one a
// column of the table by year, and both tables print with the same number of decimals.
struct Quantity {
    const char* name;
    const char* shortName;
    int decimals;
    // The error of one case, none when the case does not count for it.
    std::function<std::optional<double>(const Reference&, const AlmanacFigures&)> error;
};

// The order here is the row order of the main table and the column order of the table by year. The
// list is built once, at the first call.
const std::array<Quantity, 8>& quantities() {
    static const std::array<Quantity, 8> q{{
        {"Sunrise (min)", "Sunrise", 2,
         [](const Reference& r, const AlmanacFigures& f) -> std::optional<double> {
             // A day on which one side has no sunrise has no error to measure. accuracyReport
             // counts such days separately.
             if (!f.riseAndSet || !r.sunriseMinutes) return std::nullopt;
             // The difference keeps its sign here and sortedErrors drops it. The circle is one day
             // of 1440 minutes, so times on either side of midnight compare as neighbours.
             return apart(f.sunriseMinutes, *r.sunriseMinutes, 1440);
         }},
        {"Sunset (min)", "Sunset", 2,
         [](const Reference& r, const AlmanacFigures& f) -> std::optional<double> {
             if (!f.riseAndSet || !r.sunsetMinutes) return std::nullopt;
             return apart(f.sunsetMinutes, *r.sunsetMinutes, 1440);
         }},
        {"Declination of the Sun (deg)", "Declination", 4,
         [](const Reference& r, const AlmanacFigures& f) -> std::optional<double> {
             return f.declinationDegrees - r.declinationDegrees;
         }},
        {"Equation of time (min)", "Equation of time", 3,
         [](const Reference& r, const AlmanacFigures& f) -> std::optional<double> {
             return f.equationOfTimeMinutes - r.equationOfTimeMinutes;
         }},
        {"Moon illuminated (points of %)", "Moon illuminated", 2,
         [](const Reference& r, const AlmanacFigures& f) -> std::optional<double> {
             return f.moonIlluminatedPercent - r.moonIlluminatedPercent;
         }},
        {"Age of the Moon (days)", "Moon age", 2,
         [](const Reference& r, const AlmanacFigures& f) -> std::optional<double> {
             return apart(f.moonAgeDays, r.moonAgeDays, synodicMonth);
         }},
        {"Distance to the Sun (km)", "Sun distance", 0,
         [](const Reference& r, const AlmanacFigures& f) -> std::optional<double> {
             return f.sunDistanceKm - r.sunDistanceKm;
         }},
        {"Distance to the Moon (km)", "Moon distance", 0,
         [](const Reference& r, const AlmanacFigures& f) -> std::optional<double> {
             return f.moonDistanceKm - r.moonDistanceKm;
         }},
    }};
    return q;
}

std::string fixed(double v, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

// Nearest-rank percentile of sizes sorted ascending.
double percentile(const std::vector<Error>& sorted, double p) {
    // With 10 errors, p 0.95 gives rank 10, the largest, and p 0.5 gives rank 5, the lower of the
    // two middle ones. Ranks count from 1; raising 0 to 1 keeps the index from wrapping below
    // zero. The list must not be empty, which both callers check first.
    const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(sorted.size())));
    return sorted[std::max<std::size_t>(rank, 1) - 1].size;
}

// Two filters apply: counts picks the rows of a table, and the quantity itself may leave out a row
// by returning no error.
std::vector<Error> sortedErrors(const std::vector<Reference>& refs, const std::vector<AlmanacFigures>& figures,
                                const Quantity& q, const std::function<bool(const Reference&)>& counts) {
    std::vector<Error> errors;
    for (std::size_t i = 0; i < refs.size(); ++i) {
        if (!counts(refs[i])) continue;
        if (const auto e = q.error(refs[i], figures[i])) errors.push_back({std::fabs(*e), &refs[i]});
    }
    // Equal sizes keep their CSV order, so the report comes out the same on each run. Of several
    // equal largest errors, the last in the file is the one named.
    std::stable_sort(errors.begin(), errors.end(), [](const Error& a, const Error& b) { return a.size < b.size; });
    return errors;
}

std::string dateText(const Reference& r) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", r.year, r.month, r.day);
    return text;
}

// Both end years belong to the main table; other years go to the table by year.
bool modernYear(int year) { return year >= 1900 && year <= 2100; }

}  // namespace

// readReferences takes fields by their index in this list, so a column added or moved here must be
// moved there too.
const std::vector<std::string>& referenceColumns() {
    static const std::vector<std::string> columns{
        "place", "latitude", "longitude", "zone", "date", "julian_date_ut", "sunrise_min", "sunset_min",
        "declination_deg", "equation_of_time_min", "moon_illuminated_pct", "moon_age_days",
        "sun_distance_km", "moon_distance_km"};
    return columns;
}

std::vector<Reference> readReferences(std::istream& in, const std::string& name) {
    const auto& columns = referenceColumns();
    std::string line;
    if (!std::getline(in, line)) throw BadReferences(where(name, 1) + "the file is empty");
    if (splitFields(line) != columns) {
        std::string expected;
        for (const auto& c : columns) expected += (expected.empty() ? "" : ",") + c;
        throw BadReferences(where(name, 1) + "the columns are not " + expected);
    }
    std::vector<Reference> refs;
    for (int lineNo = 2; std::getline(in, line); ++lineNo) {
        const std::string at = where(name, lineNo);
        const auto f = splitFields(line);
        if (f.size() != columns.size())
            throw BadReferences(at + std::to_string(f.size()) + " fields, the header has " +
                                std::to_string(columns.size()));
        Reference r;
        r.line = lineNo;
        r.place = f[0];
        if (r.place.empty()) throw BadReferences(at + "place is empty");
        r.latitude = numberField(f[1], columns[1], at);
        r.longitude = numberField(f[2], columns[2], at);
        r.zone = numberField(f[3], columns[3], at);
        // settingsOf relies on the zone limit to get a value within one day.
        if (std::fabs(r.latitude) > 90 || std::fabs(r.longitude) > 180 || std::fabs(r.zone) > 12)
            throw BadReferences(at + "latitude, longitude or zone out of range");
        // The fourth conversion catches anything behind the day: "2026-06-21" converts three
        // fields, "2026-06-21x" four, and the row is refused.
        char rest = 0;
        if (std::sscanf(f[4].c_str(), "%4d-%2d-%2d%c", &r.year, &r.month, &r.day, &rest) != 3 || r.month < 1 ||
            r.month > 12 || r.day < 1 || r.day > 31 || r.year < 1 || r.year > 3000)
            throw BadReferences(at + "date \"" + f[4] + "\" is not YYYY-MM-DD");
        r.julianDateUt = numberField(f[5], columns[5], at);
        // An empty field means that the Sun does not rise, and the value stays absent. Just
        // sunrise and sunset may be empty; numberField refuses empty text in the other columns.
        if (!f[6].empty()) r.sunriseMinutes = numberField(f[6], columns[6], at);
        if (!f[7].empty()) r.sunsetMinutes = numberField(f[7], columns[7], at);
        r.declinationDegrees = numberField(f[8], columns[8], at);
        r.equationOfTimeMinutes = numberField(f[9], columns[9], at);
        r.moonIlluminatedPercent = numberField(f[10], columns[10], at);
        r.moonAgeDays = numberField(f[11], columns[11], at);
        r.sunDistanceKm = numberField(f[12], columns[12], at);
        r.moonDistanceKm = numberField(f[13], columns[13], at);
        refs.push_back(std::move(r));
    }
    if (refs.empty()) throw BadReferences(where(name, 2) + "no cases");
    return refs;
}

AlmanacFigures almanacFigures(const Reference& r) {
    StoppedClock clock(r.year, r.month, r.day);
    const PresentSettings settings = settingsOf(r);
    // What the almanac page prints, from one reading of the clock.
    const astro::AlmanacFacts facts =
        astro::almanacFacts(astro::readClock(clock, settings.clockOffsetDays), astro::placeOf(settings), {});
    const astro::SunMoonState& sm = facts.sky;

    AlmanacFigures f;
    f.julianDateUt = facts.julianDate;
    // When this is false the rise and set minutes below are still filled in but mean nothing, so
    // users must test the flag first.
    f.riseAndSet = sm.noRiseSet != 1;
    // Hours and minutes become minutes after midnight, the unit of the references: 4:54 is 294.
    f.sunriseMinutes = sm.sunriseHour * 60.0 + sm.sunriseMinute;
    f.sunsetMinutes = sm.sunsetHour * 60.0 + sm.sunsetMinute;
    f.declinationDegrees = sm.sunDeclinationDegrees;
    f.equationOfTimeMinutes = sm.equationOfTimeMinutes;
    f.moonIlluminatedPercent = sm.moonIlluminatedPercent;
    f.moonAgeDays = sm.moonAgeDays;
    // The engine gives miles, the references kilometres.
    f.sunDistanceKm = facts.distances.sunDistanceMiles * kmPerMile;
    f.moonDistanceKm = facts.distances.moonDistanceMiles * kmPerMile;
    return f;
}

std::string accuracyReport(const std::vector<Reference>& refs) {
    std::vector<AlmanacFigures> figures;
    figures.reserve(refs.size());
    std::size_t riseOneSide = 0, setOneSide = 0, modern = 0;
    std::map<int, std::size_t> historicYears;
    for (const Reference& r : refs) {
        figures.push_back(almanacFigures(r));
        const AlmanacFigures& f = figures.back();
        // Julian dates count days, so the difference times 86400 is in seconds. More than one
        // second means that the two sides describe different moments, for example 3600 for a zone
        // one hour off, and the errors would say nothing about the engine.
        if (std::fabs(f.julianDateUt - r.julianDateUt) * 86400 > 1)
            throw BadReferences("line " + std::to_string(r.line) + ": the page's instant " +
                                fixed(f.julianDateUt, 6) + " is not the reference's " + fixed(r.julianDateUt, 6));
        if (modernYear(r.year)) {
            ++modern;
            // True when exactly one of the two sides has a sunrise; days where both or neither
            // have one are not counted.
            if (f.riseAndSet != r.sunriseMinutes.has_value()) ++riseOneSide;
            if (f.riseAndSet != r.sunsetMinutes.has_value()) ++setOneSide;
        } else {
            ++historicYears[r.year];
        }
    }

    std::ostringstream out;
    out << "At 12:00 local standard time, " << modern << " cases from 1900 to 2100:\n\n"
        << "| Quantity | Cases | Median error | 95th percentile | Largest error | Largest at |\n"
        << "| --- | ---: | ---: | ---: | ---: | --- |\n";
    const auto inModern = [](const Reference& r) { return modernYear(r.year); };
    for (const Quantity& q : quantities()) {
        const auto e = sortedErrors(refs, figures, q, inModern);
        // percentile and back need at least one error, so a quantity without any gets no row.
        if (e.empty()) continue;
        out << "| " << q.name << " | " << e.size() << " | " << fixed(percentile(e, 0.5), q.decimals) << " | "
            << fixed(percentile(e, 0.95), q.decimals) << " | " << fixed(e.back().size, q.decimals) << " | "
            << e.back().at->place << " " << dateText(*e.back().at) << " |\n";
    }
    out << "\nSunrise and sunset count where both sides have them; on " << riseOneSide
        << " cases only one side has a sunrise, on " << setOneSide
        << " only one has a sunset (days next to polar day or night).\n";

    if (!historicYears.empty()) {
        out << "\nOther years, median error (largest in brackets):\n\n| Year | Cases |";
        for (const Quantity& q : quantities()) out << " " << q.shortName << " |";
        out << "\n| ---: | ---: |";
        for (std::size_t i = 0; i < quantities().size(); ++i) out << " ---: |";
        out << "\n";
        for (const auto& [year, count] : historicYears) {
            out << "| " << year << " | " << count << " |";
            // A lambda in C++17 cannot capture a structured binding, so the year is copied to a
            // plain variable.
            const int y = year;
            for (const Quantity& q : quantities()) {
                const auto e = sortedErrors(refs, figures, q, [y](const Reference& r) { return r.year == y; });
                if (e.empty()) {
                    // The dash fills the cell, so that later columns stay under their headings.
                    out << " - |";
                } else {
                    out << " " << fixed(percentile(e, 0.5), q.decimals) << " (" << fixed(e.back().size, q.decimals)
                        << ") |";
                }
            }
            out << "\n";
        }
    }
    return out.str();
}

std::string readmeTables(const std::string& readme) {
    const auto begin = readme.find(beginMarker);
    const auto end = readme.find(endMarker);
    if (begin == std::string::npos || end == std::string::npos || end < begin)
        throw std::runtime_error("the README has no accuracy table markers");
    // The extra 1 steps over the line break that must follow the opening marker.
    const auto from = begin + beginMarker.size() + 1;
    return readme.substr(from, end - from);
}

std::string withReadmeTables(const std::string& readme, const std::string& tables) {
    // Called for its check alone: it throws when a marker is missing or out of order, so the
    // positions found below can be used.
    readmeTables(readme);
    const auto from = readme.find(beginMarker) + beginMarker.size() + 1;
    const auto end = readme.find(endMarker);
    // Both markers stay in place, so the next update finds them again. The new tables must end in
    // a line break to keep the closing marker on its own line, as accuracyReport's text does.
    return readme.substr(0, from) + tables + readme.substr(end);
}

}  // namespace tellura::accuracy
