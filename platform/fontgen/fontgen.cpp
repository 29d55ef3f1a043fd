// Build-time generator: turns console fonts (PSF 1 or 2, gzipped, with a
// Unicode table) into the 8 x 16 and 8 x 8 CP437 glyph tables of the
// emulated PC. Fonts are tried in the order given; a glyph missing from
// every 8 x 8 font is folded down from the 8 x 16 one.
//
//   tellura-fontgen OUTPUT.cpp --16 FONT... --8 FONT...
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/emu/cp437.h"

namespace {

struct Font {
    std::string path;
    int width = 0, height = 0;
    std::vector<std::vector<std::uint8_t>> glyphs;   // one byte per row (8 wide)
    std::map<char32_t, int> glyphOf;
};

std::vector<std::uint8_t> readGzip(const std::string& path) {
    std::vector<std::uint8_t> data;
    gzFile file = gzopen(path.c_str(), "rb");
    if (!file) return data;
    std::uint8_t buffer[65536];
    int n;
    while ((n = gzread(file, buffer, sizeof buffer)) > 0) data.insert(data.end(), buffer, buffer + n);
    gzclose(file);
    return data;
}

unsigned word16(const std::vector<std::uint8_t>& d, std::size_t at) { return d[at] | d[at + 1] << 8; }
unsigned word32(const std::vector<std::uint8_t>& d, std::size_t at) {
    return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | unsigned(d[at + 3]) << 24;
}

bool loadFont(const std::string& path, Font& font) {
    const auto d = readGzip(path);
    font.path = path;
    if (d.size() > 4 && d[0] == 0x36 && d[1] == 0x04) {   // PSF 1
        const int mode = d[2];
        font.width = 8;
        font.height = d[3];
        const int count = (mode & 1) ? 512 : 256;
        std::size_t at = 4;
        if (d.size() < at + std::size_t(count) * font.height) return false;
        for (int g = 0; g < count; ++g, at += font.height)
            font.glyphs.emplace_back(d.begin() + at, d.begin() + at + font.height);
        if (mode & 2) {
            for (int g = 0; g < count && at + 1 < d.size(); ++g) {
                while (at + 1 < d.size()) {
                    const unsigned u = word16(d, at);
                    at += 2;
                    if (u == 0xFFFF) break;
                    if (u == 0xFFFE) continue;
                    font.glyphOf.emplace(char32_t(u), g);
                }
            }
        }
        return true;
    }
    if (d.size() > 32 && word32(d, 0) == 0x864AB572u) {      // PSF 2
        const unsigned header = word32(d, 8), flags = word32(d, 12), count = word32(d, 16),
                       bytes = word32(d, 20);
        font.height = int(word32(d, 24));
        font.width = int(word32(d, 28));
        if (font.width != 8 || d.size() < header + std::size_t(count) * bytes) return false;
        std::size_t at = header;
        for (unsigned g = 0; g < count; ++g, at += bytes)
            font.glyphs.emplace_back(d.begin() + at, d.begin() + at + font.height);
        if (flags & 1) {
            for (unsigned g = 0; g < count && at < d.size(); ++g) {
                while (at < d.size()) {
                    const std::uint8_t b = d[at];
                    if (b == 0xFF) { ++at; break; }
                    if (b == 0xFE) { ++at; continue; }
                    char32_t u;
                    int extra;
                    if (b < 0x80) { u = b; extra = 0; }
                    else if (b < 0xE0) { u = b & 0x1F; extra = 1; }
                    else if (b < 0xF0) { u = b & 0x0F; extra = 2; }
                    else { u = b & 0x07; extra = 3; }
                    ++at;
                    for (int i = 0; i < extra && at < d.size(); ++i) u = u << 6 | (d[at++] & 0x3F);
                    font.glyphOf.emplace(u, int(g));
                }
            }
        }
        return true;
    }
    return false;
}

// Look-alikes for characters that some console fonts name differently.
std::vector<char32_t> candidates(int code) {
    std::vector<char32_t> list{tellura::emu::cp437ToUnicode[code]};
    switch (code) {
    case 0x10: list.insert(list.end(), {0x25B6, 0x25B8}); break;
    case 0x11: list.insert(list.end(), {0x25C0, 0x25C2}); break;
    case 0x7F: list.push_back(0x0394); break;
    case 0xE1: list.push_back(0x03B2); break;
    case 0xE6: list.push_back(0x03BC); break;
    case 0xED: list.insert(list.end(), {0x03D5, 0x2205, 0x00F8}); break;
    case 0xEE: list.insert(list.end(), {0x03B5, 0x2208}); break;
    default: break;
    }
    return list;
}

bool findGlyph(const std::vector<Font>& fonts, int code, std::vector<std::uint8_t>& rows) {
    if (code == 0 || code == 0x20 || code == 0xFF) {   // blanks
        rows.assign(fonts.front().height, 0);
        return true;
    }
    for (char32_t u : candidates(code))
        for (const Font& font : fonts) {
            const auto it = font.glyphOf.find(u);
            if (it != font.glyphOf.end()) {
                rows = font.glyphs[it->second];
                return true;
            }
        }
    return false;
}

void writeTable(std::FILE* out, const char* name, int height,
                const std::array<std::vector<std::uint8_t>, 256>& glyphs) {
    std::fprintf(out, "const std::uint8_t %s[256][%d] = {\n", name, height);
    for (int c = 0; c < 256; ++c) {
        std::fprintf(out, "    {");
        for (int r = 0; r < height; ++r) std::fprintf(out, "%s0x%02X", r ? "," : "", glyphs[c][r]);
        std::fprintf(out, "},  // %02X\n", c);
    }
    std::fprintf(out, "};\n\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.cpp --16 FONT... --8 FONT...\n", argv[0]);
        return 2;
    }
    std::vector<Font> tall, small;
    std::vector<Font>* into = nullptr;
    for (int i = 2; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--16")) { into = &tall; continue; }
        if (!std::strcmp(argv[i], "--8")) { into = &small; continue; }
        Font font;
        if (!into || !loadFont(argv[i], font)) {
            std::fprintf(stderr, "%s: cannot read console font %s\n", argv[0], argv[i]);
            return 1;
        }
        const int want = into == &tall ? 16 : 8;
        if (font.height != want) {
            std::fprintf(stderr, "%s: %s is not 8 x %d\n", argv[0], argv[i], want);
            return 1;
        }
        into->push_back(std::move(font));
    }
    if (tall.empty() || small.empty()) {
        std::fprintf(stderr, "%s: both an 8 x 16 and an 8 x 8 font are needed\n", argv[0]);
        return 2;
    }

    std::array<std::vector<std::uint8_t>, 256> glyphs16, glyphs8;
    for (int c = 0; c < 256; ++c) {
        if (!findGlyph(tall, c, glyphs16[c])) {
            std::fprintf(stderr, "%s: no 8 x 16 glyph for CP437 %02X (U+%04X)\n", argv[0], c,
                         unsigned(tellura::emu::cp437ToUnicode[c]));
            return 1;
        }
        if (!findGlyph(small, c, glyphs8[c])) {
            glyphs8[c].assign(8, 0);
            for (int r = 0; r < 8; ++r) glyphs8[c][r] = glyphs16[c][2 * r] | glyphs16[c][2 * r + 1];
        }
    }

    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "// Generated by tellura-fontgen from");
    for (const auto* list : {&tall, &small})
        for (const Font& font : *list) std::fprintf(out, " %s", font.path.c_str());
    std::fprintf(out, "; do not edit.\n#include \"platform/emu/font.h\"\n\nnamespace tellura::emu {\n\n");
    writeTable(out, "font8x16", 16, glyphs16);
    writeTable(out, "font8x8", 8, glyphs8);
    std::fprintf(out, "}  // namespace tellura::emu\n");
    return std::fclose(out) == 0 ? 0 : 1;
}
