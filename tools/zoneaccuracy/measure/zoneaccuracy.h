// How well the zone finders know the world: the zone each edition's finder
// gives the cities of the reference CSV (made by the generator beside this
// folder), against the standard time of the tz zone of their place.
#pragma once

#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace tellura::zoneaccuracy {

struct City {
    int line = 0;
    std::string name, country, countryName, tz;
    double latitude = 0, longitudeWest = 0;
    double population = 0;
    double standardZone = 0;   // hours west, 0 up to 24, as the settings count
    bool wholeHour() const;
};

struct BadCities : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads the CSV (a first # line, the header, one city a line); throws
// BadCities naming the file and line of what does not match.
std::vector<City> readCities(std::istream& in, const std::string& name);

// The zone each finder gives: 12 where no outline holds the place, as the
// finder then leaves it.
struct Found {
    int vga = 12, cga = 12;
};
// The VGA finder reads V35TZDET.DAT from `dataDir`; the CGA one has its
// outlines built in.
std::vector<Found> findZones(const std::vector<City>& cities, const std::string& dataDir);

struct EditionFigures {
    double wholeHourShare = 0;   // people in whole-hour zones given their zone, 0..1
    double allShare = 0;         // all people given their zone (fractional zones never are)
    int citiesWrong = 0;         // in whole-hour zones
};
struct Figures {
    EditionFigures vga, cga;
    int disagreeing = 0;         // cities the two editions give different zones
    double disagreeingPeople = 0;
};
Figures measure(const std::vector<City>& cities, const std::vector<Found>& found);

// The Markdown the README shows between its zone accuracy markers.
std::string report(const std::vector<City>& cities, const std::vector<Found>& found);

// The README's copy, and the README with a new one in its place.
std::string readmeReport(const std::string& readme);
std::string withReadmeReport(const std::string& readme, const std::string& text);

}  // namespace tellura::zoneaccuracy
