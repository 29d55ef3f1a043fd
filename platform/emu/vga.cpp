/*
 * Keeps the VGA screen as one attribute (0 to 15) per byte and implements drawing, text, block and
 * plane access on it. Drawing clips to the screen and gathers the pixels that really differ, then
 * passes their bounds to changed, which marks the machine dirty only while this mode is showing.
 * Pixels hold attributes rather than colours, so a palette change marks the whole screen. Lines
 * and rectangles share a pen position, which later relative drawing starts from.
 */
#include <algorithm>
#include <cstdint>
#include <array>
#include <cstdlib>
#include <cstring>

#include "core/bitspread.h"
#include "platform/emu/font.h"
#include "platform/emu/machine.h"
#include "platform/emu/raster.h"

namespace tellura::emu {

namespace {
// The 16 text colours in the DAC's 0..63 steps.
constexpr std::uint8_t powerOn[16][3] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
    {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
};
}  // namespace

EmuVga::EmuVga(Machine& machine)
    : m_(machine), pixels_(std::size_t(Width) * Height, 0) {
    // This reaches showsMode through touch, so the machine must be able to answer that while this
    // object is being built.
    resetPalette();
}

// Takes inclusive corners and hands on a half-open rectangle cut to the screen, so columns 0 to
// 639 become 0 to 640.
void EmuVga::changed(int x0, int y0, int x1, int y1) {
    if (!m_.showsMode(DisplayMode::Vga640) || x1 < 0 || y1 < 0) return;
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    m_.markDirty(Rect{std::max(x0, 0), std::max(y0, 0), std::min(x1 + 1, int(Width)),
                      std::min(y1 + 1, int(Height))});
}

void EmuVga::changed(const ChangeBox& box) {
    if (!box.empty()) changed(box.x0, box.y0, box.x1, box.y1);
}

void EmuVga::touch() { changed(0, 0, Width - 1, Height - 1); }

// Packs red in the low byte, then green, then blue: entry 6, {42, 21, 0}, becomes 0x00152A.
void EmuVga::resetPalette() {
    for (int i = 0; i < 16; ++i)
        palette_[i] = powerOn[i][0] | powerOn[i][1] << 8 | std::uint32_t(powerOn[i][2]) << 16;
    touch();
}

// Clearing the VGA screen while another mode shows must leave the console's cells alone.
void EmuVga::clearTextCells() {
    if (m_.showsMode(DisplayMode::Vga640)) m_.console.clearCells();
}

void EmuVga::clear() {
    // Comes before the blank test because cells can hold text while all pixels are 0, such as text
    // drawn in attribute 0.
    clearTextCells();
    // Already blank (a clear after a clear) changes nothing.
    std::uint64_t any = 0;
    // Stops at the first word that is not zero. Eight-byte steps stay inside the buffer because
    // its size is a multiple of 8.
    for (std::size_t i = 0; i < pixels_.size() && !any; i += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, &pixels_[i], 8);
        any = eight;
    }
    if (!any) return;
    std::fill(pixels_.begin(), pixels_.end(), 0);
    touch();
}

void EmuVga::setPalette(int attribute, std::uint32_t value) {
    if (attribute < 0 || attribute > 15) return;
    // Six bits are kept per channel, so 0xFFFFFF is stored as 0x3F3F3F. Masking before the
    // comparison lets equal colours return early.
    value &= 0x3F3F3F;
    if (palette_[attribute] == value) return;
    palette_[attribute] = value;
    touch();
}

std::uint32_t EmuVga::palette(int attribute) const {
    return attribute >= 0 && attribute < 16 ? palette_[attribute] : 0;
}

void EmuVga::setPixel(int x, int y, int attribute) {
    ChangeBox box;
    plotChanged(pixels_.data(), Width, Height, x, y, std::uint8_t(attribute & 15), box);
    // The pen moves even when the pixel is off the screen, so a following line can start there.
    penX_ = x;
    penY_ = y;
    changed(box);
}

int EmuVga::pixel(int x, int y) const {
    // The unsigned comparison also catches negative coordinates.
    if (unsigned(x) >= unsigned(Width) || unsigned(y) >= unsigned(Height)) return -1;
    return pixels_[y * Width + x];
}

// The style starts afresh at bit 15 for each line. rasterLine limits only the major coordinate to
// the screen, so plotChanged must still reject points off it in the other direction.
void EmuVga::line(int x1, int y1, int x2, int y2, int attribute, std::uint16_t style) {
    const auto a = std::uint8_t(attribute & 15);
    unsigned phase = 0;
    ChangeBox box;
    rasterLine(x1, y1, x2, y2, style, phase, Width, Height,
               [&](int x, int y) { plotChanged(pixels_.data(), Width, Height, x, y, a, box); });
    penX_ = x2;
    penY_ = y2;
    changed(box);
}

void EmuVga::lineFromPen(int x2, int y2, int attribute, std::uint16_t style) {
    line(penX_, penY_, x2, y2, attribute, style);
}

// With the pen at (10, 10), a move of (5, -3) draws to (15, 7) and leaves the pen there.
void EmuVga::lineRelative(int dx, int dy, int attribute, std::uint16_t style) {
    // The far end is held within the integers rather than overflowing.
    auto moved = [](int from, int by) {
        return int(std::clamp<std::int64_t>(std::int64_t(from) + by, INT32_MIN, INT32_MAX));
    };
    line(penX_, penY_, moved(penX_, dx), moved(penY_, dy), attribute, style);
}

void EmuVga::rectangle(int x1, int y1, int x2, int y2, int attribute, std::uint16_t style) {
    const auto a = std::uint8_t(attribute & 15);
    ChangeBox box;
    rasterBox(x1, y1, x2, y2, style, Width, Height, [&](int x, int y) { plotChanged(pixels_.data(), Width, Height, x, y, a, box); });
    penX_ = x2;
    penY_ = y2;
    changed(box);
}

void EmuVga::filledRectangle(int x1, int y1, int x2, int y2, int attribute) {
    // Set before the corners are swapped and cut, so the pen keeps the caller's second corner even
    // when nothing is visible.
    penX_ = x2;
    penY_ = y2;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, Width - 1);
    y2 = std::min(y2, Height - 1);
    if (x1 > x2 || y1 > y2) return;
    const auto a = std::uint8_t(attribute & 15);
    ChangeBox box;
    for (int y = y1; y <= y2; ++y) {
        std::uint8_t* row = &pixels_[y * Width];
        for (int x = x1; x <= x2; ++x)
            if (row[x] != a) {
                // The box takes the row's full width, though pixels left of x already matched; it
                // may be wider than the real change.
                box.add(x1, y);
                box.add(x2, y);
                std::fill(row + x, row + x2 + 1, a);
                break;
            }
    }
    changed(box);
}

// The masks matter: scanlineFill uses bit 7 as its painted mark, so attributes must stay within
// four bits.
void EmuVga::floodFill(int x, int y, int fillAttribute, int borderAttribute) {
    const Rect r = scanlineFill(pixels_.data(), Width, Height, x, y, std::uint8_t(fillAttribute & 15),
                                std::uint8_t(borderAttribute & 15));
    // The rectangle is half-open and changed wants inclusive corners, hence the subtraction.
    if (!r.empty()) changed(r.x0, r.y0, r.x1 - 1, r.y1 - 1);
}

ImageBlock EmuVga::capture(int x1, int y1, int x2, int y2) const {
    return captureBlock(pixels_.data(), Width, Height, x1, y1, x2, y2);
}

// Bits are merged, not replaced: screen 5 under block 3 becomes 7, and block pixels of 0 leave the
// screen as it is.
void EmuVga::putOr(int x, int y, const ImageBlock& block) {
    const Rect r = putBlock(pixels_.data(), Width, Height, x, y, block, [](std::uint8_t s, std::uint8_t b) {
        return std::uint8_t((s | b) & 15);
    });
    if (!r.empty()) changed(r.x0, r.y0, r.x1 - 1, r.y1 - 1);
}

// Overwrites the whole cell, with attribute 0 wherever the glyph has no pixel. The range check
// keeps all 8 x 16 pixels on the screen, so the raw copies below need no clipping.
void EmuVga::drawGlyph(int row, int column, std::uint8_t ch, int attribute) {
    if (row < 1 || row > 30 || column < 1 || column > 80) return;
    const int x0 = (column - 1) * 8, y0 = (row - 1) * 16;
    const auto a = std::uint8_t(attribute & 15);
    ChangeBox box;
    for (int r = 0; r < 16; ++r) {
        const std::uint8_t bits = font8x16[ch][r];
        // The same text written again (the clock each second) changes
        // nothing: one comparison a glyph row.
        std::uint64_t ones, now;
        std::memcpy(&ones, bitSpread[bits].data(), 8);
        const std::uint64_t eight = ones * a;   // no carries: each byte is 0 or 1 times a
        std::uint8_t* row = &pixels_[std::size_t(y0 + r) * Width + std::size_t(x0)];
        std::memcpy(&now, row, 8);
        if (now == eight) continue;
        // The box grows by the first and last pixel that really change.
        std::uint8_t want[8];
        std::memcpy(want, &eight, 8);
        // The two words differ here, so both scans stop within the eight bytes.
        int first = 0, last = 7;
        while (row[first] == want[first]) ++first;
        while (row[last] == want[last]) --last;
        box.add(x0 + first, y0 + r);
        box.add(x0 + last, y0 + r);
        std::memcpy(row, want, 8);
    }
    changed(box);
}

// Text is cut at column 80 and does not wrap. Columns below 1 draw nothing but still count, so
// text starting at -1 shows its third character in column 1.
void EmuVga::textAt(int row, int column, std::string_view text, int attribute) {
    for (unsigned char ch : text) {
        if (column > 80) break;
        drawGlyph(row, column, ch, attribute);
        if (m_.showsMode(DisplayMode::Vga640)) m_.console.storeCell(row, column, ch, attribute);
        ++column;
    }
}

void EmuVga::scrollCells() {
    // Moves everything up one text row of 16 lines. Copying forwards is right for this overlap
    // because the destination lies before the source.
    std::copy(pixels_.begin() + 16 * Width, pixels_.end(), pixels_.begin());
    std::fill(pixels_.end() - 16 * Width, pixels_.end(), 0);
    touch();
}

// Packs one attribute bit of eight pixels into a byte, leftmost pixel in bit 7. For plane 0,
// attributes 1 0 3 0 0 0 0 2 give 0xA0. A plane outside 0 to 3 leaves the output untouched.
void EmuVga::readPlane(int plane, Plane& out) const {
    if (plane < 0 || plane > 3) return;
    const std::uint8_t* p = pixels_.data();
    for (int i = 0; i < PlaneBytes; ++i, p += 8) {
        unsigned byte = 0;
        for (int b = 0; b < 8; ++b) byte = byte << 1 | ((p[b] >> plane) & 1);
        out[i] = std::uint8_t(byte);
    }
}

void EmuVga::writePlane(int plane, const Plane& in) {
    if (plane < 0 || plane > 3) return;
    const std::uint8_t keep = std::uint8_t(~(1u << plane) & 15);
    std::uint8_t* p = pixels_.data();
    unsigned differ = 0;
    for (int i = 0; i < PlaneBytes; ++i, p += 8) {
        const unsigned byte = in[i];
        for (int b = 0; b < 8; ++b) {
            // Replaces just this plane's bit: for plane 2 keep is 11, so a pixel of 9 becomes 13
            // when its bit is set. The other planes are preserved, so planes can be written in any
            // order.
            const auto v = std::uint8_t((p[b] & keep) | (((byte >> (7 - b)) & 1) << plane));
            differ |= v ^ p[b];
            p[b] = v;
        }
    }
    if (differ) touch();
}

}  // namespace tellura::emu
