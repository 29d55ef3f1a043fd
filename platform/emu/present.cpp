/*
 * Fits the emulated 4:3 display into a host window and works out when the host must draw or wake.
 * An area from pictureArea or wholeScaleArea is the target for presentScaled, which clips a
 * display rectangle, renders it and enlarges it by nearest neighbour. CaretBlink adds the
 * rectangles a caret change affects, and sleepMs uses the same half period to time the next wake.
 */
#include "platform/emu/present.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tellura::emu {

// Tries the full width first and falls back to the full height. A 1920 x 1080 window would need
// 1440 rows, so the picture becomes 1440 x 1080 with 240 columns free on each side.
Rect pictureArea(int windowWidth, int windowHeight) {
    int w = windowWidth, h = windowWidth * 3 / 4;
    if (h > windowHeight) {
        h = windowHeight;
        w = windowHeight * 4 / 3;
    }
    const int x = (windowWidth - w) / 2, y = (windowHeight - h) / 2;
    return Rect{x, y, x + w, y + h};
}

int wholeScale(int width, int height) { return std::max(1, std::min(width / 640, height / 480)); }

Rect wholeScaleArea(int windowWidth, int windowHeight) {
    // wholeScale answers at least 1 even when nothing fits, which would give negative offsets in a
    // smaller window.
    if (windowWidth < 640 || windowHeight < 480) return pictureArea(windowWidth, windowHeight);
    const int k = wholeScale(windowWidth, windowHeight), w = 640 * k, h = 480 * k;
    const int x = (windowWidth - w) / 2, y = (windowHeight - h) / 2;
    return Rect{x, y, x + w, y + h};
}

namespace {
// First window offset whose source pixel is at or beyond s.
int firstCovering(int s, int sourceSize, int areaSize) {
    // Rounds up, the inverse of the rounding down in presentScaled. With 640 columns shown in
    // 1000, source column 3 starts at window column 5: 5 * 640 / 1000 gives 3, while 4 gives 2.
    return int((std::int64_t(s) * areaSize + sourceSize - 1) / sourceSize);
}

// Each of n pixels K times over.
template <int K>
void repeatEach(const std::uint32_t* src, int n, std::uint32_t* dst) {
    for (int i = 0; i < n; ++i, dst += K)
        for (int k = 0; k < K; ++k) dst[k] = src[i];
}
}  // namespace

// Both edges round the same way, so neighbouring display rectangles meet in the window without gap
// or overlap.
Rect windowRect(const Rect& r, int displayWidth, int displayHeight, const Rect& area) {
    const int aw = area.width(), ah = area.height();
    return Rect{area.x0 + firstCovering(r.x0, displayWidth, aw), area.y0 + firstCovering(r.y0, displayHeight, ah),
                area.x0 + firstCovering(r.x1, displayWidth, aw), area.y0 + firstCovering(r.y1, displayHeight, ah)};
}

Rect presentScaled(const Machine& machine, const Rect& area0, bool caret, std::uint32_t* frame, int pitch,
                   const Rect& area, const PixelFormat& format, std::vector<std::uint32_t>& scratch) {
    const int sw = machine.displayWidth(), sh = machine.displayHeight();
    const Rect r{std::max(area0.x0, 0), std::max(area0.y0, 0), std::min(area0.x1, sw), std::min(area0.y1, sh)};
    if (r.empty() || area.empty()) return Rect{};
    // The result is not cut to the frame, so the area must lie wholly inside it.
    const Rect out = windowRect(r, sw, sh, area);
    const int aw = area.width(), ah = area.height();
    const bool plain = format.redShift == 16 && format.greenShift == 8 && format.blueShift == 0;
    // One to one: rendered straight into the window.
    if (aw == sw && ah == sh && plain) {
        machine.render(r, frame + std::size_t(out.y0) * pitch + out.x0, pitch, caret);
        return out;
    }

    const int rw = r.width();
    // Rows are packed rw pixels apart and start at r's corner, hence the offsets by r.x0 and r.y0
    // below.
    scratch.resize(std::size_t(rw) * r.height());
    machine.render(r, scratch.data(), rw, caret);
    if (!plain)
        for (std::uint32_t& p : scratch)
            p = ((p >> 16) & 0xFF) << format.redShift | ((p >> 8) & 0xFF) << format.greenShift |
                (p & 0xFF) << format.blueShift;

    // A whole number of window columns a pixel (2 at 1280 x 960, 3 in a
    // 1920 x 1440 full screen) repeats each pixel; other widths look up
    // the source column of each window column, once per call.
    const int wide = aw % sw == 0 ? aw / sw : 0;
    static thread_local std::vector<int> columns;
    if (!wide) {
        columns.resize(std::size_t(out.width()));
        for (int x = out.x0; x < out.x1; ++x)
            columns[std::size_t(x - out.x0)] = int(std::int64_t(x - area.x0) * sw / aw) - r.x0;
    }
    int lastSource = -1;
    const std::uint32_t* lastRow = nullptr;
    for (int y = out.y0; y < out.y1; ++y) {
        const int sy = int(std::int64_t(y - area.y0) * sh / ah);
        std::uint32_t* dst = frame + std::size_t(y) * pitch + out.x0;
        // Window rows showing the same source row are copied from the one just written; at 960
        // rows for 480, every second row is a copy.
        if (sy == lastSource && lastRow) {
            std::memcpy(dst, lastRow, std::size_t(out.width()) * sizeof(std::uint32_t));
            continue;
        }
        const std::uint32_t* src = scratch.data() + std::size_t(sy - r.y0) * rw;
        if (wide == 2) {
            repeatEach<2>(src, rw, dst);
        } else if (wide == 3) {
            repeatEach<3>(src, rw, dst);
        } else if (wide) {
            // Also serves width 1, reached when only the height or the pixel format differs.
            for (int i = 0; i < rw; ++i) std::fill_n(dst + std::size_t(i) * wide, wide, src[i]);
        } else {
            for (int i = 0, n = out.width(); i < n; ++i) dst[i] = src[columns[std::size_t(i)]];
        }
        lastSource = sy;
        lastRow = dst;
    }
    return out;
}

bool CaretBlink::update(const Machine& m, double ms, std::vector<Rect>& dirty) {
    const bool on = m.console.caretVisible() && std::fmod(ms, 2.0 * CaretHalfPeriodMs) < CaretHalfPeriodMs;
    const int h = m.console.cellHeight(), c = m.console.cursorColumn(), r = m.console.cursorRow();
    // Cursor positions count from 1: column 3, row 2 with 16-line cells gives x 16 to 24, y 16 to
    // 32.
    const Rect cell{(c - 1) * 8, (r - 1) * h, c * 8, r * h};
    // A move while the caret is off reports nothing, since no caret is on the screen to erase or
    // draw.
    if (on != wasOn_ || (on && (cell.x0 != was_.x0 || cell.y0 != was_.y0))) {
        dirty.push_back(was_);
        dirty.push_back(cell);
    }
    wasOn_ = on;
    was_ = cell;
    return on;
}

int sleepMs(Machine& m, double ms, bool caretWakes) {
    const double s = m.clock.now().seconds;
    // At 10.25 seconds this gives 750 + 2 ms; the margin puts the wake just past the boundary
    // despite truncation.
    int wait = int((1.0 - (s - std::floor(s))) * 1000.0) + 2;
    if (caretWakes && m.console.caretVisible())
        wait = std::min(wait, int(CaretHalfPeriodMs - std::fmod(ms, CaretHalfPeriodMs)) + 1);
    return std::clamp(wait, 1, 1002);
}

}  // namespace tellura::emu
