#include "vgamap/citylookup.h"

#include "vgamap/city_table.h"

namespace tellura::vgamap {

std::string cityNameAt(int column, int row) {
    for (const CityTableEntry& city : cityTable) {
        if (row < city.rowFirst || row > city.rowLast) continue;
        if (column < city.columnFirst || column > city.columnLast) continue;
        std::string name = city.name;
        name.resize(cityNameWidth, ' ');
        return name;
    }
    return std::string(cityNameWidth, ' ');
}

void writeCityName(VgaScreen& vga, std::string_view field, int colour) { vga.textAt(4, 62, field, colour); }

}  // namespace tellura::vgamap
