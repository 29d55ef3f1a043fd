/*
 * Converts between places on the Earth and picture pixels, for a flat map with longitude even in x
 * and latitude even in y, and for a globe seen as if from infinitely far. projectionFor settles
 * the centre and the map or disc measures once; toPixel and toGeo then work from those stored
 * fields alone. Both globe directions share the axes from viewFrom, which makes them inverses on
 * the near half. projectionFor divides by the width without testing it, so checkSize has to come
 * first.
 */
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "daynight/layout.h"

namespace tellura::daynight {

// Half the width rounded up, so 5 columns give 3 rows; the floor of 1 keeps later divisions by the
// map's height valid.
int flatMapHeight(int width) { return std::max(1, (width + 1) / 2); }

// Negative when the map is taller than the picture: a spare of 3 gives 1, a spare of -3 gives -2.
int flatMapTop(int width, int height) {
    const int rows = flatMapHeight(width);
    // Floor division, so a crop takes the extra row from the bottom.
    const int spare = height - rows;
    return spare >= 0 ? spare / 2 : -((-spare + 1) / 2);
}

Disc discOf(int width, int height) {
    Disc d;
    d.centreX = width / 2.0;
    d.centreY = height / 2.0;
    // Leaves 4% of the shorter side free at each end: 1000x500 gives radius 230 and 20 pixels
    // above and below.
    d.radius = 0.46 * std::min(width, height);
    return d;
}

// The disc's circumference, with its half rounded up first so the width is even: radius 230 gives
// 723 * 2 = 1446.
int globeMapWidth(int width, int height) {
    return static_cast<int>(std::ceil(3.141592653589793 * discOf(width, height).radius)) * 2;
}

void unitVector(GeoPoint p, double out[3]) {
    const double lat = p.latitude * radiansPerDegree, lon = p.longitude * radiansPerDegree;
    out[0] = std::cos(lat) * std::cos(lon);
    out[1] = std::cos(lat) * std::sin(lon);
    out[2] = std::sin(lat);
}

// East depends on longitude alone, so the three axes stay perpendicular and of unit length even at
// a pole, where the longitude decides which way is up.
View viewFrom(GeoPoint centre) {
    const double lat = centre.latitude * radiansPerDegree, lon = centre.longitude * radiansPerDegree;
    View v{};
    v.east[0] = -std::sin(lon);
    v.east[1] = std::cos(lon);
    v.east[2] = 0;
    v.north[0] = -std::sin(lat) * std::cos(lon);
    v.north[1] = -std::sin(lat) * std::sin(lon);
    v.north[2] = std::cos(lat);
    unitVector(centre, v.toViewer);
    return v;
}

double wrapLongitude(double degrees) {
    double l = std::fmod(degrees + 180.0, 360.0);
    // fmod keeps the sign of its input: -190 leaves -10, which becomes 350 and then 170.
    if (l < 0) l += 360.0;
    return l - 180.0;
}

void checkSize(Projection::Kind kind, int width, int height) {
    if (width < minimumWidth || width > maximumWidth || height < minimumHeight || height > maximumHeight)
        throw std::invalid_argument("picture size " + std::to_string(width) + "x" + std::to_string(height) +
                                    " is outside " + std::to_string(minimumWidth) + "x" +
                                    std::to_string(minimumHeight) + " to " + std::to_string(maximumWidth) +
                                    "x" + std::to_string(maximumHeight));
    if (kind != Projection::Kind::flat && kind != Projection::Kind::globe)
        throw std::invalid_argument("unknown projection");
}

Projection projectionFor(const Options& options, const Sky& sky, const Observer& observer) {
    Projection p;
    p.kind = options.projection;
    p.width = options.width;
    p.height = options.height;
    if (p.kind == Projection::Kind::flat) {
        double centre = options.centreLongitude;
        if (options.centre == Options::Centre::sun) centre = sky.subSolar.longitude;
        if (options.centre == Options::Centre::observer) centre = observer.where.longitude;
        // A whole number of columns, so the prepared maps only shift.
        const double column = 360.0 / p.width;
        // Wrapped again because rounding can reach 180: with 1-degree columns 179.6 becomes 180,
        // then -180.
        p.centreLongitude = wrapLongitude(std::round(wrapLongitude(centre) / column) * column);
        p.mapHeight = flatMapHeight(p.width);
        p.mapTop = flatMapTop(p.width, p.height);
    } else {
        switch (options.lookFrom) {
            case Options::LookFrom::observer: p.centre = observer.where; break;
            case Options::LookFrom::sun: p.centre = sky.subSolar; break;
            case Options::LookFrom::moon: p.centre = sky.subLunar; break;
            case Options::LookFrom::point: p.centre = options.lookFromPoint; break;
        }
        // A latitude past a pole stops there; it is not carried over to the other side.
        p.centre.latitude = std::clamp(p.centre.latitude, -90.0, 90.0);
        p.centre.longitude = wrapLongitude(p.centre.longitude);
        const Disc d = discOf(p.width, p.height);
        p.discCentreX = d.centreX;
        p.discCentreY = d.centreY;
        p.discRadius = d.radius;
    }
    return p;
}

std::optional<PixelPoint> Projection::toPixel(GeoPoint point) const {
    if (kind == Kind::flat) {
        if (point.latitude < -90.0 || point.latitude > 90.0) return std::nullopt;
        // Degrees east of the picture's left edge: centre 0 and longitude 90 give 270, three
        // quarters across.
        double east = std::fmod(point.longitude - (centreLongitude - 180.0), 360.0);
        if (east < 0) east += 360.0;
        const PixelPoint px{east * width / 360.0, mapTop + (90.0 - point.latitude) * mapHeight / 180.0};
        if (px.y < 0 || px.y > height) return std::nullopt;
        return px;
    }
    const View v = viewFrom(centre);
    double u[3];
    unitVector(point, u);
    const double depth = u[0] * v.toViewer[0] + u[1] * v.toViewer[1] + u[2] * v.toViewer[2];
    // Negative depth is the far half; the limb itself, at depth 0, still counts as visible.
    if (depth < 0) return std::nullopt;
    const double x = u[0] * v.east[0] + u[1] * v.east[1] + u[2] * v.east[2];
    const double y = u[0] * v.north[0] + u[1] * v.north[1] + u[2] * v.north[2];
    return PixelPoint{discCentreX + x * discRadius, discCentreY - y * discRadius};
}

std::optional<GeoPoint> Projection::toGeo(PixelPoint pixel) const {
    if (kind == Kind::flat) {
        const double row = pixel.y - mapTop;
        if (row < 0 || row > mapHeight || pixel.x < 0 || pixel.x > width) return std::nullopt;
        return GeoPoint{90.0 - row * 180.0 / mapHeight,
                        wrapLongitude(centreLongitude - 180.0 + pixel.x * 360.0 / width)};
    }
    const double x = (pixel.x - discCentreX) / discRadius, y = (discCentreY - pixel.y) / discRadius;
    const double r2 = x * x + y * y;
    if (r2 > 1.0) return std::nullopt;
    // The point's height on the unit sphere towards the viewer, the positive root being the near
    // side.
    const double z = std::sqrt(1.0 - r2);
    const View v = viewFrom(centre);
    double p[3];
    for (int i = 0; i < 3; ++i) p[i] = x * v.east[i] + y * v.north[i] + z * v.toViewer[i];
    // Rounding can carry the sum just past 1, where asin would return NaN.
    return GeoPoint{std::asin(std::clamp(p[2], -1.0, 1.0)) * degreesPerRadian,
                    std::atan2(p[1], p[0]) * degreesPerRadian};
}

}  // namespace tellura::daynight
