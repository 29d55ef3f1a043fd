#include "apps/launcher/launcher.h"

#include <cstdio>
#include <string>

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
        for (std::size_t at = 0; at < message.size(); at += 78) console.writeLine("  " + message.substr(at, 78));
        console.newLine();
        console.setColour(14, 0);
        console.write("Press any key to close.");
        while (console.inkey().empty()) {
        }
    } catch (const WindowClosed&) {
    }
}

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

int launch(Pc& pc, Program first, StopNotice notice) {
    Program next = first;
    try {
        // Each hand-over returns here, so programs never nest.
        while (next != Program::None) next = runOne(pc, next);
    } catch (const FatalStop& stop) {
        std::fprintf(stderr, "%s: %s\n", programName(next), stop.what());
        if (notice == StopNotice::OnScreenToo) showStop(pc.console, stop.what());
        return 1;
    } catch (const WindowClosed&) {
        // A program that has no quit clean-up of its own just ends.
    }
    return 0;
}

}  // namespace tellura
