// The accuracy table: TELLURA's almanac figures for the cases of the
// reference CSV (made by the ephemeris generator beside this folder),
// compared with the reference values.
#pragma once

#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tellura::accuracy {

// One row of the reference CSV. Longitude east positive, zone in hours
// ahead of Universal Time; sunrise and sunset in minutes of local standard
// time after the date's midnight, absent when the Sun does not rise or set.
struct Reference {
    int line = 0;
    std::string place;
    double latitude = 0, longitude = 0, zone = 0;
    int year = 0, month = 0, day = 0;
    double julianDateUt = 0;
    std::optional<double> sunriseMinutes, sunsetMinutes;
    double declinationDegrees = 0, equationOfTimeMinutes = 0, moonIlluminatedPercent = 0,
           moonAgeDays = 0, sunDistanceKm = 0, moonDistanceKm = 0;
};

struct BadReferences : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The column names, in order, that the first line must hold.
const std::vector<std::string>& referenceColumns();

// Reads the CSV; throws BadReferences naming the file and line when the
// header or a row does not match the columns.
std::vector<Reference> readReferences(std::istream& in, const std::string& name);

// What the almanac page computes at 12:00 local standard time of the case.
struct AlmanacFigures {
    double julianDateUt = 0;      // the page's instant
    bool riseAndSet = false;      // false: "None at chosen Latitude"
    double sunriseMinutes = 0, sunsetMinutes = 0;   // clock minutes after midnight
    double declinationDegrees = 0, equationOfTimeMinutes = 0, moonIlluminatedPercent = 0,
           moonAgeDays = 0, sunDistanceKm = 0, moonDistanceKm = 0;
};
AlmanacFigures almanacFigures(const Reference& r);

// The Markdown tables of the errors; throws BadReferences when the
// engine's instant for a case is not the reference's (a calendar or zone
// read differently on the two sides).
std::string accuracyReport(const std::vector<Reference>& references);

// The part of a README between the table markers, and the README with that
// part replaced. Both throw std::runtime_error when the markers are missing.
std::string readmeTables(const std::string& readme);
std::string withReadmeTables(const std::string& readme, const std::string& tables);

}  // namespace tellura::accuracy
