/*
 * Runs an emulated machine without a window, so that code written against Pc can work unattended.
 * Impl owns the machine and the idle host attached to it; input calls queue events that the
 * running program reads later. When the host reports starvation, control goes to onStarved or, if
 * none is set, a WindowClosed exception unwinds the program.
 */
#include "platform/headless/headless_pc.h"

#include "core/stop.h"
#include "platform/emu/cp437.h"
#include "platform/emu/idlehost.h"
#include "platform/emu/machine.h"
#include "platform/headless/png.h"

namespace tellura {

struct HeadlessPc::Impl {
    explicit Impl(HeadlessPc& owner) {
        host.options.tick = 0.05;
        host.options.allowance = 5.0;
        // The callback is looked up at each call, so onStarved may be set or replaced after
        // construction.
        host.options.onStarved = [&owner](emu::Machine&) {
            if (owner.onStarved) owner.onStarved();
            else throw WindowClosed();
        };
        machine.setHost(&host);
        // Virtual from the start, so that idle polls never sleep in tests;
        // it starts at the computer's present universal time.
        machine.clock.startVirtualNow();
    }
    emu::Machine machine;
    emu::IdleHost host;
};

HeadlessPc::HeadlessPc() : impl_(std::make_unique<Impl>(*this)) {}
HeadlessPc::~HeadlessPc() = default;

Pc& HeadlessPc::pc() { return impl_->machine.pc(); }
emu::Machine& HeadlessPc::machine() { return impl_->machine; }
const emu::Machine& HeadlessPc::machine() const { return impl_->machine; }

void HeadlessPc::setClock(int year, int month, int day, int hour, int minute, double second) {
    impl_->machine.clock.setFixed(year, month, day, hour, minute, second);
}
void HeadlessPc::useRealClock() { impl_->machine.clock.useReal(); }
void HeadlessPc::setMousePresent(bool present) { impl_->machine.mouse.setPresent(present); }

void HeadlessPc::typeText(const std::string& text) {
    for (char c : text) impl_->machine.pushKey(Key::typed(c));
}

void HeadlessPc::pressExtended(char scanCode) {
    impl_->machine.pushKey(Key::extended(scanCode));
}

void HeadlessPc::moveMouse(int x, int y, int buttons) { impl_->machine.pushMouse(x, y, buttons); }

void HeadlessPc::setIdleAllowance(double seconds) { impl_->host.options.allowance = seconds; }
void HeadlessPc::setIdleTick(double seconds) {
    // Zero or negative ticks are ignored and the earlier one stays: idle time would not add up
    // with them.
    if (seconds > 0) impl_->host.options.tick = seconds;
}

void HeadlessPc::closeWindow() { impl_->machine.close(); }

std::string HeadlessPc::textRow(int row) const {
    const auto& console = impl_->machine.console;
    std::string bytes;
    // Columns count from 1 and give one code page 437 byte each; the UTF-8 result can be longer in
    // bytes than the row is wide.
    for (int c = 1; c <= console.columns(); ++c) bytes += char(console.charAt(row, c));
    return emu::cp437ToUtf8(bytes);
}

bool HeadlessPc::savePng(const std::string& path) const { return emu::writeScreenPng(path, impl_->machine); }

int HeadlessPc::beeps() const { return impl_->machine.console.beeps(); }

}  // namespace tellura
