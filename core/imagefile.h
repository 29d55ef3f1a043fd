// Memory image files: FDh, segment, offset, length (little-endian words),
// then the bytes. Used for VGA planes (38400 bytes) and the CGA screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tellura {

struct MemoryImage {
    std::uint16_t segment = 0;
    std::uint16_t offset = 0;
    std::vector<std::uint8_t> bytes;
};

// Both stop with FatalStop naming the file when it cannot be read/written
// or is not a memory image.
MemoryImage readMemoryImage(const std::string& path);
void writeMemoryImage(const std::string& path, const MemoryImage& image);

// Non-throwing read: false when missing or malformed.
bool tryReadMemoryImage(const std::string& path, MemoryImage& image);

}  // namespace tellura
