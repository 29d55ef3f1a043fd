/*
 * Lays two framed boxes over the map, one listing the option keys and one explaining relocation by
 * mouse. Each box is blanked, written and then framed, so the text cannot cut into the frame line.
 * Nothing beneath is saved; a redraw of the map removes the boxes.
 */
#include "vgamap/options.h"

#include <string>

namespace tellura::vgamap {

namespace {

constexpr int KeyColour = 15;

struct OptionLine {
    std::string key;
    const char* text;
};

// Characters 25 and 24 are the down and up arrows of the PC character set.
const OptionLine optionLines[] = {
    {std::string(1, char(25)), " - Dimmer"},
    {std::string(1, char(24)), " - Brighter"},
    {"1", " - Map #1 (elevation)"},
    {"2", " - Map #2 (natural)"},
    {"3", " - Map #3 (national)"},
    {"T", " - Time Zone lines on/off"},
    {"A", " - Analemma on/off"},
    {"C", " - Cities on/off"},
    {"L", " - Lat/long mouse on/off"},
    {"E", " - Elev map color chart"},
};

const char* const mouseNote[] = {
    "To change local position", "directly from map, move", "cursor to desired lat/",
    "long and click both (left", "& right) mouse buttons.",
};

}  // namespace

void drawOptionsPanel(VgaScreen& vga, int labelColour) {
    vga.filledRectangle(66, 269, 286, 446, 0);
    vga.textAt(18, 10, "      MAP OPTION KEYS", labelColour);
    // The ten options fill rows 19 to 28.
    int row = 19;
    for (const OptionLine& line : optionLines) {
        vga.textAt(row, 10, line.key, KeyColour);
        vga.textAt(row, 11, line.text, labelColour);
        ++row;
    }
    vga.rectangle(66, 269, 286, 446, KeyColour);
    vga.rectangle(0, 447, 150, 479, KeyColour);

    vga.filledRectangle(294, 362, 508, 446, 0);
    // The count must match the entries of mouseNote; they end on row 28, level with the key list.
    for (int i = 0; i < 5; ++i) vga.textAt(24 + i, 39, mouseNote[i], labelColour);
    vga.rectangle(294, 362, 508, 446, KeyColour);
}

}  // namespace tellura::vgamap
