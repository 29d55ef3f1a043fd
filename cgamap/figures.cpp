#include "cgamap/figures.h"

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

void sunFigure(CgaScreen& screen, float x, float y) {
    screen.circle(x, y, 2, 3);
    screen.floodFill(x, y, 3, 3);
    constexpr int rays[8][2] = {{-4, 0}, {4, 0}, {0, -4}, {0, 4},
                                {3, 3},  {3, -3}, {-3, 3}, {-3, -3}};
    for (const auto& ray : rays) screen.setPixel(x + ray[0], y + ray[1], 3);
}

const MoonShape& moonShapeForAge(float ageDays) {
    for (const auto& phase : moonPhases)
        if (ageDays > phase.olderThan) return phase.rows;
    return newMoon;
}

void moonPhaseGlyph(CgaScreen& screen, float x, float y, float ageDays) {
    const MoonShape& rows = moonShapeForAge(ageDays);
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 7; ++column)
            if (rows[row][column] == '#')
                screen.setPixel(x - 3 + column, y - 2 + row, 3);
}

}  // namespace tellura::cgamap
