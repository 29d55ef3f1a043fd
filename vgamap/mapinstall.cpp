#include "vgamap/mapinstall.h"

#include <algorithm>
#include <array>

#include "core/imagefile.h"

namespace tellura::vgamap {

namespace {
constexpr const char* planeExtensions[] = {".BLU", ".GRN", ".RED", ".INT"};
}

std::string mapPlaneFileName(int map, int plane) {
    return "MAP" + std::to_string(map) + planeExtensions[plane];
}

void readPlaneImage(const std::string& fileName, VgaScreen::Plane& plane) {
    MemoryImage image = readMemoryImage(fileName);
    std::size_t length = std::min(image.bytes.size(), plane.size());
    std::copy_n(image.bytes.begin(), length, plane.begin());
}

void installMap(Tlv35& app, int map) {
    if (map < 1 || map > 3) return;
    // Read all four before anything changes, so a missing file stops the
    // program with the old map intact.
    // Held as read (a plane beyond a file's bytes is 0), not as a copy of
    // four whole planes on the stack, which stays resident once touched.
    std::array<MemoryImage, 4> files;
    for (int plane = 0; plane < 4; ++plane) files[plane] = readMemoryImage(mapPlaneFileName(map, plane));
    app.mapPlanes.setPlanes({files[0].bytes, files[1].bytes, files[2].bytes, files[3].bytes});
    app.labelColour = map == 1 ? 12 : 14;
}

}  // namespace tellura::vgamap
