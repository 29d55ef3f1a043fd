// The programs' window: the platform's, with the project's icon.
#pragma once

#include <cstdint>

#include "apps/cli/main.h"
#include "platform/sdl/window.h"

namespace tellura {

// Drawn from map 1 at build time (tellura-icongen).
extern const int windowIconSize;
extern const std::uint32_t windowIcon[];

inline int windowed(const cli::WindowSetup& setup, const std::function<int(Pc&, const cli::ShowProgram&)>& run) {
    WindowOptions options;
    options.name = setup.name;
    options.pictureDir = setup.pictureDir;
    options.fill = setup.fill;
    options.icon = windowIcon;
    options.iconSize = windowIconSize;
    return runInWindow(options, run);
}

}  // namespace tellura
