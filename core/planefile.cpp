/*
 * Moves screen contents to and from memory image files, a single VGA bit plane or the CGA memory
 * at a time. Both plane functions check the plane number before they touch the file or the screen.
 */
#include "core/planefile.h"

#include <algorithm>
#include <cstring>

#include "core/imagefile.h"
#include "core/stop.h"

namespace tellura {

namespace {
void checkPlane(int plane, const std::string& path) {
    if (plane < 0 || plane > 3)
        fatalStop(path + ": plane " + std::to_string(plane) + " does not exist (0 to 3).");
}
}  // namespace

void savePlane(const VgaScreen& screen, int plane, const std::string& path) {
    checkPlane(plane, path);
    VgaScreen::Plane bits;
    screen.readPlane(plane, bits);
    MemoryImage image;
    image.segment = vgaSegment;
    image.offset = 0;
    image.bytes.assign(bits.begin(), bits.end());
    writeMemoryImage(path, image);
}

void loadPlane(VgaScreen& screen, int plane, const std::string& path) {
    checkPlane(plane, path);
    MemoryImage image = readMemoryImage(path);
    VgaScreen::Plane bits;
    // A short file covers only the front of the plane, so the plane's present bits are fetched
    // first and go back unchanged behind it.
    if (image.bytes.size() < bits.size()) screen.readPlane(plane, bits);
    std::copy_n(image.bytes.begin(), std::min<std::size_t>(image.bytes.size(), bits.size()),
                bits.begin());
    screen.writePlane(plane, bits);
}

void loadCgaImage(CgaScreen& screen, const std::string& path) {
    MemoryImage image = readMemoryImage(path);
    // Without this return, an offset beyond the screen memory would make the unsigned room below
    // wrap to a huge count.
    if (image.offset >= CgaScreen::MemoryBytes) return;   // nothing of it is screen memory
    const std::size_t room = CgaScreen::MemoryBytes - image.offset;
    screen.loadMemory(image.offset, image.bytes.data(), std::min(image.bytes.size(), room));
    screen.touch();
}

}  // namespace tellura
