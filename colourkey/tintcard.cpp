// TINTCARD: the elevation map's colour key. It draws on the graphics
// screen and palette TLV35 left, so its boxes show the map's own colours at
// the user's brightness.
#include <array>

#include "colourkey/tintcard.h"
#include "core/lineinput.h"
#include "core/picture.h"
#include "core/settings.h"
#include "vgamap/palettes.h"

namespace tellura {

namespace {

struct BandLabel {
    int row;
    int column;
    const char* text;
};

// Bands 1 (water) to 6, then the snowcapped top.
constexpr std::array<BandLabel, 7> bandLabels = {{
    {18, 20, "          Water"},
    {16, 20, "      0 - 1,000"},
    {14, 20, "  1,000 - 2,000"},
    {12, 20, "  2,000 - 5,000"},
    {10, 20, " 5,000 - 10,000"},
    {8, 20, "10,000 - 15,000"},
    {6, 5, "Snowcapped mountains (12,000+)"},
}};

constexpr std::array<std::array<int, 2>, 10> snowSpecks = {{
    {310, 97}, {320, 77}, {325, 87}, {335, 75}, {340, 92},
    {342, 77}, {360, 87}, {365, 94}, {375, 90}, {390, 82},
}};

constexpr int nightLeft = 300, nightRight = 399, dayLeft = 400, dayRight = 499;

void writeAt(TextConsole& console, int row, int column, std::string_view text) {
    console.locate(row, column);
    console.write(text);
}

// Night box left, day box right; band i covers y 326 - 32 i - 31 to 326 - 32 i.
void drawBoxes(VgaScreen& vga) {
    for (int band = 1; band <= 6; ++band) {
        const int bottom = 326 - 32 * band;
        vga.filledRectangle(nightLeft, bottom, nightRight, bottom - 31, band);
        vga.filledRectangle(dayLeft, bottom, dayRight, bottom - 31, band + 8);
    }
    vga.filledRectangle(nightLeft, 102, nightRight, 71, 6);
    vga.filledRectangle(dayLeft, 102, dayRight, 71, 14);
}

void drawSnowSpecks(VgaScreen& vga) {
    for (const auto& [x, y] : snowSpecks) {
        for (int shift : {0, 100}) {
            const int attribute = shift ? 15 : 7;
            vga.setPixel(x - 1 + shift, y, attribute);
            vga.setPixel(x + 1 + shift, y, attribute);
            vga.setPixel(x + shift, y - 1, attribute);
        }
    }
}

void writeLabels(TextConsole& console) {
    console.setColour(15, 0);
    writeAt(console, 25, 23, "ELEVATION MAP (#1) COLOR KEY CHART");
    writeAt(console, 27, 28, "Press any key to return");
    writeAt(console, 4, 19,
            formatPicture("&       &        &", {std::string_view("ELEVATION (feet)"),
                                                 std::string_view("NIGHT"),
                                                 std::string_view("DAY")}));
    for (const BandLabel& label : bandLabels) writeAt(console, label.row, label.column, label.text);
}

}  // namespace

Program runTintcard(Pc& pc) {
    TextConsole& console = pc.console;
    // Started on its own (not from TLV35) there is no graphics screen to
    // draw on yet, nor map 1's palette, so the key would not show the map's
    // colours: both are set as the shipped brightness shows them. From
    // TLV35 the mode and palette are kept as they are.
    if (console.mode() != DisplayMode::Vga640) {
        console.setMode(DisplayMode::Vga640);
        vgamap::setMapPalette(pc.vga, 1, PresentSettings{}.brightness);
    }
    console.clear();
    drawBoxes(pc.vga);
    drawSnowSpecks(pc.vga);
    writeLabels(console);
    waitKey(console);
    console.clear();
    writeAt(console, 6, 20, "RETURNING TO TELLURA - PLEASE WAIT");
    return Program::TLV35;
}

}  // namespace tellura
