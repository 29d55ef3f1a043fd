/*
 * Computes where the Sun stands on the horizon hour by hour, draws that as a line in colour 2 and
 * floods the day side up to it. drawTerminator has to run before dayFill, which relies on the line
 * as its border and on untouched pixels being colour 0. Both need the same declination and
 * equation of time, or the seeds would not match the curve.
 */
#include "cgamap/terminator.h"

#include <cmath>

#include "astro/timebase.h"
#include "cgamap/geometry.h"

namespace tellura::cgamap {

namespace {

float tanOfDegrees(float degrees) { return std::tan(degrees * astro::pi / 180.0f); }

void twoMeridianTerminator(CgaScreen& screen, double equationOfTimeHours) {
    // An equation of time of 0.25 h puts the lines at 5.75 and 17.75 h, still 12 h apart.
    const float morning = columnOfTime(static_cast<float>(6.0 - equationOfTimeHours));
    const float evening = columnOfTime(static_cast<float>(18.0 - equationOfTimeHours));
    screen.line(morning, FrameTop, morning, FrameBottom, 2);
    screen.line(evening, FrameTop, evening, FrameBottom, 2);
}

void curvedTerminator(CgaScreen& screen, float tanDeclination, double equationOfTimeHours) {
    for (int step = 0; step <= 48; ++step) {
        const float hours = static_cast<float>(step) * 0.5f;
        double colatitude = horizonColatitude(hours, equationOfTimeHours, tanDeclination);
        // The row is taken from colatitude - 90, so the limits 20 and 170 become latitudes -70 and
        // 80.
        if (colatitude > 170) colatitude = 170;
        if (colatitude < 20) colatitude = 20;
        const float x = columnOfTime(hours);
        const int y = rowOfLatitude(static_cast<float>(colatitude - 90));
        // The first point has no predecessor to be joined to.
        if (step == 0)
            screen.setPixel(x, y, 2);
        else
            screen.lineFromPen(x, y, 2);
    }
}

}  // namespace

double horizonColatitude(float hours, double equationOfTimeHours, float tanDeclination) {
    // The angle from noon in radians: with no equation of time, 12 h gives 0 and 6 h gives 90
    // degrees.
    const double hourAngle = (180.0 - (static_cast<double>(hours) + equationOfTimeHours) * 15.0) /
                             static_cast<double>(180.0f / astro::pi);
    const double c = std::cos(hourAngle);
    double colatitude = std::atan(static_cast<double>(tanDeclination) / c) *
                        static_cast<double>(180.0f / astro::pi);
    // atan yields -90 to 90, so negative results move up into 90 to 180. For declination 23.4,
    // noon gives 23.4 and midnight -23.4, which becomes 156.6.
    if (colatitude < 0) colatitude += 180;
    return colatitude;
}

void drawTerminator(CgaScreen& screen, float declinationDegrees, double equationOfTimeHours) {
    screen.clear();
    // At declination 0 the formula gives 0 for every hour, which the curve would show as a flat
    // line at its lower limit.
    if (std::fabs(declinationDegrees) < 0.4f)
        twoMeridianTerminator(screen, equationOfTimeHours);
    else
        curvedTerminator(screen, tanOfDegrees(declinationDegrees), equationOfTimeHours);
}

void dayFill(CgaScreen& screen, float declinationDegrees, double equationOfTimeHours) {
    const float tanDeclination = tanOfDegrees(declinationDegrees);
    float d = 0, sign = 1, hours = 0;
    while (hours < 14) {
        // The seeds alternate around noon and step outwards: 11.9, 12.2, 11.7, 12.4 and so on,
        // until the late side reaches 14.
        sign = -sign;
        d = (std::fabs(d) + 0.1f) * sign;
        hours = 12 + d;
        double colatitude = horizonColatitude(hours, equationOfTimeHours, tanDeclination);
        // From declination 0 upwards every seed starts at latitude 80; below 0 it follows the
        // curve, with the day to its south.
        if (colatitude > 170 || declinationDegrees >= 0) colatitude = 170;
        const int x = pixelOf(columnOfTime(hours));
        const int y = rowOfLatitude(static_cast<float>(colatitude - 90));
        // Two rows below the curve keeps the seed off the line. Pixels already flooded or on the
        // line are not 0, so the seed is passed over.
        if (screen.pixel(x, y + 2) == 0 && screen.pixel(x, y + 3) == 0)
            screen.floodFill(x, y + 2, 1, 2);
    }
    const int y = rowOfLatitude(-58);
    // Steps left until the seed is off the terminator, so that the fill does not start on its own
    // border colour.
    int x = 165;
    while (screen.pixel(x, y) == 2) --x;
    screen.floodFill(x, y, 1, 2);
}

}  // namespace tellura::cgamap
