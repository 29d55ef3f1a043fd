/*
 * Finds, for each pixel of the globe's disc, the fractional column u and row v of the map to
 * sample there. The constructor fixes the view's axes and scales; row() then delivers one picture
 * row at a time. The disc is divided into square cells: prepareCellRow() computes exact positions
 * at their corners and marks the cells where interpolating between corners is accurate enough, and
 * row() uses exactRun() for the rest. The corner values of one cell row are kept between calls, so
 * rows asked for in order reuse them, and two threads must not call row() on the same object.
 */
#include "daynight/globe_texels.h"

#include <algorithm>
#include <cmath>

namespace tellura::daynight {

namespace {

constexpr float piF = 3.14159265358979f;

// Written with selections rather than branches, so that a row of them is
// computed as vectors.
inline float atan2Approximation(float y, float x) {
    // Folds the angle into the first eighth of the circle, where the ratio is 0..1 and the
    // polynomial holds, then unfolds it. For y = 1, x = -1 the ratio is 1, the polynomial gives
    // about pi / 4, and x < 0 turns it into 3 pi / 4. The floor under the divisor makes (0, 0)
    // give 0 instead of NaN.
    const float ax = x < 0 ? -x : x, ay = y < 0 ? -y : y;
    const float big = ax > ay ? ax : ay, small = ax > ay ? ay : ax;
    const float a = small / (big > 1e-30f ? big : 1e-30f);
    const float s = a * a;
    float r = a * (0.99997726f +
                   s * (-0.33262347f + s * (0.19354346f + s * (-0.11643287f + s * (0.05265332f + s * -0.01172120f)))));
    r = ay > ax ? piF / 2 - r : r;
    r = x < 0 ? piF - r : r;
    return y < 0 ? -r : r;
}

}  // namespace

float fastAtan2(float y, float x) { return atan2Approximation(y, x); }

GlobeTexels::GlobeTexels(const Projection& projection, const PreparedTextures& prepared) : prepared_(prepared) {
    const View view = viewFrom(projection.centre);
    for (int k = 0; k < 3; ++k) {
        east_[k] = static_cast<float>(view.east[k]);
        north_[k] = static_cast<float>(view.north[k]);
        toViewer_[k] = static_cast<float>(view.toViewer[k]);
    }
    uScale_ = prepared.mapWidth / (2.0f * piF);
    vScale_ = prepared.mapHeight / piF;
    mapWidth_ = static_cast<float>(prepared.mapWidth);
    centreX_ = projection.discCentreX;
    centreY_ = projection.discCentreY;
    radius_ = projection.discRadius;
    // A partial cell at the right edge has index width / cell at most, and its right corner is one
    // node further, hence the 2.
    columns_ = prepared.width / cell + 2;
    // The same disc coordinates as the prepared columns have.
    nodeX_.resize(columns_);
    middleX_.resize(columns_);
    for (int i = 0; i < columns_; ++i) {
        nodeX_[i] = static_cast<float>((cell * i + 0.5 - centreX_) / radius_);
        middleX_[i] = static_cast<float>((cell * i + cell / 2 + 0.5 - centreX_) / radius_);
    }
    for (auto* v : {&topU_, &topV_, &bottomU_, &bottomV_, &topMiddleU_, &topMiddleV_, &bottomMiddleU_,
                    &bottomMiddleV_, &leftMiddleU_, &leftMiddleV_, &middleU_, &middleV_})
        v->resize(columns_);
    interpolated_.resize(columns_);
}

void GlobeTexels::exactRun(const float* xs, float yy, int count, float* u, float* v) const {
    const float e0 = east_[0], e1 = east_[1], e2 = east_[2];
    const float n0 = yy * north_[0], n1 = yy * north_[1], n2 = yy * north_[2];
    const float t0 = toViewer_[0], t1 = toViewer_[1], t2 = toViewer_[2];
    const float uScale = uScale_, vScale = vScale_, yy2 = yy * yy;
    for (int k = 0; k < count; ++k) {
        const float xx = xs[k];
        const float r2 = xx * xx + yy2;
        // Height of the sphere above the disc. Positions beyond the limb are clamped to height 0,
        // so the root stays real; the latitude below comes from a ratio and therefore tolerates
        // the vector being slightly longer than 1.
        const float z = std::sqrt(1.0f - (r2 < 1.0f ? r2 : 1.0f));
        const float px = xx * e0 + n0 + z * t0;
        const float py = xx * e1 + n1 + z * t1;
        const float pz = xx * e2 + n2 + z * t2;
        const float lon = atan2Approximation(py, px);
        const float lat = atan2Approximation(pz, std::sqrt(px * px + py * py));
        // Whole numbers fall on texel centres: longitude 0 on a map 2048 wide gives 1024 - 0.5 =
        // 1023.5, midway between columns 1023 and 1024.
        u[k] = (lon + piF) * uScale - 0.5f;
        v[k] = (piF / 2 - lat) * vScale - 0.5f;
    }
}

MapPosition GlobeTexels::exact(int x, int y) const {
    MapPosition m;
    exactRun(prepared_.discX.data() + x, prepared_.discY[y], 1, &m.u, &m.v);
    return m;
}

void GlobeTexels::prepareCellRow(int j) {
    cellRow_ = j;
    // Cleared before the early return below, so a cell row that misses the disc leaves no marks
    // from the previous one.
    std::fill(interpolated_.begin(), interpolated_.end(), 0);
    const int y0 = cell * j, y1 = cell * (j + 1);
    // The widest row of the cell row decides the cells it needs.
    const double nearest = std::clamp(centreY_ - 0.5, static_cast<double>(y0), static_cast<double>(y1 - 1));
    const double dy = (centreY_ - (nearest + 0.5)) / radius_;
    // One pixel beyond the limb, so that the partly covered pixels there fall inside the range of
    // cells.
    const double edge = 1.0 + 1.0 / radius_;
    if (edge * edge - dy * dy <= 0) return;
    const double half = std::sqrt(edge * edge - dy * dy) * radius_;
    const int firstCell = std::max(0, static_cast<int>(std::floor(centreX_ - half)) / cell);
    const int lastCell = std::min(columns_ - 2, static_cast<int>(std::ceil(centreX_ + half)) / cell);
    const int nodes = lastCell + 2 - firstCell, cells = lastCell + 1 - firstCell;

    // The same disc coordinates as the prepared rows have.
    const auto rowY = [&](int y) { return static_cast<float>((centreY_ - (y + 0.5)) / radius_); };
    const float yTop = rowY(y0), yBottom = rowY(y1), yMiddle = rowY(y0 + cell / 2);
    const int f = firstCell;
    exactRun(nodeX_.data() + f, yTop, nodes, topU_.data() + f, topV_.data() + f);
    exactRun(nodeX_.data() + f, yBottom, nodes, bottomU_.data() + f, bottomV_.data() + f);
    exactRun(nodeX_.data() + f, yMiddle, nodes, leftMiddleU_.data() + f, leftMiddleV_.data() + f);
    exactRun(middleX_.data() + f, yTop, cells, topMiddleU_.data() + f, topMiddleV_.data() + f);
    exactRun(middleX_.data() + f, yBottom, cells, bottomMiddleU_.data() + f, bottomMiddleV_.data() + f);
    exactRun(middleX_.data() + f, yMiddle, cells, middleU_.data() + f, middleV_.data() + f);

    const float w = mapWidth_;
    // Moves u by a whole map width when that brings it nearer to the reference. With w = 2048, u =
    // 3 next to 2046 becomes 2051; without this, a cell across the map's seam would sweep back
    // over the whole map. Positions from row() can therefore lie past either side of the map.
    const auto near = [w](float u, float reference) {
        return u - reference > w / 2 ? u - w : (reference - u > w / 2 ? u + w : u);
    };
    for (int i = firstCell; i <= lastCell; ++i) {
        const float x0 = nodeX_[i], x1 = nodeX_[i + 1];
        // The disc is convex, so four corners inside put the whole cell inside; cells cut by the
        // limb stay exact.
        bool inside = true;
        for (float x : {x0, x1})
            for (float y : {yTop, yBottom}) inside = inside && x * x + y * y <= 1.0f;
        if (!inside) continue;
        const float a = topU_[i], b = near(topU_[i + 1], a), c = near(bottomU_[i], a), d = near(bottomU_[i + 1], a);
        const float av = topV_[i], bv = topV_[i + 1], cv = bottomV_[i], dv = bottomV_[i + 1];
        // Compares exact positions with interpolated ones at the middles of the four sides and of
        // the cell, where the interpolated value is a plain average of corners. One miss beyond
        // the tolerance, as near a pole where longitude turns quickly, keeps the cell exact.
        const struct {
            float exactU, exactV, u, v;
        } checks[] = {{topMiddleU_[i], topMiddleV_[i], (a + b) / 2, (av + bv) / 2},
                      {bottomMiddleU_[i], bottomMiddleV_[i], (c + d) / 2, (cv + dv) / 2},
                      {leftMiddleU_[i], leftMiddleV_[i], (a + c) / 2, (av + cv) / 2},
                      {leftMiddleU_[i + 1], leftMiddleV_[i + 1], (b + d) / 2, (bv + dv) / 2},
                      {middleU_[i], middleV_[i], (a + b + c + d) / 4, (av + bv + cv + dv) / 4}};
        bool close = true;
        for (const auto& k : checks)
            close = close && std::fabs(near(k.exactU, a) - k.u) <= interpolationTolerance &&
                    std::fabs(k.exactV - k.v) <= interpolationTolerance;
        interpolated_[i] = close;
    }
}

// Fills u and v from first up to but not including last, indexed by picture column, and leaves
// other entries untouched.
void GlobeTexels::row(int y, int first, int last, float* u, float* v) {
    const int j = y / cell;
    if (j != cellRow_) prepareCellRow(j);
    const float t = static_cast<float>(y - cell * j) / cell;
    const float w = mapWidth_;
    const auto near = [w](float value, float reference) {
        return value - reference > w / 2 ? value - w : (reference - value > w / 2 ? value + w : value);
    };
    const float* const discX = prepared_.discX.data();
    const float yy = prepared_.discY[y];
    int exactFrom = first;   // the start of a run of exact cells
    for (int i = first / cell; i * cell < last; ++i) {
        const int x0 = std::max(first, i * cell), x1 = std::min(last, (i + 1) * cell);
        if (!interpolated_[i]) continue;
        // Neighbouring exact cells are gathered and computed in one call, either here when an
        // interpolated cell follows or after the loop.
        if (exactFrom < x0) exactRun(discX + exactFrom, yy, x0 - exactFrom, u + exactFrom, v + exactFrom);
        exactFrom = x1;
        const float a = topU_[i], b = near(topU_[i + 1], a), c = near(bottomU_[i], a), d = near(bottomU_[i + 1], a);
        const float leftU = a + t * (c - a), rightU = b + t * (d - b);
        const float leftV = topV_[i] + t * (bottomV_[i] - topV_[i]);
        const float rightV = topV_[i + 1] + t * (bottomV_[i + 1] - topV_[i + 1]);
        const float stepU = (rightU - leftU) / cell, stepV = (rightV - leftV) / cell;
        if (x1 - x0 == cell) {   // a whole cell: a fixed count, as vectors
            float* const cu = u + x0;
            float* const cv = v + x0;
            for (int k = 0; k < cell; ++k) {
                cu[k] = leftU + static_cast<float>(k) * stepU;
                cv[k] = leftV + static_cast<float>(k) * stepV;
            }
            continue;
        }
        for (int x = x0; x < x1; ++x) {
            // Counted from the cell's left corner, not from x0, so a clipped cell gives its pixels
            // the same positions as a whole one.
            const float s = static_cast<float>(x - i * cell);
            u[x] = leftU + s * stepU;
            v[x] = leftV + s * stepV;
        }
    }
    if (exactFrom < last) exactRun(discX + exactFrom, yy, last - exactFrom, u + exactFrom, v + exactFrom);
}

}  // namespace tellura::daynight
