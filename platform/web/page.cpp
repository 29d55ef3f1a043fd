#include "platform/web/page.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/emu/cp437.h"
#include "platform/emu/machine.h"
#include "platform/emu/present.h"
#include "platform/web/firstvisit.h"
#include "platform/web/keys.h"
#include "platform/web/params.h"
#include "platform/web/summary.h"

// The page's side of the host lives in pre.js as Module.tellura; these are
// the calls into it.
EM_JS(int, pageQueryBytes, (), {
    return lengthBytesUTF8(location.search);
});
EM_JS(void, pageQuery, (char* out, int size), {
    stringToUTF8(location.search, out, size);
});
EM_JS(void, pageShowErrors, (const char* text), {
    Module.tellura.showErrors(UTF8ToString(text));
});
EM_JS(void, pageStarted, (const char* program), {
    Module.tellura.started(UTF8ToString(program));
});
EM_JS(void, pageEnded, (int status), {
    Module.tellura.ended(status);
});
EM_JS(void, pageShowProgram, (const char* program), {
    Module.tellura.showProgram(UTF8ToString(program));
});
EM_JS(void, pagePresent, (const void* pixels, int width, int height, int x, int y, int w, int h), {
    Module.tellura.present(pixels, width, height, x, y, w, h);
});
EM_JS(void, pagePointer, (double* across, double* down), {
    HEAPF64[across >> 3] = Module.tellura.pointer[0];
    HEAPF64[down >> 3] = Module.tellura.pointer[1];
});
EM_JS(void, pagePointerHidden, (int hidden), {
    Module.tellura.pointerHidden(hidden);
});
EM_JS(void, pageBeep, (int hz, int ms), {
    Module.tellura.beep(hz, ms);
});
EM_JS(void, pageToggleFullscreen, (), {
    Module.tellura.toggleFullscreen();
});
EM_JS(void, pageWake, (), {
    Module.tellura.wake();
});
EM_JS(void, pageCaret, (int x, int y, int w, int h, const void* on, const void* off), {
    Module.tellura.caretCell(x, y, w, h, on, off);
});
// The screen's text has changed and the program is about to wait: the key
// bar and the text mirror look again, in this same turn of the page.
EM_JS(void, pageDrawn, (int caret, int graphics, const char* text), {
    Module.tellura.drawn(caret, graphics, UTF8ToString(text));
});
// Resolves after `ms` or as soon as an event wakes it.
EM_ASYNC_JS(void, pageWait, (int ms), {
    await Module.tellura.wait(ms);
});
// Mounts the browser's storage as /tellura, seeds it from /install and
// makes it the working folder.
EM_ASYNC_JS(void, pageStorage, (int reset), {
    await Module.tellura.startStorage(reset);
});

namespace tellura {

namespace {

constexpr int ToneHz = 800, ToneMs = 200;
constexpr double YieldMs = 30;  // a busy program lets the page paint this often
double nowMs() { return emscripten_get_now(); }

class Page final : public emu::Host {
public:
    explicit Page(emu::Machine& machine) : m_(machine) {}

    void listen() {
        emscripten_set_keydown_callback("#screen", this, true, &Page::onKey);
        emscripten_set_mousemove_callback("#screen", this, true, &Page::onMouse);
        emscripten_set_mousedown_callback("#screen", this, true, &Page::onMouse);
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, &Page::onMouseUp);
    }

    void quiet() {
        emscripten_set_keydown_callback("#screen", nullptr, true, nullptr);
        emscripten_set_mousemove_callback("#screen", nullptr, true, nullptr);
        emscripten_set_mousedown_callback("#screen", nullptr, true, nullptr);
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, true, nullptr);
    }

    // A clock given in the address runs on from there with real time.
    void runClockOn(bool on) {
        runClock_ = on;
        clockAt_ = nowMs();
    }

    void poll(emu::Machine& m) override {
        tick(m);
        present(m);
        // A program drawing row after row never waits: give the page its
        // turn now and then so that it paints and takes events.
        if (nowMs() - lastYield_ > YieldMs) {
            emscripten_sleep(0);
            lastYield_ = nowMs();
            tick(m);
        }
    }

    void idle(emu::Machine& m) override {
        if (m.changes() != seenChanges_) {
            seenChanges_ = m.changes();
            return;
        }
        if (!m.inputQueued()) {
            tellScreen(m);
            pageWait(emu::sleepMs(m, nowMs(), false));
        }
        lastYield_ = nowMs();
        tick(m);
        present(m);
        seenChanges_ = m.changes();
    }

    void beep(emu::Machine&) override { pageBeep(ToneHz, ToneMs); }

    std::string screenText() const { return emu::consoleText(m_.console); }

    std::string mapSummary(Edition edition) { return web::liveMapSummary(edition, m_.clock); }

    // A key of the page's key bar, named as the browser names keys: it
    // reaches the program exactly as the same key typed would.
    void press(std::string_view name) {
        const web::KeyTranslation k = web::translateKey(name, false, false, false);
        if (k.use == web::KeyUse::Program) m_.pushKey(k.key);
        else if (k.use == web::KeyUse::FullScreen) pageToggleFullscreen();
        pageWake();
    }

    // Buttons from a touch (a tap moves, two fingers are both buttons), at
    // the place the page last tracked.
    void buttons(int pressed) {
        pointer(static_cast<unsigned short>(pressed));
        pageWake();
    }

private:
    void tick(emu::Machine& m) {
        if (!runClock_) return;
        const double now = nowMs();
        m.clock.advance((now - clockAt_) / 1000.0);
        clockAt_ = now;
    }


    static EM_BOOL onKey(int, const EmscriptenKeyboardEvent* e, void* self) {
        const bool handled = static_cast<Page*>(self)->key(*e);
        if (handled) pageWake();
        return handled;
    }

    // True when the key was the program's (the browser then does nothing
    // with it); shortcuts of the browser itself pass through.
    bool key(const EmscriptenKeyboardEvent& e) {
        if (web::pageLeavesToBrowser(e.key)) return false;
        const web::KeyTranslation k = web::translateKey(e.key, e.ctrlKey, e.altKey, e.metaKey);
        switch (k.use) {
        case web::KeyUse::Browser: return false;
        case web::KeyUse::FullScreen:
            // A held key switches once, not at the typematic rate.
            if (!e.repeat) pageToggleFullscreen();
            return true;
        case web::KeyUse::Program: m_.pushKey(k.key); return true;
        }
        return false;
    }

    static EM_BOOL onMouse(int, const EmscriptenMouseEvent* e, void* self) {
        static_cast<Page*>(self)->pointer(e->buttons);
        pageWake();
        return true;
    }

    static EM_BOOL onMouseUp(int, const EmscriptenMouseEvent* e, void* self) {
        Page& page = *static_cast<Page*>(self);
        const MouseState& now = page.m_.mouse.peek();
        // A release off the canvas still releases, where the pointer was.
        page.m_.mouse.moveTo(now.x, now.y, e->buttons & 3);
        pageWake();
        return false;
    }

    // The pointer in the driver's units, as the window counts them: VGA
    // pixels; 640 x 8-per-row in text modes and 640 x 200 for CGA.
    void pointer(unsigned short domButtons) {
        double across = 0, down = 0;
        pagePointer(&across, &down);
        const int height = m_.mode() == DisplayMode::Vga640   ? 480
                           : m_.mode() == DisplayMode::Cga320 ? 200
                                                              : m_.console.rows() * 8;
        const int x = std::clamp(int(std::floor(across * 640)), 0, 639);
        const int y = std::clamp(int(std::floor(down * height)), 0, height - 1);
        // The browser counts the right button as 2, like the driver.
        m_.mouse.moveTo(x, y, domButtons & 3);
    }

    // 0x00RRGGBB to the canvas's bytes R, G, B, A (little endian).
    static void toCanvas(const std::uint32_t* src, std::uint32_t* dst, int n) {
        for (int x = 0; x < n; ++x) {
            const std::uint32_t p = src[x];
            dst[x] = 0xFF000000u | (p & 0xFFu) << 16 | (p & 0xFF00u) | (p >> 16 & 0xFFu);
        }
    }

    void present(emu::Machine& m) {
        const int width = m.displayWidth(), height = m.displayHeight();
        if (width != width_ || height != height_) {
            width_ = width;
            height_ = height;
            frame_.assign(std::size_t(width) * height, 0);
            m.markAllDirty();
        }
        std::vector<emu::Rect> rects = m.takeDirty();
        const bool caretShown = m.console.caretVisible();
        const bool own = m.mouse.cursorVisible() && m.mouse.present();
        if (own != ownPointer_) {
            pagePointerHidden(own);
            ownPointer_ = own;
        }
        // The picture without the caret; the page blinks the caret itself.
        const emu::Rect cell = caretCell(m);
        bool caretTouched = caretShown != caretShown_ || cell.x0 != caretAt_.x0 || cell.y0 != caretAt_.y0;
        for (emu::Rect r : rects) {
            r.x0 = std::max(r.x0, 0);
            r.y0 = std::max(r.y0, 0);
            r.x1 = std::min(r.x1, width);
            r.y1 = std::min(r.y1, height);
            if (r.empty()) continue;
            if (r.x0 < cell.x1 && cell.x0 < r.x1 && r.y0 < cell.y1 && cell.y0 < r.y1) caretTouched = true;
            scratch_.resize(std::size_t(r.width()) * r.height());
            m.render(r, scratch_.data(), r.width(), false);
            for (int y = 0; y < r.height(); ++y)
                toCanvas(scratch_.data() + std::size_t(y) * r.width(), frame_.data() + std::size_t(r.y0 + y) * width + r.x0,
                         r.width());
            pagePresent(frame_.data(), width, height, r.x0, r.y0, r.width(), r.height());
        }
        if (caretTouched && (caretShown || caretShown_)) showCaret(m, caretShown ? cell : emu::Rect{});
        caretShown_ = caretShown;
        caretAt_ = cell;
    }

    // Once the screen has settled, and only when its text, its caret or its
    // mode has changed since the page last read it.
    void tellScreen(const emu::Machine& m) {
        const int caret = m.console.caretVisible() ? 1 : 0;
        const int graphics = m.mode() == DisplayMode::Vga640 ? 1 : m.mode() == DisplayMode::Cga320 ? 2 : 0;
        const std::uint64_t text = m.console.textChanges();
        if (text == toldText_ && caret == toldCaret_ && graphics == toldGraphics_) return;
        toldText_ = text;
        toldCaret_ = caret;
        toldGraphics_ = graphics;
        pageDrawn(caret, graphics, screenText().c_str());
    }

    static emu::Rect caretCell(const emu::Machine& m) {
        const int h = m.console.cellHeight(), c = m.console.cursorColumn(), r = m.console.cursorRow();
        return emu::Rect{(c - 1) * 8, (r - 1) * h, c * 8, r * h};
    }

    // Hands the page the caret's cell as it looks with the caret and
    // without; the page's own timer blinks it, so the program sleeps on
    // through the blinks. An empty cell: no caret.
    void showCaret(const emu::Machine& m, emu::Rect cell) {
        cell.x1 = std::min(cell.x1, width_);
        cell.y1 = std::min(cell.y1, height_);
        if (cell.empty() || cell.x0 < 0 || cell.y0 < 0) {
            pageCaret(0, 0, 0, 0, nullptr, nullptr);
            return;
        }
        const int w = cell.width(), h = cell.height();
        scratch_.resize(std::size_t(w) * h);
        caretOn_.resize(std::size_t(w) * h);
        caretOff_.resize(std::size_t(w) * h);
        m.render(cell, scratch_.data(), w, true);
        for (int y = 0; y < h; ++y) {
            toCanvas(scratch_.data() + std::size_t(y) * w, caretOn_.data() + std::size_t(y) * w, w);
            std::copy_n(frame_.data() + std::size_t(cell.y0 + y) * width_ + cell.x0, w, caretOff_.data() + std::size_t(y) * w);
        }
        pageCaret(cell.x0, cell.y0, w, h, caretOn_.data(), caretOff_.data());
    }

    emu::Machine& m_;
    bool runClock_ = false;
    double clockAt_ = 0;
    double lastYield_ = 0;
    int width_ = 0, height_ = 0;
    std::vector<std::uint32_t> frame_, scratch_;
    std::uint64_t seenChanges_ = ~std::uint64_t(0);
    bool ownPointer_ = false;
    bool caretShown_ = false;
    std::uint64_t toldText_ = ~std::uint64_t(0);
    int toldCaret_ = -1, toldGraphics_ = -1;
    emu::Rect caretAt_{};
    std::vector<std::uint32_t> caretOn_, caretOff_;
};

Page* activePage = nullptr;
std::string lastScreen;   // after the program ended

}  // namespace

void showRunningProgram(const std::string& program) { pageShowProgram(program.c_str()); }

int runInPage(const std::vector<std::string>& programs, const std::function<int(Pc&, const std::string&)>& run) {
    // All of it: a long address is refused, not read in part.
    std::vector<char> query(std::size_t(pageQueryBytes()) + 1);
    pageQuery(query.data(), int(query.size()));
    const web::PageParams params = web::parsePageParams(std::string_view(query.data()), programs);
    if (!params.errors.empty()) {
        std::string text;
        for (const std::string& e : params.errors) text += e + "\n";
        pageShowErrors(text.c_str());
        return 2;
    }
    pageStorage(params.reset ? 1 : 0);
    web::seedFirstVisit();

    emu::Machine machine;
    Page page(machine);
    if (params.hasClock) {
        machine.clock.setFixed(params.year, params.month, params.day, params.hour, params.minute, params.second);
        page.runClockOn(true);
    } else {
        machine.clock.useReal();
    }
    machine.setHost(&page);
    activePage = &page;
    page.listen();
    pageStarted(params.program.c_str());
    const int status = run(machine.pc(), params.program);
    page.quiet();
    // The last screen stays readable through the test hook.
    lastScreen = page.screenText();
    activePage = nullptr;
    machine.setHost(nullptr);
    pageEnded(status);
    return status;
}

}  // namespace tellura

// The page's key bar and touch.
extern "C" EMSCRIPTEN_KEEPALIVE void tellura_press(const char* key) {
    if (tellura::activePage) tellura::activePage->press(key);
}
extern "C" EMSCRIPTEN_KEEPALIVE void tellura_buttons(int pressed) {
    if (tellura::activePage) tellura::activePage->buttons(pressed);
}

// The live map in words, for the page's text mirror (1: TLV35, 2: TLC35).
extern "C" EMSCRIPTEN_KEEPALIVE const char* tellura_map_summary(int edition) {
    static std::string text;
    text = tellura::activePage ? tellura::activePage->mapSummary(edition == 2 ? tellura::Edition::CGA : tellura::Edition::VGA) : "";
    return text.c_str();
}

// The test hook behind Module.tellura.screenText(): the text grid, UTF-8.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tellura_screen_text() {
    static std::string text;
    text = tellura::activePage ? tellura::activePage->screenText() : tellura::lastScreen;
    return text.c_str();
}
