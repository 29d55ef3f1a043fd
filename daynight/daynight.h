// The true-colour day-and-night picture of the Earth at any size.
//
// One pure function, render(): a moment in universal time, the observer,
// the places, the options and textures already prepared for the picture's
// size give an RGBA picture. It reads no clock and no file, starts no
// thread and uses nothing but the standard library and the astronomical
// engine, so it builds for the browser as it is.
//
// How a caller uses it:
//   Texture day = readTexture("earth-day.jpg"), night = readTexture("earth-night.jpg");
//   PreparedTextures prepared = prepareTextures(day, night, {Projection::Kind::flat, 3840, 2160});
//   Frame frame = render(scene, options, prepared);
//   updateInto(frame, later, options, prepared);           // a later moment, drawing what changed
//
// Labels (text, markers) are another layer: render() draws the Earth, the
// twilight and the Sun and Moon figures, then hands the picture, the
// projection that puts a latitude and longitude on it and the sky it drew
// to the LabelPainter of the options, if any. With options.labels false
// neither the figures nor the painter are drawn.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/moment.h"

namespace tellura::daynight {

// ---- Pictures -------------------------------------------------------------

// 8-bit RGBA, rows top to bottom, 4 * width bytes a row, no padding; alpha
// is 255 everywhere render() draws.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    RgbaImage() = default;
    RgbaImage(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4) {}
    std::uint8_t* row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width * 4; }
    const std::uint8_t* row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * width * 4; }
};

// A source map as decoded: 8-bit RGB, 3 * width bytes a row, equirectangular
// (column 0 begins at 180 W, row 0 at 90 N, the whole globe).
struct Texture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

// ---- Where and when -------------------------------------------------------

// A moment in universal time as a Julian date (days; the engine's scale,
// Julian calendar before 1582 October 15).
struct UniversalTime {
    double julianDate = 0;
};
// From a calendar date and clock time in universal time (years 0 to 3000).
UniversalTime universalTimeOf(const tellura::Moment& utc);
// From seconds since 1970-01-01T00:00:00Z (what time() gives).
UniversalTime universalTimeFromUnix(double seconds);

// Degrees, north and east positive.
struct GeoPoint {
    double latitude = 0;    // -90..90
    double longitude = 0;   // -180..180
};

struct Observer {
    GeoPoint where;
    double utcOffsetHours = 0;   // local clock minus universal time, daylight saving included
    std::string name;            // may be empty
};

struct Place {
    GeoPoint where;
    std::string name;
};

struct Scene {
    UniversalTime moment;
    Observer observer;
    std::vector<Place> places;   // the highlighted places
};

// ---- The sky of a moment --------------------------------------------------

// From the same engine as the almanac.
struct Sky {
    GeoPoint subSolar;             // where the Sun's centre is at the zenith
    GeoPoint subLunar;             // the same for the Moon (geocentric)
    double sunDeclination = 0;     // degrees
    double sunRightAscension = 0;  // degrees, 0..360
    double moonRightAscension = 0; // degrees, 0..360
    double moonIlluminated = 0;    // lit fraction of the disc, 0..1
    bool moonWaxing = true;
    // Position angle of the Moon's bright limb, degrees from north through
    // east as seen in the sky (so 90 is the limb on the left of a picture
    // with north up).
    double moonBrightLimb = 0;
};
Sky skyAt(UniversalTime moment);

// The Sun's true altitude (degrees, no refraction) at a place for that sky.
double sunAltitude(const Sky& sky, GeoPoint place);

// ---- Projections ----------------------------------------------------------

struct PixelPoint {
    double x = 0;   // pixel centres lie at whole numbers + 0.5
    double y = 0;
};

// How the picture maps the globe. flat: equirectangular; the map is as wide
// as the picture and half as high; a taller picture has the map in the
// middle with bands of the neutral background above and below, a wider one
// (more than 2 : 1) shows the middle rows of the map, cropping the polar
// caps evenly. globe: the hemisphere seen from infinitely far above
// `centre` (orthographic), north up, the disc's diameter 0.92 of the
// picture's shorter side, in the middle, on a black sky.
struct Projection {
    enum class Kind { flat, globe };
    Kind kind = Kind::flat;
    int width = 0;
    int height = 0;
    // flat: the longitude of the picture's middle (the map's centre taken to
    // the nearest column); the map's first row (negative when cropped) and
    // its height in rows.
    double centreLongitude = 0;
    int mapTop = 0;
    int mapHeight = 0;
    // globe: the point below the viewer, and the disc.
    GeoPoint centre;
    double discCentreX = 0, discCentreY = 0, discRadius = 0;

    // Where a point lies on the picture; none when it is not shown (the far
    // side of the globe, or a cropped latitude).
    std::optional<PixelPoint> toPixel(GeoPoint point) const;
    // The point shown at a position; none on the background or the sky.
    std::optional<GeoPoint> toGeo(PixelPoint pixel) const;
};

// A rectangle of a picture's pixels.
struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;
};

// ---- Options --------------------------------------------------------------

class LabelPainter;

// Runs body(0) ... body(count - 1), possibly at the same time, and returns
// when all have. The library itself starts no thread (see threads.h for one
// that does).
class BandRunner {
public:
    virtual ~BandRunner() = default;
    virtual int bands() const = 0;
    virtual void run(int count, const std::function<void(int band)>& body) const = 0;
};

struct Options {
    Projection::Kind projection = Projection::Kind::flat;
    int width = 1920;     // 320..7680
    int height = 1080;    // 200..4320

    // flat: the longitude in the picture's middle.
    enum class Centre { longitude, sun, observer };
    Centre centre = Centre::longitude;
    double centreLongitude = 0;   // degrees east, for Centre::longitude

    // globe: whom the Earth is seen from.
    enum class LookFrom { observer, sun, moon, point };
    LookFrom lookFrom = LookFrom::observer;
    GeoPoint lookFromPoint;       // for LookFrom::point

    // Off: the Earth and the twilight only, no figures, no painter.
    bool labels = true;
    const LabelPainter* painter = nullptr;   // the text and markers; may be none

    // The Earth's rows in bands on the caller's threads; none: all on the
    // calling thread. The picture is the same either way.
    const BandRunner* bands = nullptr;
};

// The second layer. paint() is called once per render, after the Earth and
// the figures, with labels on; it may draw anywhere on the image.
class LabelPainter {
public:
    virtual ~LabelPainter() = default;
    virtual void paint(RgbaImage& image, const Projection& projection, const Sky& sky,
                       const Scene& scene) const = 0;
    // Every pixel the last paint() may have changed lies in one of these
    // boxes; a painter that does not keep track says the whole image.
    virtual std::vector<PixelBox> lastPainted(const RgbaImage& image) const {
        return {PixelBox{0, 0, image.width, image.height}};
    }
};

// ---- Textures prepared for a size -----------------------------------------

// What depends only on the picture's size and projection: the day and
// night maps resampled (flat) or reduced to the detail the disc can show
// (globe), packed as RGBA words, and the per-row and per-column geometry.
// Made once for a size; render() only reads it.
struct PreparedTextures {
    Projection::Kind kind = Projection::Kind::flat;
    int width = 0;
    int height = 0;
    // flat: map rows x picture width; globe: a reduced equirectangular map.
    int mapWidth = 0;
    int mapHeight = 0;
    std::vector<std::uint32_t> day;     // bytes R, G, B, 255 in memory order
    std::vector<std::uint32_t> night;
    // flat: sine and cosine of each map row's latitude, each column's
    // longitude east of the map's left edge (radians).
    std::vector<float> rowSin, rowCos, columnLongitude;
    // globe: the disc's x and y of each column and row (radius 1, y up).
    std::vector<float> discX, discY;
    // globe, after prepareGlobeView: both maps already sampled at each
    // pixel for the view from above `view`, which then renders several
    // times faster; any other view samples the maps as it draws.
    bool viewPrepared = false;
    GeoPoint view;
    std::vector<std::uint32_t> viewDay, viewNight;
};

struct Size {
    Projection::Kind kind = Projection::Kind::flat;
    int width = 0;
    int height = 0;
};

// Both textures must be non-empty, twice as wide as high (within a pixel);
// throws std::invalid_argument otherwise or for a size out of range. With
// bands, the rows are resampled in bands on the caller's threads.
PreparedTextures prepareTextures(const Texture& day, const Texture& night, Size size,
                                 const BandRunner* bands = nullptr);

// For a globe always seen from the same point (the observer, a fixed
// place): samples both maps for that view once. Calling it again for
// another point replaces the first.
void prepareGlobeView(PreparedTextures& prepared, GeoPoint centre);

// ---- The picture ----------------------------------------------------------

struct Frame {
    RgbaImage image;
    Projection projection;
    Sky sky;
    // With labels: where the figures and the painter drew, for updateInto.
    bool labelled = false;
    std::vector<PixelBox> overlays;
};

// The picture of the scene. The options' projection and size must be the
// prepared ones (std::invalid_argument otherwise).
Frame render(const Scene& scene, const Options& options, const PreparedTextures& prepared);

// The same into a caller's frame, reusing its memory (a window re-rendering).
void renderInto(Frame& frame, const Scene& scene, const Options& options, const PreparedTextures& prepared);

// Brings a frame that renderInto or updateInto drew, with the same options
// and prepared textures, to a new scene, drawing only what can have
// changed: on a flat map whose projection stays, the twilight of the old
// and the new sky and the figures and labels; otherwise all of it. The
// picture is the very one renderInto would give. Returns the boxes that
// changed (the whole picture when it was drawn whole). Runs on the calling
// thread.
std::vector<PixelBox> updateInto(Frame& frame, const Scene& scene, const Options& options,
                                 const PreparedTextures& prepared);

// The limits of a picture's size.
inline constexpr int minimumWidth = 320, maximumWidth = 7680;
inline constexpr int minimumHeight = 200, maximumHeight = 4320;

}  // namespace tellura::daynight
