/*
 * Turns the Greenwich hour into columns, marks the unshifted map with hour labels and date bars,
 * cuts and rejoins it so that local noon stands at mid-map, and composes the final picture. A
 * build draws labels and bars, then shifts, then composes; a five-minute step only shifts and
 * composes. Both shifts capture the world before other layers cover it, so the blocks can be moved
 * again.
 */
#include "cgamap/maplayers.h"

#include <cmath>

#include "cgamap/geometry.h"
#include "cgamap/strokefont.h"
#include "cgamap/terminator.h"

namespace tellura::cgamap {

namespace {

constexpr std::uint16_t dottedStyle = 0xAAAA;

}  // namespace

// At 12 h Greenwich, longitude 90 gives 540 - 180 + 90 = 450, less 360 is 90, hence column 102,
// which is also the column of 6 h.
float localTimeColumn(float longitude, float greenwichHours) {
    float shifted = 540.0f - 15.0f * greenwichHours + longitude;
    // Taking 360 from 1E+38 changes nothing: such are reduced first.
    if (!(shifted < 5 * 360.0f && shifted > -180)) shifted = wrapInto(shifted, -180, 360);
    while (shifted > 180) shifted -= 360;
    return columnOfLongitude(shifted);
}

// At 18 h m is 18, column 246, so S is 247. At 12 h m stays 24 and S is 319, which leaves no right
// piece.
int splitColumn(float greenwichHours) {
    float m = 24.0f - (greenwichHours - 12.0f);
    if (m > 24) m -= 24;
    return static_cast<int>(std::floor(columnOfTime(m))) + 1;
}

// At 18.25 h the floor of 17.75 plus 0.5 is 17.5, column 240, between the labels for 11 PM and 12
// AM.
float midnightColumn(float greenwichHours) {
    float b = std::floor(24.0f - (greenwichHours - 12.0f)) + 0.5f;
    if (b > 24) b -= 24;
    return columnOfTime(b);
}

void drawHourLabels(CgaScreen& screen, float greenwichHours) {
    StrokePen pen(screen);
    for (int step = 0; step < 24; ++step) {
        const float h = static_cast<float>(step) + 0.5f;
        // For hours 0 to 24 this starts between -12 and 35, so one correction by 24 is enough.
        int n = static_cast<int>(std::floor(greenwichHours - 12.5f + h));
        if (n > 23) n -= 24;
        if (n < 0) n += 24;
        pen.setColour(n < 12 ? 3 : 1);
        if (n > 12) n -= 12;
        if (n == 0) n = 12;
        const float column = columnOfTime(h);
        // The zone cut by the map's edge shows its tens at the right edge.
        const int tensColumn = step == 0 ? FrameRight - 3 : pixelOf(column - 9);
        pen.moveTo(tensColumn, 17);
        pen.digit(n / 10);
        pen.moveTo(pixelOf(column - 5), 17);
        pen.digit(n % 10);
    }
}

void drawDateBars(CgaScreen& screen, float greenwichHours) {
    const float m = midnightColumn(greenwichHours);
    screen.rectangle(30, 1, m - 1, 3, 2);
    screen.line(30, 2, m - 1, 2, 2);
    screen.rectangle(m, 7, 318, 9, 2);
    screen.line(m, 8, 318, 8, 2);
    screen.line(30, 2, 318, 2, 2, dottedStyle);
    screen.line(30, 8, 318, 8, 2, dottedStyle);
}

void shiftMap(CgaScreen& screen, ImageBlocks& blocks, float greenwichHours) {
    const int split = splitColumn(greenwichHours);
    const bool rightPiece = split < FrameRight;
    blocks.bodyImage = screen.capture(31, 0, split, FrameBottom);
    if (rightPiece) blocks.columnImage = screen.capture(split + 1, 0, FrameRight, FrameBottom);
    screen.clear();
    // With S = 247 the 71 columns 248 to 318 go to 31 to 101, and 31 to 247 follow at 102 to 318.
    // XOR onto the cleared screen is a plain copy.
    if (rightPiece) screen.putXor(31, 0, blocks.columnImage);
    screen.putXor(rightPiece ? 31 + FrameRight - split : 31, 0, blocks.bodyImage);
    blocks.bodyImage = screen.capture(31, 0, FrameRight - 1, FrameBottom);
    blocks.columnImage = screen.capture(FrameRight, 0, FrameRight, FrameBottom);
}

// The map has 12 columns to the hour, so one pixel is five minutes. Clearing first removes the
// composed layers, which must not enter the new captures.
void shiftOnePixel(CgaScreen& screen, ImageBlocks& blocks) {
    screen.clear();
    screen.putXor(32, 0, blocks.bodyImage);
    screen.putXor(31, 0, blocks.columnImage);
    blocks.bodyImage = screen.capture(31, 0, FrameRight - 1, 192);
    blocks.columnImage = screen.capture(FrameRight, 0, FrameRight, 192);
}

// The side lines at 30 and 319 stand just outside the 288 map columns, 31 to 318.
void drawFrame(CgaScreen& screen) { screen.rectangle(FrameLeft, FrameTop, 319, FrameBottom, 2); }

void drawAnalemma(CgaScreen& screen) {
    for (const auto& [minutes, declination] : analemmaTable) {
        const int c = static_cast<int>(std::floor(columnOfTime(12.0f + minutes / 60.0f) + 0.5f));
        const int r = rowOfLatitude(declination);
        screen.line(c - 1, r, c + 1, r, 0);
        screen.line(c, r - 1, c, r + 1, 0);
    }
}

void drawPlaces(CgaScreen& screen, const HighlightedLocations& places, float greenwichHours) {
    for (int i = 0; i < places.count && i < HighlightedLocations::Capacity; ++i) {
        const HighlightedLocation& place = places.entries[i];
        const int row = rowOfLatitude(place.latitude);
        if (onMapRows(row)) screen.setPixel(localTimeColumn(place.longitude, greenwichHours), row, 3);
    }
}

// The terminator and frame must be in place before the fill, which they bound; the places come
// last so that no layer hides them.
void composeLayers(CgaScreen& screen, const ImageBlocks& blocks, const ComposeData& data) {
    screen.putXor(0, 0, blocks.panelImage);
    screen.putOr(0, 0, blocks.terminatorImage);
    drawFrame(screen);
    dayFill(screen, data.declinationDegrees, data.equationOfTimeHours);
    // Taking the terminator out again opens the frame where the line met it.
    screen.putXor(0, 0, blocks.terminatorImage);
    drawFrame(screen);
    screen.putOr(0, 0, blocks.figuresImage);
    drawAnalemma(screen);
    drawPlaces(screen, data.places, data.greenwichHours);
}

}  // namespace tellura::cgamap
