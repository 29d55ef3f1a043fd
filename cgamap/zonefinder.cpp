/*
 * Finds a time zone by drawing instead of by geometry: each trial outlines one zone in colour 3,
 * floods it with the same colour and reads the pixel at the observer's place. All outlines come
 * from one table through a reader that does not rewind, so the trials must run in table order and
 * each drawing must use up its zone's points. findTimeZone adds the display modes around the
 * search and stores the result in the settings.
 */
#include "cgamap/zonefinder.h"

#include <cstddef>

#include "cgamap/geometry.h"
#include "cgamap/zone_outline_table.h"
#include "core/picture.h"
#include "screens/mapshared.h"

namespace tellura::cgamap {

namespace {

// One pair from the table: a position, or a marker when both halves hold the same end value.
struct OutlinePoint {
    float longitude;
    float latitude;
    bool isLineEnd() const { return longitude == zoneOutlineLineEnd && latitude == zoneOutlineLineEnd; }
    bool isZoneEnd() const { return longitude == zoneOutlineZoneEnd && latitude == zoneOutlineZoneEnd; }
};

// Reads the outline stream pair by pair, from its start.
class OutlineReader {
public:
    OutlinePoint next() {
        // The end of the table, or a single value left over, reads as a zone end, so the drawing
        // loops finish instead of reading past it.
        if (position_ + 1 >= zoneOutlineTable.size()) return {zoneOutlineZoneEnd, zoneOutlineZoneEnd};
        OutlinePoint point{zoneOutlineTable[position_], zoneOutlineTable[position_ + 1]};
        position_ += 2;
        // Markers are passed on unchanged, because a shifted one could no longer be recognised by
        // the caller.
        if (!point.isLineEnd() && !point.isZoneEnd()) point.longitude = screens::acrossDateLine(point.longitude);
        return point;
    }

private:
    std::size_t position_ = 0;
};

float columnOf(const OutlinePoint& point) { return columnOfLongitude(point.longitude); }
int rowOf(const OutlinePoint& point) { return rowOfLatitude(point.latitude); }

// Draws one zone's lines and leaves the reader at the start of the next zone.
void drawZoneOutline(CgaScreen& screen, OutlineReader& reader) {
    for (;;) {
        const OutlinePoint first = reader.next();
        if (first.isZoneEnd()) return;
        const OutlinePoint second = reader.next();
        if (second.isZoneEnd()) return;
        // The first two points need a line with both ends given; later ones extend it from the
        // pen.
        screen.line(columnOf(first), rowOf(first), columnOf(second), rowOf(second), 3);
        for (;;) {
            const OutlinePoint point = reader.next();
            if (point.isZoneEnd()) return;
            // Back to the outer loop, where the next line starts afresh without a stroke joining
            // it to this one.
            if (point.isLineEnd()) break;
            screen.lineFromPen(columnOf(point), rowOf(point), 3);
        }
    }
}

void drawZoneTitle(TextConsole& console, int zone) {
    console.locate(1, 1);
    console.write(formatPicture("& ##", {std::string_view("FINDING TIME ZONE GRAPHICALLY:  ZONE"), zone}));
}

void fillZone(CgaScreen& screen, int k, int zone) {
    // The first seed depends on the trial number k, the others on the zone number. Colour 3 is
    // both fill and border, so the outline must already be drawn.
    screen.floodFill(pixelOf(columnOfTime(static_cast<float>(k)) - 2), 184, 3, 3);
    for (const screens::ZoneFillSeed& seed : screens::zoneFillSeeds())
        if (seed.zone == zone && seed.serves(Edition::CGA))
            screen.floodFill(columnOfLongitude(seed.longitude), rowOfLatitude(seed.latitude), 3, 3);
}

// The frame is drawn in colour 3 for every zone, so a place on it (180
// degrees, or a latitude on the map's top or bottom row) would be "found" in
// the first zone tried; such a place is tested just inside the frame.
bool covers(const CgaScreen& screen, float latitude, float longitude) {
    // The longitude gets the same date-line treatment as the outline points, so both land on the
    // same map columns.
    const int column = screens::insideFrame(pixelOf(columnOfLongitude(screens::acrossDateLine(longitude))), FrameLeft, 319);
    const int row = screens::insideFrame(rowOfLatitude(latitude), FrameTop, FrameBottom);
    return screen.pixel(column, row) == 3;
}

}  // namespace

int zoneOfPosition(CgaScreen& screen, TextConsole& console, float latitude, float longitude) {
    OutlineReader reader;
    for (int k = 1; k <= screens::ZoneCount; ++k) {
        // k is the place in the table's order; the zone number belonging to it is looked up.
        const int zone = screens::zoneOfTrial(k);
        // Colour 3 left from the previous zone would otherwise count as a hit in this one.
        screen.clear();
        screen.rectangle(FrameLeft, FrameTop, 319, FrameBottom, 3);
        screen.movePen(0, 20, 0);
        drawZoneTitle(console, zone);
        drawZoneOutline(screen, reader);
        fillZone(screen, k, zone);
        if (covers(screen, latitude, longitude)) return zone;
    }
    return -1;
}

void findTimeZone(Session& session) {
    TextConsole& console = session.pc.console;
    console.setMode(DisplayMode::Cga320);
    const int zone = zoneOfPosition(session.pc.cga, console, session.settings.latitude,
                                    session.settings.longitude);
    if (zone < 0) {
        session.settings.timeZone = 12;
        return;
    }
    session.settings.timeZone = static_cast<float>(zone);
    session.pc.cga.clear();
    console.setMode(DisplayMode::Text25);
}

}  // namespace tellura::cgamap
