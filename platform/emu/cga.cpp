/*
 * Keeps the 320-pixel-wide CGA picture as one byte per pixel, holding a colour from 0 to 3, and
 * draws into it for the programs. Drawing calls round their coordinates with toPixel(), change
 * pixels_ and collect the touched area, which changed() hands to the machine as a dirty rectangle
 * while this mode is on show. The drawing calls also share a pen position, which lineFromPen()
 * continues from. loadMemory() and memory() translate between the pixels and the adapter's packed,
 * two-bank memory layout, with gaps_ keeping the bytes that no pixel stands for.
 */
#include <cmath>

#include "platform/emu/font.h"
#include "platform/emu/machine.h"
#include "platform/emu/raster.h"

namespace tellura::emu {

namespace {
// Even rows lie in the first bank and odd rows in the second, 80 bytes a row with four pixels to
// the byte. A bank's 100 rows take 8000 bytes, so 192 bytes are left over at its end.
constexpr int BankBytes = 8192;
constexpr int RowBytes = 80;
// The mode's square-pixel correction: a circle is 5/6 as tall as wide.
constexpr double Aspect = 4.0 / 3.0 * 200.0 / 320.0;
}  // namespace

// gaps_ spans the whole memory, not just the leftover bytes, so that a memory address indexes it
// directly and memory() can start from a copy of it.
EmuCga::EmuCga(Machine& machine)
    : m_(machine), pixels_(std::size_t(Width) * Height, 0), gaps_(MemoryBytes, 0) {}

// Rounds to the nearest pixel, halves to the even one in the default rounding mode: 2.5 gives 2
// and 3.5 gives 4. The limit avoids an undefined conversion to int and leaves room for sums such
// as cx + dx in circle(). The test is written in the negative so that a NaN fails it too and
// becomes -1000000.
int EmuCga::toPixel(double v) {
    if (!(v > -1e6 && v < 1e6)) return v > 0 ? 1000000 : -1000000;
    return int(std::nearbyint(v));
}

// The corners are inclusive, while the right and bottom edges of a Rect are not, hence the + 1. In
// another mode the pixels still change, but nothing is marked for redrawing.
void EmuCga::changed(int x0, int y0, int x1, int y1) {
    if (!m_.showsMode(DisplayMode::Cga320) || x1 < 0 || y1 < 0) return;
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    m_.markDirty(Rect{std::max(x0, 0), std::max(y0, 0), std::min(x1 + 1, int(Width)),
                      std::min(y1 + 1, int(Height))});
}

void EmuCga::changed(const ChangeBox& box) {
    if (!box.empty()) changed(box.x0, box.y0, box.x1, box.y1);
}

void EmuCga::touch() { changed(0, 0, Width - 1, Height - 1); }

// While this mode is on show the text cells are blanked and the cursor sent home as well, so that
// they agree with the pixels. It calls clearCells() because the console's own clear() calls this
// method in CGA mode and the two would recurse.
void EmuCga::clear() {
    std::fill(gaps_.begin(), gaps_.end(), 0);
    if (m_.showsMode(DisplayMode::Cga320)) {
        m_.console.clearCells();
        m_.console.locate(1, 1);
    }
    // A picture that is already black is not marked dirty, so repeated clears cost no redraw.
    if (std::all_of(pixels_.begin(), pixels_.end(), [](std::uint8_t p) { return p == 0; })) return;
    std::fill(pixels_.begin(), pixels_.end(), 0);
    touch();
}

// The pen keeps the unrounded coordinates, so a following lineFromPen() starts from the exact
// point. Colours wrap to two bits: 5 draws as 1.
void EmuCga::setPixel(double x, double y, int colour) {
    ChangeBox box;
    plotChanged(pixels_.data(), Width, Height, toPixel(x), toPixel(y), std::uint8_t(colour & 3), box);
    penX_ = x;
    penY_ = y;
    changed(box);
}

// Moving the pen also paints the pixel it lands on.
void EmuCga::movePen(double x, double y, int colour) { setPixel(x, y, colour); }

// The casts turn negative coordinates into huge values, so one comparison checks both ends.
// Outside the picture the result is -1, which is no colour.
int EmuCga::pixel(int x, int y) const {
    if (unsigned(x) >= unsigned(Width) || unsigned(y) >= unsigned(Height)) return -1;
    return pixels_[y * Width + x];
}

// The phase starts at 0 on each call, so the style pattern does not carry over from one line to
// the next.
void EmuCga::line(double x1, double y1, double x2, double y2, int colour, std::uint16_t style) {
    const int px1 = toPixel(x1), py1 = toPixel(y1), px2 = toPixel(x2), py2 = toPixel(y2);
    unsigned phase = 0;
    ChangeBox box;
    const auto c = std::uint8_t(colour & 3);
    rasterLine(px1, py1, px2, py2, style, phase, Width, Height,
               [&](int x, int y) { plotChanged(pixels_.data(), Width, Height, x, y, c, box); });
    penX_ = x2;
    penY_ = y2;
    changed(box);
}

void EmuCga::lineFromPen(double x2, double y2, int colour, std::uint16_t style) {
    line(penX_, penY_, x2, y2, colour, style);
}

// The outline is solid, and the pen ends at the second corner as given, not at the sorted or
// clipped one.
void EmuCga::rectangle(double x1, double y1, double x2, double y2, int colour) {
    const int px1 = toPixel(x1), py1 = toPixel(y1), px2 = toPixel(x2), py2 = toPixel(y2);
    ChangeBox box;
    const auto c = std::uint8_t(colour & 3);
    rasterBox(px1, py1, px2, py2, 0xFFFF, Width, Height,
              [&](int x, int y) { plotChanged(pixels_.data(), Width, Height, x, y, c, box); });
    penX_ = x2;
    penY_ = y2;
    changed(box);
}

// The pen moves before the clipping, so it reaches the second corner even when nothing of the
// rectangle is visible.
void EmuCga::filledRectangle(double x1, double y1, double x2, double y2, int colour) {
    int px1 = toPixel(x1), py1 = toPixel(y1), px2 = toPixel(x2), py2 = toPixel(y2);
    penX_ = x2;
    penY_ = y2;
    if (px1 > px2) std::swap(px1, px2);
    if (py1 > py2) std::swap(py1, py2);
    px1 = std::max(px1, 0);
    py1 = std::max(py1, 0);
    px2 = std::min(px2, Width - 1);
    py2 = std::min(py2, Height - 1);
    if (px1 > px2 || py1 > py2) return;
    const auto c = std::uint8_t(colour & 3);
    ChangeBox box;
    for (int y = py1; y <= py2; ++y) {
        std::uint8_t* row = &pixels_[y * Width];
        // Looks for the first pixel of another colour and fills from there to the right edge. A
        // row that already has the colour adds nothing to the box; otherwise the box takes the
        // rectangle's full width.
        for (int x = px1; x <= px2; ++x)
            if (row[x] != c) {
                box.add(px1, y);
                box.add(px2, y);
                std::fill(row + x, row + px2 + 1, c);
                break;
            }
    }
    changed(box);
}

// The sign of the radius is ignored, and the pen ends at the centre. A radius of 60 gives an
// outline reaching 60 columns to each side and 50 rows up and down.
void EmuCga::circle(double x, double y, double radius, int colour) {
    const int cx = toPixel(x), cy = toPixel(y);
    const auto c = std::uint8_t(colour & 3);
    ChangeBox box;
    auto plot = [&](int px, int py) { plotChanged(pixels_.data(), Width, Height, px, py, c, box); };
    const double rx = std::fabs(radius), ry = rx * Aspect;
    // Walk both axes so that the outline has no gaps. Only the columns
    // (rows) on the screen are walked, so a huge circle costs no more than
    // a small one.
    const int reachX = toPixel(std::floor(rx)), reachY = toPixel(std::floor(ry));
    // With the centre at column 10 and a reach of 50, dx runs from -10 to 50, so the part left of
    // the screen is skipped.
    for (int dx = std::max(-reachX, -cx); dx <= std::min(reachX, Width - 1 - cx); ++dx) {
        // For radius 0 the quotient is 0 / 0, a NaN. The t > 0 test below turns that into 0, so
        // the circle becomes a single dot at its centre.
        const double t = 1.0 - (dx / rx) * (dx / rx);
        const int dy = toPixel(ry * std::sqrt(t > 0 ? t : 0));
        plot(cx + dx, cy - dy);
        plot(cx + dx, cy + dy);
    }
    // Near the left and right ends the outline moves several rows per column, which the first walk
    // leaves open; this walk closes those gaps.
    for (int dy = std::max(-reachY, -cy); dy <= std::min(reachY, Height - 1 - cy); ++dy) {
        const double t = 1.0 - (dy / ry) * (dy / ry);
        const int dx = toPixel(rx * std::sqrt(t > 0 ? t : 0));
        plot(cx - dx, cy + dy);
        plot(cx + dx, cy + dy);
    }
    penX_ = x;
    penY_ = y;
    changed(box);
}

void EmuCga::floodFill(double x, double y, int fillColour, int borderColour) {
    const Rect r = scanlineFill(pixels_.data(), Width, Height, toPixel(x), toPixel(y),
                                std::uint8_t(fillColour & 3), std::uint8_t(borderColour & 3));
    // The fill returns a Rect with exclusive edges, but changed() takes inclusive corners, hence
    // the - 1.
    if (!r.empty()) changed(r.x0, r.y0, r.x1 - 1, r.y1 - 1);
}

ImageBlock EmuCga::capture(int x1, int y1, int x2, int y2) const {
    return captureBlock(pixels_.data(), Width, Height, x1, y1, x2, y2);
}

// With exclusive set, putting the same block twice in the same place restores the picture, since
// (s ^ b) ^ b is s. The other way only adds bits: 1 over 2 gives 3.
void EmuCga::put(int x, int y, const ImageBlock& block, bool exclusive) {
    const Rect r = exclusive
                       ? putBlock(pixels_.data(), Width, Height, x, y, block,
                                  [](std::uint8_t s, std::uint8_t b) { return std::uint8_t((s ^ b) & 3); })
                       : putBlock(pixels_.data(), Width, Height, x, y, block,
                                  [](std::uint8_t s, std::uint8_t b) { return std::uint8_t((s | b) & 3); });
    if (!r.empty()) changed(r.x0, r.y0, r.x1 - 1, r.y1 - 1);
}

void EmuCga::putXor(int x, int y, const ImageBlock& block) { put(x, y, block, true); }
void EmuCga::putOr(int x, int y, const ImageBlock& block) { put(x, y, block, false); }

// Bytes past the end of the memory are dropped. Address 8274 is byte 82 of bank 1, so pair is 1
// and the byte covers row 3 from column 8 on.
void EmuCga::loadMemory(std::size_t offset, const std::uint8_t* bytes, std::size_t length) {
    ChangeBox box;
    for (std::size_t i = 0; i < length && offset + i < std::size_t(MemoryBytes); ++i) {
        const int address = int(offset + i);
        const int bank = address / BankBytes, within = address % BankBytes;
        const int pair = within / RowBytes;
        if (pair >= Height / 2) {   // between the banks: kept, never shown
            gaps_[address] = bytes[i];
            continue;
        }
        const int y = 2 * pair + bank, x = (within % RowBytes) * 4;
        std::uint8_t* p = &pixels_[y * Width + x];
        for (int k = 0; k < 4; ++k) {
            // The leftmost pixel sits in the top two bits: 0x1B unpacks to 0, 1, 2, 3.
            const auto v = std::uint8_t((bytes[i] >> (6 - 2 * k)) & 3);
            if (p[k] != v) {
                p[k] = v;
                box.add(x + k, y);
            }
        }
    }
    changed(box);
}

// The reverse of loadMemory(). The bytes between the banks come from gaps_, and the rest are
// packed from the pixels. The packing does not mask, so it relies on each pixel being 0 to 3.
std::vector<std::uint8_t> EmuCga::memory() const {
    std::vector<std::uint8_t> out(gaps_);
    for (int y = 0; y < Height; ++y) {
        const int base = (y & 1) * BankBytes + RowBytes * (y / 2);
        const std::uint8_t* p = &pixels_[y * Width];
        for (int b = 0; b < RowBytes; ++b, p += 4)
            out[base + b] = std::uint8_t(p[0] << 6 | p[1] << 4 | p[2] << 2 | p[3]);
    }
    return out;
}

// Rows and columns count from 1, and a cell off the screen is ignored. Clear bits are painted as
// 0, so a glyph replaces what was behind it.
void EmuCga::drawGlyph(int row, int column, std::uint8_t ch) {
    if (row < 1 || row > 25 || column < 1 || column > 40) return;
    const int x0 = (column - 1) * 8, y0 = (row - 1) * 8;
    ChangeBox box;
    for (int r = 0; r < 8; ++r) {
        const std::uint8_t bits = font8x8[ch][r];
        for (int b = 0; b < 8; ++b)
            plotChanged(pixels_.data(), Width, Height, x0 + b, y0 + r, (bits & (0x80 >> b)) ? 3 : 0, box);
    }
    changed(box);
}

void EmuCga::scrollCells() {
    // Copying forwards is right here because the target lies before the source.
    std::copy(pixels_.begin() + 8 * Width, pixels_.end(), pixels_.begin());
    std::fill(pixels_.end() - 8 * Width, pixels_.end(), 0);
    touch();
}

}  // namespace tellura::emu
