/*
 * Draws the Sun and Moon figures around a centre point from vertical strokes and chains of
 * relative lines, all in FigureColour. The Sun is a closed outline that is flood-filled and ringed
 * with single pixels. The Moon's shape is chosen by age, and one set of routines serves both
 * halves of the month through a side factor of +1 or -1.
 */
#include "vgamap/figures.h"

namespace tellura::vgamap {

namespace {

// An offset from the previous line's end in outline(), but from the figure's centre in the Sun's
// ray table.
struct Step {
    int dx, dy;
};

void outline(VgaScreen& vga, int x1, int y1, int x2, int y2, std::initializer_list<Step> steps) {
    vga.line(x1, y1, x2, y2, FigureColour);
    for (Step step : steps) vga.lineRelative(step.dx, step.dy, FigureColour);
}

void column(VgaScreen& vga, int x, int top, int bottom) { vga.line(x, top, x, bottom, FigureColour); }

// The lit columns of a Moon figure, one side: offsets from x with their
// vertical extent. side = +1 for the right side, -1 mirrored.
void halfLit(VgaScreen& vga, int x, int y, int side) {
    for (int dx = 0; dx <= 2; ++dx) column(vga, x + side * dx, y - 3, y + 4);
    column(vga, x + side * 3, y - 2, y + 3);
    column(vga, x + side * 4, y - 1, y + 2);
}

// The half figure plus two shortening columns beyond x: with side +1 it spans x - 2 to x + 4.
void gibbous(VgaScreen& vga, int x, int y, int side) {
    halfLit(vga, x, y, side);
    column(vga, x - side * 1, y - 2, y + 3);
    column(vga, x - side * 2, y - 1, y + 2);
}

void crescent(VgaScreen& vga, int x, int y, int side) {
    outline(vga, x, y - 3, x + side * 2, y - 3,
            {{0, 1}, {side * 1, 0}, {0, 5}, {-side * 1, 0}, {0, 1}, {-side * 2, 0}});
    column(vga, x + side * 4, y - 1, y + 2);
}

void newMoon(VgaScreen& vga, int x, int y) {
    outline(vga, x - 2, y - 3, x + 2, y - 3,
            {{2, 2}, {0, 3}, {-2, 2}, {-4, 0}, {-2, -2}, {0, -3}, {2, -2}});
}

void fullMoon(VgaScreen& vga, int x, int y) {
    column(vga, x - 4, y - 1, y + 2);
    column(vga, x + 4, y - 1, y + 2);
    column(vga, x - 3, y - 2, y + 3);
    column(vga, x + 3, y - 2, y + 3);
    for (int dx = -2; dx <= 2; ++dx) column(vga, x + dx, y - 3, y + 4);
}

}  // namespace

void drawSunFigure(VgaScreen& vga, int x, int y) {
    outline(vga, x - 1, y - 3, x + 2, y - 3,
            {{2, 2}, {0, 2}, {-2, 2}, {-3, 0}, {-2, -2}, {0, -2}, {2, -2}});
    // The fill stops at FigureColour, so the outline above must end where it began, at (x - 1, y -
    // 3), or the fill would leak out.
    vga.floodFill(x, y, FigureColour, FigureColour);
    const Step rays[] = {{3, -5}, {6, -2}, {6, 2}, {3, 5}, {-2, 5}, {-5, 2}, {-5, -2}, {-2, -5}};
    for (Step ray : rays) vga.setPixel(x + ray.dx, y + ray.dy, FigureColour);
}

void drawMoonFigure(VgaScreen& vga, int x, int y, float ageDays) {
    float a = ageDays;
    // Tested from the oldest age down, so each branch needs just its lower bound. Age 14.8 fails
    // the tests down to 16.6, passes 12.9 and gives the full Moon.
    if (a > 28.5f) newMoon(vga, x, y);
    else if (a > 24.0f) crescent(vga, x, y, +1);
    else if (a > 20.3f) halfLit(vga, x, y, +1);
    else if (a > 16.6f) gibbous(vga, x, y, +1);
    else if (a > 12.9f) fullMoon(vga, x, y);
    else if (a > 9.2f) gibbous(vga, x, y, -1);
    else if (a > 5.5f) halfLit(vga, x, y, -1);
    else if (a > 1.0f) crescent(vga, x, y, -1);
    else newMoon(vga, x, y);
}

}  // namespace tellura::vgamap
