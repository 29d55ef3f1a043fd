// A plain true-colour window for a program that draws its own pictures
// (the live day-and-night map): it shows RGBA rectangles it is handed and
// turns the desktop's input into a few plain requests. It holds no logic
// of what is drawn; F11 (full screen) it does itself.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tellura {

struct PictureInput {
    enum Kind {
        Quit,      // Esc, Q or the window closed
        Resized,   // the drawable's size changed: draw it all again
        Exposed,   // the desktop lost what the window showed: show it again
        Move,      // arrows (dx, dy of -1, 0, 1) or a drag (pixels)
        Picture,   // F12
    } kind = Quit;
    int dx = 0, dy = 0;
    bool drag = false;
};

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

class PictureWindow {
public:
    virtual ~PictureWindow() = default;
    // The size to draw at: the drawable's real pixels (HiDPI included).
    virtual void pixelSize(int& width, int& height) const = 0;
    // Sleeps until input comes or `ms` pass (a signal ends it early too),
    // and returns the input.
    virtual std::vector<PictureInput> wait(int ms) = 0;
    // Shows parts of an RGBA picture of the pixel size (4 bytes a pixel,
    // R G B A in memory order, rows `width` pixels apart); all of it when
    // `rects` is empty.
    virtual void show(const std::uint8_t* rgba, int width, int height, const std::vector<PixelRect>& rects) = 0;
    virtual void setTitle(const std::string& title) = 0;
};

// Opens a resizable window of about width x height points; nothing and a
// message when there is no display.
std::unique_ptr<PictureWindow> openPictureWindow(const std::string& title, int width, int height, std::string& error);

// The size of the main screen in pixels, when a display can be reached.
bool mainScreenSize(int& width, int& height);

}  // namespace tellura
