// Where the almanac is for: a place of the gazetteer by name, or a latitude
// and longitude as the user writes them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tellura::almanaccli {

struct Place {
    std::string name;        // "Tokyo, Japan", or the coordinates as given
    double latitude = 0;     // degrees, north positive
    double longitude = 0;    // degrees, east positive
};

enum class Axis { Latitude, Longitude };

// "51.48", "-0.12", "51.48N", "0.12W", "51d29m", "51d29m30s", "33d52mS".
// North and east are positive; a hemisphere letter takes the place of a
// sign. false with a message naming the option and what is allowed.
bool readCoordinate(std::string_view text, Axis axis, double& out, std::string& error);

// The records of the gazetteer file: 62-byte lines, country in the first
// 21 columns, city in the next 17, then latitude and longitude in degrees
// and minutes (north and west positive in the file).
std::vector<Place> readGazetteer(std::string_view file);

// Lower case, accents taken off, runs of blanks made one: how names are
// compared.
std::string foldName(std::string_view name);

// The places a name means: "Tokyo" (a city), "Paris, France" (city and
// country). More than one when the name is ambiguous, none when unknown.
std::vector<Place> findPlaces(const std::vector<Place>& gazetteer, std::string_view name);

// "35.68N 139.70E"
std::string coordinatesText(double latitude, double longitude);

}  // namespace tellura::almanaccli
