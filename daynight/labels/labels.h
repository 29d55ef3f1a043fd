// The labels layer of the day-and-night picture: along the top each zone's
// standard hour, the observer's place marked with its local time, and the
// highlighted places with their names, in anti-aliased text sized for the
// picture.
#pragma once

#include <string>
#include <vector>

#include "daynight/daynight.h"
#include "daynight/labels/glyphs.h"

namespace tellura::daynight {

// The standard hour, 0..23, of the zone `zone` hours east of Greenwich
// (-12..12) at a moment: the whole hour of universal time + zone.
int zoneHour(UniversalTime moment, int zone);

// The local clock time of the observer, "HH:MM".
std::string localClockText(UniversalTime moment, double utcOffsetHours);

// Sizes in pixels for a picture, from its shorter side, so a wallpaper and
// a small window read alike.
struct LabelSizes {
    int text = 0;        // place names and the observer's time
    int zoneText = 0;    // the hour row, narrow enough for 24 labels
    int band = 0;        // height of the hour row's band
    int marker = 0;      // radius of a place's marker
};
LabelSizes labelSizesFor(int width, int height);

// Where a label was put, for tests and for a window redrawing parts.
struct LabelBox {
    std::string text;
    int x = 0, y = 0, width = 0, height = 0;   // the text's box (ink and halo)
};

class MapLabels final : public LabelPainter {
public:
    // The font is read once; FontError when it cannot be.
    explicit MapLabels(const std::string& fontPath);

    void paint(RgbaImage& image, const Projection& projection, const Sky& sky, const Scene& scene) const override;

    // The boxes of the last paint(), in drawing order: the zone hours, then
    // the observer's time, then the places' names.
    const std::vector<LabelBox>& lastBoxes() const { return boxes_; }
    // The text, the markers and the shaded strip of the last paint().
    std::vector<PixelBox> lastPainted(const RgbaImage&) const override { return painted_; }

    const GlyphCache& glyphs() const { return glyphs_; }

private:
    void text(RgbaImage& image, int x, int baseline, const std::string& s, int size, Colour colour) const;

    GlyphCache glyphs_;
    mutable std::vector<LabelBox> boxes_;
    mutable std::vector<PixelBox> painted_;
};

// DejaVu Sans where Debian's fonts-dejavu-core puts it.
std::string defaultLabelFont();

}  // namespace tellura::daynight
