// What a key costs a program that does nothing with it, for comparison with
// the programs' own cost (platform/key-cpu.sh measures any of these):
//
//   keyfloor xlib       a bare Xlib client, blocked in XNextEvent
//   keyfloor sdl        a bare SDL window waiting in SDL_WaitEventTimeout
//   keyfloor sdl-x11fd  the same window sleeping on the X connection, as the
//                       programs' window does
//
// Each opens a 640 x 480 window, fills it once and then only waits, until
// it is closed.
#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/sdl/eventwait.h"

namespace {

int bareXlib() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 640, 480, 0, 0, 0x336699);
    // The pid lets the measuring script find the window.
    const unsigned long pid = static_cast<unsigned long>(::getpid());
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    Atom close = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &close, 1);
    XSelectInput(display, window, KeyPressMask | KeyReleaseMask | ExposureMask);
    XMapWindow(display, window);
    for (;;) {
        XEvent e;
        XNextEvent(display, &e);
        // Without a window manager nobody else gives it the keyboard.
        if (e.type == Expose && e.xexpose.count == 0) XSetInputFocus(display, window, RevertToParent, CurrentTime);
        if (e.type == ClientMessage && Atom(e.xclient.data.l[0]) == close) break;
    }
    XCloseDisplay(display);
    return 0;
}

int bareSdl(bool ownWait) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("keyfloor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, 0);
    if (!window) return 1;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0x33, 0x66, 0x99));
    SDL_UpdateWindowSurface(window);
    SDL_StartTextInput();
    const tellura::EventWait programsWait(window);
    for (bool open = true; open;) {
        if (ownWait) programsWait.wait(1000);
        else SDL_WaitEventTimeout(nullptr, 1000);
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) open = false;
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const char* kind = argc == 2 ? argv[1] : "";
    if (std::strcmp(kind, "xlib") == 0) return bareXlib();
    if (std::strcmp(kind, "sdl") == 0) return bareSdl(false);
    if (std::strcmp(kind, "sdl-x11fd") == 0) return bareSdl(true);
    std::fprintf(stderr, "usage: keyfloor xlib|sdl|sdl-x11fd\n");
    return 2;
}
