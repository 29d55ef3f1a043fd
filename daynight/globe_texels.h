// Where the pixels of the globe fall on its maps. Computing a longitude and
// a latitude at every pixel is most of a globe's cost, so they are computed
// exactly at a grid of nodes a cell apart and interpolated bilinearly in
// between; a cell is only interpolated where the whole of it lies on the
// disc and the interpolation, checked against the exact value at its
// middle and the middles of its sides, is off by less than
// interpolationTolerance of a texel. Other cells (the limb, a pole in view,
// where the view bends the maps too fast) take the exact value at every
// pixel.
#pragma once

#include <vector>

#include "daynight/daynight.h"
#include "daynight/layout.h"

namespace tellura::daynight {

// A place on a map, in texels: u east of the map's left edge, v down from
// its top, texel centres at whole numbers. u may lie a map's width beyond
// either edge (the map wraps round).
struct MapPosition {
    float u = 0, v = 0;
};

class GlobeTexels {
public:
    static constexpr int cell = 8;
    static constexpr float interpolationTolerance = 1.0f / 8;

    GlobeTexels(const Projection& projection, const PreparedTextures& prepared);

    // Row y's map positions for the columns [first, last), into u[x], v[x].
    // The same row gives the same positions whatever rows came before.
    void row(int y, int first, int last, float* u, float* v);

    // The position of one pixel by the exact formula, as the cells that
    // cannot be interpolated take it.
    MapPosition exact(int x, int y) const;

private:
    // The exact positions of the points (xs[k], yy), k < count.
    void exactRun(const float* xs, float yy, int count, float* u, float* v) const;
    void prepareCellRow(int j);

    float east_[3], north_[3], toViewer_[3];
    float uScale_, vScale_, mapWidth_;
    double centreX_, centreY_, radius_;
    const PreparedTextures& prepared_;
    int columns_;   // nodes a row
    std::vector<float> nodeX_, middleX_;   // the nodes' and the cells' middles' disc x
    // For the row of cells j: u and v of the nodes on its top and bottom
    // edges, of the middles of the top and bottom edges, of the left edges
    // and of the cells; whether a cell is interpolated.
    int cellRow_ = -1;
    std::vector<float> topU_, topV_, bottomU_, bottomV_, topMiddleU_, topMiddleV_, bottomMiddleU_, bottomMiddleV_,
        leftMiddleU_, leftMiddleV_, middleU_, middleV_;
    std::vector<unsigned char> interpolated_;
};

// atan2 to about 1e-5 radians, enough to pick a texel.
float fastAtan2(float y, float x);

}  // namespace tellura::daynight
