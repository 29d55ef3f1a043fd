#include "cga_fixture.h"

#include <fstream>
#include <random>

#include "core/imagefile.h"

namespace tellura::cgamap::testing {

ScratchDirectory::ScratchDirectory() : previous_(std::filesystem::current_path()) {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("tlc35-test-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(path_);
    std::filesystem::current_path(path_);
}

ScratchDirectory::~ScratchDirectory() {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void ScratchDirectory::write(const std::string& name, const std::string& text) const {
    std::ofstream(path_ / name, std::ios::binary) << text;
}

void ScratchDirectory::copyData(const std::string& name) const {
    std::filesystem::copy_file(std::filesystem::path(TELLURA_DATA_DIR) / name, path_ / name,
                               std::filesystem::copy_options::overwrite_existing);
}

void writeMapFile(const std::string& name, const std::function<int(int, int)>& colourAt) {
    MemoryImage image;
    image.segment = 0xB800;
    image.offset = 0;
    image.bytes.assign(CgaScreen::MemoryBytes, 0);
    for (int y = 0; y < CgaScreen::Height; ++y)
        for (int x = 0; x < CgaScreen::Width; ++x) {
            const std::size_t row = y % 2 == 0 ? 80 * (y / 2) : 8192 + 80 * ((y - 1) / 2);
            const int shift = 6 - 2 * (x % 4);
            image.bytes[row + x / 4] |= static_cast<std::uint8_t>((colourAt(x, y) & 3) << shift);
        }
    writeMemoryImage(name, image);
}

}  // namespace tellura::cgamap::testing
