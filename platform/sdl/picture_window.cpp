/*
 * Shows a caller's RGBA picture in an SDL window and turns SDL events into PictureInput values.
 * openPictureWindow hands out a window only after open() has succeeded, which the other methods
 * rely on. The caller then alternates between wait(), which sleeps and collects input, and show(),
 * which converts rectangles into the window surface and has SDL present them. Both share surface_,
 * which handle() renews on a size change, so the caller should ask for pixelSize() again after a
 * Resized input.
 */
#include "platform/sdl/picture_window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/sdl/eventwait.h"

namespace tellura {

namespace {

class SdlPictureWindow final : public PictureWindow {
public:
    // The surface belongs to the window and goes with it, so it is not freed separately.
    ~SdlPictureWindow() override {
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool open(const std::string& title, int width, int height, std::string& error) {
        // A plain framebuffer: the accelerated path uploads the whole
        // surface for every update, which costs even when idle.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        SDL_Rect usable;
        // A request of 1920 x 1080 on a screen with 1366 x 740 usable becomes 1366 x 740. If the
        // bounds cannot be read, the requested size stands.
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
            width = std::min(width, usable.w);
            height = std::min(height, usable.h);
        }
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        SDL_SetWindowMinimumSize(window_, 320, 200);
        wait_.emplace(window_);
        surface_ = SDL_GetWindowSurface(window_);
        return true;
    }

    // Gives 0 x 0 when there is no surface, so callers must be ready for an empty size.
    void pixelSize(int& width, int& height) const override {
        width = surface_ ? surface_->w : 0;
        height = surface_ ? surface_->h : 0;
    }

    std::vector<PictureInput> wait(int ms) override {
        std::vector<PictureInput> input;
        SDL_Event e;
        // Events already queued are returned without sleeping. A negative ms is raised to 0,
        // because the waiting calls could take it as no time limit. Waking without an event, as
        // after a timeout, gives an empty list.
        if (!SDL_PollEvent(&e)) {
            wait_->wait(std::max(ms, 0));
            if (!SDL_PollEvent(&e)) return input;
        }
        // The first event is already in e, so it is handled before the next poll overwrites it;
        // the rest of the queue follows in the same batch.
        do handle(e, input);
        while (SDL_PollEvent(&e));
        return input;
    }

    void show(const std::uint8_t* rgba, int width, int height, const std::vector<PixelRect>& rects) override {
        if (!surface_ || surface_->format->BytesPerPixel != 4) return;
        const SDL_PixelFormat* f = surface_->format;
        // The picture may still have the size from before a resize, so copying stops at the
        // smaller of the two. The source rows remain `width` pixels apart, not w.
        const int w = std::min(width, surface_->w), h = std::min(height, surface_->h);
        std::vector<SDL_Rect> shown;
        auto copy = [&](PixelRect r) {
            // Clips to the common area: x = -5 with width 20 gives x0 = 0 and x1 = 15, so 15
            // columns are copied. A rectangle wholly outside is dropped and not presented.
            const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
            const int x1 = std::min(r.x + r.width, w), y1 = std::min(r.y + r.height, h);
            if (x0 >= x1 || y0 >= y1) return;
            // X11's usual 32-bit visual is R G B as 16, 8, 0: on a
            // little-endian machine only red and blue change places, a
            // loop of word operations the compiler vectorises.
            const bool swapRedBlue = f->Rshift == 16 && f->Gshift == 8 && f->Bshift == 0 &&
                                     SDL_BYTEORDER == SDL_LIL_ENDIAN;
            for (int y = y0; y < y1; ++y) {
                const std::uint8_t* in = rgba + (std::size_t(y) * std::size_t(width) + std::size_t(x0)) * 4;
                // The pitch is in bytes and may exceed four times the width, so the row is found
                // in bytes before the pointer becomes one to pixels.
                auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface_->pixels) +
                                                              std::ptrdiff_t(y) * surface_->pitch) + x0;
                if (swapRedBlue) {
                    // Copied first and swapped in place, so the caller's byte buffer need not be
                    // aligned for 32-bit reads.
                    std::memcpy(out, in, std::size_t(x1 - x0) * 4);
                    for (int x = 0; x < x1 - x0; ++x) {
                        const std::uint32_t p = out[x];
                        // Bytes 11 22 33 FF read as 0xFF332211; green and alpha stay, 11 moves up
                        // and 33 down, giving 0xFF112233.
                        out[x] = (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
                    }
                    continue;
                }
                // For other channel layouts each byte is shifted to where the format wants it.
                // Amask sets the alpha bits, if there are any, so the source alpha is not used.
                for (int x = x0; x < x1; ++x, in += 4)
                    *out++ = (std::uint32_t(in[0]) << f->Rshift) | (std::uint32_t(in[1]) << f->Gshift) |
                             (std::uint32_t(in[2]) << f->Bshift) | f->Amask;
            }
            shown.push_back(SDL_Rect{x0, y0, x1 - x0, y1 - y0});
        };
        if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
        if (rects.empty()) copy(PixelRect{0, 0, w, h});
        for (const PixelRect& r : rects) copy(r);
        if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
        // This tests rects, not shown: a list whose rectangles were all clipped away updates
        // nothing, while an empty list means the whole window.
        if (rects.empty()) SDL_UpdateWindowSurface(window_);
        else if (!shown.empty()) SDL_UpdateWindowSurfaceRects(window_, shown.data(), int(shown.size()));
    }

    void setTitle(const std::string& title) override { SDL_SetWindowTitle(window_, title.c_str()); }

private:
    void handle(const SDL_Event& e, std::vector<PictureInput>& input) {
        switch (e.type) {
        case SDL_QUIT: input.push_back({PictureInput::Quit}); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                input.push_back({PictureInput::Quit});
            } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // SDL invalidates the old surface when the size changes, so it is fetched again
                // before the caller learns of the resize and draws.
                surface_ = SDL_GetWindowSurface(window_);
                input.push_back({PictureInput::Resized});
            } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_RESTORED) {
                input.push_back({PictureInput::Exposed});
            }
            break;
        case SDL_KEYDOWN: {
            const SDL_Keycode k = e.key.keysym.sym;
            // Only these two drop key repeats: holding F11 would flip the mode back and forth, and
            // F12 would ask for picture after picture. Held arrows go on moving.
            if (e.key.repeat && (k == SDLK_F11 || k == SDLK_F12)) break;
            if (k == SDLK_ESCAPE || k == SDLK_q) input.push_back({PictureInput::Quit});
            else if (k == SDLK_F11) {
                const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            } else if (k == SDLK_F12) input.push_back({PictureInput::Picture});
            else if (k == SDLK_LEFT) input.push_back({PictureInput::Move, -1, 0});
            else if (k == SDLK_RIGHT) input.push_back({PictureInput::Move, 1, 0});
            else if (k == SDLK_UP) input.push_back({PictureInput::Move, 0, -1});
            else if (k == SDLK_DOWN) input.push_back({PictureInput::Move, 0, 1});
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.state & SDL_BUTTON_LMASK) {
                // Points to pixels: the drawable may be larger (HiDPI).
                int pw = 0, ph = 0, ww = 1, wh = 1;
                pixelSize(pw, ph);
                SDL_GetWindowSize(window_, &ww, &wh);
                // With 1280 points across 2560 pixels, a drag of 3 points becomes 3 * 2560 / 1280
                // = 6 pixels. The division truncates toward zero, and max() keeps a zero window
                // size from dividing.
                input.push_back({PictureInput::Move, e.motion.xrel * pw / std::max(ww, 1),
                                 e.motion.yrel * ph / std::max(wh, 1), true});
            }
            break;
        default: break;
        }
    }

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    // Optional because EventWait needs the finished window, which exists only once open() has
    // created it.
    std::optional<EventWait> wait_;
};

}  // namespace

std::unique_ptr<PictureWindow> openPictureWindow(const std::string& title, int width, int height, std::string& error) {
    auto window = std::make_unique<SdlPictureWindow>();
    // On failure the half-opened object is destroyed here and the reason stays in error.
    if (!window->open(title, width, height, error)) return nullptr;
    return window;
}

bool mainScreenSize(int& width, int& height) {
    // Without a display to reach, SDL is not even started.
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as unset. On each failing path width and height keep
    // the caller's values.
    if (!(x && *x) && !(wayland && *wayland)) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_DisplayMode mode;
    const bool ok = SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0;
    if (ok) {
        width = mode.w;
        height = mode.h;
    }
    // SDL counts starts of a subsystem, so this ends only the one made above and leaves video
    // running for a window already open.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return ok;
}

}  // namespace tellura
