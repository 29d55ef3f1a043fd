// A byte's eight bits as eight bytes, most significant first, each 0 or 1:
// eight pixels of a plane or glyph row handled in one 64-bit step.
#pragma once

#include <array>
#include <cstdint>

namespace tellura {

using BitSpread = std::array<std::array<std::uint8_t, 8>, 256>;

inline constexpr BitSpread bitSpread = [] {
    BitSpread table{};
    for (int byte = 0; byte < 256; ++byte)
        for (int b = 0; b < 8; ++b) table[std::size_t(byte)][std::size_t(b)] = std::uint8_t((byte >> (7 - b)) & 1);
    return table;
}();

}  // namespace tellura
