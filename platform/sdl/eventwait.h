// The window's sleep until input comes, shared with the bare window that
// bench/window/keyfloor.cpp measures against.
#pragma once

struct SDL_Window;
struct _XDisplay;

namespace tellura {

class EventWait {
public:
    explicit EventWait(SDL_Window* window);
    // Returns when SDL has events to read, after a signal, or after ms.
    void wait(int ms) const;

private:
    _XDisplay* display_ = nullptr;   // set under X11 only
};

}  // namespace tellura
