// The clock and position panel in the left eight text columns, the key
// hints and the Sun and Moon rows along the bottom.
#pragma once

#include "astro/engine.h"
#include "core/pc.h"
#include "core/settings.h"

namespace tellura::vgamap {

struct PanelInputs {
    const astro::SunMoonState& sky;
    const PresentSettings& settings;
    const ShownDateTime& shown;    // program clock hour and minute
    int clockSeconds = 0;          // seconds of the system clock (not offset)
    int labelColour = 12;
};

// "JAN" for month 1; May is written "May".
std::string_view monthAbbreviation(int month);

// The whole panel.
void drawPanel(VgaScreen& vga, const PanelInputs& in);
// The local and Greenwich minute-and-second fields (every second).
void drawClockFields(VgaScreen& vga, int minute, int seconds);

// The texts of the two bottom value rows, for tests: the SUN row from
// column 29 ("" when nothing is written) and the MOON row from column 60.
std::string sunRowText(const astro::SunMoonState& state, float latitude);
std::string moonRowText(const astro::SunMoonState& state);

}  // namespace tellura::vgamap
