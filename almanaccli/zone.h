// Time zones from the system's tz database, through the C library (this
// compiler's library has no zones in <chrono> yet). One zone per process:
// choosing one sets TZ for the process.
#pragma once

#include <string>
#include <string_view>

namespace tellura::almanaccli {

struct ZoneOffset {
    int totalMinutes = 0;      // local time = UT + total, east positive
    int daylightMinutes = 0;   // the daylight-saving part of it, 0 in standard time
};

class Zone {
public:
    // The computer's own zone (TZ, else /etc/localtime).
    static Zone computers();
    // An IANA name such as "Europe/Paris" or "UTC"; false with a message
    // when the system's database has no such zone.
    static bool named(std::string_view name, Zone& out, std::string& error);

    const std::string& name() const { return name_; }
    // In force at a Universal-Time Julian date.
    ZoneOffset at(double universalJulianDate) const;
    // In force at a local Julian date (local clock time as a Julian date).
    ZoneOffset atLocal(double localJulianDate) const;

private:
    std::string name_;
};

// "+09:00", "-04:00", "+05:30"
std::string offsetText(int totalMinutes);

}  // namespace tellura::almanaccli
