#include "vgamap/combine.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tellura::vgamap {

namespace {
constexpr int UpperTop = 34, UpperBottom = 240, LowerTop = 241;
constexpr int RightEdge = 638;   // column 639 is left to the frame
constexpr int Width = VgaScreen::Width, Height = VgaScreen::Height;

// A rectangle of the unshifted screen, columns x1..x2 and rows y1..y2, ORed
// in at column `to` of the same rows.
struct Piece {
    int x1, x2, y1, y2, to;
};

// One row of a piece: what lies off the screen on either side is dropped.
void orRow(const std::uint8_t* from, std::uint8_t* into, const Piece& p) {
    int first = std::max({p.x1, 0, p.x1 - p.to});
    int last = std::min({p.x2, Width - 1, Width - 1 - p.to + p.x1});
    std::uint8_t* to = into - p.x1 + p.to;
    int x = first;
    // Eight pixels at a time; attributes have four bits.
    for (; x + 8 <= last + 1; x += 8) {
        std::uint64_t a, b;
        std::memcpy(&a, to + x, 8);
        std::memcpy(&b, from + x, 8);
        a = (a | b) & 0x0F0F0F0F0F0F0F0Full;
        std::memcpy(to + x, &a, 8);
    }
    for (; x <= last; ++x) to[x] = std::uint8_t((to[x] | from[x]) & 15);
}
}  // namespace

void shiftAndCombine(VgaScreen& vga, const ScreenImage& shading, const MapShift& shift) {
    int s = shift.shift, x = shift.split;
    // A1/A3: map columns 63..X; A2/A4: X+3..638. The two columns between are
    // lost, and the right-hand part stops one row short (445, not 446).
    Piece pieces[4];
    int count = 0;
    pieces[count++] = {std::min(FrameLeft, x), std::max(FrameLeft, x), UpperTop, UpperBottom, s};
    pieces[count++] = {std::min(FrameLeft, x), std::max(FrameLeft, x), LowerTop, FrameBottom, s};
    if (x + 3 <= RightEdge) {
        pieces[count++] = {x + 3, RightEdge, UpperTop, UpperBottom, FrameLeft + 2};
        pieces[count++] = {x + 3, RightEdge, LowerTop, FrameBottom - 1, FrameLeft + 2};
    }

    // Composed in place, row by row: a piece takes only from its own row,
    // so one row of the map kept aside is all the copy needed. The text
    // cells go as a clear of the screen would take them.
    std::uint8_t mapRow[Width];
    std::uint8_t* screen = vga.attributes();
    for (int y = 0; y < Height; ++y) {
        std::uint8_t* into = screen + std::size_t(y) * Width;
        std::memcpy(mapRow, into, Width);
        std::memcpy(into, shading.pixels.data() + std::size_t(y) * Width, Width);
        for (int i = 0; i < count; ++i)
            if (y >= pieces[i].y1 && y <= pieces[i].y2) orRow(mapRow, into, pieces[i]);
    }
    vga.clearTextCells();
    vga.touch();
}

}  // namespace tellura::vgamap
