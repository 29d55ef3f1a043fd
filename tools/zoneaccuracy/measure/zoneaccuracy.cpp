/*
 * Turns a CSV of cities into a Markdown score of two zone finders. Cities are parsed and
 * range-checked first, then both finders are run on each one, and the results are weighed by
 * population and laid out as tables. The list of results runs parallel to the list of cities:
 * entry i of one belongs to entry i of the other, so neither may be sorted or filtered alone
 * between the steps. The last functions read or replace the block between two marker lines of a
 * README text, working on strings and leaving the file access to the caller.
 */
#include "tools/zoneaccuracy/measure/zoneaccuracy.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <tuple>

#include "cgamap/zonefinder.h"
#include "platform/headless/headless_pc.h"
#include "vgamap/zonefinder.h"

namespace tellura::zoneaccuracy {

namespace {

// The header line must equal this exactly, and readCities takes its fields by position in this
// order, so a changed column means changing both.
const char* const columns = "city,country,country_name,tz,latitude,longitude_west,population,standard_zone";
// Both markers include their line break, so a marker followed by anything else on its line is not
// found.
const char* const beginMarker = "<!-- zone accuracy: make zone-accuracy prints it -->\n";
const char* const endMarker = "<!-- end of zone accuracy -->\n";

// The fields of a CSV line; a field in double quotes may hold commas.
std::vector<std::string> fieldsOf(const std::string& line) {
    // Starting with one empty field makes n separating commas give n + 1 fields, so an empty last
    // field is still counted.
    std::vector<std::string> out(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // A doubled quote inside quotes stands for one: "a, ""b""",c gives the two fields a,
            // "b" and c.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') out.back() += line[++i];
            else if (c == '"') quoted = false;
            else out.back() += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

// Accepts the text only if stod uses all of it: "12x" stops after 2 of 3 characters and is
// refused. Text that is no number or overflows ends with used at 0 and gets the same message. The
// isfinite test is needed because stod also reads "inf" and "nan".
double number(const std::string& text, const std::string& where) {
    std::size_t used = 0;
    double v = 0;
    try {
        v = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text.size() || !std::isfinite(v)) throw BadCities(where + ": not a number: " + text);
    return v;
}

std::string percent(double share) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f %%", share * 100);
    return text;
}

std::string millions(double people) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", people / 1e6);
    return text;
}

// %g drops needless zeros, so whole hours show as 5 and fractional ones as 5.5.
std::string zoneText(double zone) {
    char text[16];
    std::snprintf(text, sizeof text, "%g", zone);
    return text;
}

// The member pointer picks the edition, so one loop serves both. Both shares have the same
// numerator: with 100 people in all, 80 in whole-hour zones and 60 of those given their zone,
// wholeHourShare is 0.75 and allShare 0.6.
EditionFigures figuresOf(const std::vector<City>& cities, const std::vector<Found>& found, int Found::*edition) {
    double whole = 0, wholeRight = 0, all = 0;
    EditionFigures f;
    for (std::size_t i = 0; i < cities.size(); ++i) {
        const City& c = cities[i];
        all += c.population;
        if (!c.wholeHour()) continue;
        whole += c.population;
        // The cast loses nothing, as fractional zones were skipped above.
        if (found[i].*edition == int(c.standardZone)) wholeRight += c.population;
        else ++f.citiesWrong;
    }
    // With no people to divide by, the share is 0 rather than a division by zero.
    f.wholeHourShare = whole > 0 ? wholeRight / whole : 0;
    f.allShare = all > 0 ? wholeRight / all : 0;
    return f;
}

// The largest wrong regions of one edition: cities of one country and tz
// zone given the same wrong zone, by their people.
std::string wrongRegions(const std::vector<City>& cities, const std::vector<Found>& found, int Found::*edition,
                         const char* name) {
    // The given zone is part of the key, so one region split between two wrong answers makes two
    // rows. The value holds people, then cities.
    std::map<std::tuple<std::string, std::string, double, int>, std::pair<double, int>> groups;
    for (std::size_t i = 0; i < cities.size(); ++i) {
        const City& c = cities[i];
        if (!c.wholeHour() || found[i].*edition == int(c.standardZone)) continue;
        auto& g = groups[{c.countryName, c.tz, c.standardZone, found[i].*edition}];
        g.first += c.population;
        g.second += 1;
    }
    std::vector<std::pair<std::tuple<std::string, std::string, double, int>, std::pair<double, int>>> sorted(
        groups.begin(), groups.end());
    // The map hands the groups over in key order and the stable sort keeps that order among equal
    // populations, so the same input always prints the same table.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.second.first > b.second.first; });
    std::string text = std::string("| ") + name + ": region (tz zone) | Its zone | Given | Cities | Million people |\n" +
                       "| --- | ---: | ---: | ---: | ---: |\n";
    const std::size_t shown = std::min<std::size_t>(sorted.size(), 8);
    for (std::size_t i = 0; i < shown; ++i) {
        const auto& [key, value] = sorted[i];
        text += "| " + std::get<0>(key) + " (" + std::get<1>(key) + ") | " + zoneText(std::get<2>(key)) + " | " +
                std::to_string(std::get<3>(key)) + " | " + std::to_string(value.second) + " | " +
                millions(value.first) + " |\n";
    }
    return text;
}

}  // namespace

bool City::wholeHour() const { return standardZone == std::floor(standardZone); }

std::vector<City> readCities(std::istream& in, const std::string& name) {
    std::vector<City> cities;
    std::string line;
    int number_ = 0;
    bool header = false;
    while (std::getline(in, line)) {
        // Comments and blank lines count too, so the number in a message is the line's place in
        // the file.
        ++number_;
        // Without this, a file with Windows line ends would fail the header comparison.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::string where = name + ":" + std::to_string(number_);
        if (!header) {
            if (line != columns) throw BadCities(where + ": the columns are not " + columns);
            header = true;
            continue;
        }
        const std::vector<std::string> f = fieldsOf(line);
        if (f.size() != 8) throw BadCities(where + ": " + std::to_string(f.size()) + " fields, not 8");
        City c;
        c.line = number_;
        c.name = f[0];
        c.country = f[1];
        c.countryName = f[2];
        c.tz = f[3];
        c.latitude = number(f[4], where);
        c.longitudeWest = number(f[5], where);
        c.population = number(f[6], where);
        c.standardZone = number(f[7], where);
        // NaN would pass these comparisons unnoticed; number() has already refused it.
        if (std::fabs(c.latitude) > 90 || std::fabs(c.longitudeWest) > 180 || c.population < 0 ||
            c.standardZone < 0 || c.standardZone >= 24)
            throw BadCities(where + ": a value out of its range");
        cities.push_back(std::move(c));
    }
    if (!header) throw BadCities(name + ": no header line");
    return cities;
}

std::vector<Found> findZones(const std::vector<City>& cities, const std::string& dataDir) {
    HeadlessPc headless;
    Pc& pc = headless.pc();
    const std::filesystem::path before = std::filesystem::current_path();
    // readZoneOutlines takes no path, so the working directory is moved to the data folder for the
    // call. That directory belongs to the whole process and is put back on failure as well;
    // otherwise a relative path the caller opens later, such as the README's, would lead
    // elsewhere.
    std::filesystem::current_path(dataDir);
    std::vector<vgamap::OutlineSet> outlines;
    try {
        outlines = vgamap::readZoneOutlines();
    } catch (...) {
        std::filesystem::current_path(before);
        throw;
    }
    std::filesystem::current_path(before);
    std::vector<Found> found;
    found.reserve(cities.size());
    for (const City& c : cities) {
        Found f;
        // Fresh settings for each city keep one city's zone from carrying over to the next.
        PresentSettings settings;
        settings.latitude = float(c.latitude);
        settings.longitude = float(c.longitudeWest);
        vgamap::findTimeZone(pc, settings, outlines);
        f.vga = int(settings.timeZone);
        pc.console.setMode(DisplayMode::Cga320);
        const int cga = cgamap::zoneOfPosition(pc.cga, pc.console, float(c.latitude), float(c.longitudeWest));
        // A negative answer becomes 12, so that both editions report a place without a zone alike
        // and can be compared.
        f.cga = cga < 0 ? 12 : cga;
        found.push_back(f);
    }
    return found;
}

Figures measure(const std::vector<City>& cities, const std::vector<Found>& found) {
    Figures f;
    f.vga = figuresOf(cities, found, &Found::vga);
    f.cga = figuresOf(cities, found, &Found::cga);
    // Unlike the shares, this comparison takes in cities of fractional zones too.
    for (std::size_t i = 0; i < cities.size(); ++i) {
        if (found[i].vga == found[i].cga) continue;
        ++f.disagreeing;
        f.disagreeingPeople += cities[i].population;
    }
    return f;
}

std::string report(const std::vector<City>& cities, const std::vector<Found>& found) {
    const Figures f = measure(cities, found);
    double people = 0, wholePeople = 0;
    int whole = 0;
    for (const City& c : cities) {
        people += c.population;
        if (c.wholeHour()) {
            wholePeople += c.population;
            ++whole;
        }
    }
    std::ostringstream out;
    // The 300,000 is fixed wording, not worked out from the cities; the other figures here are.
    out << "Over the " << cities.size() << " cities of 300,000 people or more (" << millions(people)
        << " million people; " << whole << " of them, " << millions(wholePeople)
        << " million people, in whole-hour zones):\n\n"
        << "| Edition | People in whole-hour zones given their zone | All people given their zone | Cities given "
           "a wrong zone |\n"
        << "| --- | ---: | ---: | ---: |\n"
        << "| TLV35 | " << percent(f.vga.wholeHourShare) << " | " << percent(f.vga.allShare) << " | "
        << f.vga.citiesWrong << " |\n"
        << "| TLC35 | " << percent(f.cga.wholeHourShare) << " | " << percent(f.cga.allShare) << " | "
        << f.cga.citiesWrong << " |\n\n"
        << "The two editions give different zones for " << f.disagreeing << " cities ("
        << millions(f.disagreeingPeople) << " million people).\n\n"
        << wrongRegions(cities, found, &Found::vga, "TLV35") << "\n"
        << wrongRegions(cities, found, &Found::cga, "TLC35");
    return out.str();
}

// Gives an empty string when a marker is absent or the two are in the wrong order.
std::string readmeReport(const std::string& readme) {
    const std::size_t begin = readme.find(beginMarker);
    const std::size_t end = readme.find(endMarker);
    if (begin == std::string::npos || end == std::string::npos || end < begin) return "";
    const std::size_t from = begin + std::string(beginMarker).size();
    return readme.substr(from, end - from);
}

std::string withReadmeReport(const std::string& readme, const std::string& text) {
    const std::size_t begin = readme.find(beginMarker);
    const std::size_t end = readme.find(endMarker);
    if (begin == std::string::npos || end == std::string::npos || end < begin)
        throw std::runtime_error("the README has no zone accuracy markers");
    const std::size_t from = begin + std::string(beginMarker).size();
    // Both markers stay in place, so the next update finds them again and readmeReport on the
    // result gives back the text, provided the text holds no marker itself.
    return readme.substr(0, from) + text + readme.substr(end);
}

}  // namespace tellura::zoneaccuracy
