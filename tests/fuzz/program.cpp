// The whole programs on a fuzzed settings file (settings text, NUL, places
// text): a short TLV35 session and a short TLC35 session, each through the
// live map, the menus, the almanac, the solunar table and the quit.
#include <cstdint>
#include <string>

#include "core/settings.h"
#include "harness.h"

using namespace tellura;

namespace {

const std::string esc = "\x1b";

void session(Edition edition, Program program, std::string_view settingsText, std::string_view placesText,
             const std::string& keys) {
    const auto entered = fuzz::Installation::get().enter(settingsFileName(edition), settingsText);
    fuzz::writeFile(highlightsFileName(edition), placesText);
    fuzz::runProgram(program, keys);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [settingsText, placesText] = fuzz::splitAtNul(data, size);
    // Map keys, then the Main menu's almanac (any key back), the solunar
    // table for a month, the Change menu and the quit.
    session(Edition::VGA, Program::TLV35, settingsText, placesText,
            esc + "Ax" + "S6,1994\r" + esc + "x" + "Cq" + "x");
    session(Edition::CGA, Program::TLC35, settingsText, placesText,
            esc + "Ax" + "S6,1994\r" + esc + "x" + "Cq" + "x");
    return 0;
}
