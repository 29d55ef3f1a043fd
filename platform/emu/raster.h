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
// first) decide pixel by pixel, continuing from `phase`.
template <class Plot>
void rasterLine(int x1, int y1, int x2, int y2, std::uint16_t style, unsigned& phase, Plot plot) {
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx - dy;
    for (;;) {
        if (style & (0x8000u >> (phase++ & 15))) plot(x1, y1);
        if (x1 == x2 && y1 == y2) break;
        const int e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x1 += sx;
        }
        if (e2 < dx) {
            err += dx;
            y1 += sy;
        }
    }
}

// Outline of a rectangle, each pixel once, the style running on round it.
template <class Plot>
void rasterBox(int x1, int y1, int x2, int y2, std::uint16_t style, Plot plot) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    unsigned phase = 0;
    auto dot = [&](int x, int y) {
        if (style & (0x8000u >> (phase++ & 15))) plot(x, y);
    };
    for (int x = x1; x <= x2; ++x) dot(x, y1);
    if (y2 == y1) return;
    for (int y = y1 + 1; y <= y2; ++y) dot(x2, y);
    if (x2 != x1)
        for (int x = x2 - 1; x >= x1; --x) dot(x, y2);
    for (int y = y2 - 1; y > y1; --y) dot(x1, y);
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

// A rectangle of pixels (corners in any order); what lies off the screen
// is captured as 0.
inline ImageBlock captureBlock(const std::uint8_t* pixels, int width, int height, int x1, int y1, int x2, int y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    ImageBlock block;
    block.width = x2 - x1 + 1;
    block.height = y2 - y1 + 1;
    block.pixels.assign(std::size_t(block.width) * block.height, 0);
    for (int y = std::max(y1, 0); y <= std::min(y2, height - 1); ++y)
        for (int x = std::max(x1, 0); x <= std::min(x2, width - 1); ++x)
            block.pixels[std::size_t(y - y1) * block.width + (x - x1)] = pixels[y * width + x];
    return block;
}

// Combines a block into the screen with its top-left corner at (x, y);
// the parts off the screen are dropped. Returns the rectangle really changed.
template <class Combine>
Rect putBlock(std::uint8_t* pixels, int width, int height, int x, int y, const ImageBlock& block, Combine combine) {
    const int bx0 = std::max(0, -x), by0 = std::max(0, -y);
    const int bx1 = std::min(block.width, width - x), by1 = std::min(block.height, height - y);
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
