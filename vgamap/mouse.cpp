#include "vgamap/mouse.h"

#include <algorithm>
#include <cmath>

#include "core/datafile.h"
#include "core/degrees.h"
#include "core/picture.h"
#include "screens/text.h"
#include "vgamap/citylookup.h"

namespace tellura::vgamap {

namespace {
constexpr int FirstRow = 47, LastRow = 445, TableSize = LastRow - FirstRow + 1;
constexpr int ReadoutColour = 8;
const char* const latitudeFile = "MSLOOKUP.DAT";

void write(Tlv35& app, int row, int column, std::string_view text, int colour) {
    app.pc.vga.textAt(row, column, text, colour);
}

// The degrees come through degreesField, "+##" and "+###".
const char* const latPicture = "                              &   &&##";
const char* const lonPicture = "                              &  &&##";
}  // namespace

const std::array<std::uint16_t, 32> cursorMasks = {
    0xFFDF, 0xFF9F, 0x7F00, 0xFF9F, 0xFFDF, 0xFFFF, 0xFFFF, 0xFFFF,
    0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
    0x0020, 0x0060, 0x80FF, 0x0060, 0x0020, 0x0000, 0x0000, 0x0000,
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
};

float longitudeUnderCursor(int x, int split) {
    float longitude = 258.125f - float(x + split) * 0.625f;
    while (longitude < -180.0f) longitude += 360.0f;
    return longitude;
}

const std::vector<float>& latitudeTable(Tlv35& app) {
    if (!app.latitudes) {
        std::vector<float> numbers = readNumberFile(latitudeFile, -90, 90);
        if (numbers.size() < std::size_t(TableSize))
            damagedFileStop(latitudeFile, "the file is damaged: it holds fewer than " +
                                              std::to_string(TableSize) + " latitudes");
        numbers.resize(TableSize);
        app.latitudes = std::move(numbers);
    }
    return *app.latitudes;
}

float latitudeOfRow(Tlv35& app, int row) {
    // The driver keeps the cursor within the map rows; a row outside them
    // reads the nearest.
    row = std::clamp(row, FirstRow, LastRow);
    return latitudeTable(app)[std::size_t(row - FirstRow)];
}

void setUpMouse(Tlv35& app) {
    MouseDriver& mouse = app.pc.mouse;
    latitudeTable(app);
    mouse.reset();
    mouse.setHorizontalLimits(66, 638);
    mouse.setVerticalLimits(48, 445);
    mouse.setMotionRatio(8, 16);
    mouse.setCursorShape(CursorHotX, CursorHotY, cursorMasks);
    mouse.setPosition(app.mouseX, app.mouseY);
}

namespace {

// The readout's sign: its own, as the degrees lose it within a degree of 0.
std::string_view signOf(float value) { return value < 0 ? "-" : "+"; }
int magnitude(float degrees) { return static_cast<int>(std::fabs(degrees)); }

// The latitude of cursor row y as the pending one, and its readout line.
std::string readLatitude(Tlv35& app, int y) {
    float latitude = latitudeOfRow(app, y);
    app.map.pending.latitude = latitude;
    const DegreesMinutes lat = splitDegrees(latitude);
    return formatPicture(" &  &## ## ", {std::string_view("Lat:"), signOf(latitude), magnitude(lat.degrees),
                                         static_cast<int>(lat.minutes)});
}

// The longitude of cursor column x as the pending one, and its readout line.
std::string readLongitude(Tlv35& app, int x) {
    float longitude = longitudeUnderCursor(x, app.map.shift.split);
    app.map.pending.longitude = longitude;
    const DegreesMinutes lon = splitDegrees(longitude);
    return formatPicture(" & &### ## ", {std::string_view("Lon:"), signOf(longitude), magnitude(lon.degrees),
                                         static_cast<int>(lon.minutes)});
}

// The city table's column of cursor column x: unshifted, wrapped to 64..639.
int cityColumn(int x, int split) {
    int column = x + split;
    while (column > 639) column -= 576;
    return column;
}

}  // namespace

void showMouseReadout(Tlv35& app) {
    MouseDriver& mouse = app.pc.mouse;
    mouse.showCursor();
    MouseState state = mouse.state();
    app.mouseX = state.x;
    app.mouseY = state.y;
    // The readout is asked for at every poll; while the cursor rests on a
    // shown readout, fields and pending position would come out the same.
    auto& at = app.map.readoutFor;
    if (!app.map.readoutShown.empty() && at.x == state.x && at.y == state.y && at.split == app.map.shift.split) return;
    at = {state.x, state.y, app.map.shift.split};
    std::string latText = readLatitude(app, state.y);
    std::string lonText = readLongitude(app, state.x);
    std::string city = cityNameAt(cityColumn(state.x, app.map.shift.split), state.y);

    // The same fields again are not written again: an idle map then leaves
    // the screen untouched between seconds.
    std::string readout = latText + lonText + city;
    if (readout == app.map.readoutShown) return;
    app.map.readoutShown = readout;
    app.map.markerShown = -1;   // the fields may lie over the observer marker
    write(app, 27, 67, latText, ReadoutColour);
    write(app, 28, 67, lonText, ReadoutColour);
    writeCityName(app.pc.vga, city, ReadoutColour);
}

namespace {

void drawRelocationDialog(Tlv35& app) {
    const PresentSettings& s = app.settings();
    const PendingPosition& p = app.map.pending;
    const DegreesMinutes lat = splitDegrees(p.latitude), lon = splitDegrees(p.longitude);
    std::string_view comma = ",";
    int label = app.labelColour;
    write(app, 10, 22, "DO YOU REALLY WANT TO CHANGE LAT/LONG?", label);
    write(app, 12, 1, formatPicture(latPicture, {std::string_view("Old Lat:"), degreesField("+##", s.latDegrees, s.latitude),
                                           comma, s.latMinutes}),
          label);
    write(app, 13, 1, formatPicture(lonPicture, {std::string_view("Old Lon:"), degreesField("+###", s.lonDegrees, s.longitude),
                                           comma, s.lonMinutes}),
          label);
    write(app, 15, 1, formatPicture(latPicture, {std::string_view("New Lat:"), degreesField("+##", lat.degrees, p.latitude),
                                           comma, lat.minutes}),
          label);
    write(app, 16, 1, formatPicture(lonPicture, {std::string_view("New Lon:"), degreesField("+###", lon.degrees, p.longitude),
                                           comma, lon.minutes}),
          label);
    write(app, 22, 35, "Y or N ?", ReadoutColour);
}

char yesOrNo(Tlv35& app) {
    for (;;) {
        std::string key = app.pc.console.inkey();
        if (screens::isLetter(key, 'Y')) return 'Y';
        if (screens::isLetter(key, 'N')) return 'N';
    }
}

void moveObserver(Tlv35& app) {
    PresentSettings& s = app.settings();
    const PendingPosition& p = app.map.pending;
    const DegreesMinutes lat = splitDegrees(p.latitude), lon = splitDegrees(p.longitude);
    s.latitude = p.latitude;
    s.longitude = p.longitude;
    s.latDegrees = lat.degrees;
    s.latMinutes = lat.minutes;
    s.lonDegrees = lon.degrees;
    s.lonMinutes = lon.minutes;
    if (app.session.findZone) app.session.findZone(app.session);
    app.session.save();
}

}  // namespace

bool offerRelocation(Tlv35& app) {
    MouseState state = app.pc.mouse.state();
    if (state.buttons != 3) return false;
    app.mouseX = state.x;
    app.mouseY = state.y;
    // The latitude taken is that of the row clicked on; its degrees and
    // minutes follow it, so the dialog and the file tell the same position
    // even when the cursor moved since the last readout.
    readLatitude(app, state.y);
    app.pc.mouse.hideCursor();
    app.pc.vga.clear();
    drawRelocationDialog(app);
    if (yesOrNo(app) == 'Y') moveObserver(app);
    return true;
}

}  // namespace tellura::vgamap
