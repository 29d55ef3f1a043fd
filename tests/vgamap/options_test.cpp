/*
 * These tests draw the option key panel and the relocation note over a screen filled with one
 * colour, then read back characters, colours and single pixels. The fill gives three states to
 * tell apart: 15 for an outline, 0 for a cleared inside and 9 for map left alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "vgamap/options.h"

namespace tellura::vgamap {
namespace {

class OptionsPanel : public vgamaptest::MapTest {
protected:
    OptionsPanel() {
        pc().console.setMode(DisplayMode::Vga640);
        // Without this fill the background would be 0 as well, and a cleared inside could not be
        // told from one never touched.
        vga().filledRectangle(0, 0, 639, 479, 9);   // a day-lit map under the panel
    }
};

TEST_F(OptionsPanel, KeysInWhiteTheirTextsInTheLabelColour) {
    const struct {
        int row;
        std::string key, text;
    } lines[] = {
        {19, "\x19", " - Dimmer"},
        {20, "\x18", " - Brighter"},
        {21, "1", " - Map #1 (elevation)"},
        {22, "2", " - Map #2 (natural)"},
        {23, "3", " - Map #3 (national)"},
        {24, "T", " - Time Zone lines on/off"},
        {25, "A", " - Analemma on/off"},
        {26, "C", " - Cities on/off"},
        {27, "L", " - Lat/long mouse on/off"},
        {28, "E", " - Elev map color chart"},
    };
    // Two label colours show that the texts follow the argument while the keys stay at 15.
    for (int label : {12, 14}) {
        drawOptionsPanel(vga(), label);
        EXPECT_EQ(cells(18, 10, 21), "      MAP OPTION KEYS");
        // Six blanks lead the heading, so its first letter stands in column 16.
        EXPECT_EQ(pc().console.coloursAt(18, 16).first, label);
        for (const auto& line : lines) {
            SCOPED_TRACE("row " + std::to_string(line.row) + ", label colour " + std::to_string(label));
            EXPECT_EQ(cells(line.row, 10, 1 + int(line.text.size())), line.key + line.text);
            EXPECT_EQ(pc().console.coloursAt(line.row, 10).first, 15);
            // Each text begins with a blank in column 11; column 12 holds its dash, the first
            // character with a visible colour.
            EXPECT_EQ(pc().console.coloursAt(line.row, 12).first, label);
        }
    }
}

TEST_F(OptionsPanel, RelocationNoteAndTheBoxes) {
    drawOptionsPanel(vga(), 14);
    const char* const note[] = {"To change local position", "directly from map, move", "cursor to desired lat/",
                                "long and click both (left", "& right) mouse buttons."};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(cells(24 + i, 39, int(std::string(note[i]).size())), note[i]) << "row " << 24 + i;
        EXPECT_EQ(pc().console.coloursAt(24 + i, 39).first, 14) << "row " << 24 + i;
    }
    // Pixels come in pairs across an edge: 66 is outline and 65 still map, 286 outline and 287
    // map.
    const struct {
        int x, y, attribute;
    } pixels[] = {
        // Key panel: outline on its edges, cleared inside, the map around it.
        {66, 269, 15}, {286, 446, 15}, {66, 400, 15}, {200, 269, 15}, {70, 272, 0}, {280, 440, 0},
        {65, 300, 9}, {287, 300, 9}, {200, 268, 9},
        // The box around the panel's ESC and M lines.
        {0, 447, 15}, {150, 479, 15}, {75, 479, 15}, {150, 460, 15}, {151, 460, 9},
        // Relocation note.
        {294, 362, 15}, {508, 446, 15}, {296, 364, 0}, {506, 444, 0}, {293, 400, 9}, {509, 400, 9},
        {400, 361, 9},
    };
    for (const auto& p : pixels) EXPECT_EQ(vga().pixel(p.x, p.y), p.attribute) << p.x << "," << p.y;
}

}  // namespace
}  // namespace tellura::vgamap
