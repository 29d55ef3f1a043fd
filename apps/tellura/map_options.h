// The options of `tellura map`, read into one request.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tellura::map {

enum class Projection { Flat, Globe };

// Where the flat map is centred.
struct Centre {
    enum Kind { Longitude, Sun, Observer } kind = Longitude;
    double longitudeEast = 0;   // degrees, east positive, when kind is Longitude
};

// Where the globe is seen from.
struct LookFrom {
    enum Kind { Observer, Sun, Moon, Point } kind = Observer;
    double latitude = 0;        // degrees, north positive, when kind is Point
    double longitudeEast = 0;   // degrees, east positive
};

struct MapRequest {
    enum Action { Render, Wallpaper, Window, Help } action = Render;
    std::string output;                   // FILE.png as given
    int width = 0, height = 0;            // 0: the default size
    std::optional<std::int64_t> at;       // Unix seconds (UT); none: now
    Projection projection = Projection::Flat;
    Centre centre;
    LookFrom lookFrom;
    bool labels = true;
    std::string dir;                      // empty: the per-user directory
    int everyMinutes = 0;                 // wallpaper mode
    std::string then;                     // the user's command after each frame
};

inline constexpr int MinWidth = 320, MinHeight = 200, MaxWidth = 7680, MaxHeight = 4320;

// Reads the arguments after "map". false with a one-line message in
// `error` (no program name, no newline) on a usage error.
bool parseMapOptions(std::span<const std::string_view> args, MapRequest& out, std::string& error);

// "YYYY-MM-DDTHH:MM:SS" read in the computer's zone (TZ), or as universal
// time with a trailing Z, as Unix seconds; false when it is no real moment
// of the years 0 to 3000.
bool readAtMoment(std::string_view text, std::int64_t& unixSeconds);

// A longitude as the user writes it: -180..180 east positive, or a number
// with E or W after it ("75W", "151.2E").
bool readLongitude(std::string_view text, double& east);
// "LAT,LON": north positive or with N/S, then a longitude as above.
bool readLatLon(std::string_view text, double& north, double& east);

std::string mapUsageText();

}  // namespace tellura::map
