/*
 * Finds the observer's time zone by painting: a trial draws one zone's outline, floods it from
 * seed points and reads back the observer's pixel, so the screen itself holds the answer. The same
 * projection places outlines, seeds and observer, which is what makes the pixel test meaningful.
 * The boundary lines drawn on the zone map come from a second file, read on first use and kept in
 * the Tlv35 state.
 */
#include "vgamap/zonefinder.h"

#include <cmath>

#include "core/datafile.h"
#include "core/picture.h"
#include "screens/text.h"
#include "screens/mapshared.h"
#include "vgamap/overlays.h"
#include "vgamap/palettes.h"

namespace tellura::vgamap {

namespace {

constexpr int Trace = 3;
const char* const outlineFile = "V35TZDET.DAT";
const char* const boundaryFile = "V35TZDR.DAT";

[[noreturn]] void endsTooEarly(const char* fileName) {
    damagedFileStop(fileName, "the file is damaged: it ends too early");
}

void drawZone(VgaScreen& vga, const OutlineSet& zone) {
    // Longitudes are shifted in a copy, with the same acrossDateLine that findTimeZone applies to
    // the observer, so both land in matching columns.
    OutlineSet wrapped = zone;
    for (Outline& outline : wrapped)
        for (OutlinePoint& point : outline) point.longitude = screens::acrossDateLine(point.longitude);
    drawOutlineLines(vga, wrapped, Trace, 0xFFFF);
}

void fillZone(VgaScreen& vga, int trial, int zone) {
    // The first seed follows the trial number and the extra ones the zone number, so the two
    // arguments must not be swapped.
    int x = pixelOf(columnOfTime(float(trial)) - 2);
    vga.floodFill(x, FrameBottom - 2, Trace, Trace);
    for (const screens::ZoneFillSeed& seed : screens::zoneFillSeeds())
        if (seed.zone == zone && seed.serves(Edition::VGA))
            vga.floodFill(columnOfLongitude(seed.longitude), rowOfLatitude(seed.latitude), Trace, Trace);
}

}  // namespace

std::vector<OutlineSet> readZoneOutlines() {
    return splitOutlines(readOutlineFile(outlineFile, 187.5f), ZoneCount);
}

bool findTimeZone(Pc& pc, PresentSettings& settings, const std::vector<OutlineSet>& zones) {
    VgaScreen& vga = pc.vga;
    pc.console.setMode(DisplayMode::Vga640);
    // The frame is drawn in the trace colour for every zone, so a place on
    // it (180 degrees, or a latitude on the map's edge row) would be "found"
    // in the first zone tried; such a place is tested just inside the frame.
    int observerColumn = screens::insideFrame(columnOfLongitude(screens::acrossDateLine(settings.longitude)), FrameLeft, FrameRight);
    int observerRow = screens::insideFrame(rowOfLatitude(settings.latitude), FrameTop, FrameBottom);
    for (int trial = 1; trial <= ZoneCount; ++trial) {
        int zone = screens::zoneOfTrial(trial);
        // Stored before the test, so a hit needs no further assignment and a failed search keeps
        // the last trial's zone.
        settings.timeZone = float(zone);
        // Without this, the fill of an earlier trial could still cover the observer's pixel and
        // give a false hit.
        vga.clear();
        vga.rectangle(FrameLeft, FrameTop, FrameRight, FrameBottom, Trace);
        vga.textAt(1, 1, formatPicture("& ##", {std::string_view("FINDING TIME ZONE GRAPHICALLY:  ZONE"), zone}),
                   Trace);
        // Trials count from 1: with 20 outlines, trial 20 uses index 19 and trial 21 stops here.
        if (std::size_t(trial) > zones.size()) endsTooEarly(outlineFile);
        drawZone(vga, zones[std::size_t(trial - 1)]);
        fillZone(vga, trial, zone);
        if (vga.pixel(observerColumn, observerRow) == Trace) {
            vga.clear();
            pc.console.setMode(DisplayMode::Text25);
            return true;
        }
    }
    return false;
}

void findZone(Session& session) {
    findTimeZone(session.pc, session.settings, readZoneOutlines());
}

const OutlineSet& zoneBoundaryLines(Tlv35& app) {
    // The returned reference points into app, so it must not outlive it.
    if (!app.zoneLines) {
        std::vector<OutlineSet> sets = splitOutlines(readOutlineFile(boundaryFile, 180), 1);
        if (sets.empty()) endsTooEarly(boundaryFile);
        app.zoneLines = std::move(sets.front());
    }
    return *app.zoneLines;
}

void showZoneMap(Tlv35& app) {
    Pc& pc = app.pc;
    constexpr int ZoneMapBrightness = 8;
    pc.console.setMode(DisplayMode::Vga640);
    // Keeps the picture dark while its planes load; setMapPalette then reveals it.
    setBlackPalette(pc.vga);
    loadScreen(pc.vga, app.mapPlanes);
    // Shown at the middle level; the level in the settings is left alone.
    setMapPalette(pc.vga, app.settings().mapNumber, ZoneMapBrightness);
    drawOutlineLines(pc.vga, zoneBoundaryLines(app), ZoneLineColour, Dotted);
    screens::nextKey(pc.console);
}

}  // namespace tellura::vgamap
