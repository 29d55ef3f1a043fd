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

void showCityName(VgaScreen& vga, int column, int row, int colour) {
    vga.textAt(4, 62, cityNameAt(column, row), colour);
}

}  // namespace tellura::vgamap
