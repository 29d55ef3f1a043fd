/*
 * Reads the map picture and copies its bytes into CGA memory at the offset the file carries.
 */
#include "cgamap/imageblocks.h"

#include "core/imagefile.h"

namespace tellura::cgamap {

void loadWorldMap(CgaScreen& screen) {
    const MemoryImage image = readMemoryImage(worldMapFile);
    screen.loadMemory(image.offset, image.bytes.data(), image.bytes.size());
}

}  // namespace tellura::cgamap
