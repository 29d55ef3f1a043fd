// The help files: the pager of LEAFVIEW ("HELPV35.DAT") or of TLC35
// ("HELPC35.DAT"), chosen by the first byte, on the rest as the file, with
// every page drawn: forward to the end and past it, back, End and Home.
#include <cstdint>
#include <string>

#include "core/pc.h"
#include "harness.h"
#include "helppager/pager.h"

using namespace tellura;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const char* const fileName = data[0] % 2 ? "HELPC35.DAT" : "HELPV35.DAT";
    const std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto entered = fuzz::Installation::get().enter(fileName, file);
    fuzz::Machine machine;
    std::string keys;
    for (int page = 0; page < 11; ++page) keys += fuzz::extended(scan::PgDn);
    keys += fuzz::extended(scan::PgUp) + fuzz::extended(scan::Home) + fuzz::extended(scan::End) + "\x1b";
    machine.type(keys);
    try {
        runHelpPager(machine.pc(), fileName);
    } catch (const WindowClosed&) {
    }
    return 0;
}
