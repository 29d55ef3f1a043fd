/*
 * Joins the emulated devices to a host through one queue of key and mouse events, a list of
 * changed rectangles and a renderer that turns the screen into 32-bit pixels. Events leave the
 * queue strictly from the front, so a mouse move takes effect only once the keys queued before it
 * are gone. Areas reported to markDirty are clipped and merged until takeDirty hands them over and
 * leaves the list empty. render reads the devices as they stand at the call and does not touch the
 * list, so any area can be drawn at any time.
 */
#include "platform/emu/machine.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/emu/font.h"

namespace tellura::emu {

namespace {
constexpr std::uint32_t textPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
// Palette 1 at high intensity: black, cyan, magenta, white.
constexpr std::uint32_t cgaPalette[4] = {0x000000, 0x55FFFF, 0xFF55FF, 0xFFFFFF};

// Above this many separate rectangles the list collapses into one that bounds them all, which
// keeps the scans in markDirty short.
constexpr std::size_t MaxDirty = 16;

// Ends are exclusive, yet <= is used so that rectangles sharing only an edge also count: columns 0
// to 8 and 8 to 16 become one.
bool touches(const Rect& a, const Rect& b) {
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}
Rect unite(const Rect& a, const Rect& b) {
    return Rect{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
}  // namespace

// The devices are declared before pc_, so they are already constructed when it is built from them.
Machine::Machine() : pc_{console, vga, cga, mouse, clock} {}

std::uint32_t Machine::textColour(int index) { return textPalette[index & 15]; }
std::uint32_t Machine::vgaColour(std::uint32_t value) {
    // Stretches 6 bits to 8 by repeating the top two bits at the bottom, so 63 gives 252 | 3 = 255
    // and 0 stays 0.
    auto widen = [](std::uint32_t v) { return (v << 2) | (v >> 4); };
    return widen(value & 63) << 16 | widen((value >> 8) & 63) << 8 | widen((value >> 16) & 63);
}

// ---------------------------------------------------------------------------
void Machine::pushKey(Key key) { input_.push_back(InputEvent{false, key, {}}); }

void Machine::pushMouse(int x, int y, int buttons) {
    input_.push_back(InputEvent{true, {}, MouseState{buttons, x, y}});
}

// Stops at the first key: a click made after a keystroke must not be seen by a program that has
// yet to read that key.
void Machine::applyMouseEvents() {
    while (!input_.empty() && input_.front().isMouse) {
        const MouseState s = input_.front().mouse;
        input_.pop_front();
        mouse.moveTo(s.x, s.y, s.buttons);
    }
}

bool Machine::keyPending() {
    applyMouseEvents();
    return !input_.empty();
}

std::string Machine::popKey() {
    if (!keyPending()) return {};
    // keyPending() has removed the leading mouse events, so the front is certainly a key.
    const Key key = input_.front().key;
    input_.pop_front();
    return key.text();
}

// ---------------------------------------------------------------------------
int Machine::displayWidth() const { return mode() == DisplayMode::Cga320 ? 320 : 640; }

int Machine::displayHeight() const {
    switch (mode()) {
    case DisplayMode::Text25: return 400;
    case DisplayMode::Text43: return 344;
    case DisplayMode::Vga640: return 480;
    case DisplayMode::Cga320: return 200;
    }
    // Reached only by a mode value outside the enumeration.
    return 400;
}

void Machine::markDirty(Rect r, bool content) {
    r.x0 = std::max(r.x0, 0);
    r.y0 = std::max(r.y0, 0);
    r.x1 = std::min(r.x1, displayWidth());
    r.y1 = std::min(r.y1, displayHeight());
    if (r.empty()) return;
    // Counted before the test for areas already covered: a second change inside a dirty rectangle
    // adds no rectangle but is still a change to the picture.
    if (content) ++changes_;
    for (const Rect& d : dirty_)
        if (d.x0 <= r.x0 && d.y0 <= r.y0 && r.x1 <= d.x1 && r.y1 <= d.y1) return;
    // Merge with whatever it touches until nothing more does.
    for (bool merged = true; merged;) {
        // Each merge restarts the scan, since the grown rectangle may now touch one that was
        // passed over earlier, and the erase has shifted the indices.
        merged = false;
        for (std::size_t i = 0; i < dirty_.size(); ++i)
            if (touches(dirty_[i], r)) {
                r = unite(r, dirty_[i]);
                dirty_.erase(dirty_.begin() + std::ptrdiff_t(i));
                merged = true;
                break;
            }
    }
    dirty_.push_back(r);
    if (dirty_.size() > MaxDirty) {
        Rect all = dirty_.front();
        for (const Rect& d : dirty_) all = unite(all, d);
        dirty_.assign(1, all);
    }
}

// Uses the size of the mode in force, so a mode change has to come before this call. Older
// rectangles are dropped because the new one covers the whole display.
void Machine::markAllDirty() {
    ++changes_;
    dirty_.clear();
    dirty_.push_back(Rect{0, 0, displayWidth(), displayHeight()});
}

std::vector<Rect> Machine::takeDirty() {
    std::vector<Rect> out;
    out.swap(dirty_);
    return out;
}

// ---------------------------------------------------------------------------
void Machine::render(const Rect& area, std::uint32_t* out, int pitch, bool caret) const {
    const Rect r{std::max(area.x0, 0), std::max(area.y0, 0), std::min(area.x1, displayWidth()),
                 std::min(area.y1, displayHeight())};
    if (r.empty()) return;
    // Offsets count from the corner of the area as asked for, not as clipped: with area.x0 = -4,
    // display column 0 lands at out[4], and the pixels outside the display are left unwritten.
    auto at = [&](int x, int y) -> std::uint32_t& { return out[std::size_t(y - area.y0) * pitch + (x - area.x0)]; };
    const DisplayMode m = mode();

    if (m == DisplayMode::Vga640) {
        std::uint32_t rgb[16];
        for (int i = 0; i < 16; ++i) rgb[i] = vgaColour(vga.palette(i));
        const std::uint8_t* px = vga.attributes();
        // Large areas (a whole new map) two pixels a store, from a table of
        // every pair of colours.
        std::array<std::uint32_t, 2> pairs[256];
        // Filling 256 pairs pays only over many pixels; 16384 is, for example, an area of 128 by
        // 128.
        const bool paired = r.width() * r.height() >= 16384;
        if (paired)
            for (int i = 0; i < 256; ++i) pairs[i] = {rgb[i & 15], rgb[i >> 4]};
        for (int y = r.y0; y < r.y1; ++y) {
            const std::uint8_t* row = px + y * VgaScreen::Width;
            std::uint32_t* dst = &at(r.x0, y);
            int x = r.x0;
            if (paired)
                for (; x + 1 < r.x1; x += 2, dst += 2)
                    std::memcpy(dst, pairs[(row[x] & 15) | (row[x + 1] & 15) << 4].data(), 8);
            // Draws the odd last pixel after the pairs, or the whole row when pairs are not in
            // use.
            for (; x < r.x1; ++x) *dst++ = rgb[row[x] & 15];
        }
    } else if (m == DisplayMode::Cga320) {
        // EmuCga offers colours() only as non-const; the pixels are just read here.
        const std::uint8_t* px = const_cast<EmuCga&>(cga).colours();
        for (int y = r.y0; y < r.y1; ++y) {
            const std::uint8_t* row = px + y * CgaScreen::Width;
            std::uint32_t* dst = &at(r.x0, y);
            for (int x = r.x0; x < r.x1; ++x) *dst++ = cgaPalette[row[x] & 3];
        }
    } else {
        const int h = console.cellHeight();
        for (int y = r.y0; y < r.y1; ++y) {
            const int row = y / h + 1, line = y % h;
            std::uint32_t* dst = &at(r.x0, y);
            for (int x = r.x0; x < r.x1; ++x) {
                const Cell& c = console.cell(row, x / 8 + 1);
                const std::uint8_t bits = h == 16 ? font8x16[c.ch][line] : font8x8[c.ch][line];
                *dst++ = (bits & (0x80 >> (x & 7))) ? textPalette[c.fg] : textPalette[c.bg];
            }
        }
    }

    // The caret: two scan lines at the foot of the cursor's cell.
    if (caret && console.caretVisible()) {
        const int w = 8, h = console.cellHeight();
        const int cx = (console.cursorColumn() - 1) * w, cy = (console.cursorRow() - 1) * h;
        std::uint32_t colour;
        if (m == DisplayMode::Vga640) colour = vgaColour(vga.palette(console.foreground()));
        else if (m == DisplayMode::Cga320) colour = cgaPalette[3];
        else colour = textPalette[console.cell(console.cursorRow(), console.cursorColumn()).fg];
        for (int y = cy + h - 2; y < cy + h; ++y)
            for (int x = cx; x < cx + w; ++x)
                if (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1) at(x, y) = colour;
    }

    // The mouse pointer, laid over the picture only.
    if (mouse.cursorVisible() && mouse.present()) {
        // peek() rather than state(), which would apply queued events and notify the host in the
        // middle of drawing.
        const MouseState& s = mouse.peek();
        const auto& masks = mouse.masks();
        if (m == DisplayMode::Vga640 || m == DisplayMode::Cga320) {
            const bool vgaMode = m == DisplayMode::Vga640;
            // The driver counts CGA columns in steps of two.
            const int x0 = (vgaMode ? s.x : s.x / 2) - mouse.hotX(), y0 = s.y - mouse.hotY();
            const int full = vgaMode ? 15 : 3;
            for (int j = 0; j < 16; ++j) {
                const int y = y0 + j;
                if (y < r.y0 || y >= r.y1) continue;
                for (int i = 0; i < 16; ++i) {
                    const int x = x0 + i;
                    if (x < r.x0 || x >= r.x1) continue;
                    // The first 16 masks keep the picture, the next 16 invert, with bit 15
                    // leftmost. Keep alone shows what is under, neither gives 0, flip alone gives
                    // full, and both invert: VGA attribute 5 becomes 10.
                    const bool keep = masks[j] & (0x8000 >> i), flip = masks[16 + j] & (0x8000 >> i);
                    const int under = vgaMode ? vga.pixel(x, y) : cga.pixel(x, y);
                    const int shown = ((keep ? under : 0) ^ (flip ? full : 0)) & full;
                    at(x, y) = vgaMode ? vgaColour(vga.palette(shown)) : cgaPalette[shown];
                }
            }
        } else {
            // Text modes: the driver's default cursor keeps the character
            // and inverts its colours (attribute AND 77h, XOR 77h).
            const int h = console.cellHeight();
            // The pointer can go beyond the text rows: y = 479 gives row 60, held to 25 in the
            // 25-row mode, because cell() does no range check.
            const int row = std::clamp(s.y / 8 + 1, 1, console.rows()), column = std::clamp(s.x / 8 + 1, 1, 80);
            const Cell& c = console.cell(row, column);
            // The intensity bit is dropped before inverting, so both 7 and 15 on 0 turn into 0 on
            // 7.
            const std::uint32_t ink = textPalette[(c.fg & 7) ^ 7], paper = textPalette[(c.bg & 7) ^ 7];
            for (int y = (row - 1) * h; y < row * h; ++y)
                for (int x = (column - 1) * 8; x < column * 8; ++x) {
                    if (x < r.x0 || x >= r.x1 || y < r.y0 || y >= r.y1) continue;
                    const std::uint8_t bits = h == 16 ? font8x16[c.ch][y % h] : font8x8[c.ch][y % h];
                    at(x, y) = (bits & (0x80 >> (x & 7))) ? ink : paper;
                }
        }
    }
}

std::vector<std::uint32_t> Machine::renderAll(bool caret) const {
    const int w = displayWidth(), h = displayHeight();
    std::vector<std::uint32_t> out(std::size_t(w) * h);
    render(Rect{0, 0, w, h}, out.data(), w, caret);
    return out;
}

}  // namespace tellura::emu
