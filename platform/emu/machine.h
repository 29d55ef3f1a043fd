// The emulated PC: text console, VGA and CGA screens, mouse driver and
// clock in memory. A Host (the SDL window, the headless harness, the
// scripted runner) feeds it input and decides what an idle poll means.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/pc.h"

namespace tellura::emu {

// Pixel rectangle, ends exclusive.
struct Rect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
};

class Machine;
struct ChangeBox;

class Host {
public:
    virtual ~Host() = default;
    // Every inkey() starts here: pump events, present what changed.
    virtual void poll(Machine&) {}
    // inkey() found no key: wait for an event or the clock, or advance a
    // virtual clock. May queue input or close the machine.
    virtual void idle(Machine&) = 0;
    virtual void beep(Machine&) {}
    // The mouse driver was read (function 3).
    virtual void mouseRead(Machine&) {}
};

// ---------------------------------------------------------------------------
class EmuClock final : public SystemClock {
public:
    EmuClock();
    ClockReading now() override;
    double elapsed() override;
    void setToZoneOf(const PresentSettings* settings) override;
    std::optional<ComputerZone> computerZone() override;

    // A fixed clock reading that moves only through advance(). It is taken
    // in the zone the clock is set to: before a program has set it, in the
    // zone of the first settings it is set to, so that the reading given
    // is what that program's clock shows.
    void setFixed(int year, int month, int day, int hour, int minute, double second);
    // The same for a universal time.
    void setFixedUniversal(int year, int month, int day, int hour, int minute, double second);
    void useReal();
    // A virtual clock that starts at the present universal time.
    void startVirtualNow();
    bool isVirtual() const { return virtual_; }
    void advance(double seconds);
    // Seconds since 1970-01-01 00:00 of the reading, and of universal time
    // (either mode).
    double localSeconds() const;
    double universalSeconds() const;

private:
    double secondsAhead() const;   // the reading less universal time

    bool virtual_ = false;
    // Whole microseconds, so that many small advances add up exactly:
    // universal time since 1970, or the reading while `pending_`.
    long long fixed_ = 0;
    bool pending_ = false;
    long long virtualElapsed_ = 0;
    const PresentSettings* zone_ = nullptr;
};

// The local clock reading of a count of local seconds since 1970.
ClockReading clockReading(double localSeconds);

// ---------------------------------------------------------------------------
struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t fg = 7;
    std::uint8_t bg = 0;
};

class EmuConsole final : public TextConsole {
public:
    explicit EmuConsole(Machine& machine) : m_(machine) {}

    void setMode(DisplayMode mode) override;
    DisplayMode mode() const override { return mode_; }
    int rows() const override { return rows_; }
    int columns() const override { return columns_; }
    void setColour(int foreground, int background) override;
    int foreground() const override { return fg_; }
    int background() const override { return bg_; }
    void clear() override;
    void locate(int row, int column) override;
    void locateRow(int row) override { locate(row, 1); }
    int cursorRow() const override { return row_; }
    int cursorColumn() const override { return column_ > columns_ ? columns_ : column_; }
    void showCursor(bool visible) override;
    void write(std::string_view text) override;
    void newLine() override;
    void tab(int column) override;
    unsigned char charAt(int row, int column) const override;
    std::pair<int, int> coloursAt(int row, int column) const override;
    std::string inkey() override;
    void idle() override;
    void beep() override;

    // For the hosts.
    bool caretVisible() const { return caret_; }
    const Cell& cell(int row, int column) const { return cells_[(row - 1) * columns_ + (column - 1)]; }
    int cellHeight() const { return mode_ == DisplayMode::Text43 || mode_ == DisplayMode::Cga320 ? 8 : 16; }
    int beeps() const { return beeps_; }
    // Goes up whenever a cell's character may have changed, so that readers
    // of the screen's text look again only then.
    std::uint64_t textChanges() const { return textChanges_; }

    // Graphics screens write their text cells through these.
    void storeCell(int row, int column, std::uint8_t ch, int fg);
    void clearCells();

private:
    void putChar(std::uint8_t ch);
    void scrollUp();
    void drawCell(int row, int column);
    Cell blank() const;

    Machine& m_;
    DisplayMode mode_ = DisplayMode::Text25;
    int rows_ = 25, columns_ = 80;
    int fg_ = 7, bg_ = 0;
    int row_ = 1, column_ = 1;   // column_ = columns_ + 1: the bottom row just filled
    bool wrapped_ = false;       // the last write filled its row and moved on
    bool caret_ = false;
    int beeps_ = 0;
    std::uint64_t textChanges_ = 0;
    std::vector<Cell> cells_ = std::vector<Cell>(80 * 25);
};

// ---------------------------------------------------------------------------
class EmuVga final : public VgaScreen {
public:
    explicit EmuVga(Machine& machine);

    void clear() override;
    void clearTextCells() override;
    void setPalette(int attribute, std::uint32_t value) override;
    std::uint32_t palette(int attribute) const override;
    void setPixel(int x, int y, int attribute) override;
    int pixel(int x, int y) const override;
    void line(int x1, int y1, int x2, int y2, int attribute, std::uint16_t style = 0xFFFF) override;
    void lineFromPen(int x2, int y2, int attribute, std::uint16_t style = 0xFFFF) override;
    void lineRelative(int dx, int dy, int attribute, std::uint16_t style = 0xFFFF) override;
    void rectangle(int x1, int y1, int x2, int y2, int attribute, std::uint16_t style = 0xFFFF) override;
    void filledRectangle(int x1, int y1, int x2, int y2, int attribute) override;
    int penX() const override { return penX_; }
    int penY() const override { return penY_; }
    void floodFill(int x, int y, int fillAttribute, int borderAttribute) override;
    ImageBlock capture(int x1, int y1, int x2, int y2) const override;
    void putOr(int x, int y, const ImageBlock& block) override;
    void textAt(int row, int column, std::string_view text, int attribute) override;
    void readPlane(int plane, Plane& out) const override;
    void writePlane(int plane, const Plane& in) override;
    std::uint8_t* attributes() override { return pixels_.data(); }
    const std::uint8_t* attributes() const override { return pixels_.data(); }
    void touch() override;

    // The mode's power-on palette (the 16 text colours).
    void resetPalette();
    // One glyph into a cell, foreground elsewhere 0; no cell record.
    void drawGlyph(int row, int column, std::uint8_t ch, int attribute);
    void scrollCells();   // text scrolling in graphics mode: one cell row up

private:
    void changed(int x0, int y0, int x1, int y1);   // inclusive corners, any order
    void changed(const ChangeBox& box);

    Machine& m_;
    std::vector<std::uint8_t> pixels_;
    std::array<std::uint32_t, 16> palette_{};
    int penX_ = 0, penY_ = 0;
};

// ---------------------------------------------------------------------------
class EmuCga final : public CgaScreen {
public:
    explicit EmuCga(Machine& machine);

    void clear() override;
    void setPixel(double x, double y, int colour) override;
    void movePen(double x, double y, int colour) override;
    double penX() const override { return penX_; }
    double penY() const override { return penY_; }
    int pixel(int x, int y) const override;
    void line(double x1, double y1, double x2, double y2, int colour, std::uint16_t style = 0xFFFF) override;
    void lineFromPen(double x2, double y2, int colour, std::uint16_t style = 0xFFFF) override;
    void rectangle(double x1, double y1, double x2, double y2, int colour) override;
    void filledRectangle(double x1, double y1, double x2, double y2, int colour) override;
    void circle(double x, double y, double radius, int colour) override;
    void floodFill(double x, double y, int fillColour = 3, int borderColour = 3) override;
    ImageBlock capture(int x1, int y1, int x2, int y2) const override;
    void putXor(int x, int y, const ImageBlock& block) override;
    void putOr(int x, int y, const ImageBlock& block) override;
    void loadMemory(std::size_t offset, const std::uint8_t* bytes, std::size_t length) override;
    std::vector<std::uint8_t> memory() const override;
    std::uint8_t* colours() override { return pixels_.data(); }
    void touch() override;

    void drawGlyph(int row, int column, std::uint8_t ch);
    void scrollCells();

    // The rounding of fractional coordinates (to nearest, halves to even).
    static int toPixel(double v);

private:
    void changed(int x0, int y0, int x1, int y1);
    void changed(const ChangeBox& box);
    void put(int x, int y, const ImageBlock& block, bool exclusive);

    Machine& m_;
    std::vector<std::uint8_t> pixels_;
    std::vector<std::uint8_t> gaps_;   // the bytes between the two row banks
    double penX_ = 0, penY_ = 0;
};

// ---------------------------------------------------------------------------
class EmuMouse final : public MouseDriver {
public:
    explicit EmuMouse(Machine& machine);

    bool present() const override { return present_; }
    void reset() override;
    void showCursor() override;
    void hideCursor() override;
    MouseState state() override;
    void setPosition(int x, int y) override;
    void setHorizontalLimits(int minX, int maxX) override;
    void setVerticalLimits(int minY, int maxY) override;
    void setCursorShape(int hotX, int hotY, const std::array<std::uint16_t, 32>& masks) override;
    void setMotionRatio(int horizontal, int vertical) override;

    // For the hosts.
    void setPresent(bool present) { present_ = present; }
    // The pointer as the hardware moved it (clamped to the limits).
    void moveTo(int x, int y, int buttons);
    bool cursorVisible() const { return visible_; }
    const MouseState& peek() const { return state_; }
    const std::array<std::uint16_t, 32>& masks() const { return masks_; }
    int hotX() const { return hotX_; }
    int hotY() const { return hotY_; }
    Rect cursorRect() const;   // screen pixels the cursor covers

private:
    void clampPosition();
    void cursorChanged(const Rect& before);

    Machine& m_;
    bool present_ = true;
    bool visible_ = false;
    MouseState state_;
    int minX_ = 0, maxX_ = 639, minY_ = 0, maxY_ = 479;
    int hotX_ = 0, hotY_ = 0;
    std::array<std::uint16_t, 32> masks_{};
};

// ---------------------------------------------------------------------------
struct InputEvent {
    bool isMouse = false;
    Key key;
    MouseState mouse;
};

class Machine {
public:
    Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    Pc& pc() { return pc_; }
    void setHost(Host* host) { host_ = host; }
    Host* host() const { return host_; }

    EmuConsole console{*this};
    EmuVga vga{*this};
    EmuCga cga{*this};
    EmuMouse mouse{*this};
    EmuClock clock;

    // Input, consumed in order by inkey(); mouse events take effect when
    // they reach the head of the queue.
    void pushKey(Key key);
    void pushMouse(int x, int y, int buttons);
    void applyMouseEvents();         // the mouse events at the head of the queue
    bool keyPending();               // applies leading mouse events
    std::string popKey();            // "" when none
    bool inputQueued() const { return !input_.empty(); }

    // The window is gone: inkey() throws WindowClosed from now on.
    void close() { closed_ = true; }
    bool closed() const { return closed_; }

    // What the screen shows, in pixels of the current mode.
    DisplayMode mode() const { return console.mode(); }
    int displayWidth() const;
    int displayHeight() const;
    bool showsMode(DisplayMode mode) const { return console.mode() == mode; }
    // `content`: the picture changed (not just the pointer over it).
    void markDirty(Rect r, bool content = true);
    void markAllDirty();
    bool hasDirty() const { return !dirty_.empty(); }
    // Counts the changes to the picture (the pointer aside); a poll that
    // sees the same count as the last one knows the program is only waiting.
    std::uint64_t changes() const { return changes_; }
    std::vector<Rect> takeDirty();

    // Renders a rectangle of the display as 0x00RRGGBB into out (pitch in
    // pixels), with the mouse cursor; the text caret when asked.
    void render(const Rect& r, std::uint32_t* out, int pitch, bool caret) const;
    std::vector<std::uint32_t> renderAll(bool caret = false) const;
    // A text colour as 0x00RRGGBB.
    static std::uint32_t textColour(int index);
    static std::uint32_t vgaColour(std::uint32_t value);   // R + 256 G + 65536 B, 0..63

private:
    Pc pc_;
    Host* host_ = nullptr;
    std::deque<InputEvent> input_;
    bool closed_ = false;
    std::vector<Rect> dirty_;
    std::uint64_t changes_ = 0;
};

}  // namespace tellura::emu
