// PNG pictures of the emulated screen.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace tellura::emu {

class Machine;

// 0x00RRGGBB pixels, row-major; false when the file cannot be written,
// with errno as the failed write left it and nothing printed.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint32_t>& pixels);
// The same into an open file, which it closes in every case.
bool writePng(std::FILE* file, int width, int height, const std::vector<std::uint32_t>& pixels);
// What the machine's screen shows (palette applied, pointer included).
bool writeScreenPng(const std::string& path, const Machine& machine);

}  // namespace tellura::emu
