#include "vgamap/combine.h"

namespace tellura::vgamap {

namespace {
constexpr int UpperTop = 34, UpperBottom = 240, LowerTop = 241;
constexpr int RightEdge = 638;   // column 639 is left to the frame
}  // namespace

void shiftAndCombine(VgaScreen& vga, const ScreenImage& shading, const MapShift& shift) {
    int s = shift.shift, x = shift.split;
    // A1/A3: map columns 63..X; A2/A4: X+3..638. The two columns between are
    // lost, and the right-hand part stops one row short (445, not 446).
    ImageBlock a1 = vga.capture(FrameLeft, UpperTop, x, UpperBottom);
    ImageBlock a3 = vga.capture(FrameLeft, LowerTop, x, FrameBottom);
    bool rightPart = x + 3 <= RightEdge;
    ImageBlock a2, a4;
    if (rightPart) {
        a2 = vga.capture(x + 3, UpperTop, RightEdge, UpperBottom);
        a4 = vga.capture(x + 3, LowerTop, RightEdge, FrameBottom - 1);
    }
    vga.clear();
    loadScreen(vga, shading);
    if (rightPart) {
        vga.putOr(FrameLeft + 2, UpperTop, a2);
        vga.putOr(FrameLeft + 2, LowerTop, a4);
    }
    vga.putOr(s, UpperTop, a1);
    vga.putOr(s, LowerTop, a3);
}

}  // namespace tellura::vgamap
