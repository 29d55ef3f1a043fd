// The gazetteer viewer on a fuzzed "GAZ35.DAT", every page drawn: forward
// to the end and past it, back, End and Home, then Escape.
#include <cstdint>
#include <string>

#include "astro/engine.h"
#include "harness.h"
#include "screens/screens.h"
#include "screens/session.h"

using namespace tellura;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const auto entered = fuzz::Installation::get().enter("GAZ35.DAT", file);
    fuzz::Machine machine;
    for (Edition edition : {Edition::VGA, Edition::CGA}) {
        Session session{machine.pc(), edition, {}, {}, {}, {}, {}, {}, {}, true, {}};
        std::string keys;
        for (int page = 0; page < 26; ++page) keys += fuzz::extended(scan::PgDn);
        keys += fuzz::extended(scan::PgUp) + fuzz::extended(scan::Home) + fuzz::extended(scan::End) + "\x1b";
        machine.type(keys);
        try {
            screens::showGazetteer(session);
        } catch (const WindowClosed&) {
        }
    }
    return 0;
}
