// What TLV35 keeps for its whole run besides the shared session: the mouse
// flags, the installed map planes and shading image, the map screen's
// geometry of the last build, and the installation tables read once.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "astro/engine.h"
#include "core/pc.h"
#include "screens/session.h"
#include "vgamap/geometry.h"
#include "vgamap/outlines.h"
#include "vgamap/shading.h"

namespace tellura::vgamap {

// A position read under the mouse cursor, waiting for the user's yes; its
// degrees and minutes are split from it where they are shown and stored.
struct PendingPosition {
    float latitude = 0, longitude = 0;
};

// The map screen of the last build or redraw, kept between visits.
struct MapState {
    MapShift shift;
    int observerColumn = 0, observerRow = 0;
    int secondsParity = 0;
    bool optionsShown = false;
    int markerShown = -1;             // colour the observer marker was drawn in, -1 none
    std::string readoutShown;         // the mouse readout's fields as last written
    // Cursor column and row, and the split, the readout was last worked out
    // for: the same place again needs no new fields.
    struct { int x = -1, y = -1, split = -1; } readoutFor;
    int lastTimedSecond = -1;         // seconds of day of the last timed rebuild
    PendingPosition pending;
};

struct Tlv35 {
    explicit Tlv35(Pc& pc);

    Pc& pc;
    Session session;

    bool mouseDriver = false;
    int mouseX = 540, mouseY = 407;   // remembered cursor position
    int labelColour = 12;

    ScreenImage mapPlanes;            // the installed map, unshifted
    ScreenImage shading;              // the shading image of the last build
    std::optional<ShadingInputs> shadingOf;   // the sky `shading` was drawn for

    MapState map;                     // the map screen of the last build or redraw

    // Installation tables, read when first needed.
    std::optional<OutlineSet> zoneLines;         // "V35TZDR.DAT"
    std::optional<std::vector<float>> latitudes; // "MSLOOKUP.DAT", rows 47..445

    PresentSettings& settings() { return session.settings; }
    bool mouseInUse() const { return mouseDriver && session.settings.mouseReadout == 1; }
};

}  // namespace tellura::vgamap
