// The outline and lookup files, read and drawn. The first byte picks the
// file, the rest is its text: the zone boundaries "V35TZDR.DAT" (drawn on
// the map and the zone map), the zone outlines "V35TZDET.DAT" (each zone
// drawn, filled and tested for a few observers) or the latitude table
// "MSLOOKUP.DAT" (the mouse readout over the map's rows).
#include <cstdint>
#include <string>

#include "core/settings.h"
#include "harness.h"
#include "vgamap/mapinstall.h"
#include "vgamap/mouse.h"
#include "vgamap/outlines.h"
#include "vgamap/overlays.h"
#include "vgamap/state.h"
#include "vgamap/zonefinder.h"

using namespace tellura;
using namespace tellura::vgamap;

namespace {

void boundaries(fuzz::Machine& machine, Tlv35& app) {
    machine.pc().console.setMode(DisplayMode::Vga640);
    drawOutlineLines(machine.pc().vga, zoneBoundaryLines(app), ZoneLineColour, Dotted);
    installMap(app, 1);
    machine.type("x");
    showZoneMap(app);
}

void zones(fuzz::Machine& machine) {
    const std::vector<OutlineSet> outlines = readZoneOutlines();
    // Cleveland, the Greenwich meridian, Sydney, the date line near a pole.
    const float observers[][2] = {{41.5f, 81.7f}, {51.5f, 0}, {-33.9f, -151.2f}, {89.5f, 180}};
    for (const auto& [latitude, longitude] : observers) {
        PresentSettings settings;
        settings.latitude = latitude;
        settings.longitude = longitude;
        findTimeZone(machine.pc(), settings, outlines);
    }
}

void latitudes(fuzz::Machine& machine, Tlv35& app) {
    machine.pc().console.setMode(DisplayMode::Vga640);
    setUpMouse(app);
    for (int y = 40; y <= 450; y += 41) {
        machine.headless.moveMouse(100 + y, y, 0);
        showMouseReadout(app);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const char* const files[] = {"V35TZDR.DAT", "V35TZDET.DAT", "MSLOOKUP.DAT"};
    const int which = data[0] % 3;
    const std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto entered = fuzz::Installation::get().enter(files[which], file);
    fuzz::Machine machine;
    Tlv35 app(machine.pc());
    try {
        switch (which) {
        case 0: boundaries(machine, app); break;
        case 1: zones(machine); break;
        default: latitudes(machine, app); break;
        }
    } catch (const FatalStop&) {
        // a damaged file, refused with a message
    } catch (const WindowClosed&) {
    }
    return 0;
}
