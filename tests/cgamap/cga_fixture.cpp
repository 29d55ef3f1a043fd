/*
 * Puts input files in place for the map tests, either copied from the data directory or built
 * pixel by pixel as a CGA memory image.
 */
#include "cga_fixture.h"

#include "core/imagefile.h"

namespace tellura::cgamap::testing {

void ScratchDirectory::copyData(const std::string& name) const {
    std::filesystem::copy_file(std::filesystem::path(TELLURA_DATA_DIR) / name, path() / name,
                               std::filesystem::copy_options::overwrite_existing);
}

void writeMapFile(const std::string& name, const std::function<int(int, int)>& colourAt) {
    MemoryImage image;
    image.segment = 0xB800;
    image.offset = 0;
    image.bytes.assign(CgaScreen::MemoryBytes, 0);
    for (int y = 0; y < CgaScreen::Height; ++y)
        for (int x = 0; x < CgaScreen::Width; ++x) {
            // Even rows fill the first bank, odd rows the one at 8192: y = 3 starts at 8272.
            const std::size_t row = y % 2 == 0 ? 80 * (y / 2) : 8192 + 80 * ((y - 1) / 2);
            // The leftmost of a byte's four pixels takes the top bits: x = 5 is byte 1, shift 4.
            const int shift = 6 - 2 * (x % 4);
            image.bytes[row + x / 4] |= static_cast<std::uint8_t>((colourAt(x, y) & 3) << shift);
        }
    writeMemoryImage(name, image);
}

}  // namespace tellura::cgamap::testing
