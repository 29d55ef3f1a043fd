// Screen contents kept in memory image files (core/imagefile.h): one VGA
// bit plane per file, or the whole CGA screen memory.
#pragma once

#include <string>

#include "core/pc.h"

namespace tellura {

inline constexpr std::uint16_t vgaSegment = 0xA000;
inline constexpr std::uint16_t cgaSegment = 0xB800;

// Writes plane 0..3 of the screen as an image of 38400 bytes at A000h:0000h.
void savePlane(const VgaScreen& screen, int plane, const std::string& path);

// Loads the file's bytes (as many as its header says, at most a plane) at
// the start of the plane; the stored segment and offset are ignored. The
// rest of the plane keeps what it held. Stops with FatalStop naming the file
// when it is missing or no memory image.
void loadPlane(VgaScreen& screen, int plane, const std::string& path);

// Loads an image of the CGA screen memory at the offset its header names.
void loadCgaImage(CgaScreen& screen, const std::string& path);

}  // namespace tellura
