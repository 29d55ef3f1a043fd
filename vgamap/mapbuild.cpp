/*
 * Puts the map screen together in a fixed order under a black palette. A build evaluates the sky
 * and the shading image first; a redraw starts from the stored map planes. Labels and zone lines
 * go on before the sideways shift so that they move with the map, while the later overlays are
 * placed on the shifted picture. The map's palette comes after the panel, so the finished picture
 * appears at once.
 */
#include "vgamap/mapbuild.h"

#include <cmath>

#include "vgamap/combine.h"
#include "vgamap/mouse.h"
#include "vgamap/overlays.h"
#include "vgamap/palettes.h"
#include "vgamap/panel.h"
#include "vgamap/zonefinder.h"

namespace tellura::vgamap {

namespace {

void drawUnshiftedOverlays(Tlv35& app) {
    const PresentSettings& s = app.settings();
    VgaScreen& vga = app.pc.vga;
    drawZoneHourLabels(vga, meridianZoneHour(app.session.shown.hour, s.daylightSaving, s.timeZone));
    if (s.showZoneLines == 1) {
        drawOutlineLines(vga, zoneBoundaryLines(app), ZoneLineColour, Dotted);
        drawEquatorAndDateLine(vga);
    }
}

// Runs after composeMap, because the date bar, markers and city dots need the shift computed
// there.
void drawComposedOverlays(Tlv35& app) {
    const PresentSettings& s = app.settings();
    VgaScreen& vga = app.pc.vga;
    drawDateBar(vga, app.session.shown.minute, app.map.shift);
    drawHighlightMarkers(vga, app.session.places, app.map.shift.split);
    if (s.showCities == 1) drawCityDots(vga, app.map.shift.split);
    drawSunAndMoon(vga, app.session.sky);
    vga.rectangle(FrameLeft + 2, FrameTop, FrameRight, FrameBottom, 7);
    if (s.showAnalemma == 1) drawAnalemma(vga);
}

// The row may lie outside the frame; drawObserverMarker tests for that. With split 638, longitude
// 90 gives 413 - 638 - 144 = -369, wrapped by 576 to column 207.
void placeObserver(Tlv35& app) {
    const PresentSettings& s = app.settings();
    app.map.observerRow = rowOfLatitude(s.latitude);
    app.map.observerColumn = shiftedColumnOfLongitude(s.longitude, app.map.shift.split);
}

// A new sky and its shading image, under a black palette. The image is
// drawn again only for another sky: a map switch within the minute keeps it.
void drawNewShading(Tlv35& app) {
    app.session.evaluateSky();
    app.pc.console.setMode(DisplayMode::Vga640);
    setBlackPalette(app.pc.vga);
    const astro::SunMoonState& state = app.session.sky;
    const ShadingInputs inputs{state.sunDeclinationDegrees, state.equationOfTimeHours, state.moonAgeDays};
    // The sky, mode and palette are set before this test because the steps that follow need them
    // even when the image is kept.
    if (app.shadingOf && app.shadingOf->sameAs(inputs)) return;
    drawShadingImage(app.pc.vga, inputs, app.shading);
    app.shadingOf = inputs;
}

// The map planes shifted and combined with the shading, still black.
void composeMap(Tlv35& app) {
    PresentSettings& s = app.settings();
    VgaScreen& vga = app.pc.vga;
    // Set here too, since a plain redraw arrives with the map's own palette still showing.
    setBlackPalette(vga);
    loadScreen(vga, app.mapPlanes);
    drawUnshiftedOverlays(app);
    // At 18:30 with zone 5 and daylight hour 1, h is 18.5 - 1 - 7 = 10.5, so the shift is 63 + 252
    // = 315 and the split 386.
    app.map.shift = computeShift(app.session.shown.hour, app.session.shown.minute, s.timeZone, s.daylightSaving);
    shiftAndCombine(vga, app.shading, app.map.shift);
}

}  // namespace

int clockSecondsOf(const astro::Moment& moment) {
    return static_cast<int>(std::floor(moment.secondsOfDay)) % 60;
}

void buildMapScreen(Tlv35& app) {
    drawNewShading(app);
    redrawMapScreen(app);
}

void redrawMapScreen(Tlv35& app) {
    PresentSettings& s = app.settings();
    VgaScreen& vga = app.pc.vga;
    composeMap(app);
    drawComposedOverlays(app);
    int seconds = clockSecondsOf(app.session.now());
    drawPanel(vga, {app.session.sky, s, app.session.shown, seconds, app.labelColour});
    setMapPalette(vga, s.mapNumber, s.brightness);
    if (app.mouseInUse()) setUpMouse(app);
    placeObserver(app);
    // The fresh picture has no options panel, marker or readout, so the records of them are reset
    // and the poll draws the last two again.
    app.map.optionsShown = false;
    app.map.markerShown = -1;
    app.map.readoutShown.clear();
}

Go resumeFromCompanion(Tlv35& app) {
    const ReturnTarget target = app.settings().returnTarget;
    // For any other target nothing is prepared, as runMapScreen begins with a full build of its
    // own.
    if (target != ReturnTarget::Main && target != ReturnTarget::Change) return Go::Map;
    drawNewShading(app);
    composeMap(app);
    return target == ReturnTarget::Main ? Go::MainMenu : Go::ChangeMenu;
}

}  // namespace tellura::vgamap
