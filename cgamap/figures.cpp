#include "cgamap/figures.h"

#include "cgamap/geometry.h"

namespace tellura::cgamap {

namespace {

struct MoonPhase {
    float olderThan;   // the age must be greater than this
    MoonShape rows;
};

// Tried from the top down; the new-Moon outline is also the fall-through.
constexpr MoonShape newMoon{".####..", "#....#.", "#....#.", "#....#.", "#....#.", ".####.."};
constexpr MoonPhase moonPhases[] = {
    {28.5f, newMoon},
    {24.0f, {"..##...", ".##....", ".#.....", ".#.....", ".##....", "..##..."}},   // waning crescent
    {20.3f, {"..##...", ".###...", ".###...", ".###...", ".###...", "..##..."}},   // last quarter
    {16.6f, {"..###..", ".#####.", ".#####.", ".#####.", ".#####.", "..###.."}},   // waning gibbous
    {12.9f, {"..####.", ".######", ".######", ".######", ".######", "..####."}},   // full
    {9.2f, {"..###..", ".#####.", ".#####.", ".#####.", ".#####.", "..###.."}},    // waxing gibbous
    {5.5f, {"...##..", "...###.", "...###.", "...###.", "...###.", "...##.."}},    // first quarter
    {1.0f, {"...##..", "....##.", ".....#.", ".....#.", "....##.", "...##.."}},    // waxing crescent
};

}  // namespace

// The figures are placed by their centre pixel: rounding each of their
// pixels on its own would pull a figure on a half pixel out of shape.
void sunFigure(CgaScreen& screen, float x, float y) {
    const int cx = pixelOf(x), cy = pixelOf(y);
    screen.circle(cx, cy, 2, 3);
    screen.floodFill(cx, cy, 3, 3);
    constexpr int rays[8][2] = {{-4, 0}, {4, 0}, {0, -4}, {0, 4},
                                {3, 3},  {3, -3}, {-3, 3}, {-3, -3}};
    for (const auto& ray : rays) screen.setPixel(cx + ray[0], cy + ray[1], 3);
}

const MoonShape& moonShapeForAge(float ageDays) {
    for (const auto& phase : moonPhases)
        if (ageDays > phase.olderThan) return phase.rows;
    return newMoon;
}

void moonPhaseGlyph(CgaScreen& screen, float x, float y, float ageDays) {
    const MoonShape& rows = moonShapeForAge(ageDays);
    const int left = pixelOf(x) - 3, top = pixelOf(y) - 2;
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 7; ++column)
            if (rows[row][column] == '#') screen.setPixel(left + column, top + row, 3);
}

}  // namespace tellura::cgamap
