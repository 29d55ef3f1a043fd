/*
 * Draws the world map with its two halves exchanged, then the zone numbers above and a key hint
 * below. The halves travel through the caller's image blocks, whose former contents are
 * overwritten.
 */
#include "cgamap/zonemap.h"

#include "cgamap/geometry.h"
#include "cgamap/strokefont.h"
#include "core/lineinput.h"

namespace tellura::cgamap {

namespace {

// Zones 02, 01, 00, 23, ..., 03 from left to right, each over its zone.
void drawZoneNumbers(StrokePen& pen) {
    pen.setColour(3);
    for (int k = 26; k >= 3; --k) {
        const float x = columnOfLongitude(static_cast<float>(15 * k - 210));
        // k = 26 gives longitude 180 and zone 2, k = 24 gives 150 and zone 0; k = 23 gives 135 and
        // -1, which wraps to 23.
        int zone = k - 24;
        if (zone < 0) zone += 24;
        pen.moveTo(pixelOf(x + 3), 15);
        pen.digit(zone / 10);
        pen.moveTo(pixelOf(x + 7), 15);
        pen.digit(zone % 10);
    }
}

void drawReturnHint(CgaScreen& screen, StrokePen& pen) {
    screen.movePen(100, 199, 3);
    pen.setColour(3);
    for (const char* word : {"PRESS", "ANY", "KEY", "TO", "RETURN", "TO", "TELLURA"}) {
        pen.text(word);
        // Added to the one-pixel gap after the last letter, this leaves four blank pixels between
        // words.
        pen.skip(3);
    }
}

}  // namespace

void drawZoneMap(CgaScreen& screen, TextConsole& console, ImageBlocks& blocks) {
    console.setMode(DisplayMode::Cga320);
    loadWorldMap(screen);
    blocks.bodyImage = screen.capture(30, 0, 144, 199);
    blocks.columnImage = screen.capture(145, 0, 318, 199);
    // Must come after both captures and before the puts: XOR on colour 0 reproduces the pieces
    // unchanged.
    screen.clear();
    // The right piece is 174 columns wide and fills 30 to 203; the left one, 115 wide, follows
    // from 204 to 318. The frame then runs just outside them.
    screen.putXor(30, 0, blocks.columnImage);
    screen.putXor(204, 0, blocks.bodyImage);
    screen.rectangle(29, 17, 319, 187, 2);
    StrokePen pen(screen);
    drawZoneNumbers(pen);
    drawReturnHint(screen, pen);
}

void showZoneMap(Session& session, ImageBlocks& blocks) {
    drawZoneMap(session.pc.cga, session.pc.console, blocks);
    waitKey(session.pc.console);
    session.pc.console.setMode(DisplayMode::Text25);
}

}  // namespace tellura::cgamap
