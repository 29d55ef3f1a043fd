/*
 * Turns times, longitudes and latitudes into text and pixels and draws them on the VgaScreen it is
 * handed. Nothing is kept between calls; strokes are linked by the screen's pen, so each polyline
 * must place the pen before lineFromPen continues it. Highlight markers and city dots take the
 * split column of a shifted map and the date bar its shift, while outlines, equator and date line
 * use unshifted columns.
 */
#include "vgamap/overlays.h"

#include <cmath>

#include "vgamap/city_dots.h"
#include "vgamap/figures.h"

namespace tellura::vgamap {

namespace {

// Pieces of the date line; the same pair conventions as the outline files.
const OutlineSet dateLine = {
    {{179.5f, 80}, {179.5f, 75}, {170, 67}, {170, 66}, {180, 60}},
    {{-180, 60}, {-170, 54}, {-169, 53}, {-180, 47}},
    {{179.5f, 47}, {179.5f, -5}, {172.5f, -14.5f}, {172.5f, -45}, {179.5f, -51}, {179.5f, -70}},
};

// Equation of time (minutes) and declination (degrees) through the year.
const OutlinePoint analemma[26] = {
    {-1.9f, 23.4f}, {3.6f, 19.9f},   {-6.5f, 19.9f},  {3.4f, 16.4f},   {-5.7f, 16.4f},
    {1.8f, 12.9f},  {-3.6f, 12.9f},  {-.6f, 9.2f},    {-3.9f, 4.7f},   {3.1f, 4.7f},
    {-6.6f, 1.2f},  {6.2f, 1.2f},    {-9.1f, -2.3f},  {9.3f, -2.3f},   {-11.3f, -5.8f},
    {12.1f, -5.8f}, {-13.2f, -9.3f}, {14.5f, -9.3f},  {-14.3f, -12.8f}, {16.1f, -12.8f},
    {-14.1f, -16.3f}, {16.4f, -16.3f}, {-11.7f, -19.8f}, {14.2f, -19.8f}, {-5.8f, -22.5f},
    {7, -22.5f},
};

constexpr int UpperTrackTop = 4, UpperTrackBottom = 10, LowerTrackTop = 20, LowerTrackBottom = 26;

// A range that runs backwards (the 180 meridian and the midnight zone
// edge crossed) is empty.
void track(VgaScreen& vga, bool upper, int x1, int x2) {
    if (x1 > x2) return;
    if (upper) vga.filledRectangle(x1, UpperTrackTop, x2, UpperTrackBottom, DateBarColour);
    else vga.filledRectangle(x1, LowerTrackTop, x2, LowerTrackBottom, DateBarColour);
}

// The label of the hour nearest to `hours`, 0..23.
int wrapHour(float hours) { return int(std::nearbyint(wrapInto(hours, 0, 24))) % 24; }

}  // namespace

float meridianZoneHour(int hour, float daylightHour, float zoneHours) {
    // Hour 14, daylight 1 and zone 5 give 14 - 1 - 7 = 6. The order of the two corrections matters
    // for fractions: 23.5 first drops to -0.5 and is then lifted back to 23.5.
    float h = float(hour) - daylightHour - (12.0f - zoneHours);
    if (h > 23) h -= 24;
    if (h < 0) h += 24;
    // A zone or daylight hour outside its range (no file holds one) must not
    // index beyond the 24 labels.
    return h >= 0 && h < 24 ? h : wrapInto(h, 0, 24);
}

std::string_view hourLabel(int hour) {
    static constexpr std::string_view labels[24] = {"00", "01", "02", "03", "04", "05", "06", "07",
                                                    "08", "09", "10", "11", "12", "13", "14", "15",
                                                    "16", "17", "18", "19", "20", "21", "22", "23"};
    return labels[hour];
}

// The label of the 180 meridian is cut in two: its units digit opens the text and its tens digit
// closes it. From 14 the row reads 4, 15 to 23, 00 to 13, then 1. The length is 3 + 23 * 3 + 1 =
// 73.
std::string zoneHourLabelText(float firstHour) {
    std::string text = " ";
    firstHour = wrapInto(firstHour, 0, 24);
    text += char('0' + int(std::nearbyint(firstHour)) % 10);
    text += ' ';
    for (int i = 1; i <= 23; ++i) {
        float h = firstHour + float(i);
        if (h > 23) h -= 24;
        text += hourLabel(wrapHour(h));
        text += ' ';
    }
    text += char('0' + int(std::floor(firstHour / 10.0f)));
    return text;
}

void drawZoneHourLabels(VgaScreen& vga, float firstHour) {
    vga.textAt(3, 8, zoneHourLabelText(firstHour), HourLabelColour);
}

void drawOutlineLines(VgaScreen& vga, const OutlineSet& lines, int colour, std::uint16_t style) {
    for (const Outline& outline : lines) {
        auto pixel = [](const OutlinePoint& p) {
            return std::pair{columnOfLongitude(p.longitude), rowOfLatitude(p.latitude)};
        };
        // Reads two points unchecked, so an outline must hold at least two; splitOutlines drops
        // shorter ones.
        auto [x1, y1] = pixel(outline[0]);
        auto [x2, y2] = pixel(outline[1]);
        vga.line(x1, y1, x2, y2, colour, style);
        for (std::size_t i = 2; i < outline.size(); ++i) {
            auto [x, y] = pixel(outline[i]);
            vga.lineFromPen(x, y, colour, style);
        }
    }
}

void drawEquatorAndDateLine(VgaScreen& vga) {
    int equator = rowOfLatitude(0);
    vga.line(FrameLeft, equator, FrameRight, equator, ZoneLineColour, Dotted);
    for (const Outline& piece : dateLine) {
        // Puts the pen at the start of the piece. Without this the first stroke would come from
        // the end of the previous piece, as from longitude 180 to -180 across the map.
        vga.setPixel(columnOfLongitude(piece[0].longitude), rowOfLatitude(piece[0].latitude),
                     DateLineColour);
        for (std::size_t i = 1; i < piece.size(); ++i)
            vga.lineFromPen(columnOfLongitude(piece[i].longitude), rowOfLatitude(piece[i].latitude),
                            DateLineColour);
    }
}

void drawDateBar(VgaScreen& vga, int minute, const MapShift& shift) {
    // Minute 15 gives -0.25, wrapped to 23.75, and minute 45 gives 0.25. The midnight edge thus
    // jumps from one end of the day to the other at the half hour, and the two branches order the
    // tracks differently.
    float t = float(minute - 30) / 60.0f;
    if (t < 0) t += 24;
    float x1 = columnOfTime(t);
    int edge = pixelOf(x1), beforeEdge = pixelOf(x1 - 1);
    int s = shift.shift;
    if (minute < 30) {
        // The width is cut at s and at edge. If s lies beyond edge, the middle range is empty and
        // the outer two fill the lower track from end to end.
        track(vga, false, FrameLeft, s - 1);
        track(vga, true, s, beforeEdge);
        track(vga, false, edge, FrameRight);
    } else {
        track(vga, true, FrameLeft, beforeEdge);
        track(vga, false, edge, s - 1);
        track(vga, true, s, FrameRight);
    }
    // Rows 7 and 23 are the middles of the two tracks. The colour is the same, so the dashes show
    // only where a track is not filled.
    vga.line(FrameLeft, 7, FrameRight, 7, DateBarColour, Dashed);
    vga.line(FrameLeft, 23, FrameRight, 23, DateBarColour, Dashed);
}

void drawPlus(VgaScreen& vga, int column, int row, int colour) {
    vga.line(column - 1, row, column + 1, row, colour);
    vga.line(column, row - 1, column, row + 1, colour);
}

void drawHighlightMarkers(VgaScreen& vga, const HighlightedLocations& places, int split) {
    int count = std::min<int>(places.count, HighlightedLocations::Capacity);
    for (int i = 0; i < count; ++i) {
        const HighlightedLocation& place = places.entries[i];
        const int row = rowOfLatitude(place.latitude);
        if (onMapRows(row)) drawPlus(vga, shiftedColumnOfLongitude(place.longitude, split), row, MarkerColour);
    }
}

void drawCityDots(VgaScreen& vga, int split) {
    for (const CityDot& dot : cityDots) {
        int column = dot.x - split;
        // Columns pushed left of 64 come back at the right, 576 being the width from 64 to 639:
        // dot 100 with split 50 gives 50, then 626.
        if (column < 64) column += 576;
        vga.setPixel(column, dot.y, MarkerColour);
    }
}

void drawSunAndMoon(VgaScreen& vga, const astro::SunMoonState& state) {
    float sunTime = float(12.0 - state.equationOfTimeHours);
    drawSunFigure(vga, pixelOf(columnOfTime(sunTime)), rowOfLatitude(state.sunDeclinationDegrees));

    float moonTime = float(12.0 - state.equationOfTimeHours +
                           (state.moonRightAscensionHours - state.sunRightAscensionHours));
    // Right ascensions of 2 for the Moon and 20 for the Sun, with no equation of time, give -6 and
    // so 18. A value of 23.4 becomes -0.6 here and is restored by the next line.
    if (moonTime > 23) moonTime -= 24;
    if (moonTime < 0) moonTime += 24;
    drawMoonFigure(vga, pixelOf(columnOfTime(moonTime)), rowOfLatitude(state.moonDeclinationDegrees),
                   state.moonAgeDays);
}

void drawAnalemma(VgaScreen& vga) {
    for (const OutlinePoint& point : analemma) {
        // The longitude field of these points holds minutes of time: -0.6 becomes 11.99 hours.
        float column = columnOfTime(point.longitude / 60.0f + 12.0f);
        vga.setPixel(static_cast<int>(std::floor(column + 0.5f)), rowOfLatitude(point.latitude),
                     AnalemmaColour);
    }
}

}  // namespace tellura::vgamap
