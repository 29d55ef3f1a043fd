#include "platform/sdl/window.h"

#include <SDL.h>
#ifdef TELLURA_X11_WAIT
#include <SDL_syswm.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/newfile.h"
#include "platform/emu/cp437.h"
#include "platform/emu/hostkeys.h"
#include "platform/emu/machine.h"
#include "platform/emu/present.h"
#include "platform/sdl/eventwait.h"
#include "platform/headless/png.h"

namespace tellura {

namespace {

constexpr int ToneHz = 800, ToneMs = 200, SampleRate = 22050;
// Keys the programs do not use, given as the PC's keyboard gives them.

constexpr const char* TitleBase = "TELLURA";
constexpr int NoticeMs = 5000;   // how long the title tells of a picture
constexpr int BaseWidth = 640, BaseHeight = 480;

class Window final : public emu::Host {
public:
    Window(emu::Machine& machine, const WindowOptions& options) : m_(machine), options_(options) {}
    ~Window() override {
        if (audio_) SDL_CloseAudioDevice(audio_);
        if (window_) SDL_DestroyWindow(window_);
    }

    bool open() {
        window_ = SDL_CreateWindow(TitleBase, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, BaseWidth, BaseHeight,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
        if (!window_) return false;
        // The largest whole-number scale that fits the screen, counted in
        // its real pixels: on a HiDPI screen a window point is several.
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window_), &usable) == 0) {
            int points = 0, pixels = 0, unused = 0;
            SDL_GetWindowSize(window_, &points, &unused);
            SDL_GetWindowSizeInPixels(window_, &pixels, &unused);
            const double ratio = points > 0 && pixels > 0 ? double(pixels) / points : 1.0;
            const int k = emu::wholeScale(int(usable.w * ratio), int(usable.h * ratio));
            SDL_SetWindowSize(window_, int(std::lround(BaseWidth * k / ratio)), int(std::lround(BaseHeight * k / ratio)));
            SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
        SDL_SetWindowMinimumSize(window_, 320, 240);
        if (options_.icon && options_.iconSize > 0) {
            SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
                const_cast<std::uint32_t*>(options_.icon), options_.iconSize, options_.iconSize, 32,
                options_.iconSize * 4, SDL_PIXELFORMAT_ARGB8888);
            if (icon) {
                SDL_SetWindowIcon(window_, icon);
                SDL_FreeSurface(icon);
            }
        }
        fill_ = options_.fill;
        SDL_ShowWindow(window_);
        stale_ = true;
        wait_.emplace(window_);
        return true;
    }

    // The title names the program shown, and for a while a picture saved.
    void showsProgram(const std::string& program) {
        program_ = program;
        updateTitle();
    }

    void poll(emu::Machine& m) override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e);
        present(m);
    }

    void idle(emu::Machine& m) override {
        // A program that changed the screen since its last poll is working
        // (drawing a table row by row): let it go on at once.
        if (m.changes() != seenChanges_) {
            seenChanges_ = m.changes();
            return;
        }
        wait_->wait(timeoutMs(m));
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e);
        closeFinishedTone();
        if (!notice_.empty() && SDL_TICKS_PASSED(SDL_GetTicks(), noticeEnd_)) {
            notice_.clear();
            updateTitle();
        }
        present(m);
        seenChanges_ = m.changes();
    }

    void beep(emu::Machine&) override {
        if (!openAudio()) return;
        const int samples = SampleRate * ToneMs / 1000, half = SampleRate / ToneHz / 2;
        std::vector<Sint16> tone(static_cast<std::size_t>(samples));
        for (int i = 0; i < samples; ++i) tone[std::size_t(i)] = Sint16((i / half) % 2 ? 2500 : -2500);
        SDL_QueueAudio(audio_, tone.data(), Uint32(tone.size() * sizeof(Sint16)));
        SDL_PauseAudioDevice(audio_, 0);
        toneEnd_ = std::max(toneEnd_, SDL_GetTicks()) + ToneMs;
    }

private:
    // Until the clock's next second, the caret's next blink, or the end of
    // a tone, whichever comes first.
    int timeoutMs(emu::Machine& m) {
        int ms = emu::sleepMs(m, double(SDL_GetTicks()));
        if (!notice_.empty()) ms = std::min(ms, std::max(0, int(noticeEnd_ - SDL_GetTicks())));
        return audio_ ? std::min(ms, 50) : ms;
    }

    void updateTitle() {
        std::string title = TitleBase;
        if (!program_.empty()) title += " \u2014 " + program_;
        if (!notice_.empty()) title += " \u2014 " + notice_;
        SDL_SetWindowTitle(window_, title.c_str());
#ifdef TELLURA_X11_WAIT
        // SDL 2.26 leaves the window manager's UTF-8 title at the first one.
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11) {
            Display* d = info.info.x11.display;
            XChangeProperty(d, info.info.x11.window, XInternAtom(d, "_NET_WM_NAME", False),
                            XInternAtom(d, "UTF8_STRING", False), 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(title.data()), int(title.size()));
            XFlush(d);
        }
#endif
    }

    bool openAudio() {
        if (audio_) return true;
        if (audioFailed_) return false;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            SDL_AudioSpec want{}, got{};
            want.freq = SampleRate;
            want.format = AUDIO_S16SYS;
            want.channels = 1;
            want.samples = 1024;
            audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
        }
        if (!audio_) {
            // No sound device is no reason to stop: beeps stay silent.
            std::fprintf(stderr, "%s: no sound (%s)\n", options_.name.c_str(), SDL_GetError());
            audioFailed_ = true;
            return false;
        }
        return true;
    }

    // An open audio device keeps a thread busy: close it after the tone.
    void closeFinishedTone() {
        if (audio_ && SDL_GetQueuedAudioSize(audio_) == 0 && SDL_GetTicks() > toneEnd_ + 100) {
            SDL_CloseAudioDevice(audio_);
            audio_ = 0;
        }
    }

    void toggleFullscreen() {
        const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        stale_ = true;
    }

    // Whole-number scales keep every stroke as wide as the next; filling
    // the screen is the other choice.
    void toggleScaleMode() {
        fill_ = !fill_;
        stale_ = true;
    }

    // F12: what the screen shows, as a PNG in the pictures directory, named
    // by the computer's local time. The program sees no key; the title bar
    // says where the picture went, for a few seconds.
    void savePicture() {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char stamp[64];
        std::strftime(stamp, sizeof stamp, "TELLURA-%Y%m%d-%H%M%S", &local);
        // A second picture within the same second gets -2, -3 ... rather
        // than replacing the first.
        std::string dir = options_.pictureDir;
        if (!dir.empty() && dir.back() != '/') dir += '/';
        std::string name = dir + stamp + ".png";
        for (int n = 2; ::access(name.c_str(), F_OK) == 0 && n < 100; ++n)
            name = dir + stamp + "-" + std::to_string(n) + ".png";
        // Written beside its name and renamed when whole.
        FileBeside picture(name);
        errno = 0;
        std::string prefix(1, '.');
        prefix.append(name, dir.size()).append(".part-");
        int error = picture.create(prefix);
        bool saved = false;
        if (!error) {
            if (std::FILE* out = ::fdopen(picture.descriptor(), "wb")) {
                picture.released();   // writePng closes it
                errno = 0;
                saved = emu::writePng(out, m_.displayWidth(), m_.displayHeight(), m_.renderAll(false));
                error = errno;
                if (saved) error = picture.replace();
                saved = saved && error == 0;
            } else {
                error = errno;
            }
        }
        if (saved) {
            notice_ = "saved " + name;
            std::fprintf(stdout, "%s: saved %s\n", options_.name.c_str(), name.c_str());
            std::fflush(stdout);
        } else {
            const char* why = error ? std::strerror(error) : "the PNG could not be written";
            notice_ = "cannot save " + name + ": " + why;
            std::fprintf(stderr, "%s: cannot save %s: %s\n", options_.name.c_str(), name.c_str(), why);
        }
        noticeEnd_ = SDL_GetTicks() + NoticeMs;
        updateTitle();
    }


    void handle(const SDL_Event& e) {
        switch (e.type) {
        case SDL_QUIT:
            m_.close();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) m_.close();
            else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                     e.window.event == SDL_WINDOWEVENT_RESTORED)
                stale_ = true;
            break;
        case SDL_TEXTINPUT:
            // Characters the PC's keyboard cannot give are dropped.
            for (char c : emu::utf8ToCp437(e.text.text, 0)) m_.pushKey(Key::typed(c));
            break;
        case SDL_KEYDOWN: keyDown(e.key); break;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: pointer(); break;
        default: break;
        }
    }

    void keyDown(const SDL_KeyboardEvent& e) {
        const SDL_Keysym& k = e.keysym;
        const bool alt = k.mod & KMOD_ALT;
        const bool numLock = k.mod & KMOD_NUM;
        // A held F11 or Alt+Enter switches once, not at the typematic rate.
        if (k.sym == SDLK_F11 && (k.mod & KMOD_SHIFT)) {
            if (!e.repeat) toggleScaleMode();
            return;
        }
        if (k.sym == SDLK_F11 || (alt && (k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER))) {
            if (!e.repeat) toggleFullscreen();
            return;
        }
        if (k.sym == SDLK_F12) {
            if (!e.repeat) savePicture();
            return;
        }
        struct PcKey {
            emu::PcKeyKind kind;
            char code;
        };
        std::optional<PcKey> pc;
        switch (k.sym) {
#define TELLURA_SDL_ROW(sdl, page, script, kind, code) \
    case sdl: pc = PcKey{emu::PcKeyKind::kind, char(code)}; break;
            TELLURA_HOST_KEYS(TELLURA_SDL_ROW)
#undef TELLURA_SDL_ROW
        default: return;
        }
        if (pc->kind == emu::PcKeyKind::Plain) m_.pushKey(Key::typed(pc->code));
        else if (pc->kind == emu::PcKeyKind::Extended || !numLock) m_.pushKey(Key::extended(pc->code));
        // else the keypad types digits, which come as text
    }

    // The pointer in the driver's units: VGA pixels; 640 x 8-per-row in text
    // modes and 640 x 200 for CGA, as the driver counts them.
    void pointer() {
        int wx, wy, points = 0, unused = 0;
        const Uint32 b = SDL_GetMouseState(&wx, &wy);
        if (area_.empty() || !surface_) return;
        // The pointer comes in window points, the picture is in pixels.
        SDL_GetWindowSize(window_, &points, &unused);
        if (points > 0 && points != surface_->w) {
            wx = int(std::int64_t(wx) * surface_->w / points);
            wy = int(std::int64_t(wy) * surface_->w / points);
        }
        const int height = m_.mode() == DisplayMode::Vga640   ? 480
                           : m_.mode() == DisplayMode::Cga320 ? 200
                                                              : m_.console.rows() * 8;
        const int x = std::clamp(int(std::int64_t(wx - area_.x0) * 640 / area_.width()), 0, 639);
        const int y = std::clamp(int(std::int64_t(wy - area_.y0) * height / area_.height()), 0, height - 1);
        int buttons = ((b & SDL_BUTTON_LMASK) ? 1 : 0) | ((b & SDL_BUTTON_RMASK) ? 2 : 0);
        // Both buttons at once is more than many trackpads can do: the
        // middle button, or Ctrl with the left, stands for them.
        if ((b & SDL_BUTTON_MMASK) || ((buttons & 1) && (SDL_GetModState() & KMOD_CTRL))) buttons = 3;
        m_.mouse.moveTo(x, y, buttons);
    }

    emu::Rect pictureArea(int width, int height) const {
        return fill_ ? emu::pictureArea(width, height) : emu::wholeScaleArea(width, height);
    }

    void present(emu::Machine& m) {
        if (stale_) {
            surface_ = SDL_GetWindowSurface(window_);
            if (!surface_) return;
            SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 0, 0, 0));
            area_ = pictureArea(surface_->w, surface_->h);
            format_ = emu::PixelFormat{surface_->format->Rshift, surface_->format->Gshift,
                                       surface_->format->Bshift};
            m.markAllDirty();
            seenChanges_ = m.changes();
        }
        if (!surface_ || surface_->format->BytesPerPixel != 4) return;

        std::vector<emu::Rect> rects = m.takeDirty();
        // The caret blinks by itself; its cell is redrawn when it changes.
        const bool caretOn = caret_.update(m, double(SDL_GetTicks()), rects);
        // The pointer of the desktop gives way to the driver's own.
        const bool own = m.mouse.cursorVisible() && m.mouse.present();
        if (own != ownPointer_) {
            SDL_ShowCursor(own ? SDL_DISABLE : SDL_ENABLE);
            ownPointer_ = own;
        }
        if (rects.empty() && !stale_) return;

        if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
        std::vector<SDL_Rect> updated;
        for (const emu::Rect& r : rects) {
            const emu::Rect out = emu::presentScaled(m, r, caretOn, static_cast<std::uint32_t*>(surface_->pixels),
                                                     surface_->pitch / 4, area_, format_, scratch_);
            if (!out.empty()) updated.push_back(SDL_Rect{out.x0, out.y0, out.width(), out.height()});
        }
        if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
        if (stale_) SDL_UpdateWindowSurface(window_);
        else if (!updated.empty()) SDL_UpdateWindowSurfaceRects(window_, updated.data(), int(updated.size()));
        stale_ = false;
    }

    emu::Machine& m_;
    const WindowOptions& options_;
    SDL_Window* window_ = nullptr;
    bool fill_ = false;
    std::string program_, notice_;
    Uint32 noticeEnd_ = 0;
    std::optional<EventWait> wait_;
    SDL_Surface* surface_ = nullptr;
    bool stale_ = true;
    emu::Rect area_;
    emu::PixelFormat format_;
    std::vector<std::uint32_t> scratch_;
    std::uint64_t seenChanges_ = ~std::uint64_t(0);
    emu::CaretBlink caret_;
    bool ownPointer_ = false;
    SDL_AudioDeviceID audio_ = 0;
    bool audioFailed_ = false;
    Uint32 toneEnd_ = 0;
};

}  // namespace

const char* const noDisplayText = "no display: set DISPLAY or WAYLAND_DISPLAY, or use --snapshot";

namespace {

// The video drivers that draw where nobody looks: a program there would
// wait for keys that can never come. Used only when SDL_VIDEODRIVER asks.
bool drawsNowhere(const char* driver) {
    return SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0 ||
           SDL_strcasecmp(driver, "evdev") == 0;
}

// Wayland's library finds its socket through XDG_RUNTIME_DIR, or an
// absolute WAYLAND_DISPLAY; without either it only prints a complaint.
bool waylandReachable() {
    const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
    const char* display = SDL_getenv("WAYLAND_DISPLAY");
    return (runtime && *runtime) || (display && display[0] == '/');
}

// The platform's real video drivers in SDL's order of preference, unless
// the environment names one.
bool openVideo() {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked && *asked) return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* driver = SDL_GetVideoDriver(i);
        if (!driver || drawsNowhere(driver)) continue;
        if (SDL_strcasecmp(driver, "wayland") == 0 && !waylandReachable()) continue;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    }
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    return false;
}

}  // namespace

int runInWindow(const WindowOptions& options, const std::function<int(Pc&, const ShowsProgram&)>& run) {
    // A plain framebuffer: the accelerated path uploads the whole surface
    // for every update and costs CPU even when idle.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // One class for every program, the one the desktop entries name, so
    // that docks group the window with its launcher (unless the user set one).
    ::setenv("SDL_VIDEO_X11_WMCLASS", "tellura", 0);
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", "tellura", 0);
    if (SDL_Init(0) != 0 || !openVideo()) {
        std::fprintf(stderr, "%s: %s\n", options.name.c_str(), noDisplayText);
        SDL_Quit();
        return 1;
    }
    int status = 1;
    {
        emu::Machine machine;
        machine.clock.useReal();
        Window window(machine, options);
        if (!window.open()) {
            std::fprintf(stderr, "%s: cannot open a window: %s\n", options.name.c_str(), SDL_GetError());
        } else {
            machine.setHost(&window);
            SDL_StartTextInput();
            status = run(machine.pc(), [&window](const std::string& program) { window.showsProgram(program); });
            machine.setHost(nullptr);
        }
    }
    SDL_Quit();
    return status;
}

}  // namespace tellura
