// The programs in a desktop window: the emulated PC drawn into one
// resizable window, keyboard and mouse from it, the speaker as a tone.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/pc.h"

namespace tellura {

struct WindowOptions {
    std::string name = "tellura";    // starts each message on standard error
    std::string pictureDir;          // where F12 puts pictures; empty: the working directory
    bool fill = false;               // the picture fills the window; else whole-number scales
    int iconSize = 0;                // the window's icon, iconSize^2 pixels 0xAARRGGBB
    const std::uint32_t* icon = nullptr;
};

// Names what the window shows in its title ("TLV35").
using ShowsProgram = std::function<void(const std::string&)>;

// The message when no real display can be opened.
extern const char* const noDisplayText;

// Opens the window, runs `run` on the PC it shows and returns what `run`
// returns: the process exit status. Without a display, says so and
// returns 1 at once.
int runInWindow(const WindowOptions& options, const std::function<int(Pc&, const ShowsProgram&)>& run);

}  // namespace tellura
