// The present settings record, the highlighted places, and their files.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tellura {

enum class Edition { VGA, CGA };   // TLV35, TLC35

// Where TLV35 goes when it starts again after LEAFVIEW: the live map, or
// back to the menu that asked for help.
enum class ReturnTarget { None, Main, Change };

struct PresentSettings {
    float timeZone = 0;          // hours westward from Greenwich, 0 <= z < 24
    float latitude = 0;          // degrees, north positive
    float longitude = 0;         // degrees, west positive
    float latDegrees = 0;        // as entered; sign gives the hemisphere
    float latMinutes = 0;        // 0..59, never negative
    float lonDegrees = 0;
    float lonMinutes = 0;
    float daylightSaving = 0;    // 1 while daylight saving time is in force
    double clockOffsetDays = 0;  // program time = system clock + offset
    // TLV35 only
    std::int16_t brightness = 8;       // 1..15
    std::int16_t showZoneLines = 0;
    std::int16_t showAnalemma = 0;
    std::int16_t mouseReadout = 0;
    std::int16_t mapNumber = 1;        // 1 elevation, 2 natural, 3 national
    std::int16_t showCities = 0;
    ReturnTarget returnTarget = ReturnTarget::None;   // in the file "NONE", "MAIN" or "CHANGE"
};

struct HighlightedLocation {
    float latitude = 0;
    float longitude = 0;
    std::string comment;   // TLV35: exactly 15 characters; TLC35: as typed
};

struct HighlightedLocations {
    static constexpr int Capacity = 10;
    std::int16_t count = 0;
    std::array<HighlightedLocation, Capacity> entries{};
};

// The program's local date and time as shown.
struct ShownDateTime {
    std::int16_t month = 1, day = 1, year = 2000, hour = 0, minute = 0;
};

// Hours the settings' local clock runs ahead of universal time: the
// daylight flag less the signed zone (zones 13..23 lie east, zone 12 on the
// side of the longitude), so that local = universal - zone + daylight.
double localHoursAheadOfUniversal(const PresentSettings& settings);

// "DAYLIGHT SAVINGS" when daylightSaving is exactly 1, else "STANDARD".
std::string stdDstLabel(const PresentSettings& settings);

const char* settingsFileName(Edition edition);      // "TLV35.DAT" / "TLC35.DAT"
const char* highlightsFileName(Edition edition);    // "HLITEV35.DAT" / "HLITEC35.DAT"

// Reads both files from the current directory. Stops with FatalStop on a missing
// or malformed file: one with no record, one that ends inside a record, a
// field with text (or nothing) where a number belongs or a number its field
// cannot hold, a value outside the range the entry screens keep its field
// in (zone 0 up to 24, latitudes within 90 and longitudes within 180
// degrees and agreeing with their degrees and minutes, minutes 0 up to 60,
// switches 0 or 1, brightness 1..15, map 1..3, one of the three return
// targets, a clock offset that some clock of the years 0..3000 turns into
// a year 0..3000), a count of places outside 0..10, a comment over 15
// characters. The two names must lead to two different files. Both are
// read under a shared lock (see savePresentSettings) when the lock file is
// there. The records keep their previous contents when their file is
// refused. TLV35 comments shorter than 15 characters are padded to 15.
void loadPresentSettings(Edition edition, PresentSettings& settings,
                         HighlightedLocations& places);

// Writes both files as one save: both new files (each beside its target,
// named like "TLV35.NEW-" and six random characters) are written completely
// with the old file's permissions, then each is renamed over its old file,
// so a failed write leaves both old files intact. The whole save holds an
// exclusive lock on "TLV35.LCK" (or "TLC35.LCK") beside the settings file,
// waiting for it up to 5 seconds, so that two instances saving in turn
// leave a pair from one of them. A file that is a symbolic link stays one:
// the file it leads to is replaced. Stops with FatalStop on failure, saying
// what is true of each file; nothing is written when the two names lead to
// one file.
void savePresentSettings(Edition edition, const PresentSettings& settings,
                         const HighlightedLocations& places);

// The exact contents of the two files (lines end in CR LF), exposed for
// tests and tools.
std::string settingsRecord(Edition edition, const PresentSettings& settings);
std::string highlightsText(Edition edition, const HighlightedLocations& places);

}  // namespace tellura
