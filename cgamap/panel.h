// The text around the CGA map: the left column (dates of the date bars,
// year, position, local and Greenwich time, zone-hour legend) and the bottom
// strip (sunrise, sunset, daylight, Moon age and phase, escape hint), all in
// the stroke font.
#pragma once

#include <string_view>

#include "astro/engine.h"
#include "core/pc.h"
#include "core/settings.h"

namespace tellura::cgamap {

// What the panel values show.
struct PanelData {
    const PresentSettings& settings;
    const ShownDateTime& shown;
    const astro::SunMoonState& sunMoon;
    std::string_view moonTrend;   // "WAX" or "WAN", as the figures step set it
    float greenwichHours;
};

// The fixed labels, on a cleared screen.
void drawPanelLabels(CgaScreen& screen);
// The values of one build, over the labels.
void drawPanelValues(CgaScreen& screen, const PanelData& data);
// The ticking local and Greenwich clocks: hours (with AM or PM), minutes
// and the computer clock's seconds.
void drawClockFields(CgaScreen& screen, const ShownDateTime& shown, int seconds, float greenwichHours);

// Pieces of the values, one field each.
void drawBarDates(CgaScreen& screen, double dayStartJulianDate);
void drawYear(CgaScreen& screen, int year);
void drawLatitude(CgaScreen& screen, const PresentSettings& settings);
void drawLongitude(CgaScreen& screen, const PresentSettings& settings);
void drawLocalHour(CgaScreen& screen, int hour);
void drawStandardOrDaylight(CgaScreen& screen, float daylightSaving);
void drawGreenwichHour(CgaScreen& screen, float greenwichHours);
void drawSunStrip(CgaScreen& screen, const astro::SunMoonState& sunMoon, float latitude);
void drawMoonStrip(CgaScreen& screen, const astro::SunMoonState& sunMoon,
                   std::string_view moonTrend);

}  // namespace tellura::cgamap
