#include "platform/sdl/eventwait.h"

#include <SDL.h>
#ifdef TELLURA_X11_WAIT
#include <SDL_syswm.h>
#include <poll.h>
#endif

namespace tellura {

EventWait::EventWait([[maybe_unused]] SDL_Window* window) {
#ifdef TELLURA_X11_WAIT
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) display_ = info.info.x11.display;
#endif
}

// SDL's own wait, woken by an event it queues itself, has the X server send
// it a message for each one: a round trip and a second wake-up for every
// key. Under X11 the window therefore sleeps on the display connection.
void EventWait::wait(int ms) const {
#ifdef TELLURA_X11_WAIT
    if (display_) {
        // Whatever Xlib or SDL already holds is read first: the connection
        // shows only what is still to come.
        SDL_PumpEvents();
        SDL_Event e;
        if (XEventsQueued(display_, QueuedAfterFlush) > 0 ||
            SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
            return;
        pollfd connection{ConnectionNumber(display_), POLLIN, 0};
        ::poll(&connection, 1, ms);   // a signal ends it early, as it should
        return;
    }
#endif
    SDL_WaitEventTimeout(nullptr, ms);
}

}  // namespace tellura
