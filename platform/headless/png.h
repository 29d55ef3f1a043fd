// The project's PNG writer: pictures of the emulated screen, snapshots and
// the installed icons.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace tellura::emu {

class Machine;

enum class PngAlpha { Opaque, Kept };   // not None: X11's headers make that a macro

// 0x00RRGGBB pixels, row-major, or 0xAARRGGBB with PngAlpha::Kept; false
// (and no file left) when the file cannot be written, with errno as the
// failed write left it and nothing printed.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint32_t>& pixels,
              PngAlpha alpha = PngAlpha::Opaque);
// The same into an open file, which it closes in every case.
bool writePng(std::FILE* file, int width, int height, const std::vector<std::uint32_t>& pixels,
              PngAlpha alpha = PngAlpha::Opaque);
// What the machine's screen shows (palette applied, pointer included).
bool writeScreenPng(const std::string& path, const Machine& machine);

}  // namespace tellura::emu
