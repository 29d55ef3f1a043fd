// A text console that passes everything to another one and counts what
// tests ask about: the beeps, and the switches to the 640 x 480 mode (each
// map build makes one).
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "core/pc.h"

namespace tellura::testing {

// Every call goes to the inner console, and this class holds no screen state of its own. Drawing
// done directly on the inner console therefore shows up in the reads made here, but beeps and mode
// changes made that way are not counted.
class CountingConsole : public TextConsole {
public:
    explicit CountingConsole(TextConsole& inner) : inner_(inner) {}
    int beeps = 0;
    int graphicsModes = 0;

    void setMode(DisplayMode mode) override {
        // The request is counted without looking at the current mode, so asking for Vga640 twice
        // in a row adds two. Other modes pass through uncounted.
        if (mode == DisplayMode::Vga640) ++graphicsModes;
        inner_.setMode(mode);
    }
    DisplayMode mode() const override { return inner_.mode(); }
    int rows() const override { return inner_.rows(); }
    int columns() const override { return inner_.columns(); }
    void setColour(int f, int b) override { inner_.setColour(f, b); }
    int foreground() const override { return inner_.foreground(); }
    int background() const override { return inner_.background(); }
    void clear() override { inner_.clear(); }
    void locate(int r, int c) override { inner_.locate(r, c); }
    void locateRow(int r) override { inner_.locateRow(r); }
    int cursorRow() const override { return inner_.cursorRow(); }
    int cursorColumn() const override { return inner_.cursorColumn(); }
    void showCursor(bool v) override { inner_.showCursor(v); }
    void write(std::string_view t) override { inner_.write(t); }
    void newLine() override { inner_.newLine(); }
    void tab(int c) override { inner_.tab(c); }
    unsigned char charAt(int r, int c) const override { return inner_.charAt(r, c); }
    std::pair<int, int> coloursAt(int r, int c) const override { return inner_.coloursAt(r, c); }
    std::string inkey() override { return inner_.inkey(); }
    void idle() override { inner_.idle(); }
    void beep() override {
        // Counted before the call is passed on, so the count does not depend on how the inner
        // console handles it.
        ++beeps;
        inner_.beep();
    }

private:
    // Not owned: the inner console must outlive this one.
    TextConsole& inner_;
};

}  // namespace tellura::testing
