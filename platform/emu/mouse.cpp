/*
 * Keeps the pointer's position, limits, shape and visibility, and reports the screen area it
 * covers whenever one of these changes its look. Hosts move it through moveTo by way of the
 * machine's event queue, while programs read it through state(), which first applies the moves
 * that are due. A setter takes cursorRect() before changing anything and passes it to
 * cursorChanged, so that the old place is redrawn along with the new.
 */
#include <algorithm>

#include "platform/emu/machine.h"

namespace tellura::emu {

namespace {
// The driver's arrow: screen mask, then cursor mask.
constexpr std::array<std::uint16_t, 32> arrow = {
    0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F,
    0x003F, 0x001F, 0x01FF, 0x10FF, 0x30FF, 0xF87F, 0xF87F, 0xFC7F,
    0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00,
    0x7F80, 0x7C00, 0x6C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000,
};
}  // namespace

EmuMouse::EmuMouse(Machine& machine) : m_(machine) {
    masks_ = arrow;
    state_.x = 320;
    state_.y = 240;
}

Rect EmuMouse::cursorRect() const {
    switch (m_.mode()) {
    case DisplayMode::Vga640:
    case DisplayMode::Cga320: {
        // The driver counts CGA columns in steps of two.
        const int x = m_.mode() == DisplayMode::Cga320 ? state_.x / 2 : state_.x;
        // The hot spot, not the corner, sits on the position: at x = 320 on a CGA screen with
        // hotX_ 0, the cursor covers columns 160 to 175.
        const int x0 = x - hotX_, y0 = state_.y - hotY_;
        return Rect{x0, y0, x0 + 16, y0 + 16};
    }
    default: {
        // Text modes: the cell under the pointer, 8 driver units a cell.
        const int h = m_.console.cellHeight(), column = state_.x / 8, row = state_.y / 8;
        // Driver y counts 8 a row whatever the cell height: y = 100 is row 12 from zero, which
        // starts at pixel 192 when cells are 16 high.
        return Rect{column * 8, row * h, column * 8 + 8, row * h + h};
    }
    }
}

void EmuMouse::cursorChanged(const Rect& before) {
    if (!visible_) return;
    // Passing false keeps pointer moves out of changes(), so a waiting program still looks idle.
    m_.markDirty(before, false);
    m_.markDirty(cursorRect(), false);
}

void EmuMouse::clampPosition() {
    state_.x = std::clamp(state_.x, minX_, maxX_);
    state_.y = std::clamp(state_.y, minY_, maxY_);
}

void EmuMouse::reset() {
    const Rect before = cursorRect();
    if (visible_) m_.markDirty(before, false);
    visible_ = false;
    minX_ = 0;
    maxX_ = 639;
    minY_ = 0;
    maxY_ = 479;
    state_.x = 320;
    state_.y = 240;
    hotX_ = hotY_ = 0;
    masks_ = arrow;
}

void EmuMouse::showCursor() {
    if (visible_) return;
    visible_ = true;
    m_.markDirty(cursorRect(), false);
}

void EmuMouse::hideCursor() {
    if (!visible_) return;
    visible_ = false;
    // Marked directly, as cursorChanged does nothing once visible_ is false.
    m_.markDirty(cursorRect(), false);
}

MouseState EmuMouse::state() {
    // Moves queued behind an unread key stay queued and do not show in this reading.
    m_.applyMouseEvents();
    if (Host* host = m_.host()) host->mouseRead(m_);
    return state_;
}

void EmuMouse::setPosition(int x, int y) {
    const Rect before = cursorRect();
    state_.x = x;
    state_.y = y;
    clampPosition();
    cursorChanged(before);
}

void EmuMouse::moveTo(int x, int y, int buttons) {
    const Rect before = cursorRect();
    state_.x = x;
    state_.y = y;
    // Keeps the two lowest button bits only.
    state_.buttons = buttons & 3;
    clampPosition();
    cursorChanged(before);
}

void EmuMouse::setHorizontalLimits(int minX, int maxX) {
    // std::clamp requires the lower limit not to exceed the upper.
    if (minX > maxX) std::swap(minX, maxX);
    const Rect before = cursorRect();
    minX_ = minX;
    maxX_ = maxX;
    clampPosition();
    cursorChanged(before);
}

void EmuMouse::setVerticalLimits(int minY, int maxY) {
    if (minY > maxY) std::swap(minY, maxY);
    const Rect before = cursorRect();
    minY_ = minY;
    maxY_ = maxY;
    clampPosition();
    cursorChanged(before);
}

void EmuMouse::setCursorShape(int hotX, int hotY, const std::array<std::uint16_t, 32>& masks) {
    const Rect before = cursorRect();
    hotX_ = hotX;
    hotY_ = hotY;
    masks_ = masks;
    cursorChanged(before);
}

// The window maps the desktop pointer absolutely: no mickeys to scale.
void EmuMouse::setMotionRatio(int, int) {}

}  // namespace tellura::emu
