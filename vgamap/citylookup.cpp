#include "vgamap/citylookup.h"

#include <algorithm>
#include <vector>

#include "vgamap/city_table.h"

namespace tellura::vgamap {

namespace {

// For each screen row, the entries whose row window holds it, in table
// order: the readout asks at every poll, and a row holds only a few.
struct RowIndex {
    static constexpr int Rows = VgaScreen::Height;
    std::vector<const CityTableEntry*> byRow[Rows];
    RowIndex() {
        for (const CityTableEntry& city : cityTable)
            for (int row = std::max(city.rowFirst, 0); row <= city.rowLast && row < Rows; ++row)
                byRow[row].push_back(&city);
    }
};

const RowIndex& rowIndex() {
    static const RowIndex index;
    return index;
}

}  // namespace

std::string cityNameAt(int column, int row) {
    if (row >= 0 && row < RowIndex::Rows)
        for (const CityTableEntry* city : rowIndex().byRow[row]) {
            if (column < city->columnFirst || column > city->columnLast) continue;
            std::string name = city->name;
            name.resize(cityNameWidth, ' ');
            return name;
        }
    return std::string(cityNameWidth, ' ');
}

void writeCityName(VgaScreen& vga, std::string_view field, int colour) { vga.textAt(4, 62, field, colour); }

}  // namespace tellura::vgamap
