// Scaling the emulated screen into a window: every mode fills the same 4:3
// picture area, pixels stay crisp (nearest neighbour).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/emu/machine.h"

namespace tellura::emu {

// The largest 4:3 area centred in a window of the given size.
Rect pictureArea(int windowWidth, int windowHeight);
// The largest whole-number multiple of 640 x 480 centred in the window, so
// that every pixel is as wide as the next; pictureArea when not even one fits.
Rect wholeScaleArea(int windowWidth, int windowHeight);
// The largest whole-number scale of 640 x 480 that fits, at least 1.
int wholeScale(int width, int height);

// The window pixels that show display rectangle r.
Rect windowRect(const Rect& r, int displayWidth, int displayHeight, const Rect& area);

struct PixelFormat {
    int redShift = 16, greenShift = 8, blueShift = 0;   // 32-bit pixels
};

// Renders display rectangle r of the machine (palette applied) and writes
// it scaled into a 32-bit frame (pitch in pixels) whose picture lies at
// `area`. Returns the window rectangle written. `scratch` is reused.
Rect presentScaled(const Machine& machine, const Rect& r, bool caret, std::uint32_t* frame, int pitch,
                   const Rect& area, const PixelFormat& format, std::vector<std::uint32_t>& scratch);

// The caret blinks by itself, at this half period, in every host.
inline constexpr int CaretHalfPeriodMs = 266;

// The caret as a host shows it: on in the first half of each period.
class CaretBlink {
public:
    // Whether the caret shows at `ms` (the host's steady milliseconds); when
    // it turns on or off or moves, its old and new cells go into `dirty`.
    bool update(const Machine& machine, double ms, std::vector<Rect>& dirty);

private:
    bool wasOn_ = false;
    Rect was_;
};

// How long a host may sleep at `ms`: until the clock's next second, or the
// caret's next turn while it shows (unless the host blinks it otherwise).
int sleepMs(Machine& machine, double ms, bool caretWakes = true);

}  // namespace tellura::emu
