#include "apps/launcher/programs.h"

#include <cstdio>

#include "core/stop.h"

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

int launch(Pc& pc, Program first) {
    Program next = first;
    try {
        // Each hand-over returns here, so programs never nest.
        while (next != Program::None) next = runOne(pc, next);
    } catch (const FatalStop& stop) {
        std::fprintf(stderr, "%s: %s\n", programName(next), stop.what());
        return 1;
    } catch (const WindowClosed&) {
        // A program that has no quit clean-up of its own just ends.
    }
    return 0;
}

}  // namespace tellura
