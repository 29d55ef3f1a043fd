/*
 * Emulates the text screen: a grid of character cells with a cursor, over either the text modes or
 * the two graphics modes. Output goes from write() through putChar(), which stores the cell and
 * then has drawCell() mark it dirty or paint its glyph through the adapter. wrapped_ remembers
 * that the last character filled its row, which newLine() needs to know. Keyboard reads and idle()
 * give the host its turn and throw WindowClosed once the machine is closed.
 */
#include <algorithm>

#include "core/stop.h"
#include "platform/emu/machine.h"

namespace tellura::emu {

namespace {
bool graphics(DisplayMode mode) { return mode == DisplayMode::Vga640 || mode == DisplayMode::Cga320; }
}  // namespace

Cell EmuConsole::blank() const {
    // Graphics modes keep no colours of their own in a cell.
    if (graphics(mode_)) return Cell{' ', 0, 0};
    return Cell{' ', std::uint8_t(fg_), std::uint8_t(bg_)};
}

void EmuConsole::setMode(DisplayMode mode) {
    mode_ = mode;
    switch (mode) {
    case DisplayMode::Text25: rows_ = 25; columns_ = 80; break;
    case DisplayMode::Text43: rows_ = 43; columns_ = 80; break;
    case DisplayMode::Vga640: rows_ = 30; columns_ = 80; break;
    case DisplayMode::Cga320: rows_ = 25; columns_ = 40; break;
    }
    // blank() depends on mode_, so the mode must be set before the cells are filled.
    cells_.assign(std::size_t(rows_) * columns_, blank());
    ++textChanges_;
    // Like the driver watching the video BIOS: a new mode hides the pointer.
    m_.mouse.hideCursor();
    // A mode set loads the adapter's power-on palette and blanks the screen.
    if (mode == DisplayMode::Vga640) {
        m_.vga.resetPalette();
        m_.vga.clear();
    } else if (mode == DisplayMode::Cga320) {
        m_.cga.clear();
    }
    row_ = column_ = 1;
    wrapped_ = false;
    m_.markAllDirty();
}

void EmuConsole::setColour(int foreground, int background) {
    fg_ = foreground & 15;
    bg_ = background & 15;
}

void EmuConsole::clear() {
    if (mode_ == DisplayMode::Vga640) {
        m_.vga.clear();
    } else if (mode_ == DisplayMode::Cga320) {
        m_.cga.clear();
    } else {
        // Text modes compare first, so clearing an empty screen causes no redraw.
        const Cell b = blank();
        if (std::any_of(cells_.begin(), cells_.end(),
                        [&](const Cell& c) { return c.ch != b.ch || c.fg != b.fg || c.bg != b.bg; })) {
            std::fill(cells_.begin(), cells_.end(), b);
            ++textChanges_;
            m_.markAllDirty();
        }
    }
    row_ = column_ = 1;
    wrapped_ = false;
}

// Leaves the pixels and the cursor alone; EmuCga::clear() uses it and homes the cursor itself.
void EmuConsole::clearCells() {
    std::fill(cells_.begin(), cells_.end(), Cell{' ', 0, 0});
    ++textChanges_;
}

// Positions off the screen move to the nearest edge. Clearing wrapped_ makes a following newLine()
// move down a row again.
void EmuConsole::locate(int row, int column) {
    row_ = std::clamp(row, 1, rows_);
    column_ = std::clamp(column, 1, columns_);
    wrapped_ = false;
}

// The window draws the blinking caret and keeps track of where it was.
void EmuConsole::showCursor(bool visible) { caret_ = visible; }

// Graphics modes paint the glyph into the picture at once; text modes only mark the cell's area, 8
// pixels wide.
void EmuConsole::drawCell(int row, int column) {
    const Cell& c = cell(row, column);
    if (mode_ == DisplayMode::Vga640) {
        m_.vga.drawGlyph(row, column, c.ch, c.fg);
    } else if (mode_ == DisplayMode::Cga320) {
        m_.cga.drawGlyph(row, column, c.ch);
    } else {
        const int h = cellHeight();
        m_.markDirty(Rect{(column - 1) * 8, (row - 1) * h, column * 8, row * h});
    }
}

// Changes the cell without drawing it or moving the cursor. A cell off the screen is ignored.
void EmuConsole::storeCell(int row, int column, std::uint8_t ch, int fg) {
    if (row < 1 || row > rows_ || column < 1 || column > columns_) return;
    Cell& c = cells_[(row - 1) * columns_ + (column - 1)];
    // textChanges_ follows the characters, so a change of colour alone does not count.
    if (c.ch != ch) ++textChanges_;
    c = Cell{ch, std::uint8_t(fg & 15), 0};
}

// The cursor stays where it is; callers set the column themselves.
void EmuConsole::scrollUp() {
    std::copy(cells_.begin() + columns_, cells_.end(), cells_.begin());
    std::fill(cells_.end() - columns_, cells_.end(), blank());
    ++textChanges_;
    if (mode_ == DisplayMode::Vga640) m_.vga.scrollCells();
    else if (mode_ == DisplayMode::Cga320) m_.cga.scrollCells();
    else m_.markAllDirty();
}

void EmuConsole::putChar(std::uint8_t ch) {
    if (column_ > columns_) {   // the bottom row was filled: scroll first
        scrollUp();
        column_ = 1;
    }
    Cell& c = cells_[(row_ - 1) * columns_ + (column_ - 1)];
    // CGA cells are always stored with colour 3, the one EmuCga::drawGlyph() paints with.
    const Cell now = graphics(mode_) ? Cell{ch, std::uint8_t(mode_ == DisplayMode::Cga320 ? 3 : fg_), 0}
                                     : Cell{ch, std::uint8_t(fg_), std::uint8_t(bg_)};
    const bool same = c.ch == now.ch && c.fg == now.fg && c.bg == now.bg;
    if (c.ch != now.ch) ++textChanges_;
    c = now;
    // Graphics cells always draw: the pixels may have been painted over.
    if (!same || graphics(mode_)) drawCell(row_, column_);
    wrapped_ = false;
    // The 80th character on row 5 of an 80-column screen puts the cursor at row 6, column 1. On
    // the bottom row it goes to column 81, and the scroll waits for the next character.
    if (column_ < columns_) {
        ++column_;
    } else if (row_ < rows_) {
        ++row_;
        column_ = 1;
        wrapped_ = true;
    } else {
        // The bottom row stays until more output asks for a new row.
        column_ = columns_ + 1;
        wrapped_ = true;
    }
}

void EmuConsole::write(std::string_view text) {
    for (unsigned char ch : text) putChar(ch);
}

// A row filled to its last column and then ended moves down once, not twice, because the wrap has
// already done it. On the bottom row the column is still past the edge, so the scroll happens
// here.
void EmuConsole::newLine() {
    if (wrapped_) {
        wrapped_ = false;
        if (column_ <= columns_) return;   // already on the new row
    }
    if (row_ < rows_) {
        ++row_;
    } else {
        scrollUp();
    }
    column_ = 1;
}

// Moves by writing blanks over what is there: from column 4 to 10 it writes six. A cursor already
// past the column starts a new row first.
void EmuConsole::tab(int column) {
    column = std::clamp(column, 1, columns_);
    if (column_ > column) newLine();
    std::string blanks(std::size_t(column - std::min(column_, column)), ' ');
    write(blanks);
}

unsigned char EmuConsole::charAt(int row, int column) const {
    if (row < 1 || row > rows_ || column < 1 || column > columns_) return ' ';
    return cell(row, column).ch;
}

std::pair<int, int> EmuConsole::coloursAt(int row, int column) const {
    if (row < 1 || row > rows_ || column < 1 || column > columns_) return {0, 0};
    const Cell& c = cell(row, column);
    return {c.fg, c.bg};
}

// A waiting key is returned without idling. Otherwise the host idles once and the queue is read
// again, since a key may have come meanwhile. The closed test follows each host call because
// either may close the window.
std::string EmuConsole::inkey() {
    Host* host = m_.host();
    if (host) host->poll(m_);
    if (m_.closed()) throw WindowClosed();
    if (m_.keyPending()) return m_.popKey();
    if (host) host->idle(m_);
    if (m_.closed()) throw WindowClosed();
    return m_.popKey();
}

void EmuConsole::idle() {
    Host* host = m_.host();
    if (host) host->poll(m_);
    if (m_.closed()) throw WindowClosed();
    if (host) host->idle(m_);
    if (m_.closed()) throw WindowClosed();
}

void EmuConsole::beep() {
    // Counted even when there is no host to sound it.
    ++beeps_;
    if (Host* host = m_.host()) host->beep(m_);
}

}  // namespace tellura::emu
