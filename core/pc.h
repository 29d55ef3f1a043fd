// What the programs need of the personal computer they run on: text console,
// 16-colour VGA screen, 4-colour CGA screen, mouse driver, clock and the
// switch that starts one program in place of another. Program code sees only
// these interfaces; platform/ implements them once, as an emulated PC in
// memory that the SDL window, the browser page and the headless hosts drive.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings.h"

namespace tellura {

// ---------------------------------------------------------------------------
// Display modes. Entering any mode clears the screen.
enum class DisplayMode {
    Text25,   // 80 x 25 text, 8 x 16 cells
    Text43,   // 80 x 43 text, 8 x 8 cells
    Vga640,   // 640 x 480, 16 colours, 80 x 30 text cells of 8 x 16
    Cga320,   // 320 x 200, 4 colours, 40 x 25 text cells of 8 x 8 (colour 3)
};

// Extended keys arrive as "\0" followed by the scan code.
namespace scan {
inline constexpr char Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77,
                      End = 79, Down = 80, PgDn = 81;
}
namespace key {
inline constexpr char Backspace = 8, Enter = 13, Escape = 27;
}
// A key as the keyboard gives it: a character, or an extended key's scan
// code. The hosts hand the PC keys as such values; inkey() gives them to the
// programs as DOS does, as text (text()).
struct Key {
    char character = 0;
    char scan = 0;   // an extended key when not 0

    static Key typed(char c) { return {c, 0}; }
    static Key extended(char scanCode) { return {0, scanCode}; }
    // The character, or a zero and the scan code.
    std::string text() const { return scan ? std::string{'\0', scan} : std::string(1, character); }
    bool operator==(const Key&) const = default;
};

// The scan code of an extended key as inkey() gives it; 0 for any other key.
inline char extendedScan(std::string_view key) { return key.size() == 2 && key[0] == '\0' ? key[1] : 0; }

// ---------------------------------------------------------------------------
// Text console: rows and columns count from 1. In graphics modes the same
// calls write into the graphics mode's cell grid.
class TextConsole {
public:
    virtual ~TextConsole() = default;

    virtual void setMode(DisplayMode mode) = 0;     // also clears
    virtual DisplayMode mode() const = 0;
    virtual int rows() const = 0;                   // 25, 43, 30 or 25
    virtual int columns() const = 0;                // 80 or 40

    virtual void setColour(int foreground, int background) = 0;
    virtual int foreground() const = 0;
    virtual int background() const = 0;

    // Clears in the current background, cursor to row 1, column 1.
    virtual void clear() = 0;
    virtual void locate(int row, int column) = 0;
    virtual void locateRow(int row) = 0;            // column 1 of that row
    virtual int cursorRow() const = 0;
    virtual int cursorColumn() const = 0;
    virtual void showCursor(bool visible) = 0;      // blinking caret (line input)

    // Writes at the cursor and stays on the line (wrapping at the right edge).
    virtual void write(std::string_view text) = 0;
    // Moves to column 1 of the next row, scrolling at the bottom row. A text
    // that exactly filled the row has already moved there: no blank row.
    virtual void newLine() = 0;
    void writeLine(std::string_view text = {}) { write(text); newLine(); }
    // Column n of this line, or of the next when the cursor stands beyond n.
    virtual void tab(int column) = 0;

    // The character stored at a cell (CP437 byte) and its colours; for tests
    // and the scripted runner.
    virtual unsigned char charAt(int row, int column) const = 0;
    virtual std::pair<int, int> coloursAt(int row, int column) const = 0;

    // Key without waiting: "" when none, one character, or "\0" + scan code.
    // When no key is pending the platform sleeps until the next event or
    // clock tick, so polling loops do not spin.
    virtual std::string inkey() = 0;
    // Sleeps as an empty inkey() would, until the next event or clock tick,
    // but leaves pending keys queued: for loops that take a key only at set
    // moments, so keys typed meanwhile reach whatever screen reads next.
    virtual void idle() = 0;
    virtual void beep() = 0;
};

// ---------------------------------------------------------------------------
// A captured rectangle of a graphics screen.
struct ImageBlock {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;   // attribute / colour per pixel, row-major
};

// 640 x 480 in 16 colours, four bit planes (plane p holds value 2^p).
class VgaScreen {
public:
    static constexpr int Width = 640, Height = 480;
    static constexpr int PlaneBytes = 38400;        // 80 bytes x 480 rows
    using Plane = std::array<std::uint8_t, PlaneBytes>;

    virtual ~VgaScreen() = default;

    virtual void clear() = 0;                       // all pixels attribute 0
    // value = R + 256 G + 65536 B, components 0..63
    virtual void setPalette(int attribute, std::uint32_t value) = 0;
    virtual std::uint32_t palette(int attribute) const = 0;

    virtual void setPixel(int x, int y, int attribute) = 0;   // pen moves there
    virtual int pixel(int x, int y) const = 0;                 // -1 off screen
    // Lines and rectangles; the pen ends on the second point. style is the
    // 16-bit pattern, bit 15 first.
    virtual void line(int x1, int y1, int x2, int y2, int attribute,
                      std::uint16_t style = 0xFFFF) = 0;
    virtual void lineFromPen(int x2, int y2, int attribute, std::uint16_t style = 0xFFFF) = 0;
    virtual void lineRelative(int dx, int dy, int attribute, std::uint16_t style = 0xFFFF) = 0;
    virtual void rectangle(int x1, int y1, int x2, int y2, int attribute,
                           std::uint16_t style = 0xFFFF) = 0;
    virtual void filledRectangle(int x1, int y1, int x2, int y2, int attribute) = 0;
    virtual int penX() const = 0;
    virtual int penY() const = 0;
    // 4-connected fill through pixels that are not the border attribute.
    virtual void floodFill(int x, int y, int fillAttribute, int borderAttribute) = 0;

    virtual ImageBlock capture(int x1, int y1, int x2, int y2) const = 0;
    virtual void putOr(int x, int y, const ImageBlock& block) = 0;

    // Text at a cell of the 80 x 30 grid: glyph pixels in the attribute, the
    // rest of the cell attribute 0.
    virtual void textAt(int row, int column, std::string_view text, int attribute) = 0;

    // Whole planes, leftmost pixel in the high bit, 80 bytes a row.
    virtual void readPlane(int plane, Plane& out) const = 0;
    virtual void writePlane(int plane, const Plane& in) = 0;
    // Direct attribute memory, one byte per pixel, row-major (fast paths).
    virtual std::uint8_t* attributes() = 0;
    virtual const std::uint8_t* attributes() const = 0;
    // Marks the whole screen changed after direct writes.
    virtual void touch() = 0;
};

// 320 x 200 in 4 colours; colours 1, 2, 3 are cyan, magenta, white.
class CgaScreen {
public:
    static constexpr int Width = 320, Height = 200;
    static constexpr int MemoryBytes = 16384;       // interleaved even/odd rows

    virtual ~CgaScreen() = default;

    virtual void clear() = 0;                       // colour 0, text cursor 1,1
    // Points with fractions round to the nearest pixel.
    virtual void setPixel(double x, double y, int colour) = 0;
    virtual void movePen(double x, double y, int colour) = 0;   // sets that pixel
    virtual double penX() const = 0;
    virtual double penY() const = 0;
    virtual int pixel(int x, int y) const = 0;                  // -1 off screen
    virtual void line(double x1, double y1, double x2, double y2, int colour,
                      std::uint16_t style = 0xFFFF) = 0;
    virtual void lineFromPen(double x2, double y2, int colour, std::uint16_t style = 0xFFFF) = 0;
    virtual void rectangle(double x1, double y1, double x2, double y2, int colour) = 0;
    virtual void filledRectangle(double x1, double y1, double x2, double y2, int colour) = 0;
    virtual void circle(double x, double y, double radius, int colour) = 0;
    // Seed in the border colour fills nothing.
    virtual void floodFill(double x, double y, int fillColour = 3, int borderColour = 3) = 0;

    virtual ImageBlock capture(int x1, int y1, int x2, int y2) const = 0;
    virtual void putXor(int x, int y, const ImageBlock& block) = 0;
    virtual void putOr(int x, int y, const ImageBlock& block) = 0;

    // Screen memory in the mode's layout (even rows at 0, odd at 8192).
    virtual void loadMemory(std::size_t offset, const std::uint8_t* bytes, std::size_t length) = 0;
    virtual std::vector<std::uint8_t> memory() const = 0;
    virtual std::uint8_t* colours() = 0;            // one byte per pixel, row-major
    virtual void touch() = 0;
};

// ---------------------------------------------------------------------------
struct MouseState {
    int buttons = 0;    // bit 0 left, bit 1 right
    int x = 0;
    int y = 0;
};

// The mouse driver's functions 0, 1, 2, 3, 4, 7, 8, 9 and 15.
class MouseDriver {
public:
    virtual ~MouseDriver() = default;
    virtual bool present() const = 0;               // "is a pointing device present"
    virtual void reset() = 0;                       // 0: cursor hidden
    virtual void showCursor() = 0;                  // 1
    virtual void hideCursor() = 0;                  // 2
    virtual MouseState state() = 0;                 // 3
    virtual void setPosition(int x, int y) = 0;     // 4
    virtual void setHorizontalLimits(int minX, int maxX) = 0;   // 7
    virtual void setVerticalLimits(int minY, int maxY) = 0;     // 8
    // 9: 16 screen-mask words then 16 cursor-mask words, bit 15 leftmost.
    virtual void setCursorShape(int hotX, int hotY, const std::array<std::uint16_t, 32>& masks) = 0;
    virtual void setMotionRatio(int horizontal, int vertical) = 0;   // 15
};

// ---------------------------------------------------------------------------
// The PC's clock. It runs on the computer's universal time and reads as if
// it had been set to the local time of the zone in the program's settings,
// as the user of the PC once set it.
struct ClockReading {
    std::string date;   // "MM-DD-YYYY"
    std::string time;   // "HH:MM:SS"
    double seconds = 0; // seconds since local midnight, with fraction
};

// The computer's own time zone at the clock's present instant.
struct ComputerZone {
    float standardZone = 0;   // hours west of Greenwich, 0 <= z < 24 (zone 12 for +12)
    bool daylight = false;    // its daylight saving time is in force
};

class SystemClock {
public:
    virtual ~SystemClock() = default;
    virtual ClockReading now() = 0;
    // Monotonic seconds, for measuring elapsed time.
    virtual double elapsed() = 0;
    // From now on the reading is the local time of this record's zone and
    // daylight flag, followed as they change; nullptr: the computer's own
    // local time. The record must stay alive until it is replaced.
    virtual void setToZoneOf(const PresentSettings* /*settings*/) {}
    // The computer's zone, when the clock knows it and the settings can
    // hold it (standard offsets from 12 hours west to 12 east).
    virtual std::optional<ComputerZone> computerZone() { return std::nullopt; }
};

// Sets the clock back to the computer's own zone when a program's run
// ends, before its settings record goes.
class ClockZoneRelease {
public:
    explicit ClockZoneRelease(SystemClock& clock) : clock_(clock) {}
    ClockZoneRelease(const ClockZoneRelease&) = delete;
    ClockZoneRelease& operator=(const ClockZoneRelease&) = delete;
    ~ClockZoneRelease() { clock_.setToZoneOf(nullptr); }

private:
    SystemClock& clock_;
};

// ---------------------------------------------------------------------------
enum class Program { None, TLV35, TLC35, TINTCARD, LEAFVIEW };

// The whole machine as one program sees it.
struct Pc {
    TextConsole& console;
    VgaScreen& vga;
    CgaScreen& cga;
    MouseDriver& mouse;
    SystemClock& clock;
};

}  // namespace tellura
