// A clock that reads whatever the test sets, for driving the engine.
#pragma once

#include <cstdio>
#include <string>

#include "core/pc.h"

namespace tellura::astro::testing {

class FakeClock : public SystemClock {
public:
    void set(int year, int month, int day, int hour, int minute, int second = 0) {
        char date[16], time[16];
        std::snprintf(date, sizeof date, "%02d-%02d-%04d", month, day, year);
        std::snprintf(time, sizeof time, "%02d:%02d:%02d", hour, minute, second);
        reading.date = date;
        reading.time = time;
        reading.seconds = hour * 3600.0 + minute * 60.0 + second;
    }
    ClockReading now() override { return reading; }
    double elapsed() override { return 0; }

    ClockReading reading{"01-01-2000", "00:00:00", 0};
};

// The observer the reference cases use: Cleveland, on daylight saving time.
inline PresentSettings cleveland() {
    PresentSettings s;
    s.timeZone = 5;
    s.latitude = 41.5f;
    s.longitude = 81.7f;
    s.daylightSaving = 1;
    return s;
}

}  // namespace tellura::astro::testing
