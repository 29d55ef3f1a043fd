// Drawing shared by the VGA and CGA screens: one byte per pixel.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/pc.h"
#include "platform/emu/machine.h"

namespace tellura::emu {

// The bounding box of the pixels an operation really changed.
struct ChangeBox {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;   // inclusive
    void add(int x, int y) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    bool empty() const { return x1 < x0; }
};

// Sets one pixel when it is on the screen and differs.
inline void plotChanged(std::uint8_t* pixels, int width, int height, int x, int y, std::uint8_t v, ChangeBox& box) {
    if (unsigned(x) >= unsigned(width) || unsigned(y) >= unsigned(height)) return;
    std::uint8_t& p = pixels[y * width + x];
    if (p != v) {
        p = v;
        box.add(x, y);
    }
}

// Bresenham from the first point to the second; the style's bits (bit 15
// first) decide pixel by pixel, continuing from `phase`. Only the steps
// whose major coordinate lies on a width x height screen are walked, so a
// line costs at most a screen's width or height however far its ends lie;
// the pixels, and the style's phase at each, are those of the whole line.
template <class Plot>
void rasterLine(int x1, int y1, int x2, int y2, std::uint16_t style, unsigned& phase, int width, int height,
                Plot plot) {
    using I = std::int64_t;
    using U = std::uint64_t;
    const I dx = std::abs(I(x2) - x1), dy = std::abs(I(y2) - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    const bool alongX = dx >= dy;
    const I a = alongX ? dx : dy, b = alongX ? dy : dx;   // major and minor extent
    const unsigned phase0 = phase;
    phase += unsigned(U(a) + 1);

    // The steps i (0..a) whose major coordinate is on the screen.
    const I major = alongX ? x1 : y1, limit = alongX ? width : height;
    const int step = alongX ? sx : sy;
    I first = step > 0 ? -major : major - (limit - 1);
    I last = step > 0 ? limit - 1 - major : major;
    first = std::max<I>(first, 0);
    last = std::min<I>(last, a);
    if (first > last) return;

    // The state at step `first` in closed form: the loop below keeps its
    // error within [ceil(a/2) - b, ceil(a/2) - b + a) and moves the major
    // coordinate every step, so after i steps the minor one has moved
    // k = ceil((i b - floor(a/2)) / a) times (none while that is negative).
    // Unsigned: i b < 2^64 for extents below 2^32; the error is small, so its
    // sum taken modulo 2^64 is exact.
    const U ib = U(first) * U(b), half = U(a) / 2;
    const U k = a == 0 || ib < half ? 0 : (ib - half + U(a) - 1) / U(a);
    const I majorError = I(U(a - b) - ib + k * U(a));   // a - b - i b + k a
    I err = alongX ? majorError : -majorError;
    I x = x1 + (alongX ? I(sx) * first : I(sx) * I(k));
    I y = y1 + (alongX ? I(sy) * I(k) : I(sy) * first);

    for (I i = first;; ++i) {
        if (style & (0x8000u >> ((phase0 + unsigned(i)) & 15))) plot(int(x), int(y));
        if (i == last) break;
        const I e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x += sx;
        }
        if (e2 < dx) {
            err += dx;
            y += sy;
        }
    }
}

// Outline of a rectangle, the style running on round it: top left to
// right, right side down, bottom right to left, left side up. Only the
// sides and stretches on a width x height screen are walked.
template <class Plot>
void rasterBox(int x1, int y1, int x2, int y2, std::uint16_t style, int width, int height, Plot plot) {
    using I = std::int64_t;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const I w = I(x2) - x1, h = I(y2) - y1;
    auto dot = [&](I x, I y, I phase) {
        if (style & (0x8000u >> (phase & 15))) plot(int(x), int(y));
    };
    const bool topOn = y1 >= 0 && y1 < height, bottomOn = y2 >= 0 && y2 < height;
    const bool leftOn = x1 >= 0 && x1 < width, rightOn = x2 >= 0 && x2 < width;
    const I left = std::max<I>(x1, 0), right = std::min<I>(x2, width - 1);
    const I top = std::max<I>(y1, 0), bottom = std::min<I>(y2, height - 1);
    if (topOn)
        for (I x = left; x <= right; ++x) dot(x, y1, x - x1);
    if (h == 0) return;
    if (rightOn)
        for (I y = std::max<I>(top, I(y1) + 1); y <= bottom; ++y) dot(x2, y, w + 1 + (y - y1 - 1));
    const I bottomStart = w + 1 + h;
    if (w != 0 && bottomOn)
        for (I x = left; x <= std::min<I>(right, I(x2) - 1); ++x) dot(x, y2, bottomStart + (x2 - 1 - x));
    const I leftStart = bottomStart + w;
    if (leftOn)
        for (I y = std::max<I>(top, I(y1) + 1); y <= std::min<I>(bottom, I(y2) - 1); ++y)
            dot(x1, y, leftStart + (y2 - 1 - y));
}

// Every pixel 4-connected to the seed through pixels that are not the
// border value takes the fill value; a seed on the border fills nothing.
// Span filling: whole runs at a time, each pixel tested about twice. While
// it runs, painted pixels carry bit 7 (pixel values are at most 4 bits), so
// no pixel is painted twice even when fill and border differ.
// Returns the rectangle it covered, empty when nothing changed.
inline Rect scanlineFill(std::uint8_t* pixels, int width, int height, int x, int y, std::uint8_t fill,
                         std::uint8_t border) {
    if (x < 0 || y < 0 || x >= width || y >= height || pixels[y * width + x] == border) return Rect{};
    constexpr std::uint8_t Painted = 0x80;
    const std::uint8_t mark = std::uint8_t(fill | Painted);
    auto inside = [&](const std::uint8_t* row, int px) {
        const std::uint8_t p = row[px];
        return p != border && !(p & Painted);
    };
    bool changed = false;
    int top = y, bottom = y, left = x, right = x;
    auto paint = [&](std::uint8_t* row, int from, int to, int py) {   // [from, to)
        for (int px = from; px < to; ++px) {
            changed |= row[px] != fill;
            row[px] = mark;
        }
        left = std::min(left, from);
        right = std::max(right, to - 1);
        top = std::min(top, py);
        bottom = std::max(bottom, py);
    };
    struct Span {
        int x1, x2, y, dy;
    };
    std::vector<Span> stack;
    stack.reserve(256);
    stack.push_back({x, x, y, 1});
    stack.push_back({x, x, y - 1, -1});
    while (!stack.empty()) {
        Span s = stack.back();
        stack.pop_back();
        if (s.y < 0 || s.y >= height) continue;
        std::uint8_t* row = pixels + s.y * width;
        int x1 = s.x1, x2 = s.x2;
        int cx = x1;
        if (inside(row, cx)) {
            int l = cx;
            while (l > 0 && inside(row, l - 1)) --l;
            paint(row, l, cx, s.y);
            if (l < x1) stack.push_back({l, x1 - 1, s.y - s.dy, -s.dy});
            cx = l;
        }
        while (x1 <= x2) {
            int r = x1;
            while (r < width && inside(row, r)) ++r;
            paint(row, x1, r, s.y);
            x1 = r;
            if (x1 > cx) stack.push_back({cx, x1 - 1, s.y + s.dy, s.dy});
            if (x1 - 1 > x2) stack.push_back({x2 + 1, x1 - 1, s.y - s.dy, -s.dy});
            ++x1;
            while (x1 < x2 && !inside(row, x1)) ++x1;
            cx = x1;
        }
    }
    for (int py = top; py <= bottom; ++py) {
        std::uint8_t* row = pixels + py * width;
        for (int px = left; px <= right; ++px) row[px] &= std::uint8_t(~Painted);
    }
    return changed ? Rect{left, top, right + 1, bottom + 1} : Rect{};
}

// A rectangle of pixels (corners in any order), cut to the screen: what
// lies off it is not part of the block, so no capture is larger than the
// screen (one wholly off it is empty).
inline ImageBlock captureBlock(const std::uint8_t* pixels, int width, int height, int x1, int y1, int x2, int y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, width - 1);
    y2 = std::min(y2, height - 1);
    ImageBlock block;
    if (x1 > x2 || y1 > y2) return block;
    block.width = x2 - x1 + 1;
    block.height = y2 - y1 + 1;
    block.pixels.resize(std::size_t(block.width) * std::size_t(block.height));
    for (int y = y1; y <= y2; ++y)
        std::copy_n(pixels + std::size_t(y) * width + x1, block.width,
                    block.pixels.begin() + std::ptrdiff_t(std::size_t(y - y1) * block.width));
    return block;
}

// Combines a block into the screen with its top-left corner at (x, y);
// the parts off the screen are dropped. Returns the rectangle really changed.
template <class Combine>
Rect putBlock(std::uint8_t* pixels, int width, int height, int x, int y, const ImageBlock& block, Combine combine) {
    using I = std::int64_t;
    const int bx0 = int(std::clamp<I>(-I(x), 0, block.width)), by0 = int(std::clamp<I>(-I(y), 0, block.height));
    const int bx1 = int(std::clamp<I>(I(width) - x, 0, block.width));
    const int by1 = int(std::clamp<I>(I(height) - y, 0, block.height));
    if (bx0 >= bx1 || by0 >= by1 || block.pixels.size() < std::size_t(block.width) * block.height) return Rect{};
    ChangeBox box;
    for (int by = by0; by < by1; ++by) {
        std::uint8_t* dst = pixels + (y + by) * width + x;
        const std::uint8_t* src = block.pixels.data() + std::size_t(by) * block.width;
        for (int bx = bx0; bx < bx1; ++bx) {
            const std::uint8_t v = combine(dst[bx], src[bx]);
            if (v != dst[bx]) {
                dst[bx] = v;
                box.add(x + bx, y + by);
            }
        }
    }
    return box.empty() ? Rect{} : Rect{box.x0, box.y0, box.x1 + 1, box.y1 + 1};
}

}  // namespace tellura::emu
