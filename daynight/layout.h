// The geometry shared by preparing, rendering and the projection: where the
// map or the disc lies in a picture of a size, and the view of the globe.
#pragma once

#include "daynight/daynight.h"

namespace tellura::daynight {

inline constexpr double radiansPerDegree = 0.017453292519943295;
inline constexpr double degreesPerRadian = 57.29577951308232;

// The flat map's rows: as many as half the width, centred (negative top
// when the picture is wider than 2 : 1).
int flatMapHeight(int width);
int flatMapTop(int width, int height);

// The globe's disc.
struct Disc {
    double centreX = 0, centreY = 0, radius = 0;
};
Disc discOf(int width, int height);
// Near the disc's middle one pixel spans 1 / radius of a radian: a map
// 2 pi radius wide keeps all the detail the disc can show.
int globeMapWidth(int width, int height);

// An orthonormal view of the globe from above `centre`, Earth-fixed axes
// (x to 0 N 0 E, y to 0 N 90 E, z to the north pole): east and north on
// the picture, and towards the viewer.
struct View {
    double east[3], north[3], toViewer[3];
};
View viewFrom(GeoPoint centre);

// The unit vector of a point.
void unitVector(GeoPoint p, double out[3]);

// Any longitude into [-180, 180).
double wrapLongitude(double degrees);

// The projection of a picture for the options at that sky.
Projection projectionFor(const Options& options, const Sky& sky, const Observer& observer);

// The size, projection and limits checked; std::invalid_argument naming the
// bad value.
void checkSize(Projection::Kind kind, int width, int height);

}  // namespace tellura::daynight
