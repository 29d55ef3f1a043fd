// The line between day and night on the CGA map, and the fill that floods
// the sunlit side. Both are laid out in local mean time: hour 0 at the left
// edge, noon in the middle.
#pragma once

#include "core/pc.h"

namespace tellura::cgamap {

// Colatitude (degrees from the north pole, 0..180) where the Sun stands on
// the horizon at local mean time h, for t = tan(declination) and the
// equation of time in hours.
double horizonColatitude(float hours, double equationOfTimeHours, float tanDeclination);

// Clears the screen and draws the terminator in colour 2: two vertical lines
// 6 h either side of the Sun when |declination| < 0.4, else the curve through
// 49 points, kept within 70 S and 80 N.
void drawTerminator(CgaScreen& screen, float declinationDegrees, double equationOfTimeHours);

// Floods the sunlit side in colour 1 up to colour 2 from twenty seeds either
// side of noon and one at 58 S.
void dayFill(CgaScreen& screen, float declinationDegrees, double equationOfTimeHours);

}  // namespace tellura::cgamap
