// Anti-aliased text from a TrueType font through FreeType: each glyph is
// rasterised once per size and kept, so the labels of a frame cost a few
// blends, not a rasterisation.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "daynight/daynight.h"

namespace tellura::daynight {

class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Colour {
    std::uint8_t r = 255, g = 255, b = 255;
};

class GlyphCache {
public:
    // Throws FontError, naming the file, when it cannot be read as a font.
    explicit GlyphCache(const std::string& fontPath);
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    struct Metrics {
        int ascent = 0, descent = 0;   // pixels above and below the baseline
        int width = 0;                 // advance of the whole text
    };
    Metrics measure(std::string_view utf8, int pixelSize) const;

    // Draws UTF-8 text with its baseline's left end at (x, y), clipped to
    // the image: first a dark halo `halo` pixels wide (0: none) at
    // `haloAlpha`, then the text itself in `colour`. Returns the box of the
    // glyphs' pixels, halo included (not clipped).
    PixelBox draw(RgbaImage& image, int x, int y, std::string_view utf8, int pixelSize, Colour colour, int halo = 0,
              double haloAlpha = 0.6) const;

private:
    struct Glyph {
        int left = 0, top = 0, width = 0, height = 0, advance = 0;
        std::vector<std::uint8_t> coverage;
        // The coverage grown by the halo's width, with its own offset.
        int haloLeft = 0, haloTop = 0, haloWidth = 0, haloHeight = 0;
        std::vector<std::uint8_t> haloCoverage;
    };
    struct Key {
        int size, halo;
        char32_t code;
        auto operator<=>(const Key&) const = default;
    };
    const Glyph& glyph(char32_t code, int pixelSize, int halo) const;

    struct Face;
    std::unique_ptr<Face> face_;
    mutable std::mutex lock_;
    mutable std::map<Key, Glyph> glyphs_;
    mutable std::map<int, std::pair<int, int>> lineMetrics_;   // size -> ascent, descent
};

// The code points of UTF-8 text; a byte that does not begin a valid
// sequence stands for itself (Latin-1).
std::u32string decodeUtf8(std::string_view text);

}  // namespace tellura::daynight
