// What the two editions' time-zone finders share: the order the zones are
// tried in, how a place on the map frame is moved inside it, and longitudes
// past the date line.
#pragma once

namespace tellura::screens {

inline constexpr int ZoneCount = 24;

// The zone of a trial 1..24: 11, 10, ..., 0, 23, ..., 12.
int zoneOfTrial(int trial);

// A coordinate on one of the frame's two lines (`first`, `last`), moved one
// pixel inward; any other coordinate as it is.
int insideFrame(int coordinate, int first, int last);

// A longitude (degrees, west positive) beyond 180 W counted from the other
// side: 190 becomes -170. The outlines and a typed position may run past it.
float acrossDateLine(float longitude);

}  // namespace tellura::screens
