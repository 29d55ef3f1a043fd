// The CGA map file: TLC35 on a fuzzed "MAPC35.DAT", through the live map's
// build and a few seconds of it, and the zone map shown from zone entry.
#include <cstdint>
#include <string>

#include "harness.h"

using namespace tellura;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const auto entered = fuzz::Installation::get().enter("MAPC35.DAT", file);
    fuzz::runProgram(Program::TLC35, "\x1b" "CZMAP\rx5\rqx");
    return 0;
}
