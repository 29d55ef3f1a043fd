/*
 * Builds the live map layer by layer on the visible screen, capturing each layer into an image
 * block, and then runs the clock loop over it. Each pass redraws the clocks, waits for the seconds
 * to change while blinking the observer's pixel, and then does any map work that is due. The
 * Greenwich hour in the shared map state places the labels, the shift and the observer, so it is
 * computed before them.
 */
#include "cgamap/mapscreen.h"

#include <cstdlib>

#include "astro/engine.h"
#include "cgamap/figures.h"
#include "cgamap/geometry.h"
#include "cgamap/maplayers.h"
#include "cgamap/panel.h"
#include "cgamap/terminator.h"
#include "screens/daylight.h"

namespace tellura::cgamap {

// Holds only references into app, which must therefore outlive this object.
MapScreen::MapScreen(Tlc35& app)
    : session_(app.session), screen_(app.pc.cga), blocks_(app.blocks), map_(app.map) {}

int MapScreen::clockSeconds() const {
    // "HH:MM:SS": the seconds field, never offset by the user's clock offset.
    return session_.now().second;
}

// Works from the hour and minute already in the session, so refresh reads those first.
void MapScreen::computeGreenwichHours() {
    map_.greenwichHours = astro::greenwichHours(session_.place(), session_.shown.hour,
                                                session_.shown.minute, clockSeconds());
}

// Needs the current Greenwich hour. The column stays fractional here and is rounded where the
// pixel is drawn.
void MapScreen::computeObserverPixel() {
    map_.observerColumn = localTimeColumn(session_.settings.longitude, map_.greenwichHours);
    map_.observerRow = rowOfLatitude(session_.settings.latitude);
}

void MapScreen::buildFiguresImage() {
    const astro::SunMoonState& sky = session_.sky;
    const double eot = sky.equationOfTimeHours;
    screen_.clear();
    sunFigure(screen_, columnOfTime(static_cast<float>(12.0 - eot)),
              rowOfLatitude(sky.sunDeclinationDegrees));
    sunFigure(screen_, 50, 194);
    // With no equation of time, a Moon 6 h ahead of the Sun in right ascension comes to 18 h,
    // column 246, and counts as waxing.
    float moonHour = static_cast<float>(12.0 - eot + (sky.moonRightAscensionHours -
                                                      sky.sunRightAscensionHours));
    // The two tests together wrap into 0 to 24: 24.5 becomes 0.5, while 23.5 goes to -0.5 and back
    // to 23.5.
    if (moonHour > 23) moonHour -= 24;
    if (moonHour < 0) moonHour += 24;
    map_.moonTrend = moonHour > 12 ? "WAX" : "WAN";
    moonPhaseGlyph(screen_, columnOfTime(moonHour), rowOfLatitude(sky.moonDeclinationDegrees),
                   sky.moonAgeDays);
    moonPhaseGlyph(screen_, 195, 194, sky.moonAgeDays);
    blocks_.figuresImage = screen_.capture(0, 0, 319, 199);
}

void MapScreen::composeAndPlace() {
    const astro::SunMoonState& sky = session_.sky;
    composeLayers(screen_, blocks_,
                  {sky.sunDeclinationDegrees, sky.equationOfTimeHours, session_.places,
                   map_.greenwichHours});
    computeObserverPixel();
}

// The figures step must precede the panel values, because it sets the Moon's trend that they
// print. Labels and bars go onto the map before the shift so that they are cut and moved with it.
void MapScreen::buildLayers() {
    session_.evaluateSky();
    const astro::SunMoonState& sky = session_.sky;

    drawTerminator(screen_, sky.sunDeclinationDegrees, sky.equationOfTimeHours);
    blocks_.terminatorImage = screen_.capture(0, 0, 319, 199);

    buildFiguresImage();

    session_.pc.console.setMode(DisplayMode::Cga320);
    drawPanelLabels(screen_);
    computeGreenwichHours();
    drawPanelValues(screen_, {session_.settings, session_.shown, sky, map_.moonTrend,
                              map_.greenwichHours});
    blocks_.panelImage = screen_.capture(0, 0, 319, 199);

    screen_.clear();
    screen_.putXor(0, 0, blocks_.mapImage);
    drawHourLabels(screen_, map_.greenwichHours);
    drawDateBars(screen_, map_.greenwichHours);

    shiftMap(screen_, blocks_, map_.greenwichHours);
    composeAndPlace();
}

// The map is captured before anything is drawn on it, so hourly rebuilds can start from the block
// without reading the file again.
void MapScreen::fullBuild() {
    session_.pc.console.setMode(DisplayMode::Cga320);
    loadWorldMap(screen_);
    blocks_.mapImage = screen_.capture(0, 0, 319, 199);
    buildLayers();
}

void MapScreen::hourlyRebuild() {
    screen_.clear();
    buildLayers();
}

// Only the world moves; terminator, figures and panel come back from their blocks as the last
// build left them, and the next refresh redraws the clocks.
void MapScreen::fiveMinuteShift() {
    shiftOnePixel(screen_, blocks_);
    composeAndPlace();
}

bool MapScreen::refresh() {
    session_.readShown();
    computeGreenwichHours();
    drawClockFields(screen_, session_.shown, clockSeconds(), map_.greenwichHours);
    // One key a second; keys typed meanwhile wait in the keyboard queue.
    const std::string key = session_.pc.console.inkey();
    return key.size() == 1 && key[0] == key::Escape;
}

// Returns false once the parity of the seconds differs from the stored one. The observer's pixel
// is colour 2 on even seconds and 3 on odd ones, and gets no mark outside the map's rows.
bool MapScreen::waitForNextSecond() {
    for (;;) {
        const int parity = clockSeconds() % 10 % 2;
        // Set only when it differs, so an idle second redraws nothing.
        const int x = pixelOf(map_.observerColumn);
        if (onMapRows(map_.observerRow) && screen_.pixel(x, map_.observerRow) != 2 + parity)
            screen_.setPixel(x, map_.observerRow, 2 + parity);
        if (parity != map_.secondsParity) {
            map_.secondsParity = parity;
            return false;
        }
        // A key wakes the wait: Esc answers at once, the clock still ticks
        // on the second, and other keys mean nothing here.
        const std::string key = session_.pc.console.inkey();
        if (key.size() == 1 && key[0] == key::Escape) return true;
    }
}

// Tests the minute that refresh read before the wait: at 10:05 it is read at second 0 and the
// shift follows at second 1. Eleven shifts and one rebuild cover the hour's 12 columns.
void MapScreen::check() {
    const int seconds = clockSeconds();
    if (seconds != 1) return;
    if (session_.shown.minute == 0) {
        followComputerDaylight(session_);
        hourlyRebuild();
    }
    else if (session_.shown.minute % 5 == 0)
        fiveMinuteShift();
}

Go MapScreen::run() {
    fullBuild();
    for (;;) {
        if (refresh()) {
            screen_.clear();
            return Go::MainMenuRedraw;
        }
        if (waitForNextSecond()) {
            screen_.clear();
            return Go::MainMenuRedraw;
        }
        // Comes last in the pass, so the refresh that follows restores the minutes and seconds,
        // which the panel block does not hold.
        check();
    }
}

}  // namespace tellura::cgamap
