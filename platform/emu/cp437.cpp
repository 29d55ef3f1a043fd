/*
 * Converts between the PC's code page 437 and Unicode or UTF-8 through the table cp437ToUnicode,
 * and dumps a text console as UTF-8. Both directions work one character at a time; a character
 * that the code page lacks is replaced or dropped, as the caller chooses.
 */
#include "platform/emu/cp437.h"

#include "core/pc.h"

namespace tellura::emu {

namespace {
void appendUtf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += char(u);
    } else if (u < 0x800) {
        out += char(0xC0 | (u >> 6));
        out += char(0x80 | (u & 0x3F));
    } else {
        // Three bytes reach up to U+FFFF, so the table must hold nothing above that.
        out += char(0xE0 | (u >> 12));
        out += char(0x80 | ((u >> 6) & 0x3F));
        out += char(0x80 | (u & 0x3F));
    }
}
}  // namespace

std::string cp437ToUtf8(unsigned char byte) {
    std::string out;
    // Byte 0 comes out as a space, whatever the table holds for it.
    appendUtf8(out, byte == 0 ? U' ' : cp437ToUnicode[byte]);
    return out;
}

std::string cp437ToUtf8(std::string_view bytes) {
    std::string out;
    for (unsigned char b : bytes) appendUtf8(out, b == 0 ? U' ' : cp437ToUnicode[b]);
    return out;
}

// Printable ASCII maps to itself without a search. For the rest the lowest matching byte wins, and
// -1 means there is none.
int unicodeToCp437(char32_t character) {
    if (character >= 0x20 && character < 0x7F) return int(character);
    for (int i = 0; i < 256; ++i)
        if (cp437ToUnicode[i] == character) return i;
    return -1;
}

// A missing of 0 drops what cannot be converted.
std::string utf8ToCp437(std::string_view text, char missing) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char b = text[i];
        char32_t u;
        int extra;
        if (b < 0x80) { u = b; extra = 0; }
        else if (b >= 0xF0) { u = b & 0x07; extra = 3; }
        else if (b >= 0xE0) { u = b & 0x0F; extra = 2; }
        else if (b >= 0xC0) { u = b & 0x1F; extra = 1; }
        else {
            // A continuation byte with no lead byte before it counts as one missing character.
            if (missing) out += missing;
            ++i;
            continue;
        }
        ++i;
        // Each further byte adds six bits: C3 A9 starts as 3 and becomes E9. The loop also stops
        // at the end of the text, so a sequence cut short reads nothing beyond it.
        for (int k = 0; k < extra && i < text.size(); ++k, ++i) u = u << 6 | (text[i] & 0x3F);
        const int code = unicodeToCp437(u);
        if (code >= 0) out += char(code);
        else if (missing) out += missing;
    }
    return out;
}

// One line per row, with trailing blanks kept.
std::string consoleText(const TextConsole& console) {
    std::string out;
    for (int r = 1; r <= console.rows(); ++r) {
        std::string bytes;
        for (int c = 1; c <= console.columns(); ++c) bytes += char(console.charAt(r, c));
        out += cp437ToUtf8(bytes);
        out += '\n';
    }
    return out;
}

}  // namespace tellura::emu
