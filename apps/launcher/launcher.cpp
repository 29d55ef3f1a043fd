#include "apps/launcher/launcher.h"

#include <cstdio>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "cgamap/tlc35.h"
#include "colourkey/tintcard.h"
#include "core/stop.h"
#include "helppager/leafview.h"
#include "vgamap/tlv35.h"

namespace tellura {

namespace {
constexpr struct {
    Program program;
    const char* name;
} programNames[] = {
    {Program::TLV35, "TLV35"},
    {Program::TLC35, "TLC35"},
    {Program::TINTCARD, "TINTCARD"},
    {Program::LEAFVIEW, "LEAFVIEW"},
};

}  // namespace

std::vector<std::string> wrapAtBlanks(std::string_view text, std::size_t width) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
        if (text.empty()) break;
        std::size_t cut = text.size();
        if (cut > width) {
            // The last blank that leaves the line within the width; a word
            // longer than the line is cut.
            const std::size_t blank = text.rfind(' ', width);
            cut = blank == std::string_view::npos || blank == 0 ? width : blank;
        }
        std::string_view line = text.substr(0, cut);
        while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
        lines.emplace_back(line);
        text.remove_prefix(cut);
    }
    return lines;
}

// A window started from the desktop has no terminal: without this the
// window would just vanish and the user never learn which file is wrong.
void showStop(TextConsole& console, const std::string& message) {
    try {
        console.setMode(DisplayMode::Text25);
        console.setColour(15, 0);
        console.clear();
        console.locate(2, 1);
        console.writeLine("TELLURA has stopped:");
        console.newLine();
        console.setColour(7, 0);
        for (const std::string& line : wrapAtBlanks(message, 76)) console.writeLine("  " + line);
        console.newLine();
        console.setColour(14, 0);
        console.write("Press any key to close.");
        while (console.inkey().empty()) {
        }
    } catch (const WindowClosed&) {
    }
}

namespace {

Program runOne(Pc& pc, Program program) {
    switch (program) {
    case Program::TLV35: return runTlv35(pc);
    case Program::TLC35: return runTlc35(pc);
    case Program::TINTCARD: return runTintcard(pc);
    case Program::LEAFVIEW: return runLeafview(pc);
    case Program::None: break;
    }
    return Program::None;
}
}  // namespace

Program programFromName(std::string_view name) {
    for (const auto& entry : programNames)
        if (name == entry.name) return entry.program;
    return Program::None;
}

const char* programName(Program program) {
    for (const auto& entry : programNames)
        if (program == entry.program) return entry.name;
    return "";
}

int launch(Pc& pc, Program first, StopNotice notice, const std::function<void(Program)>& starting) {
    Program next = first;
    auto stopWith = [&](const std::string& message) {
        // The command's name, as every message of the command line starts.
        std::string command = programName(next);
        for (char& c : command) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        std::fprintf(stderr, "%s: %s\n", command.c_str(), message.c_str());
        if (notice == StopNotice::OnScreenToo) showStop(pc.console, message);
        return 1;
    };
    try {
        try {
            // Each hand-over returns here, so programs never nest.
            while (next != Program::None) {
                if (starting) starting(next);
                next = runOne(pc, next);
            }
        } catch (const WindowClosed&) {
            // Closing the window quits. A companion has no quit of its own:
            // the edition that started it does its quit.
            closedDuringTlv35Companion(next);
        }
    } catch (const FatalStop& stop) {
        return stopWith(stop.what());
    } catch (const WindowClosed&) {
    } catch (const std::exception& fault) {
        // Not a file the user can mend: nothing else should reach here.
        return stopWith(std::string("the program met a fault it cannot recover from (") +
                        (dynamic_cast<const std::bad_alloc*>(&fault) ? "memory ran out" : fault.what()) + "). " +
                        faultAdvice);
    } catch (...) {
        return stopWith(std::string("the program met a fault it cannot recover from. ") + faultAdvice);
    }
    return 0;
}

}  // namespace tellura
