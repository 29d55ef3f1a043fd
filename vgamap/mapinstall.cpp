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
    std::array<VgaScreen::Plane, 4> planes{};
    for (int plane = 0; plane < 4; ++plane) readPlaneImage(mapPlaneFileName(map, plane), planes[plane]);
    app.mapPlanes.setPlanes(planes);
    app.labelColour = map == 1 ? 12 : 14;
}

}  // namespace tellura::vgamap
