/*
 * Turns UTF-8 text into blended pixels in two steps: decodeUtf8 yields code points, then glyph()
 * looks each one up in a map of rasterised coverage, filling the entry through FreeType on the
 * first request. measure() and draw() are the ways in, and both walk the text by adding up glyph
 * advances from a pen position. They share one FreeType face, whose current pixel size is mutable
 * state, and the two caches, so each holds lock_ for its whole run.
 */
#include "daynight/labels/glyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace tellura::daynight {

// The size last set on the face is remembered so that glyph() can skip setting it again; 0 means
// none has been set yet. The face goes before the library, since closing the library would already
// destroy its faces.
struct GlyphCache::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int size = 0;
    ~Face() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

// The lead byte gives the number of continuation bytes, and each of those adds six bits. C3 A9
// starts as 3 and becomes 3 << 6 | 0x29 = 0xE9.
std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // C0 and C1 could only encode ASCII in two bytes, and F5 upwards lies past the last code
        // point, so none of them begins a sequence. ASCII also gets 0 here and takes the
        // single-byte branch below.
        int extra = b >= 0xF0 && b < 0xF5 ? 3 : b >= 0xE0 && b < 0xF0 ? 2 : b >= 0xC2 && b < 0xE0 ? 1 : 0;
        char32_t code = extra == 3 ? b & 0x07 : extra == 2 ? b & 0x0F : b & 0x1F;
        // The last continuation byte must lie inside the text, so a sequence cut off at the end is
        // never read past it.
        bool valid = extra > 0 && i + std::size_t(extra) < text.size();
        for (int k = 1; valid && k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(text[i + std::size_t(k)]);
            if ((c & 0xC0) != 0x80) valid = false;
            else code = (code << 6) | (c & 0x3F);
        }
        if (valid) {
            out.push_back(code);
            i += std::size_t(extra) + 1;
        } else {
            // Only one byte is consumed, so decoding resumes at the very next byte even when a
            // longer sequence was expected.
            out.push_back(char32_t(b));
            ++i;
        }
    }
    return out;
}

// A throw from here still releases what FreeType had opened, because face_ is already constructed
// and its destructor runs.
GlyphCache::GlyphCache(const std::string& fontPath) : face_(std::make_unique<Face>()) {
    if (FT_Init_FreeType(&face_->library) != 0) throw FontError("cannot start FreeType for the labels' font");
    if (FT_New_Face(face_->library, fontPath.c_str(), 0, &face_->face) != 0)
        throw FontError(fontPath + ": cannot be read as a TrueType font (install fonts-dejavu-core, or give "
                                   "the labels' font another path)");
}

// Defined here because unique_ptr needs the complete Face to delete it, and the header only
// declares that type.
GlyphCache::~GlyphCache() = default;

// Takes no lock itself: the caller must hold lock_, which is not recursive. The returned reference
// stays good while more glyphs are added, as a std::map does not move its entries.
const GlyphCache::Glyph& GlyphCache::glyph(char32_t code, int pixelSize, int halo) const {
    const Key key{pixelSize, halo, code};
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    Glyph g;
    FT_Face face = face_->face;
    if (face_->size != pixelSize) {
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize));
        face_->size = pixelSize;
    }
    // A character that fails to load keeps a blank Glyph with no advance. It is cached like the
    // others, so it is not tried again.
    if (FT_Load_Char(face, FT_ULong(code), FT_LOAD_RENDER) == 0 && face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
        const FT_Bitmap& bm = face->glyph->bitmap;
        g.left = face->glyph->bitmap_left;
        g.top = face->glyph->bitmap_top;
        g.width = int(bm.width);
        g.height = int(bm.rows);
        // FreeType gives the advance in 64ths of a pixel; adding 32 rounds to the nearest, so 608
        // (9.5 pixels) becomes 10.
        g.advance = int((face->glyph->advance.x + 32) >> 6);
        g.coverage.resize(std::size_t(g.width) * std::size_t(g.height));
        for (int y = 0; y < g.height; ++y)
            std::copy_n(bm.buffer + std::ptrdiff_t(y) * bm.pitch, g.width, g.coverage.data() + std::size_t(y) * std::size_t(g.width));
    }
    if (halo > 0 && g.width > 0) {
        // The coverage spread over a disc of the halo's radius.
        g.haloLeft = g.left - halo;
        // top counts upwards from the baseline, so the halo's extra rows are added to it, while
        // left counts rightwards and is reduced.
        g.haloTop = g.top + halo;
        g.haloWidth = g.width + 2 * halo;
        g.haloHeight = g.height + 2 * halo;
        g.haloCoverage.assign(std::size_t(g.haloWidth) * std::size_t(g.haloHeight), 0);
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x) {
                const std::uint8_t c = g.coverage[std::size_t(y) * std::size_t(g.width) + std::size_t(x)];
                if (!c) continue;
                for (int dy = -halo; dy <= halo; ++dy)
                    for (int dx = -halo; dx <= halo; ++dx) {
                        // The added halo rounds the disc out: for 1 the limit is 2 and the corners
                        // count, for 2 it is 6, which takes (2, 1) but not (2, 2).
                        if (dx * dx + dy * dy > halo * halo + halo) continue;
                        std::uint8_t& h = g.haloCoverage[std::size_t(y + halo + dy) * std::size_t(g.haloWidth) +
                                                         std::size_t(x + halo + dx)];
                        // The maximum, not a sum, keeps overlapping discs from exceeding the
                        // glyph's own strongest coverage.
                        h = std::max(h, c);
                    }
            }
    }
    return glyphs_.emplace(key, std::move(g)).first->second;
}

GlyphCache::Metrics GlyphCache::measure(std::string_view utf8, int pixelSize) const {
    std::lock_guard<std::mutex> hold(lock_);
    Metrics m;
    auto line = lineMetrics_.find(pixelSize);
    if (line == lineMetrics_.end()) {
        // This changes the face's size behind glyph(), so the remembered size must be updated with
        // it.
        FT_Set_Pixel_Sizes(face_->face, 0, FT_UInt(pixelSize));
        face_->size = pixelSize;
        const FT_Size_Metrics& sm = face_->face->size->metrics;
        // FreeType's descender is negative below the baseline; it is negated to give a positive
        // descent.
        line = lineMetrics_.emplace(pixelSize, std::pair<int, int>{int((sm.ascender + 32) >> 6), int((-sm.descender + 32) >> 6)}).first;
    }
    m.ascent = line->second.first;
    m.descent = line->second.second;
    for (char32_t c : decodeUtf8(utf8)) m.width += glyph(c, pixelSize, 0).advance;
    return m;
}

namespace {

void blend(RgbaImage& image, int x0, int y0, int w, int h, const std::uint8_t* coverage, Colour colour, int alpha) {
    // Clips the box in its own coordinates: with x0 = -3 the first column drawn is 3. A box wholly
    // outside leaves an empty range.
    const int xs = std::max(0, -x0), ys = std::max(0, -y0);
    const int xe = std::min(w, image.width - x0), ye = std::min(h, image.height - y0);
    for (int y = ys; y < ye; ++y) {
        std::uint8_t* out = image.row(y0 + y) + std::size_t(x0) * 4;
        const std::uint8_t* cov = coverage + std::size_t(y) * std::size_t(w);
        for (int x = xs; x < xe; ++x) {
            const int a = cov[x] * alpha / 255;
            if (!a) continue;
            std::uint8_t* p = out + std::size_t(x) * 4;
            // The difference is signed, so this moves towards the colour from either side; a = 255
            // lands on it exactly.
            p[0] = std::uint8_t(p[0] + (colour.r - p[0]) * a / 255);
            p[1] = std::uint8_t(p[1] + (colour.g - p[1]) * a / 255);
            p[2] = std::uint8_t(p[2] + (colour.b - p[2]) * a / 255);
        }
    }
}

}  // namespace

PixelBox GlyphCache::draw(RgbaImage& image, int x, int y, std::string_view utf8, int pixelSize, Colour colour,
                          int halo, double haloAlpha) const {
    std::lock_guard<std::mutex> hold(lock_);
    const std::u32string text = decodeUtf8(utf8);
    // The box starts as the pen's origin, so empty text returns a box of no size at (x, y).
    int left = x, top = y, right = x, bottom = y;
    const auto cover = [&](int x0, int y0, int w, int h) {
        if (w <= 0 || h <= 0) return;
        left = std::min(left, x0);
        top = std::min(top, y0);
        right = std::max(right, x0 + w);
        bottom = std::max(bottom, y0 + h);
    };
    // All halos are drawn before any letter, otherwise a letter's halo would darken the ink of the
    // one before it.
    if (halo > 0) {
        const int alpha = int(std::lround(std::clamp(haloAlpha, 0.0, 1.0) * 255));
        int pen = x;
        for (char32_t c : text) {
            const Glyph& g = glyph(c, pixelSize, halo);
            blend(image, pen + g.haloLeft, y - g.haloTop, g.haloWidth, g.haloHeight, g.haloCoverage.data(), Colour{0, 0, 0},
                  alpha);
            cover(pen + g.haloLeft, y - g.haloTop, g.haloWidth, g.haloHeight);
            pen += g.advance;
        }
    }
    int pen = x;
    for (char32_t c : text) {
        const Glyph& g = glyph(c, pixelSize, 0);
        blend(image, pen + g.left, y - g.top, g.width, g.height, g.coverage.data(), colour, 255);
        cover(pen + g.left, y - g.top, g.width, g.height);
        pen += g.advance;
    }
    return PixelBox{left, top, right - left, bottom - top};
}

}  // namespace tellura::daynight
