// Writing a map picture: a PNG compressed on all cores, written beside its
// name and renamed into place, so a reader never sees half a picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tellura::map {

// The PNG file of an RGBA picture (alpha dropped: the map is opaque), its
// rows cut into strips compressed in parallel at zlib's fastest level with
// the Sub filter, each strip ending on a byte boundary of one deflate
// stream. `threads` 0 takes the machine's cores.
std::vector<std::uint8_t> encodePng(const std::uint8_t* rgba, int width, int height, int threads = 0);

// Writes `bytes` to a new file beside `path` and renames it over `path`.
// It is not flushed to the disk first: a wallpaper is drawn again within
// minutes, and ext4 flushes a file renamed over another by itself. A
// `path` that is a symbolic link stays one: the file it leads to is
// replaced. On failure nothing is left behind, the old file
// (if any) stays, and `error` names the file and the reason.
bool replaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error);

}  // namespace tellura::map
