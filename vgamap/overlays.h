// Everything drawn on the map besides the map picture and the shading. The
// zone labels, boundaries, equator and date line go on the unshifted map and
// travel with it; the rest go on the composed screen.
#pragma once

#include <array>
#include <string_view>

#include "astro/engine.h"
#include "core/pc.h"
#include "core/settings.h"
#include "vgamap/geometry.h"
#include "vgamap/outlines.h"

namespace tellura::vgamap {

// The map-screen colours.
inline constexpr int ValueColour = 15, SunColour = 8, AnalemmaColour = 8, DateBarColour = 15,
                     MarkerColour = 8, HourLabelColour = 15, DateLineColour = 7, ZoneLineColour = 7;
inline constexpr std::uint16_t Dotted = 0x2222, Dashed = 0xAAAA;

// The 73 characters written at row 3 from column 8: each zone's standard
// hour over it, the 180 meridian's label split between the two ends.
std::string zoneHourLabelText(float firstHour);
// "00" to "23".
std::string_view hourLabel(int hour);
// Hour of the zone on the 180 meridian: clock hour - daylight - (12 - zone),
// brought into 0..23.
float meridianZoneHour(int hour, float daylightHour, float zoneHours);
void drawZoneHourLabels(VgaScreen& vga, float firstHour);

void drawOutlineLines(VgaScreen& vga, const OutlineSet& lines, int colour, std::uint16_t style);
void drawEquatorAndDateLine(VgaScreen& vga);

// The two date tracks across the top: where the panel's first date is in
// force (upper) and its second (lower).
void drawDateBar(VgaScreen& vga, int minute, const MapShift& shift);

void drawHighlightMarkers(VgaScreen& vga, const HighlightedLocations& places, int split);
void drawCityDots(VgaScreen& vga, int split);
void drawSunAndMoon(VgaScreen& vga, const astro::SunMoonState& state);
void drawAnalemma(VgaScreen& vga);

// The small plus drawn at a place (also the blinking observer marker).
void drawPlus(VgaScreen& vga, int column, int row, int colour);

}  // namespace tellura::vgamap
