#include "daynight/labels/labels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#ifndef TELLURA_LABEL_FONT
#define TELLURA_LABEL_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace tellura::daynight {

namespace {

constexpr Colour HourColour{235, 235, 225};
constexpr Colour ObserverColour{255, 214, 90};
constexpr Colour PlaceColour{255, 255, 255};

// Hours of universal time in [0, 24). A tenth of a millisecond is added so
// that a whole minute read back from a Julian date is not just below it.
double universalHours(UniversalTime moment) {
    const double day = moment.julianDate + 0.5;
    return (day - std::floor(day)) * 24.0 + 1e-7 / 3.6;
}

// Darkens the rows [y0, y1) by `alpha` (0..255): the band behind the hours.
void shade(RgbaImage& image, int y0, int y1, int alpha) {
    y0 = std::max(y0, 0);
    y1 = std::min(y1, image.height);
    for (int y = y0; y < y1; ++y) {
        std::uint8_t* p = image.row(y);
        for (int x = 0; x < image.width * 4; x += 4)
            for (int c = 0; c < 3; ++c) p[x + c] = std::uint8_t(p[x + c] * (255 - alpha) / 255);
    }
}

// An anti-aliased disc, filled or as a ring of width `ring` (0: filled);
// the box it may draw in.
PixelBox disc(RgbaImage& image, double cx, double cy, double radius, double ring, Colour colour, double opacity) {
    const int left = int(std::floor(cx - radius - 1)), top = int(std::floor(cy - radius - 1));
    const PixelBox box{left, top, int(std::ceil(cx + radius + 1)) - left + 1, int(std::ceil(cy + radius + 1)) - top + 1};
    const int x0 = std::max(0, int(std::floor(cx - radius - 1))), x1 = std::min(image.width - 1, int(std::ceil(cx + radius + 1)));
    const int y0 = std::max(0, int(std::floor(cy - radius - 1))), y1 = std::min(image.height - 1, int(std::ceil(cy + radius + 1)));
    for (int y = y0; y <= y1; ++y) {
        std::uint8_t* row = image.row(y);
        for (int x = x0; x <= x1; ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            double a = std::clamp(radius + 0.5 - d, 0.0, 1.0);
            if (ring > 0) a = std::min(a, std::clamp(d - (radius - ring) + 0.5, 0.0, 1.0));
            a *= opacity;
            if (a <= 0) continue;
            std::uint8_t* p = row + std::size_t(x) * 4;
            p[0] = std::uint8_t(std::lround(p[0] + (colour.r - p[0]) * a));
            p[1] = std::uint8_t(std::lround(p[1] + (colour.g - p[1]) * a));
            p[2] = std::uint8_t(std::lround(p[2] + (colour.b - p[2]) * a));
        }
    }
    return box;
}

// The flat map repeats every picture width: a label near an edge is drawn
// on both sides, so the zone on the date line is split as on the DOS map.
std::vector<double> repeats(const Projection& projection, double x) {
    if (projection.kind != Projection::Kind::flat) return {x};
    return {x - projection.width, x, x + projection.width};
}

}  // namespace

std::string defaultLabelFont() { return TELLURA_LABEL_FONT; }

int zoneHour(UniversalTime moment, int zone) {
    const int hour = int(std::floor(universalHours(moment))) + zone;
    return ((hour % 24) + 24) % 24;
}

std::string localClockText(UniversalTime moment, double utcOffsetHours) {
    double hours = std::fmod(universalHours(moment) + utcOffsetHours, 24.0);
    if (hours < 0) hours += 24;
    const int minutes = int(std::floor(hours * 60.0)) % (24 * 60);
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60, minutes % 60);
    return text;
}

LabelSizes labelSizesFor(int width, int height) {
    LabelSizes s;
    const int shorter = std::min(width, height);
    s.text = std::clamp(int(std::lround(shorter / 60.0)), 9, 72);
    // 24 labels of two digits (1.3 em) across the width, with room between.
    s.zoneText = std::clamp(std::min(s.text, int(width / 40.0)), 7, 72);
    s.band = int(std::lround(s.zoneText * 1.6));
    s.marker = std::max(2, int(std::lround(s.text * 0.3)));
    return s;
}

MapLabels::MapLabels(const std::string& fontPath) : glyphs_(fontPath) {}

void MapLabels::text(RgbaImage& image, int x, int baseline, const std::string& s, int size, Colour colour) const {
    const int halo = std::max(1, size / 8);
    painted_.push_back(glyphs_.draw(image, x, baseline, s, size, colour, halo, 0.65));
    const GlyphCache::Metrics m = glyphs_.measure(s, size);
    boxes_.push_back(LabelBox{s, x - halo, baseline - m.ascent - halo, m.width + 2 * halo, m.ascent + m.descent + 2 * halo});
}

void MapLabels::paint(RgbaImage& image, const Projection& projection, const Sky&, const Scene& scene) const {
    boxes_.clear();
    painted_.clear();
    const LabelSizes sizes = labelSizesFor(image.width, image.height);

    // The hour row: on the flat map along the top, over each zone's middle
    // meridian; on the globe along the equator where it faces
    // the viewer.
    char hour[4];
    if (projection.kind == Projection::Kind::flat) {
        // In the band above the map when there is one wide enough, else
        // over the map's top edge on a darkened strip.
        int top = projection.mapTop - sizes.band;
        if (top < 0) {
            top = std::max(projection.mapTop, 0);
            shade(image, top, top + sizes.band, 110);
            painted_.push_back(PixelBox{0, top, image.width, sizes.band});
        }
        const GlyphCache::Metrics m = glyphs_.measure("00", sizes.zoneText);
        const int baseline = top + (sizes.band + m.ascent - m.descent) / 2;
        for (int zone = -12; zone < 12; ++zone) {
            const auto at = projection.toPixel(GeoPoint{0, zone * 15.0});
            if (!at) continue;
            std::snprintf(hour, sizeof hour, "%02d", zoneHour(scene.moment, zone));
            for (double x : repeats(projection, at->x)) {
                const int left = int(std::lround(x - m.width / 2.0));
                if (left + m.width <= 0 || left >= image.width) continue;
                text(image, left, baseline, hour, sizes.zoneText, HourColour);
            }
        }
    } else {
        const GlyphCache::Metrics m = glyphs_.measure("00", sizes.zoneText);
        for (int zone = -12; zone < 12; ++zone) {
            const auto at = projection.toPixel(GeoPoint{0, zone * 15.0});
            if (!at) continue;
            // Labels squeezed against the limb are left out.
            const double off = std::hypot(at->x - projection.discCentreX, at->y - projection.discCentreY);
            if (off > 0.85 * projection.discRadius) continue;
            std::snprintf(hour, sizeof hour, "%02d", zoneHour(scene.moment, zone));
            text(image, int(std::lround(at->x - m.width / 2.0)), int(std::lround(at->y - m.descent)), hour,
                 sizes.zoneText, HourColour);
        }
    }

    // The observer: a ring and the local clock beside it.
    if (const auto at = projection.toPixel(scene.observer.where)) {
        const std::string clock = localClockText(scene.moment, scene.observer.utcOffsetHours);
        const double r = sizes.marker * 1.6;
        for (double x : repeats(projection, at->x)) {
            painted_.push_back(disc(image, x, at->y, r + 1.5, 3.0, Colour{0, 0, 0}, 0.6));
            disc(image, x, at->y, r, std::max(1.5, r / 3), ObserverColour, 1.0);
        }
        const GlyphCache::Metrics m = glyphs_.measure(clock, sizes.text);
        int left = int(std::lround(at->x + r + sizes.text * 0.3));
        if (left + m.width > image.width) left = int(std::lround(at->x - r - sizes.text * 0.3)) - m.width;
        text(image, left, int(std::lround(at->y + (m.ascent - m.descent) / 2.0)), clock, sizes.text, ObserverColour);
    }

    // The highlighted places: a dot and the name.
    const int nameSize = std::max(7, int(std::lround(sizes.text * 0.85)));
    for (const Place& place : scene.places) {
        const auto at = projection.toPixel(place.where);
        if (!at) continue;
        for (double x : repeats(projection, at->x)) {
            painted_.push_back(disc(image, x, at->y, sizes.marker + 1.0, 0, Colour{0, 0, 0}, 0.6));
            disc(image, x, at->y, sizes.marker, 0, PlaceColour, 1.0);
        }
        std::string name = place.name;
        while (!name.empty() && name.back() == ' ') name.pop_back();
        if (name.empty()) continue;
        const GlyphCache::Metrics m = glyphs_.measure(name, nameSize);
        int left = int(std::lround(at->x + sizes.marker + nameSize * 0.35));
        if (left + m.width > image.width) left = int(std::lround(at->x - sizes.marker - nameSize * 0.35)) - m.width;
        text(image, left, int(std::lround(at->y + (m.ascent - m.descent) / 2.0)), name, nameSize, PlaceColour);
    }
}

}  // namespace tellura::daynight
