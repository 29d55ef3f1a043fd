#include "platform/sdl/window.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/emu/cp437.h"
#include "platform/emu/machine.h"
#include "platform/emu/present.h"
#include "platform/sdl/eventwait.h"
#include "platform/headless/png.h"

namespace tellura {

namespace {

constexpr int ToneHz = 800, ToneMs = 200, SampleRate = 22050;
// Keys the programs do not use, given as the PC's keyboard gives them.
constexpr char scanF1 = 59, scanInsert = 82, scanDelete = 83;

class Window final : public emu::Host {
public:
    explicit Window(emu::Machine& machine) : m_(machine) {}
    ~Window() override {
        if (audio_) SDL_CloseAudioDevice(audio_);
        if (window_) SDL_DestroyWindow(window_);
    }

    bool open() {
        int w = 1280, h = 960;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
            while ((w > usable.w || h > usable.h) && w > 640) {
                w -= 320;
                h -= 240;
            }
        }
        window_ = SDL_CreateWindow("TELLURA", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                   SDL_WINDOW_RESIZABLE);
        if (!window_) return false;
        SDL_SetWindowMinimumSize(window_, 320, 240);
        stale_ = true;
        wait_.emplace(window_);
        return true;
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
        const int ms = emu::sleepMs(m, double(SDL_GetTicks()));
        return audio_ ? std::min(ms, 50) : ms;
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
            std::fprintf(stderr, "TELLURA: no sound (%s)\n", SDL_GetError());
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

    // F12: what the screen shows, as a PNG in the working directory, named
    // by the computer's local time. The program sees no key; the title bar
    // says where the picture went.
    void savePicture() {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char stamp[64];
        std::strftime(stamp, sizeof stamp, "TELLURA-%Y%m%d-%H%M%S", &local);
        // A second picture within the same second gets -2, -3 ... rather
        // than replacing the first.
        std::string name = std::string(stamp) + ".png";
        for (int n = 2; ::access(name.c_str(), F_OK) == 0 && n < 100; ++n)
            name = std::string(stamp) + "-" + std::to_string(n) + ".png";
        std::string part = ".";
        part.append(name).append(".part");
        errno = 0;
        bool saved = emu::writeScreenPng(part, m_);
        int error = errno;
        if (saved && std::rename(part.c_str(), name.c_str()) != 0) {
            saved = false;
            error = errno;
        }
        std::string title = "TELLURA";
        if (saved) {
            title += std::string(" - saved ") + name;
            std::fprintf(stderr, "TELLURA: saved %s\n", name.c_str());
        } else {
            std::remove(part.c_str());
            const char* why = error ? std::strerror(error) : "the PNG could not be written";
            title += std::string(" - cannot save ") + name + ": " + why;
            std::fprintf(stderr, "TELLURA: cannot save %s: %s\n", name.c_str(), why);
        }
        SDL_SetWindowTitle(window_, title.c_str());
    }

    void key(const std::string& k) { m_.pushKey(k); }
    void extended(char scan) { m_.pushKey(std::string{'\0', scan}); }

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
            for (char c : emu::utf8ToCp437(e.text.text, 0)) key(std::string(1, c));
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
        if (k.sym == SDLK_F11 || (alt && (k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER))) {
            if (!e.repeat) toggleFullscreen();
            return;
        }
        if (k.sym == SDLK_F12) {
            if (!e.repeat) savePicture();
            return;
        }
        if (k.sym >= SDLK_F1 && k.sym <= SDLK_F10) {
            extended(char(scanF1 + (k.sym - SDLK_F1)));
            return;
        }
        switch (k.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: key(std::string(1, key::Enter)); return;
        case SDLK_ESCAPE: key(std::string(1, key::Escape)); return;
        case SDLK_BACKSPACE: key(std::string(1, key::Backspace)); return;
        case SDLK_TAB: key("\t"); return;
        case SDLK_UP: extended(scan::Up); return;
        case SDLK_DOWN: extended(scan::Down); return;
        case SDLK_LEFT: extended(scan::Left); return;
        case SDLK_RIGHT: extended(scan::Right); return;
        case SDLK_HOME: extended(scan::Home); return;
        case SDLK_END: extended(scan::End); return;
        case SDLK_PAGEUP: extended(scan::PgUp); return;
        case SDLK_PAGEDOWN: extended(scan::PgDn); return;
        case SDLK_INSERT: extended(scanInsert); return;
        case SDLK_DELETE: extended(scanDelete); return;
        default: break;
        }
        if (numLock) return;   // the keypad digits come as text
        switch (k.sym) {
        case SDLK_KP_8: extended(scan::Up); break;
        case SDLK_KP_2: extended(scan::Down); break;
        case SDLK_KP_4: extended(scan::Left); break;
        case SDLK_KP_6: extended(scan::Right); break;
        case SDLK_KP_7: extended(scan::Home); break;
        case SDLK_KP_1: extended(scan::End); break;
        case SDLK_KP_9: extended(scan::PgUp); break;
        case SDLK_KP_3: extended(scan::PgDn); break;
        case SDLK_KP_0: extended(scanInsert); break;
        case SDLK_KP_PERIOD: extended(scanDelete); break;
        default: break;
        }
    }

    // The pointer in the driver's units: VGA pixels; 640 x 8-per-row in text
    // modes and 640 x 200 for CGA, as the driver counts them.
    void pointer() {
        int wx, wy;
        const Uint32 b = SDL_GetMouseState(&wx, &wy);
        if (area_.empty()) return;
        const int height = m_.mode() == DisplayMode::Vga640   ? 480
                           : m_.mode() == DisplayMode::Cga320 ? 200
                                                              : m_.console.rows() * 8;
        const int x = std::clamp(int(std::int64_t(wx - area_.x0) * 640 / area_.width()), 0, 639);
        const int y = std::clamp(int(std::int64_t(wy - area_.y0) * height / area_.height()), 0, height - 1);
        const int buttons = ((b & SDL_BUTTON_LMASK) ? 1 : 0) | ((b & SDL_BUTTON_RMASK) ? 2 : 0);
        m_.mouse.moveTo(x, y, buttons);
    }

    void present(emu::Machine& m) {
        if (stale_) {
            surface_ = SDL_GetWindowSurface(window_);
            if (!surface_) return;
            SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 0, 0, 0));
            area_ = emu::pictureArea(surface_->w, surface_->h);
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
    SDL_Window* window_ = nullptr;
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

int runInWindow(const std::function<int(Pc&)>& run) {
    // A plain framebuffer: the accelerated path uploads the whole surface
    // for every update and costs CPU even when idle.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "TELLURA: cannot open a window: %s\n", SDL_GetError());
        return 1;
    }
    int status = 1;
    {
        emu::Machine machine;
        machine.clock.useReal();
        Window window(machine);
        if (!window.open()) {
            std::fprintf(stderr, "TELLURA: cannot open a window: %s\n", SDL_GetError());
        } else {
            machine.setHost(&window);
            SDL_StartTextInput();
            status = run(machine.pc());
            machine.setHost(nullptr);
        }
    }
    SDL_Quit();
    return status;
}

}  // namespace tellura
