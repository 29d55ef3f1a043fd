// Memory images and plane files: the image reader on a fuzzed file, its
// writer on what it accepted (read back unchanged), the map's plane reader,
// and a map installed from it.
#include <cstdint>
#include <string>

#include "core/imagefile.h"
#include "harness.h"
#include "vgamap/mapinstall.h"
#include "vgamap/state.h"

using namespace tellura;

namespace {

template <typename F>
void refusedOrDone(F&& step) {
    try {
        step();
    } catch (const FatalStop&) {
        // not a memory image: refused with a message
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const auto entered = fuzz::Installation::get().enter("MAP1.BLU", file);

    MemoryImage image;
    const bool read = tryReadMemoryImage("MAP1.BLU", image);
    refusedOrDone([&] {
        const MemoryImage again = readMemoryImage("MAP1.BLU");
        if (!read) fuzz::fault("readMemoryImage accepts what tryReadMemoryImage refuses");
        writeMemoryImage("COPY.IMG", again);
        const MemoryImage copy = readMemoryImage("COPY.IMG");
        if (copy.segment != again.segment || copy.offset != again.offset || copy.bytes != again.bytes)
            fuzz::fault("a written memory image reads back changed");
    });

    fuzz::Machine machine;
    Pc& pc = machine.pc();
    VgaScreen::Plane plane{};
    refusedOrDone([&] { vgamap::readPlaneImage("MAP1.BLU", plane); });
    vgamap::Tlv35 app(pc);
    refusedOrDone([&] { vgamap::installMap(app, 1); });
    return 0;
}
