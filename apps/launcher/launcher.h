// The launcher that starts one of the four programs in place of another.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/pc.h"

namespace tellura {

// How a stop message reaches the user besides standard error.
enum class StopNotice {
    StandardErrorOnly,   // the scripted runner and tests
    OnScreenToo,         // the window: shown until a key, or the window closes
};

// Runs `first` and every program handed over to, in the same Pc (display
// mode and palette carry across). Returns the process exit status: 0 after
// a normal end, 1 after a FatalStop or any other exception (message already
// on standard error, after the program's command name). `starting` is told
// of each program as it starts.
int launch(Pc& pc, Program first, StopNotice notice = StopNotice::StandardErrorOnly,
           const std::function<void(Program)>& starting = {});

// The lines of a stop message in the window: broken at blanks, each at
// most `width` characters (a longer word is cut).
std::vector<std::string> wrapAtBlanks(std::string_view text, std::size_t width);

// Shows a stop message on the screen until a key, or the window closes.
void showStop(TextConsole& console, const std::string& message);

Program programFromName(std::string_view name);   // "TLV35" ... or None
const char* programName(Program program);

}  // namespace tellura
