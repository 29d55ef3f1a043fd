/*
 * Turns arbitrary bytes into text that can be quoted in a message. The loop takes one character at
 * a time off the front: utf8Length measures and decodes it, and the result decides whether it is
 * copied or goes through appendEscape byte by byte.
 */
#include "core/printable.h"

namespace tellura {

namespace {

// The length of the valid UTF-8 character at the start of `text`, 0 when
// it is not one (overlong forms and surrogates included).
std::size_t utf8Length(std::string_view text, char32_t& codePoint) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // Needs a non-empty text, which the caller's loop condition ensures.
    const unsigned char lead = byte(0);
    std::size_t length;
    char32_t min;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, min = 0x80, codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, min = 0x800, codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, min = 0x10000, codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    }
    // The smallest value for each length exposes overlong forms: C0 80 decodes to 0, below 0x80,
    // and is refused.
    if (codePoint < min || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
    return length;
}

void appendEscape(std::string& out, unsigned char byte) {
    static const char hex[] = "0123456789ABCDEF";
    out += "\\x";
    out += hex[byte >> 4];
    out += hex[byte & 15];
}

}  // namespace

std::string printableText(std::string_view text, std::size_t longest) {
    std::string out;
    std::size_t characters = 0;
    while (!text.empty()) {
        // Tested only while text remains, so input of exactly `longest` characters gets no dots.
        if (characters == longest) {
            out += "...";
            break;
        }
        char32_t codePoint = 0;
        const std::size_t length = utf8Length(text, codePoint);
        if (length == 0 || codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0)) {
            // An invalid byte is escaped alone, so decoding resumes at the very next one. A valid
            // control character is escaped whole: U+0085, stored as C2 85, gives \xC2\x85.
            const std::size_t bytes = length == 0 ? 1 : length;
            for (std::size_t i = 0; i < bytes; ++i) appendEscape(out, static_cast<unsigned char>(text[i]));
            text.remove_prefix(bytes);
        } else {
            if (codePoint == '\\') out += '\\';
            out.append(text.substr(0, length));
            text.remove_prefix(length);
        }
        ++characters;
    }
    return out;
}

}  // namespace tellura
